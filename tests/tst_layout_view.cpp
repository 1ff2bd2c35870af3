// The layout view (版式编辑…) on the real window, with real mouse and key events on its canvas:
// fields dragged and moved with the arrow keys change the grid and nothing else, nothing is saved
// before 微调和参数保存, a scan made here is placed on the page by two marks, and a cheque printed
// after the moves has its fields where they were put.
//
// VOZAROZ_SHOT_DIR=folder, with a display (xvfb-run and QT_QPA_PLATFORM=xcb), keeps screenshots of
// the screen at the moments worth looking at.

#include "config/LayoutSaver.h"
#include "config/LayoutScan.h"
#include "config/ProfileFile.h"
#include "printing/PrintEngine.h"
#include "printing/qt/QtPrintSurface.h"
#include "support/KeyInput.h"
#include "support/PdfWords.h"
#include "support/SampleCheque.h"
#include "support/WindowHarness.h"
#include "window/LayoutView.h"
#include "window/PrintCommands.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <cmath>

using namespace vozaroz;
using namespace vozaroz::test;

Q_DECLARE_METATYPE(vozaroz::PrintField)

namespace {

const QString Question = QStringLiteral("当前版式的参数已修改，是否保存？");

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The screen as it is now, when screenshots are asked for.
void shoot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VOZAROZ_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QCoreApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), file});
    else
        widget->window()->grab().save(file);
}

// The window on the sample layout (offsets R = 2, D = -1), saved for the first bank and type.
struct ViewHarness : WindowHarness
{
    LayoutView *view = nullptr;

    LayoutCanvas *canvas() const { return view->canvas(); }
    QString cell(PrintField row, int k) const
    {
        return window->gridCell(static_cast<int>(row) + 1, k)->text();
    }
    double number(PrintField row, int k) const { return cell(row, k).toDouble(); }

    void start()
    {
        GridValues values;
        values.right = QStringLiteral("2");
        values.down = QStringLiteral("-1");
        values.cells = sampleCheque().grid;
        QString error;
        QVERIFY2(SaveLayout(SettingsFilePath(dir.path()), 0, 0, values, &error), qPrintable(error));
        startShown();
        QVERIFY(!window->layoutEdited());
        openView();
    }

    // As the user opens it: 参数, then 版式编辑….
    void openView()
    {
        QCheckBox *parameters = window->checkBox(ControlName::ParametersCheck);
        if (!parameters->isChecked())
            QTest::mouseClick(parameters, Qt::LeftButton);
        QPushButton *button = window->button(ControlName::LayoutViewButton);
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        view = window->findChild<LayoutView *>();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
    }

    QPoint toView(QPointF mm) const { return canvas()->mapping().toView(mm).toPoint(); }

    // The boxes of a row's texts as the view shows them, in drawing order.
    QList<QRectF> boxes(PrintField row) const
    {
        QList<QRectF> found;
        for (const MeasuredText &text : canvas()->shownTexts()) {
            if (text.row == row)
                found.append(text.box);
        }
        return found;
    }

