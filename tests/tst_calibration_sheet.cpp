// The calibration sheet: drawn by the print engine with the cheque's own geometry, so that its
// crosshairs stand where the cheque's texts land, and its ruler reads true millimetres.

#include "config/LayoutSaver.h"
#include "printing/CalibrationSheet.h"
#include "printing/PrintEngine.h"
#include "printing/PrintableArea.h"
#include "printing/qt/QtPrintSurface.h"
#include "support/PdfWords.h"
#include "support/RecordingSurface.h"
#include "support/SampleCheque.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

const CalibrationHeading Heading{QStringLiteral("中国工商银行"), QStringLiteral("现金支票"),
                                 QDate(2026, 12, 13)};

bool near(double a, double b, double tolerance = 1e-9)
{
    return qAbs(a - b) <= tolerance;
}

// A cheque as it stands before anything is typed: the layout and the offsets only.
ChequeSnapshot emptyCheque()
{
    ChequeSnapshot c;
    const ChequeSnapshot sample = sampleCheque();
    c.grid = sample.grid;
    c.offsetRight = sample.offsetRight;
    c.offsetDown = sample.offsetDown;
    return c;
}

// The 600 dpi greyscale rendering of a one-page PDF.
QImage render600(const QString &pdf)
{
    const QString base = pdf + QStringLiteral(".600");
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                           QStringLiteral("-singlefile"), pdf, base}) != 0)
        return {};
    return QImage(base + QStringLiteral(".pgm"));
}

constexpr double PixelsPerMm = 600 / 25.4;

// The centre of the dark pixels in a window of the rendering (millimetres), along x (a vertical
// line) or along y (a horizontal one); nullopt when the window holds no dark pixel.
std::optional<double> darkCentre(const QImage &image, QRectF window, Qt::Orientation across)
{
    const QRect px(QPoint(qRound(window.left() * PixelsPerMm), qRound(window.top() * PixelsPerMm)),
                   QPoint(qRound(window.right() * PixelsPerMm), qRound(window.bottom() * PixelsPerMm)));
    double sum = 0, weight = 0;
    for (int y = px.top(); y <= px.bottom(); ++y) {
        for (int x = px.left(); x <= px.right(); ++x) {
            const int ink = 255 - qGray(image.pixel(x, y));
            if (ink < 128)
                continue; // background and the light grid
            sum += ink * ((across == Qt::Horizontal ? x : y) + 0.5);
            weight += ink;
        }
    }
    if (weight == 0)
        return std::nullopt;
    return sum / weight / PixelsPerMm;
}

} // namespace

class TestCalibrationSheet final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void crosshairAtEveryPrintedField_data();
    void crosshairAtEveryPrintedField();
    void samplesWhereTheBoxesAreEmpty();
    void crosshairsOnTheChequeTextsInPdf();
    void captionsKeepClear_data();
    void captionsKeepClear();
    void printableAreaGuardAsForTheCheque_data();
    void printableAreaGuardAsForTheCheque();
    void rowsNamedAsTheGridNamesThem_data();
    void rowsNamedAsTheGridNamesThem();

private:
    QTemporaryDir m_dir;
};

void TestCalibrationSheet::initTestCase()
{
    QVERIFY2(!SongTypefaceFamily().isEmpty(), "no face with Han characters installed (fonts-arphic-uming)");
}

void TestCalibrationSheet::crosshairAtEveryPrintedField_data()
{
    QTest::addColumn<ChequeSnapshot>("cheque");
    QTest::newRow("sample cheque") << sampleCheque();
    ChequeSnapshot edited = sampleCheque();
    edited.offsetRight = QStringLiteral("-3.5");
    edited.offsetDown = QStringLiteral("2");
    edited.cell(PrintField::Payee, 1) = QStringLiteral("120");       // unsaved edits count
    edited.cell(PrintField::PayerBankName, 5) = QStringLiteral("0"); // not printed: no crosshair
    edited.cell(PrintField::Purpose, 2) = QStringLiteral("4x");      // no place: no crosshair
    QTest::newRow("offsets, edits, a row off, a bad cell") << edited;
}

