// The window as a desktop program: Ctrl+P and the Alt mnemonics, the parameter grid's heads out of
// the Tab path, accessible names, F1 and its help page, the 关于 box, the F2 reference picture, the
// first print without a layout, the window's icon, and its place and size kept between starts and
// fitted into a screen smaller than the form.

#include "config/ProfileFile.h"
#include "config/Version.h"
#include "printing/ParameterGuide.h"
#include "printing/qt/ParameterGuideImage.h"
#include "support/Files.h"
#include "support/RecordingSurface.h"
#include "support/WindowHarness.h"
#include "text/NumericText.h"
#include "window/DesktopCommands.h"
#include "window/FrminputForm.h"
#include "window/PrintCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

// A shown window whose printers take every job on a recording surface.
struct DesktopWindow : WindowHarness
{
    int jobs = 0;
    Frminput &w;
    DesktopWindow() : w(startPrinting()) {}
    Frminput &startPrinting()
    {
        printers.surfaceFactory = [this](const QString &) -> std::unique_ptr<PrintSurface> {
            auto surface = std::make_unique<RecordingSurface>();
            surface->job = 40 + ++jobs;
            return surface;
        };
        return startShown();
    }
    // A layout to print on and an amount typed and left, so that its mirrors agree.
    void fillCheque()
    {
        Frminput::SetBoxText(w.gridCell(3, 1), QStringLiteral("100"));
        Frminput::SetBoxText(w.gridCell(3, 2), QStringLiteral("20"));
        w.amountBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.amountBox(), QStringLiteral("1234.5"));
        QTest::keyClick(w.amountBox(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(target, static_cast<Qt::Key>(keyCode), modifiers);
        QCoreApplication::processEvents();
    }
};

QDialog *sideWindow(Frminput &w, const char *name)
{
    return w.findChild<QDialog *>(QLatin1StringView(name), Qt::FindDirectChildrenOnly);
}

} // namespace

class TestWindowDesktop : public QObject
{
    Q_OBJECT

private slots:
    void ctrlPPrintsOnce();
    void mnemonics_data();
    void mnemonics();
    void mainButtonsHaveDistinctMnemonics();
    void gridHeadsAreNoTabStops();
    void accessibleNames();
    void f1ShowsTheHelpPageAndAbout();
    void f2DrawsTheReferencePicture();
    void guideMarks();
    void firstPrintWithoutLayoutSaysHow();
    void calibrationSheetWithoutLayoutShowsTheSample();
    void longNamesInListsShowWhole();
    void windowIcon();
    void placeKeptOutsideTheSettingsFile();
    void windowFitsASmallScreen();
};

void TestWindowDesktop::ctrlPPrintsOnce()
{
    DesktopWindow d;
    d.fillCheque();
    QVERIFY2(d.prompter.messages.isEmpty(), qPrintable(d.prompter.messages.value(0).text));
    d.key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(d.printers.openCount, 1);
    QCOMPARE(d.jobs, 1);
    QVERIFY2(d.prompter.messages.isEmpty(), qPrintable(d.prompter.messages.value(0).text));
    // A second Ctrl+P is a second click: the question before the same cheque again, 否 by default.
    d.key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(d.prompter.questions.size(), 1);
    QCOMPARE(d.jobs, 1);
}

void TestWindowDesktop::mnemonics_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("previews");
    QTest::newRow("Alt+P prints") << int(Qt::Key_P) << 1 << 0;
    QTest::newRow("Alt+V previews") << int(Qt::Key_V) << 0 << 1;
}

void TestWindowDesktop::mnemonics()
{
    QFETCH(int, key);
    QFETCH(int, jobs);
    QFETCH(int, previews);
    DesktopWindow d;
    d.fillCheque();
    d.w.checkBox(ControlName::ParametersCheck)->click(); // the preview button is on the parameter panel
    d.key(key, Qt::AltModifier);
    // A mnemonic clicks its button as an animated click does, a moment later.
    QTRY_COMPARE(d.jobs + int(d.previewer.shown.size()), jobs + previews);
    QCOMPARE(d.jobs, jobs);
    QCOMPARE(d.previewer.shown.size(), previews);
}

void TestWindowDesktop::mainButtonsHaveDistinctMnemonics()
{
    WindowHarness h;
    Frminput &w = h.start();
    QSet<QKeySequence> seen;
    for (QStringView name :
         {ControlName::PrintButton, ControlName::SelectPrinterButton, ControlName::PreviewButton,
          ControlName::CalibrateButton, ControlName::JournalButton, ControlName::SetDefaultButton,
          ControlName::SaveButton}) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(w.button(name)->text());
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(name.toString()));
        QVERIFY2(!seen.contains(mnemonic), qPrintable(name.toString()));
        seen.insert(mnemonic);
    }
}