    // Presses on text `index` of the row, moves by `by` millimetres in a few steps, releases.
    void drag(PrintField row, QPointF by, int index = 0)
    {
        const QList<QRectF> shown = boxes(row);
        QVERIFY(index < shown.size());
        const QPointF grip = shown[index].center();
        const QPoint from = toView(grip);
        const QPoint to = toView(grip + by);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(canvas(), from + (to - from) * step / 4);
        if (row == PrintField::Payee)
            shoot(canvas(), QStringLiteral("layout-view-dragging"));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
};

// Every shown box of the row moved by the same distance, which is returned.
QPointF commonShift(const QList<QRectF> &before, const QList<QRectF> &after)
{
    if (before.size() != after.size() || before.isEmpty())
        return QPointF(NAN, NAN);
    const QPointF shift = after[0].topLeft() - before[0].topLeft();
    for (qsizetype i = 1; i < before.size(); ++i) {
        const QPointF d = after[i].topLeft() - before[i].topLeft() - shift;
        if (std::hypot(d.x(), d.y()) > 0.01)
            return QPointF(NAN, NAN);
    }
    return shift;
}

// A white scan of a page of the cheque at `pixelsPerMm`, turned by `degrees` and shifted, with a
// black mark (a cross) at each of `marks` (millimetres of the page). Returns where each mark lies
// on the scan.
QList<QPointF> makeScan(const QString &file, const QList<QPointF> &marks, double pixelsPerMm, double degrees)
{
    QTransform pageToScan;
    pageToScan.translate(50, 40);
    pageToScan.rotate(degrees);
    pageToScan.scale(pixelsPerMm, pixelsPerMm);
    QImage image(static_cast<int>(310 * pixelsPerMm), static_cast<int>(90 * pixelsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    QList<QPointF> onScan;
    for (const QPointF &mark : marks) {
        const QPointF at = pageToScan.map(mark);
        painter.drawLine(at - QPointF(12, 0), at + QPointF(12, 0));
        painter.drawLine(at - QPointF(0, 12), at + QPointF(0, 12));
        onScan.append(at);
    }
    // The form's edge, for the eye.
    painter.setPen(QPen(QColor(120, 150, 200), 3));
    painter.drawPolygon(pageToScan.map(QPolygonF(QRectF(0, 0, ChequePageWidth, ChequePageHeight))));
    painter.end();
    image.save(file, "PNG");
    return onScan;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

class TestLayoutView final : public QObject
{
    Q_OBJECT

private slots:
    void drawsEveryFieldWhereThePrintPutsIt();
    void printableAreaOutlinedAndWhatLiesBeyondInRed();
    void dragMovesTheFieldAndItsCells();
    void arrowKeys_data();
    void arrowKeys();
    void rowMovesAsOne_data();
    void rowMovesAsOne();
    void nothingSavedUntilSaveAndTheQuestionAsks();
    void scanPlacedByTwoMarks();
    void scanRefusedWhenItIsNoPicture();
    void printedWhereTheFieldsWereDragged();
};

void TestLayoutView::drawsEveryFieldWhereThePrintPutsIt()
{
    ViewHarness h;
    h.start();
    // The anchors are the print engine's places of the calibration sheet's cheque, offsets included.
    QList<FieldAnchor> expected;
    for (const PlacedField &field : ChequeFields(CalibrationCheque(TakeChequeSnapshot(*h.window))))
        expected.append({field.row, QPointF(*field.x, *field.y)});
    const QList<FieldAnchor> shown = h.canvas()->shownAnchors();
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].row, expected[i].row);
        QCOMPARE(shown[i].at, expected[i].at);
    }
    // The payee's sample text starts at its grid place plus the offsets: (100 + 2, 14 - 1).
    const QList<QRectF> payee = h.boxes(PrintField::Payee);
    QCOMPARE(payee.size(), 1);
    QVERIFY2(std::abs(payee[0].left() - 102) < 0.3 && std::abs(payee[0].top() - 13) < 0.3,
             qPrintable(QStringLiteral("payee at (%1, %2)").arg(payee[0].left()).arg(payee[0].top())));
    // Every printed row can be picked; the additional information, never printed, is not shown.
    QCOMPARE(RowsInOrder(shown).size(), FieldCount - 1);
    QVERIFY(!RowsInOrder(shown).contains(PrintField::AdditionalInfo));
    QVERIFY(h.view->windowTitle().contains(BankNames().value(0)));

    // A row the print cannot place is not shown, and the view says which.
    QVERIFY(!h.view->statusLine()->text().contains(QStringLiteral("未显示")));
    Frminput::SetBoxText(h.window->gridCell(3, 1), QStringLiteral("abc"));
    QVERIFY(h.boxes(PrintField::Payee).isEmpty());
    QTRY_VERIFY(h.view->statusLine()->text().contains(QStringLiteral("未显示：收款人")));
}

void TestLayoutView::printableAreaOutlinedAndWhatLiesBeyondInRed()
{
    ViewHarness h;
    h.printers.area = QSizeF(200, 280); // the current printer's, through the printer service
    h.start();
    const QString note = h.view->findChild<QLabel *>(QStringLiteral("layoutPrinterNote"))->text();
    QVERIFY2(note.contains(h.printers.defaultName.value()), qPrintable(note));
    const QImage shown = h.canvas()->grab().toImage();
    const auto count = [&shown, &h](const QRectF &mm, auto isInk) {
        const QRect pixels = h.canvas()->mapping().toView(mm).toRect() & shown.rect();
        int n = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                n += isInk(shown.pixelColor(x, y)) ? 1 : 0;
        }
        return n;
    };
    const auto blue = [](const QColor &c) { return c.blue() > 150 && c.red() < 120 && c.green() < 120; };
    const auto red = [](const QColor &c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    // The right edge of the area runs down the page at 200 mm; nothing blue elsewhere.
    QVERIFY(count(QRectF(199.5, 5, 1, 55), blue) > 20);
    QCOMPARE(count(QRectF(150, 5, 45, 55), blue), 0);
    // The digits (from 222 mm) lie beyond it and are drawn in red, the payee inside it is not.
    int redDigits = 0;
    for (const QRectF &box : h.boxes(PrintField::AmountInFigures))
        redDigits += count(box, red);
    QVERIFY(redDigits > 10);
    QCOMPARE(count(h.boxes(PrintField::Payee).first(), red), 0);
}

void TestLayoutView::dragMovesTheFieldAndItsCells()
{
    ViewHarness h;
    h.start();
    const GridValues before = h.window->gridValues();
    const QList<QRectF> shownBefore = h.boxes(PrintField::Payee);

    h.drag(PrintField::Payee, QPointF(10, 5));

    QCOMPARE(h.canvas()->selectedRow(), PrintField::Payee);
    QVERIFY2(std::abs(h.number(PrintField::Payee, 1) - 110) <= 0.5, qPrintable(h.cell(PrintField::Payee, 1)));
    QVERIFY2(std::abs(h.number(PrintField::Payee, 2) - 19) <= 0.5, qPrintable(h.cell(PrintField::Payee, 2)));
    // On the 0.5 mm steps.
    QCOMPARE(std::fmod(h.number(PrintField::Payee, 1) * 2, 1.0), 0.0);
    QCOMPARE(std::fmod(h.number(PrintField::Payee, 2) * 2, 1.0), 0.0);
    // No other cell and no offset changed.
    GridValues after = h.window->gridValues();
    after.cells[2][0] = before.cells[2][0];
    after.cells[2][1] = before.cells[2][1];
    QVERIFY(after.cells == before.cells);
    QCOMPARE(after.right, before.right);
    QCOMPARE(after.down, before.down);
    // The view shows the payee where its cells now put it.
    const QPointF shift = commonShift(shownBefore, h.boxes(PrintField::Payee));
    QVERIFY(distance(shift, QPointF(h.number(PrintField::Payee, 1) - 100,
                                    h.number(PrintField::Payee, 2) - 14)) < 0.01);
    // Escape during a drag puts the field back where the drag began.
    const GridValues dropped = h.window->gridValues();
    const QPoint from = h.toView(h.boxes(PrintField::Payee).first().center());
    QTest::mousePress(h.canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(h.canvas(), from + QPoint(30, 30));
    QVERIFY(h.window->gridValues().cells != dropped.cells);
    QTest::keyClick(h.canvas(), Qt::Key_Escape);
    QTest::mouseRelease(h.canvas(), Qt::LeftButton, {}, from + QPoint(30, 30));
    QVERIFY(h.window->gridValues().cells == dropped.cells);
    QVERIFY(h.view->isVisible());

    // The status line names the field and its cells.
    QVERIFY(h.view->statusLine()->text().contains(QStringLiteral("收款人")));
    QVERIFY(h.view->statusLine()->text().contains(h.cell(PrintField::Payee, 1)));
}

void TestLayoutView::arrowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");

    QTest::newRow("right") << int(Qt::Key_Right) << false << 0.5 << 0.0;
    QTest::newRow("left") << int(Qt::Key_Left) << false << -0.5 << 0.0;
    QTest::newRow("down") << int(Qt::Key_Down) << false << 0.0 << 0.5;
    QTest::newRow("up") << int(Qt::Key_Up) << false << 0.0 << -0.5;
    QTest::newRow("shift right") << int(Qt::Key_Right) << true << 5.0 << 0.0;
    QTest::newRow("shift up") << int(Qt::Key_Up) << true << 0.0 << -5.0;
}

void TestLayoutView::arrowKeys()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(double, dx);
    QFETCH(double, dy);