void TestCalibrationSheet::crosshairAtEveryPrintedField()
{
    QFETCH(ChequeSnapshot, cheque);
    RecordingSurface sheet;
    QVERIFY(RenderCalibrationSheet(sheet, cheque, Heading));
    QVERIFY(sheet.ended);

    // Where the cheque itself prints each text, its font size included.
    RecordingSurface print;
    RenderCheque(print, cheque);
    QList<RecordingSurface::Printed> anchors;
    for (const RecordingSurface::Printed &p : print.printed) {
        const PlacedField *field = nullptr;
        for (const PlacedField &f : ChequeFields(cheque)) {
            if (f.text == p.text && f.x && f.y && near(*f.x, p.x) && near(*f.y, p.y))
                field = &f;
        }
        if (field)
            anchors.append(p);
    }
    QVERIFY(anchors.size() >= 10);

    int crosshairs = 0;
    for (const RecordingSurface::Line &l : sheet.lines) {
        if (l.ink == LineInk::Dark && near(qAbs(l.x2 - l.x1) + qAbs(l.y2 - l.y1), 2 * CrosshairHalf))
            ++crosshairs;
    }
    QCOMPARE(crosshairs, 2 * anchors.size());
    for (const RecordingSurface::Printed &a : anchors) {
        const auto has = [&](double x1, double y1, double x2, double y2) {
            return std::any_of(sheet.lines.begin(), sheet.lines.end(), [&](const RecordingSurface::Line &l) {
                return near(l.x1, x1) && near(l.y1, y1) && near(l.x2, x2) && near(l.y2, y2);
            });
        };
        QVERIFY2(has(a.x - CrosshairHalf, a.y, a.x + CrosshairHalf, a.y), qPrintable(a.text));
        QVERIFY2(has(a.x, a.y - CrosshairHalf, a.x, a.y + CrosshairHalf), qPrintable(a.text));
        // The text itself as it prints: same place, same size.
        const bool printedAlike = std::any_of(sheet.printed.begin(), sheet.printed.end(), [&](const auto &s) {
            return s.text == a.text && near(s.x, a.x) && near(s.y, a.y) && s.fontSize == a.fontSize;
        });
        QVERIFY2(printedAlike, qPrintable(a.text));
    }
    const QStringList texts = sheet.printedTexts();
    for (const char *caption : {"大写日期", "收款人", "人民币大写", "人民币小写", "存根金额"})
        QVERIFY2(texts.contains(QString::fromUtf8(caption)), caption);
    // The heading names the pair, the offsets and the date.
    const QString heading = texts.filter(QStringLiteral("校准页")).value(0);
    for (const QString &part :
         {Heading.bank, Heading.chequeType, QStringLiteral("右移：") + cheque.offsetRight,
          QStringLiteral("下移：") + cheque.offsetDown, QStringLiteral("2026-12-13")})
        QVERIFY2(heading.contains(part), qPrintable(heading));
}

void TestCalibrationSheet::samplesWhereTheBoxesAreEmpty()
{
    RecordingSurface sheet;
    RenderCalibrationSheet(sheet, emptyCheque(), Heading);
    const QStringList texts = sheet.printedTexts();
    for (const char *sample : {"壹仟贰佰叁拾肆元伍角", "￥", "1", "2", "3", "4", "5", "0", "1234.50"})
        QVERIFY2(texts.contains(QString::fromUtf8(sample)), sample);
    // The ruler: a tick every millimetre along both edges, longer every 5 and 10, numbers every 10.
    const auto tick = [&sheet](double x1, double y1, double x2, double y2) {
        return std::count_if(sheet.lines.begin(), sheet.lines.end(), [&](const RecordingSurface::Line &l) {
            return l.ink == LineInk::Dark && near(l.x1, x1) && near(l.y1, y1) && near(l.x2, x2) &&
                   near(l.y2, y2);
        });
    };
    QCOMPARE(tick(100, 0, 100, RulerTickTenMm), 1);
    QCOMPARE(tick(101, 0, 101, RulerTickMm), 1);
    QCOMPARE(tick(105, 0, 105, RulerTickFiveMm), 1);
    QCOMPARE(tick(0, 30, RulerTickTenMm, 30), 1);
    QCOMPARE(tick(0, 64, RulerTickMm, 64), 1);
    QVERIFY(texts.contains(QStringLiteral("290")));
    QVERIFY(texts.contains(QStringLiteral("60")));
}