void TestWindowDesktop::gridHeadsAreNoTabStops()
{
    DesktopWindow d;
    d.w.checkBox(ControlName::ParametersCheck)->click();
    // Tab round the whole window: the heads of the grid's columns and its row captions never get
    // the focus, the grid's cells do.
    QSet<QString> visited;
    d.w.gridCell(1, 1)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 200; ++i) {
        d.key(Qt::Key_Tab);
        if (QWidget *focused = QApplication::focusWidget())
            visited.insert(focused->objectName());
    }
    for (QStringView head :
         {ControlName::LeftHeadBox, ControlName::TopHeadBox, ControlName::SpacingHeadBox,
          ControlName::ContentHeadBox, ControlName::SizeHeadBox, ControlName::PrintHeadBox})
        QVERIFY2(!visited.contains(head.toString()), qPrintable(head.toString()));
    for (int r = 1; r <= FieldCount; ++r)
        QVERIFY(!visited.contains(GridCellName(r, 0)));
    QVERIFY(visited.contains(GridCellName(5, 1)));
}

void TestWindowDesktop::accessibleNames()
{
    WindowHarness h;
    Frminput &w = h.start();
    QCOMPARE(w.payeeBox()->accessibleName(), QStringLiteral("收款人"));
    QCOMPARE(w.amountBox()->accessibleName(), QStringLiteral("金额"));
    QCOMPARE(w.dateBox(1)->accessibleName(), QStringLiteral("出票日期：月"));
    QVERIFY(w.gridCell(5, 1)->accessibleName().startsWith(GridCaption(PrintField::AmountInWords)));
    QVERIFY(w.gridCell(5, 1)->accessibleName().endsWith(QStringLiteral("左边距")));
    QVERIFY(w.gridCell(1, 3)->accessibleName().endsWith(QStringLiteral("月首字左距")));
    // Every box the user can type into has a name.
    for (QLineEdit *box : w.findChildren<QLineEdit *>()) {
        if (box->focusPolicy() != Qt::NoFocus && !box->isReadOnly() && box->isVisibleTo(&w))
            QVERIFY2(!box->accessibleName().isEmpty(), qPrintable(box->objectName()));
    }
}

void TestWindowDesktop::f1ShowsTheHelpPageAndAbout()
{
    DesktopWindow d;
    d.key(Qt::Key_F1);
    QDialog *help = sideWindow(d.w, "HelpWindow");
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(!help->isModal());
    const QString page = help->findChild<QTextBrowser *>()->toPlainText();
    for (const char *part : {"校准页", "Ctrl+P", "ChequeJournal.sqlite", "chaqueconfig.ini"})
        QVERIFY2(page.contains(QString::fromUtf8(part)), part);
    // 关于 through the prompter, with the version.
    help->findChild<QPushButton *>(QStringLiteral("aboutButton"))->click();
    QCOMPARE(d.prompter.messages.size(), 1);
    QVERIFY(d.prompter.messages.first().text.contains(QLatin1StringView(VersionText)));
    QCOMPARE(d.prompter.messages.first().title, QStringLiteral("关于 支票套打"));
    // A second F1 brings the same window back.
    help->close();
    d.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.w));
    d.key(Qt::Key_F1);
    QCOMPARE(d.w.findChildren<QDialog *>(QStringLiteral("HelpWindow")).size(), 1);
    QVERIFY(help->isVisible());
}