    ViewHarness h;
    h.start();
    // A click selects without moving anything.
    const QPoint purpose = h.toView(h.boxes(PrintField::Purpose).first().center());
    QTest::mouseClick(h.canvas(), Qt::LeftButton, {}, purpose);
    QCOMPARE(h.canvas()->selectedRow(), PrintField::Purpose);
    QVERIFY(!h.window->layoutEdited());

    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(h.canvas(), Qt::Key(key), modifiers);
    QCOMPARE(h.number(PrintField::Purpose, 1), 100 + dx);
    QCOMPARE(h.number(PrintField::Purpose, 2), 40 + dy);
    QTest::keyClick(h.canvas(), Qt::Key(key), modifiers);
    QCOMPARE(h.number(PrintField::Purpose, 1), 100 + 2 * dx);
    QCOMPARE(h.number(PrintField::Purpose, 2), 40 + 2 * dy);
    // The stub's purpose, printed from the same box, stays.
    QCOMPARE(h.cell(PrintField::StubPurpose, 1), QStringLiteral("12"));
    QCOMPARE(h.cell(PrintField::StubPurpose, 2), QStringLiteral("44"));

    // Tab goes on to the next field in printing order, which the keys then move.
    QTest::keyClick(h.canvas(), Qt::Key_Tab);
    QCOMPARE(h.canvas()->selectedRow(), PrintField::StubIssueDate);
}

