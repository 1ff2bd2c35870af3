/*
 * Prints the sample cheque through the QPainter-based PDF surface into files in a temporary folder
 * and reads them back with the PdfWords helpers and the poppler tools pdffonts and pdftoppm. Tests
 * check page size, texts at their layout positions within 0.2 mm, the effect of the offsets and of
 * the payee's line advance, a single embedded face, the error for an unwritable file, and the
 * preview. Each job goes through print(), which returns an empty path when rendering fails.
 * initTestCase first requires a face with Han characters, since every read-back depends on it.
 */
#include "printing/PrintEngine.h"
#include "printing/qt/PrintPreview.h"
#include "printing/qt/QtPrintSurface.h"
#include "support/PdfWords.h"
#include "support/SampleCheque.h"
#include "text/NumericText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vozaroz;
using namespace vozaroz::test;

// Prints through the QPainter surface into PDF files and reads the text back with poppler.
class TestPrintPdf final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldsWhereTheLayoutPutsThem();
    void offsetsAndLineAdvance_data();
    void offsetsAndLineAdvance();
    void songFaceEmbedded();
    void unwritableFileIsReported();
    void previewDrawsWhatPrints();
    void previewMarksWhatLiesOutside();

private:
    // Renders a cheque into a file named in the temporary folder; returns its path, or an empty
    // string when RenderCheque reports failure.
    QString print(const ChequeSnapshot &cheque, const QString &name);
    // Holds every PDF and image of the run and is removed with the test object.
    QTemporaryDir m_dir;
};

// A failure here stops the whole test case, so no later test runs without the temporary folder or
// a face with Han characters.
void TestPrintPdf::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!SongTypefaceFamily().isEmpty(), "no face with Han characters installed (fonts-arphic-uming)");
}

QString TestPrintPdf::print(const ChequeSnapshot &cheque, const QString &name)
{
    const QString file = m_dir.filePath(name);
    auto surface = OpenPdfSurface(file);
    if (!RenderCheque(*surface, cheque))
        return {};
    // VOZAROZ_KEEP_PDF=folder keeps a copy of every page printed, to look at.
    const QString keep = qEnvironmentVariable("VOZAROZ_KEEP_PDF");
    if (!keep.isEmpty())
        QFile::copy(file, QDir(keep).filePath(name));
    return file;
}

// The page must be 297 × 65 mm within 0.1 mm, and each text of samplePlacement must read back
// exactly at its place.
void TestPrintPdf::fieldsWhereTheLayoutPutsThem()
{
    const QString file = print(sampleCheque(), QStringLiteral("cheque.pdf"));
    QVERIFY(!file.isEmpty());

    const QSizeF page = PdfPageSize(file);
    QVERIFY2(qAbs(page.width() - 297) < 0.1 && qAbs(page.height() - 65) < 0.1,
             qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
    QString error;
    const QList<PdfWord> words = ReadPdfWords(file, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));
    // Exact texts, Han characters included, at their positions within 0.2 mm.
    const QString problems = MisplacedTexts(words, samplePlacement(), {});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// The sample's own offsets are 2 and -1, so the expected shift is the new offset minus the
// sample's: 2.5 and 0.5 shift by 0.5 and 1.5, while -3 and abc shift by -5 and 1.
void TestPrintPdf::offsetsAndLineAdvance_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("down");
    QTest::addColumn<bool>("payeeWithoutPosition");

    QTest::newRow("offsets 2.5 and 0.5") << "2.5"
                                         << "0.5" << false;
    QTest::newRow("offsets -3 and abc") << "-3"
                                        << "abc" << false;
    QTest::newRow("payee without P1 and P2: one line below the payer bank") << "2"
                                                                            << "-1" << true;
}

// In the third case the payee loses P1 and P2, so it prints at X 0 and one 10 pt line below the
// payer bank, measured here with the same face and printer type as the job.
void TestPrintPdf::offsetsAndLineAdvance()
{
    QFETCH(QString, right);
    QFETCH(QString, down);
    QFETCH(bool, payeeWithoutPosition);

    ChequeSnapshot cheque = sampleCheque();
    cheque.offsetRight = right;
    cheque.offsetDown = down;
    QList<PlacedText> placement = samplePlacement();
    if (payeeWithoutPosition) {
        cheque.cell(PrintField::Payee, 1).clear();
        cheque.cell(PrintField::Payee, 2).clear();
        // The payer bank is printed at top 13 in 10 pt just before the payee.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QFont font(SongTypefaceFamily());
        font.setPointSizeF(10);
        // lineSpacing is in printer dots; dividing by the resolution gives inches and × 25.4 gives
        // millimetres, which must fall between 3 and 6.
        const double line = QFontMetricsF(font, &printer).lineSpacing() / printer.resolution() * 25.4;
        QVERIFY(line > 3 && line < 6);
        // Entry 4 of samplePlacement is the text this case moves as the payee.
        placement[4].x = 0;
        placement[4].y = 13 + line;
    }
    const double dx = NumericValue(right) - 2;
    const double dy = NumericValue(down) + 1;

    const QString file = print(cheque, QStringLiteral("offsets.pdf"));
    QVERIFY(!file.isEmpty());
    QString error;
    QList<PdfWord> words = ReadPdfWords(file, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));
    // The payee is found without any shift and removed from both lists, so the shift given to
    // MisplacedTexts applies only to the texts that keep their offsets.
    if (payeeWithoutPosition) {
        // X = 0 and the line advance come without the offsets; the other texts keep theirs.
        auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) {
            return w.text == placement[4].text && qAbs(w.left - placement[4].x) <= 0.2 &&
                   qAbs(w.top - placement[4].y) <= 0.2;
        });
        QVERIFY2(it != words.end(), "payee not at the line advance");
        words.erase(it);
        placement.removeAt(4);
    }
    const QString problems = MisplacedTexts(words, placement, {0.2, QPointF(dx, dy), {}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// pdffonts must list exactly one font, embedded and with a Unicode map, whose name holds the Song
// family name without its prefix and blanks.
void TestPrintPdf::songFaceEmbedded()
{
    const QString file = print(sampleCheque(), QStringLiteral("fonts.pdf"));
    QVERIFY(!file.isEmpty());
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), {file});
    QVERIFY(pdffonts.waitForFinished(30000));
    const QString fonts = QString::fromUtf8(pdffonts.readAllStandardOutput());
    // One face for every text, digits included, embedded and with a Unicode map (columns emb,
    // sub, uni), so that no text falls back to another face and the Han characters read back.
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY2(lines.size() == 1, qPrintable(fonts));
    static const QRegularExpression embeddedWithUnicode(QStringLiteral(R"(\byes\s+(yes|no)\s+yes\b)"));
    QVERIFY2(lines[0].contains(embeddedWithUnicode), qPrintable(fonts));
    QString face = SongTypefaceFamily();
    const QString postScriptStem = face.remove(QStringLiteral("AR PL ")).remove(u' ');
    QVERIFY2(lines[0].contains(postScriptStem, Qt::CaseInsensitive), qPrintable(fonts + face));
}