void TestWindowDesktop::f2DrawsTheReferencePicture()
{
    DesktopWindow d;
    d.key(Qt::Key_F2);
    QDialog *guide = sideWindow(d.w, "ParameterGuide");
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    QVERIFY(guide->windowTitle().contains(BankNames().value(d.w.layoutStore().bankIndex())));
    auto *picture = guide->findChild<QLabel *>(QStringLiteral("guidePicture"));
    QVERIFY(picture && !picture->pixmap().isNull());
    QVERIFY(d.opened.isEmpty());
    // A picture of the user's own is opened instead.
    guide->close();
    QFile own(d.dir.filePath(QStringLiteral("para.JPG")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    d.key(Qt::Key_F2);
    QCOMPARE(d.opened.size(), 1);
    QVERIFY(!guide->isVisible());
}

void TestWindowDesktop::guideMarks()
{
    DesktopWindow d;
    // An empty grid: every printed row at its sample place.
    QList<GuideMark> marks = ParameterGuideMarks(TakeChequeSnapshot(d.w));
    QCOMPARE(marks.size(), FieldCount - 1); // the additional information never prints
    for (const GuideMark &m : marks)
        QVERIFY(m.sample);
    // A row placed in the grid is drawn where it prints, offsets included; the others stay samples.
    Frminput::SetBoxText(d.w.gridCell(3, 1), QStringLiteral("100"));
    Frminput::SetBoxText(d.w.gridCell(3, 2), QStringLiteral("20"));
    Frminput::SetBoxText(d.w.rightOffsetBox(), QStringLiteral("2"));
    marks = ParameterGuideMarks(TakeChequeSnapshot(d.w));
    const auto payee = std::find_if(marks.begin(), marks.end(),
                                    [](const GuideMark &m) { return m.row == PrintField::Payee; });
    QVERIFY(payee != marks.end());
    QVERIFY(!payee->sample);
    QCOMPARE(payee->x, 102.0);
    QCOMPARE(payee->y, 20.0);
    QVERIFY(!DrawParameterGuide(marks, QStringLiteral("参数参考图")).isNull());
}

void TestWindowDesktop::firstPrintWithoutLayoutSaysHow()
{
    DesktopWindow d;
    d.key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(d.prompter.messages.size(), 1);
    const QString text = d.prompter.messages.first().text;
    for (const char *step : {"还没有版式，未打印", "校准页", "F2", "左边距", "上距", "微调和参数保存"})
        QVERIFY2(text.contains(QString::fromUtf8(step)), step);
    QCOMPARE(d.jobs, 0);
}

void TestWindowDesktop::calibrationSheetWithoutLayoutShowsTheSample()
{
    DesktopWindow d;
    d.w.checkBox(ControlName::ParametersCheck)->click();
    d.w.button(ControlName::CalibrateButton)->click();
    QCOMPARE(d.previewer.shown.size(), 1);
    const ChequeSnapshot &shown = d.previewer.shown.first().cheque;
    QVERIFY(NumericValue(shown.grid[int(PrintField::Payee)][0]) > 0);
    QVERIFY(d.prompter.messages.isEmpty());
    // The grid itself is left as it was.
    QCOMPARE(d.w.gridCell(3, 1)->text(), TakeChequeSnapshot(d.w).grid[2][0]);
}

void TestWindowDesktop::longNamesInListsShowWhole()
{
    WindowHarness h;
    Frminput &w = h.startShown();
    QListWidget *payees = w.payeeList();
    payees->show();
    payees->addItems({QStringLiteral("上海某某贸易有限公司"), QStringLiteral("张三"),
                      QStringLiteral("<b>甲</b>乙丙丁戊己庚辛壬癸")});
    const auto at = [payees](int row) { return payees->visualItemRect(payees->item(row)).center(); };
    QCOMPARE(WholeNameTip(*payees, at(0)), QStringLiteral("上海某某贸易有限公司"));
    QCOMPARE(WholeNameTip(*payees, at(1)), QString()); // a name that fits needs none
    QCOMPARE(WholeNameTip(*payees, at(2)), QStringLiteral("<b>甲</b>乙丙丁戊己庚辛壬癸"));
}

void TestWindowDesktop::windowIcon()
{
    WindowHarness h;
    Frminput &w = h.start();
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(!ProgramIcon().pixmap(48, 48).isNull());
}

void TestWindowDesktop::placeKeptOutsideTheSettingsFile()
{
    QTemporaryDir config;
    const QString stateFile = config.filePath(QStringLiteral("window.conf"));
    QByteArray settingsBefore;
    QRect kept;
    {
        WindowHarness h;
        Frminput &w = h.startShown();
        settingsBefore = QFile::exists(h.settingsPath()) ? ReadFileBytes(h.settingsPath()) : QByteArray();
        w.setGeometry(QRect(40, 50, 600, 400));
        kept = w.geometry();
        SaveWindowPlace(w, stateFile);
        QCOMPARE(QFile::exists(h.settingsPath()) ? ReadFileBytes(h.settingsPath()) : QByteArray(),
                 settingsBefore);
    }
    QVERIFY(QFile::exists(stateFile));
    WindowHarness h;
    Frminput &w = h.start();
    RestoreWindowPlace(w, stateFile);
    QCOMPARE(w.size(), kept.size());
}

void TestWindowDesktop::windowFitsASmallScreen()
{
    WindowHarness h;
    Frminput &w = h.start();
    const QRect room = w.screen()->availableGeometry();
    const QSize design(TwipsToPixels(FormWidthTwips), TwipsToPixels(FormHeightTwips));
    if (design.width() <= room.width() && design.height() <= room.height())
        QSKIP("the screen holds the whole form");
    RestoreWindowPlace(w, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.width() <= room.width() && w.height() <= room.height());
    QCOMPARE(w.form()->size(), design); // the form keeps its size and scrolls
    // The print button, off the visible part at first, is scrolled into view when it gets the focus.
    w.printButton()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    auto *scroll = w.findChild<QScrollArea *>();
    QVERIFY(scroll);
    const QRect shown = scroll->viewport()->rect();
    const QRect button(w.printButton()->mapTo(scroll->viewport(), QPoint(0, 0)), w.printButton()->size());
    QVERIFY2(shown.contains(button), qPrintable(QStringLiteral("%1,%2").arg(button.x()).arg(button.y())));
}

QTEST_MAIN(TestWindowDesktop)
#include "tst_window_desktop.moc"