void TestLayoutView::rowMovesAsOne_data()
{
    QTest::addColumn<PrintField>("row");
    QTest::addColumn<int>("grip"); // which of the row's texts is dragged, in printing order
    QTest::addColumn<QPointF>("by");

    // The first digit cell shown is the highest place, the "￥" before the amount.
    QTest::newRow("digit row by its first cell") << PrintField::AmountInFigures << 0 << QPointF(-20, 2);
    QTest::newRow("digit row by its 分 cell") << PrintField::AmountInFigures << 6 << QPointF(7.5, -3);
    QTest::newRow("capital date by its day") << PrintField::CapitalDate << 2 << QPointF(3, 1);
    QTest::newRow("stub date by its month") << PrintField::StubIssueDate << 1 << QPointF(-4, 2.5);
}

void TestLayoutView::rowMovesAsOne()
{
    QFETCH(PrintField, row);
    QFETCH(int, grip);
    QFETCH(QPointF, by);

    ViewHarness h;
    h.start();
    const QList<QRectF> before = h.boxes(row);
    QVERIFY(before.size() > grip);
    const std::array<QString, ParamCount> cellsBefore = h.window->gridValues().cells[static_cast<int>(row)];

    h.drag(row, by, grip);

    const std::array<QString, ParamCount> cellsAfter = h.window->gridValues().cells[static_cast<int>(row)];
    const double dx = cellsAfter[0].toDouble() - cellsBefore[0].toDouble();
    const double dy = cellsAfter[1].toDouble() - cellsBefore[1].toDouble();
    QVERIFY2(std::abs(dx - by.x()) <= 0.5 && std::abs(dy - by.y()) <= 0.5,
             qPrintable(QStringLiteral("moved by (%1, %2)").arg(dx).arg(dy)));
    if (row == PrintField::AmountInFigures) {
        QCOMPARE(cellsAfter[2], cellsBefore[2]); // the spacing is the grid's
    } else {
        QCOMPARE(cellsAfter[2].toDouble() - cellsBefore[2].toDouble(), dx); // month
        QCOMPARE(cellsAfter[4].toDouble() - cellsBefore[4].toDouble(), dx); // day
    }
    QCOMPARE(cellsAfter[3], cellsBefore[3]);
    // Every text of the row moved the same way.
    const QPointF shift = commonShift(before, h.boxes(row));
    QVERIFY2(distance(shift, QPointF(dx, dy)) < 0.01,
             qPrintable(QStringLiteral("texts moved by (%1, %2)").arg(shift.x()).arg(shift.y())));
}