// Opening a surface on a path in a missing folder still returns a surface; the failure shows when
// RenderCheque returns false with a non-empty error text.
void TestPrintPdf::unwritableFileIsReported()
{
    auto surface = OpenPdfSurface(m_dir.filePath(QStringLiteral("no/such/folder/cheque.pdf")));
    QVERIFY(!RenderCheque(*surface, sampleCheque()));
    QVERIFY(!surface->errorText().isEmpty());
}

// First checks that the preview dialog paints one page even for an amount of 0, then paints the
// sample straight into a PDF with PaintChequePreview and checks its page size and text positions.
void TestPrintPdf::previewDrawsWhatPrints()
{
    // The preview's own page, drawn by the same engine, as its print button would write it.
    ChequeSnapshot cheque = sampleCheque();
    cheque.amount = ChequeAmount(QStringLiteral("0")); // the preview shows the layout even without an amount
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(&printer);
    SetUpChequePreview(dialog, cheque);
    int paints = 0;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&paints] { ++paints; });
    dialog.show();
    // QTRY waits while running the event loop, giving the dialog time to request its paint and
    // build the page.
    QTRY_VERIFY(paints > 0);
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    QVERIFY(preview);
    QTRY_COMPARE(preview->pageCount(), 1);
    dialog.close();

    const QString file = m_dir.filePath(QStringLiteral("preview.pdf"));
    printer.setOutputFileName(file);
    PaintChequePreview(&printer, sampleCheque());
    QCOMPARE(PdfPageSize(file).toSize(), QSize(297, 65));
    QString error;
    const QList<PdfWord> words = ReadPdfWords(file, &error);
    const QString problems = MisplacedTexts(words, samplePlacement(), {});
    QVERIFY2(problems.isEmpty(), qPrintable(problems + error));
}

// Renders the marked page at 100 dpi, so 297 mm is about 1169 pixels, and sorts pixels by colour
// on each side of X 200. The 0.5 mm margins keep antialiased pixels near the edge from counting on
// the wrong side.
void TestPrintPdf::previewMarksWhatLiesOutside()
{
    // With a printable area 200 mm wide the digit grid (X 243..277) and the payer bank and account
    // (X 212) lie outside: they are drawn in red, the rest in black, and the area's right edge is
    // drawn as a blue line at X 200.
    const QString file = m_dir.filePath(QStringLiteral("marked.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(ChequePdfPageLayout());
    PaintChequePreview(&printer, sampleCheque(), QSizeF(200, 284));
    QCOMPARE(
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), file, m_dir.filePath(QStringLiteral("marked"))}),
        0);
    // With -singlefile, pdftoppm writes the image as the given prefix plus .png.
    const QImage page(m_dir.filePath(QStringLiteral("marked.png")));
    QVERIFY(!page.isNull());
    const double dotsPerMm = page.width() / 297.0;
    int redInside = 0, redOutside = 0, blackOutside = 0, blackInside = 0, blueEdge = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            const double mm = x / dotsPerMm;
            const bool red = c.red() > 180 && c.green() < 90 && c.blue() < 90;
            const bool black = c.red() < 90 && c.green() < 90 && c.blue() < 90;
            const bool blue = c.blue() > 180 && c.red() < 120 && c.green() < 120;
            if (red)
                (mm < 199.5 ? redInside : redOutside)++;
            if (black)
                (mm > 200.5 ? blackOutside : blackInside)++;
            if (blue && qAbs(mm - 200) < 0.5)
                ++blueEdge;
        }
    }
    QCOMPARE(redInside, 0);
    QVERIFY(redOutside > 100);
    QCOMPARE(blackOutside, 0);
    QVERIFY(blackInside > 100);
    // A blue pixel within 0.5 mm of X 200 in more than a quarter of the rows shows the edge line
    // is drawn down the page.
    QVERIFY2(blueEdge > page.height() / 4, qPrintable(QString::number(blueEdge)));
}

QTEST_MAIN(TestPrintPdf)
#include "tst_print_pdf.moc"