void TestCalibrationSheet::crosshairsOnTheChequeTextsInPdf()
{
    ChequeSnapshot cheque = sampleCheque();
    cheque.offsetRight = QStringLiteral("1.7");
    cheque.offsetDown = QStringLiteral("0.6");
    const QString chequePdf = m_dir.filePath(QStringLiteral("cheque.pdf"));
    const QString sheetPdf = m_dir.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(RenderCheque(*OpenPdfSurface(chequePdf), cheque));
    QVERIFY(RenderCalibrationSheet(*OpenPdfSurface(sheetPdf), cheque, Heading));

    QString error;
    const QList<PdfWord> words = ReadPdfWords(chequePdf, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));
    const QImage sheet = render600(sheetPdf);
    QVERIFY(!sheet.isNull());
    sheet.save(m_dir.filePath(QStringLiteral("sheet.png"))); // kept with the test's files while it runs

    int checked = 0;
    for (const PlacedField &f : ChequeFields(cheque)) {
        // The anchor of this text in the cheque PDF: the top-left of its word.
        const auto word = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) {
            return w.text == f.text && qAbs(w.left - *f.x) < 1 && qAbs(w.top - *f.y) < 1;
        });
        if (word == words.end())
            continue; // digits of one cell run together with their neighbours are not words of their own
        // The vertical arm above the anchor (the caption begins 0.6 mm right of it) and the
        // horizontal arm left of it.
        const std::optional<double> x = darkCentre(
            sheet,
            QRectF(QPointF(word->left - 0.4, word->top - 1.8), QPointF(word->left + 0.4, word->top - 0.6)),
            Qt::Horizontal);
        const std::optional<double> y = darkCentre(
            sheet,
            QRectF(QPointF(word->left - 1.8, word->top - 0.3), QPointF(word->left - 0.6, word->top + 0.3)),
            Qt::Vertical);
        QVERIFY2(x && y, qPrintable(f.text));
        QVERIFY2(qAbs(*x - word->left) <= 0.1 && qAbs(*y - word->top) <= 0.1,
                 qPrintable(QStringLiteral("%1: text at (%2, %3), crosshair at (%4, %5)")
                                .arg(f.text)
                                .arg(word->left)
                                .arg(word->top)
                                .arg(*x)
                                .arg(*y)));
        ++checked;
    }
    QVERIFY2(checked >= 10, qPrintable(QString::number(checked)));

    // The ruler's 100 mm tick, read between the 99 and 101 mm ticks.
    const std::optional<double> tick =
        darkCentre(sheet, QRectF(QPointF(99.5, 0.3), QPointF(100.5, 1.2)), Qt::Horizontal);
    QVERIFY(tick);
    QVERIFY2(qAbs(*tick - 100) <= 0.1, qPrintable(QString::number(*tick)));
}

void TestCalibrationSheet::captionsKeepClear_data()
{
    QTest::addColumn<ChequeSnapshot>("cheque");
    // The sample has its date row 5 mm from the top and digit cells 5.3 mm apart.
    QTest::newRow("sample cheque") << sampleCheque();
    ChequeSnapshot corner = sampleCheque();
    corner.offsetRight = QStringLiteral("-8"); // the stub 4 mm from the left edge
    corner.offsetDown = QStringLiteral("-2");  // the date 4 mm from the top
    QTest::newRow("near the rulers") << corner;
    ChequeSnapshot crowded = sampleCheque();
    crowded.cell(PrintField::AmountInFigures, 3) = QStringLiteral("3.5"); // cells closer than a caption
    crowded.cell(PrintField::StubIssueDate, 3) = QStringLiteral("17");    // stub date parts 5 mm apart
    crowded.cell(PrintField::StubIssueDate, 5) = QStringLiteral("22");
    QTest::newRow("crowded crosshairs") << crowded;
}