void TestLayoutView::nothingSavedUntilSaveAndTheQuestionAsks()
{
    ViewHarness h;
    h.start();
    const QString settings = h.settingsPath();
    const QByteArray stored = contentOf(settings);

    h.drag(PrintField::Payee, QPointF(10, 5));
    QTest::keyClick(h.canvas(), Qt::Key_Down, Qt::ShiftModifier);
    h.drag(PrintField::AmountInFigures, QPointF(-10, 0));
    QCOMPARE(contentOf(settings), stored);
    QVERIFY(h.window->layoutEdited());
    QCOMPARE(QDir(h.dir.path()).entryList({QStringLiteral("layoutscan*")}, QDir::Files), QStringList());

    // Leaving the layout asks, as for any edit of the grid; 取消 keeps the window and the edits.
    h.window->windowHandle()->close();
    QCOMPARE(h.prompter.saveQuestions.size(), 1);
    QCOMPARE(h.prompter.saveQuestions[0].text, Question);
    QVERIFY(h.window->isVisible());
    QCOMPARE(contentOf(settings), stored);

    // 微调和参数保存 stores what the view placed.
    const QString payeeLeft = h.cell(PrintField::Payee, 1);
    const QString payeeTop = h.cell(PrintField::Payee, 2);
    const QString digitsLeft = h.cell(PrintField::AmountInFigures, 1);
    h.window->button(ControlName::SaveButton)->click();
    QVERIFY(!h.window->layoutEdited());
    QVERIFY(contentOf(settings) != stored);
    LayoutStore reread(h.dir.path(), h.prompter);
    QVERIFY(reread.LoadLayoutProfile());
    QCOMPARE(reread.profile.row(PrintField::Payee).p[0], payeeLeft);
    QCOMPARE(reread.profile.row(PrintField::Payee).p[1], payeeTop);
    QCOMPARE(reread.profile.row(PrintField::AmountInFigures).p[0], digitsLeft);
    QCOMPARE(reread.profile.row(PrintField::AmountInFigures).p[2], QStringLiteral("5.3"));
}

void TestLayoutView::scanPlacedByTwoMarks()
{
    ViewHarness h;
    h.start();
    const QString settings = h.settingsPath();
    const QByteArray stored = contentOf(settings);

    // Three marks at known places of the page, on a scan of 5 pixels a millimetre turned 1.5°.
    const QPointF a(20, 10), b(270, 10), c(150, 50);
    QTemporaryDir scans;
    const QString scanFile = QDir(scans.path()).filePath(QStringLiteral("空白支票.png"));
    const QList<QPointF> onScan = makeScan(scanFile, {a, b, c}, 5, 1.5);
    h.prompter.fileAnswers = {scanFile};

    QTest::mouseClick(h.view->scanButton(), Qt::LeftButton);
    QVERIFY(h.canvas()->marking());
    QVERIFY(h.view->statusLine()->text().contains(QStringLiteral("第一点")));
    const QTransform shown = h.canvas()->pendingToPage() * h.canvas()->mapping().pageToView();
    h.prompter.answers = {QStringLiteral("250"), QStringLiteral("20, 10")};
    QTest::mouseClick(h.canvas(), Qt::LeftButton, {}, shown.map(onScan[0]).toPoint());
    QVERIFY(h.view->statusLine()->text().contains(QStringLiteral("第二点")));
    QTest::mouseClick(h.canvas(), Qt::LeftButton, {}, shown.map(onScan[1]).toPoint());
    QTRY_VERIFY(!h.canvas()->marking());
    QCOMPARE(h.prompter.inputs.size(), 2);
    QVERIFY(h.prompter.inputs[0].prompt.contains(QStringLiteral("距离")));

    QVERIFY(h.canvas()->scanToPage());
    const auto landsOnItsPlace = [&](const std::optional<QTransform> &toPage) {
        const QPointF third = toPage->map(onScan[2]);
        return distance(third, c) <= 0.5;
    };
    QVERIFY2(landsOnItsPlace(h.canvas()->scanToPage()),
             qPrintable(QStringLiteral("third mark at (%1, %2)")
                            .arg(h.canvas()->scanToPage()->map(onScan[2]).x())
                            .arg(h.canvas()->scanToPage()->map(onScan[2]).y())));
    shoot(h.canvas(), QStringLiteral("layout-view-scan"));

    // Kept beside the settings file, in files of its own; the settings file is untouched.
    QCOMPARE(contentOf(settings), stored);
    QCOMPARE(QDir(h.dir.path()).entryList({QStringLiteral("layoutscan*")}, QDir::Files),
             (QStringList{QStringLiteral("layoutscan-0-0.png"), QStringLiteral("layoutscan-0-0.txt")}));
    QVERIFY(!h.window->layoutEdited());

    // A view opened again shows it where it was put.
    h.view->close();
    QTRY_VERIFY(!h.window->findChild<LayoutView *>());
    h.openView();
    QVERIFY(!h.canvas()->scan().isNull());
    QVERIFY(landsOnItsPlace(h.canvas()->scanToPage()));

    // For this bank and type only: the transfer cheque has none, and back again it is there.
    h.window->typeButton(1)->click();
    QTRY_VERIFY(h.view->windowTitle().contains(ChequeTypeNames().value(1)));
    QVERIFY(h.canvas()->scan().isNull());
    QVERIFY(!h.view->removeScanButton()->isEnabled());
    h.window->typeButton(0)->click();
    QTRY_VERIFY(!h.canvas()->scan().isNull());

    // 移除背景图 asks, then the files go.
    h.prompter.yesNoAnswers = {false};
    QTest::mouseClick(h.view->removeScanButton(), Qt::LeftButton);
    QVERIFY(!h.canvas()->scan().isNull());
    h.prompter.yesNoAnswers = {true};
    QTest::mouseClick(h.view->removeScanButton(), Qt::LeftButton);
    QVERIFY(h.canvas()->scan().isNull());
    QCOMPARE(QDir(h.dir.path()).entryList({QStringLiteral("layoutscan*")}, QDir::Files), QStringList());
    QCOMPARE(contentOf(settings), stored);
}

void TestLayoutView::scanRefusedWhenItIsNoPicture()
{
    ViewHarness h;
    h.start();
    QTemporaryDir scans;
    const QString fake = QDir(scans.path()).filePath(QStringLiteral("scan.png"));
    QFile file(fake);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GIF89a not a PNG at all");
    file.close();
    h.prompter.fileAnswers = {fake};
    QTest::mouseClick(h.view->scanButton(), Qt::LeftButton);
    QVERIFY(!h.canvas()->marking());
    QCOMPARE(h.prompter.messages.size(), 1);
    QVERIFY(h.prompter.messages[0].text.contains(QStringLiteral("不是 PNG 或 JPEG")));

    // Marks given up: Cancel at the distance keeps nothing.
    const QString real = QDir(scans.path()).filePath(QStringLiteral("real.png"));
    const QList<QPointF> onScan = makeScan(real, {QPointF(20, 10), QPointF(270, 10)}, 4, 0);
    h.prompter.fileAnswers = {real};
    QTest::mouseClick(h.view->scanButton(), Qt::LeftButton);
    const QTransform shown = h.canvas()->pendingToPage() * h.canvas()->mapping().pageToView();
    h.prompter.answers = {QString()};
    QTest::mouseClick(h.canvas(), Qt::LeftButton, {}, shown.map(onScan[0]).toPoint());
    QTest::mouseClick(h.canvas(), Qt::LeftButton, {}, shown.map(onScan[1]).toPoint());
    QTRY_VERIFY(!h.canvas()->marking());
    QVERIFY(h.canvas()->scan().isNull());
    QCOMPARE(QDir(h.dir.path()).entryList({QStringLiteral("layoutscan*")}, QDir::Files), QStringList());
}