void TestCalibrationSheet::captionsKeepClear()
{
    // Every caption, as its word lies in the sheet's PDF, is on the page and clear of the rulers'
    // ticks and numbers, every crosshair and every other caption.
    QFETCH(ChequeSnapshot, cheque);
    const QString pdf = m_dir.filePath(QStringLiteral("captions-%1.pdf").arg(QTest::currentDataTag()));
    QVERIFY(RenderCalibrationSheet(*OpenPdfSurface(pdf), cheque, Heading));
    RecordingSurface drawn;
    RenderCalibrationSheet(drawn, cheque, Heading);
    QString error;
    const QList<PdfWord> words = ReadPdfWords(pdf, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));

    QStringList captionTexts;
    for (int r = 0; r < FieldCount; ++r)
        captionTexts << RowName(static_cast<PrintField>(r));
    QList<QPair<QString, QRectF>> captions, obstacles;
    for (const PdfWord &w : words) {
        const QRectF box(QPointF(w.left, w.top), QPointF(w.right, w.bottom));
        bool isNumber = false;
        const int n = w.text.toInt(&isNumber);
        const bool rulerNumber = isNumber && n % 10 == 0 &&
                                 ((qAbs(w.left - n - 0.4) < 0.3 && w.top < RulerTickTenMm + 1) ||
                                  (qAbs(w.top - n - 0.2) < 0.3 && w.left < RulerTickTenMm + 1));
        if (captionTexts.contains(w.text))
            captions.append({w.text, box});
        else if (rulerNumber)
            obstacles.append({QStringLiteral("ruler number ") + w.text, box});
    }
    QVERIFY(captions.size() >= 10);
    for (const RecordingSurface::Line &l : drawn.lines) {
        if (l.ink != LineInk::Dark)
            continue;
        const QRectF line(QPointF(qMin(l.x1, l.x2), qMin(l.y1, l.y2)),
                          QPointF(qMax(l.x1, l.x2), qMax(l.y1, l.y2)));
        obstacles.append(
            {QStringLiteral("line (%1, %2)-(%3, %4)").arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2), line});
    }
    const auto overlap = [](const QRectF &a, const QRectF &b) {
        return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
    };
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const auto &[text, box] = captions[i];
        const QRectF ink = box.adjusted(0.05, 0.05, -0.05, -0.05); // boxes that merely touch are clear
        const QString where = QStringLiteral("%1 at (%2, %3)-(%4, %5)")
                                  .arg(text)
                                  .arg(box.left())
                                  .arg(box.top())
                                  .arg(box.right())
                                  .arg(box.bottom());
        QVERIFY2(QRectF(0, 0, 297, 65).contains(box), qPrintable(where));
        for (const auto &[what, obstacle] : obstacles)
            QVERIFY2(!overlap(ink, obstacle), qPrintable(where + QStringLiteral(" crosses ") + what));
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY2(!overlap(ink, captions[j].second),
                     qPrintable(where + QStringLiteral(" covers ") + captions[j].first));
    }
}

void TestCalibrationSheet::printableAreaGuardAsForTheCheque_data()
{
    QTest::addColumn<QString>("offsetRight");
    QTest::addColumn<bool>("prints");
    // A printer whose printable area is 287 mm wide: the sample cheque's texts end before 280 mm,
    // the sheet's ruler and its numbers run on to 297 mm.
    QTest::newRow("cheque fits, ruler runs past the edge") << "2" << true;
    QTest::newRow("digits past the edge") << "40" << false;
}