void TestLayoutView::printedWhereTheFieldsWereDragged()
{
    ViewHarness h;
    QTemporaryDir out;
    const QString printed = QDir(out.path()).filePath(QStringLiteral("after.pdf"));
    h.printers.surfaceFactory = [&printed](const QString &) -> std::unique_ptr<PrintSurface> {
        return OpenPdfSurface(printed);
    };
    h.start();
    // A cheque as the user types it.
    Frminput::SetBoxText(h.window->payeeBox(), QStringLiteral("上海某某贸易有限公司"));
    h.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    h.window->amountBox()->setFocus();
    QTRY_COMPARE(focused(), h.window->amountBox());
    type(QStringLiteral("1234.5"));
    press(Qt::Key_Tab);
    settle();
    QVERIFY(!h.window->capitalAmountLabel()->text().isEmpty());

    // The same cheque before the moves, drawn by the print engine on a PDF page.
    const QString before = QDir(out.path()).filePath(QStringLiteral("before.pdf"));
    {
        auto surface = OpenPdfSurface(before);
        QVERIFY(RenderCheque(*surface, TakeChequeSnapshot(*h.window)));
    }
    const GridValues cellsBefore = h.window->gridValues();
    h.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.view));
    h.canvas()->invalidate();
    h.drag(PrintField::Payee, QPointF(10, 5));
    h.drag(PrintField::AmountInFigures, QPointF(-12, 1.5));
    h.drag(PrintField::CapitalDate, QPointF(4, -1), 1);
    const GridValues cellsAfter = h.window->gridValues();

    h.window->activateWindow();
    QTest::mouseClick(h.window->printButton(), Qt::LeftButton);
    QTRY_VERIFY2(QFile::exists(printed) && QFileInfo(printed).size() > 0,
                 qPrintable(h.prompter.messages.isEmpty() ? QString() : h.prompter.messages.last().text));

    QString error;
    const QList<PdfWord> wordsBefore = ReadPdfWords(before, &error);
    QVERIFY2(!wordsBefore.isEmpty(), qPrintable(error));
    const QList<PdfWord> wordsAfter = ReadPdfWords(printed, &error);
    QVERIFY2(!wordsAfter.isEmpty(), qPrintable(error));
    QCOMPARE(wordsAfter.size(), wordsBefore.size());

    // Each word printed either where it was or, for a moved row, moved by what its cells moved; and
    // its left edge at its new cell plus the offset.
    const auto moved = [&](int row, int k) {
        return cellsAfter.cells[row][k - 1].toDouble() - cellsBefore.cells[row][k - 1].toDouble();
    };
    struct Expect
    {
        QString text;
        double dx, dy, left;
    };
    const int payee = static_cast<int>(PrintField::Payee),
              digits = static_cast<int>(PrintField::AmountInFigures),
              date = static_cast<int>(PrintField::CapitalDate);
    const double digitsLeft = cellsAfter.cells[digits][0].toDouble() + 2;
    const double spacing = cellsAfter.cells[digits][2].toDouble();
    const QList<Expect> expected = {
        {QStringLiteral("上海某某贸易有限公司"), moved(payee, 1), moved(payee, 2),
         cellsAfter.cells[payee][0].toDouble() + 2},
        {QStringLiteral("￥"), moved(digits, 1), moved(digits, 2), digitsLeft + 4 * spacing},
        {QStringLiteral("1"), moved(digits, 1), moved(digits, 2), digitsLeft + 5 * spacing},
        {QStringLiteral("0"), moved(digits, 1), moved(digits, 2), digitsLeft + 10 * spacing},
        {h.window->label(ControlName::CapitalYearLabel)->text(), moved(date, 1), moved(date, 2),
         cellsAfter.cells[date][0].toDouble() + 2},
        {h.window->label(ControlName::CapitalMonthLabel)->text(), moved(date, 3), moved(date, 2),
         cellsAfter.cells[date][2].toDouble() + 2},
        {h.window->label(ControlName::CapitalDayLabel)->text(), moved(date, 5), moved(date, 2),
         cellsAfter.cells[date][4].toDouble() + 2},
    };
    QVERIFY(std::abs(moved(payee, 1) - 10) <= 0.5 && std::abs(moved(payee, 2) - 5) <= 0.5);
    for (const Expect &e : expected) {
        // The word of that text whose place before lies nearest the place after less the move.
        const auto find = [](const QList<PdfWord> &words, const QString &text, QPointF near) {
            const PdfWord *best = nullptr;
            for (const PdfWord &w : words) {
                if (w.text == text && (!best || distance(QPointF(w.left, w.top), near) <
                                                    distance(QPointF(best->left, best->top), near)))
                    best = &w;
            }
            return best;
        };
        const PdfWord *after = find(wordsAfter, e.text, QPointF(e.left, 0));
        QVERIFY2(after, qPrintable(e.text));
        const PdfWord *was = find(wordsBefore, e.text, QPointF(after->left - e.dx, after->top - e.dy));
        QVERIFY2(was, qPrintable(e.text));
        QVERIFY2(std::abs(after->left - was->left - e.dx) <= 0.1 &&
                     std::abs(after->top - was->top - e.dy) <= 0.1,
                 qPrintable(QStringLiteral("%1 moved by (%2, %3), its cells by (%4, %5)")
                                .arg(e.text)
                                .arg(after->left - was->left)
                                .arg(after->top - was->top)
                                .arg(e.dx)
                                .arg(e.dy)));
        QVERIFY2(std::abs(after->left - e.left) <= 0.1,
                 qPrintable(QStringLiteral("%1 at %2 mm, not %3").arg(e.text).arg(after->left).arg(e.left)));
    }
}

QTEST_MAIN(TestLayoutView)
#include "tst_layout_view.moc"