void TestCalibrationSheet::printableAreaGuardAsForTheCheque()
{
    QFETCH(QString, offsetRight);
    QFETCH(bool, prints);
    ChequeSnapshot cheque = sampleCheque();
    cheque.offsetRight = offsetRight;
    const auto guardedSurface = [this](const QString &name) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_dir.filePath(name));
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Portrait,
                                           QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
        auto surface = SurfaceWithPrinter(std::move(printer));
        surface->refuseOutsidePrintableArea(QStringLiteral("A3"));
        return surface;
    };
    const auto chequeSurface = guardedSurface(QStringLiteral("guarded-cheque.pdf"));
    const auto sheetSurface = guardedSurface(QStringLiteral("guarded-sheet.pdf"));
    QCOMPARE(RenderCheque(*chequeSurface, cheque), prints);
    QCOMPARE(RenderCalibrationSheet(*sheetSurface, cheque, Heading), prints);
    // Refused for the same fields, in the same words.
    QCOMPARE(sheetSurface->errorText(), chequeSurface->errorText());
    if (!prints)
        QVERIFY2(sheetSurface->errorText().contains(QStringLiteral("超出右边")),
                 qPrintable(sheetSurface->errorText()));
}

void TestCalibrationSheet::rowsNamedAsTheGridNamesThem_data()
{
    // Each row by the grid's caption, and the stub's rows, which the grid shows under "支票存根",
    // with 存根 before it.
    QTest::addColumn<int>("rowNumber");
    QTest::addColumn<QString>("name");
    const std::array names{"大写日期", "付款行名称", "收款人",       "出票人账号", "人民币大写", "人民币小写",
                           "用途",     "附加信息",   "存根出票日期", "存根收款人", "存根金额",   "存根用途"};
    for (int r = 0; r < static_cast<int>(names.size()); ++r)
        QTest::newRow(names[static_cast<size_t>(r)]) << r << QString::fromUtf8(names[static_cast<size_t>(r)]);
}

void TestCalibrationSheet::rowsNamedAsTheGridNamesThem()
{
    // The sheet's caption beside a row's crosshair, the printable-area refusal and the save's
    // refusal all name a row by the one name that the grid's caption gives it.
    QFETCH(int, rowNumber);
    QFETCH(QString, name);
    const auto row = static_cast<PrintField>(rowNumber);
    const QString caption = GridCaption(row);
    QVERIFY2(name.endsWith(caption.chopped(1)) && caption.endsWith(u':'), qPrintable(caption));

    // The sheet: the caption printed right before the row's first text.
    RecordingSurface sheet;
    RenderCalibrationSheet(sheet, sampleCheque(), Heading);
    const auto first = std::find_if(sheet.printed.begin(), sheet.printed.end(),
                                    [row](const auto &p) { return p.field == static_cast<int>(row); });
    if (row == PrintField::AdditionalInfo) {
        QVERIFY(first == sheet.printed.end()); // the cheque prints no additional information
    } else {
        QVERIFY(first != sheet.printed.begin() && first != sheet.printed.end());
        QCOMPARE(std::prev(first)->text, name);
        QCOMPARE(std::prev(first)->field, -1);
    }

    // The printable-area guard.
    const QString refusal =
        PrintableAreaProblem({{row, -1, QRectF(-2, 10, 20, 5)}}, QStringLiteral("P"), QSizeF(200, 80));
    QVERIFY2(refusal.contains(QStringLiteral("；") + name + QStringLiteral("超出左边")), qPrintable(refusal));

    // The save: a value the settings file cannot hold in the row's content cell.
    QTemporaryDir dir;
    GridValues values;
    values.right = values.down = QStringLiteral("0");
    values.cells[static_cast<int>(row)][2] = QStringLiteral("\U0001F600");
    QString error;
    QVERIFY(!SaveLayout(dir.filePath(QStringLiteral("chaqueconfig.ini")), 3, 1, values, &error));
    QVERIFY2(error.contains(QStringLiteral("“%1”").arg(name)), qPrintable(error));
}

QTEST_MAIN(TestCalibrationSheet)
#include "tst_calibration_sheet.moc"
