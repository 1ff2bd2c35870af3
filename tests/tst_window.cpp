// The main window on a temporary program folder: start-up, the layout display, bank and
// cheque-type choice, the panel switches, the simple mode and F2.

#include "config/IniValueCodec.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "config/Version.h"
#include "support/WindowHarness.h"
#include "window/Frminput.h"

#include <QCheckBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vozaroz;

namespace {

// One stored layout: the offsets and a few cells, enough to tell layouts apart.
struct StoredLayout
{
    int bank, type;
    QString right, down;
    QString bankName, account;
    QString tag; // goes into row 1 P1 and row 12 P5
};

// Fills every cell of the pair's 12-by-5 grid, assuming FieldCount and ParamCount are 12 and 5 as
// row 12 and P5 suggest, with "row.param" text such as "3.1", then overwrites four cells. The
// overwrites must come after the loop. Values go through EncodeValue, as the program stores them.
void writeLayout(const QString &path, const StoredLayout &layout)
{
    const auto put = [&](const QString &section, const QString &key, const QString &plain) {
        QString error;
        QVERIFY2(WriteIniValue(path, section, key, EncodeValue(plain), &error), qPrintable(error));
    };
    put(OffsetSection(layout.bank, layout.type), QStringLiteral("right"), layout.right);
    put(OffsetSection(layout.bank, layout.type), QStringLiteral("down"), layout.down);
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            put(RowSection(layout.bank, layout.type, r), QStringLiteral("P%1").arg(k),
                QStringLiteral("%1.%2").arg(r).arg(k));
    }
    put(RowSection(layout.bank, layout.type, 1), QStringLiteral("P1"), layout.tag);
    put(RowSection(layout.bank, layout.type, 12), QStringLiteral("P5"), layout.tag);
    put(RowSection(layout.bank, layout.type, 2), QStringLiteral("P3"), layout.bankName);
    put(RowSection(layout.bank, layout.type, 4), QStringLiteral("P3"), layout.account);
}

// Default pair values are written plain, without EncodeValue.
void writeDefault(const QString &path, const QString &bank, const QString &type)
{
    QVERIFY(WriteIniValue(path, QStringLiteral("defaultload"), QStringLiteral("Bank"), bank));
    QVERIFY(WriteIniValue(path, QStringLiteral("defaultload"), QStringLiteral("Chaquetype"), type));
}

using Harness = test::WindowHarness;

// Flattens the grid row by row, so cell (r, k) lands at index (r - 1) × ParamCount + (k - 1), the
// order storedGridValues uses.
QStringList gridValues(const Frminput &w)
{
    QStringList values;
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            values.append(w.gridCell(r, k)->text());
    }
    return values;
}

// Builds the grid writeLayout leaves behind: index 0 is row 1 P1 (tag), 11 × ParamCount + 4 is row
// 12 P5 (tag), ParamCount + 2 is row 2 P3 (bank name) and 3 × ParamCount + 2 is row 4 P3
// (account).
QStringList storedGridValues(const QString &tag, const QString &bankName, const QString &account)
{
    QStringList values;
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            values.append(QStringLiteral("%1.%2").arg(r).arg(k));
    }
    values[0] = tag;
    values[11 * ParamCount + 4] = tag;
    values[1 * ParamCount + 2] = bankName;
    values[3 * ParamCount + 2] = account;
    return values;
}

// Tries a label first, then a line edit; for any other name it returns a marker naming the
// control, which fails every comparison and shows which name was wrong.
QString text(const Frminput &w, QAnyStringView name)
{
    if (QLabel *l = w.label(name))
        return l->text();
    if (QLineEdit *e = w.textBox(name))
        return e->text();
    return QStringLiteral("<no control %1>").arg(name.toString());
}

// Uses isHidden, not isVisible, so the answer reflects the window's own show and hide calls even
// when the window was started without being shown.
bool shown(const Frminput &w, QAnyStringView name)
{
    return !w.control(name)->isHidden();
}

QRect geometryOf(const Frminput &w, QAnyStringView name)
{
    return w.control(name)->geometry();
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startupInEmptyFolder();
    void startupShowsTheDefaultPairLayout_data();
    void startupShowsTheDefaultPairLayout();
    void payerBankBoxKeepsItsTypingLimit();
    void startupDefaultOutsideTheButtons();
    void failingStepsAreReportedAndStartupCompletes_data();
    void failingStepsAreReportedAndStartupCompletes();
    void choosingBankAndType();
    void choicesNeverFallBackToTheDefault();
    void failedLoadKeepsTheGrid();
    void bankPanelsSwitch();
    void parameterSwitchReplacesThePrinterList();
    void simpleModeRestoresEveryPanel_data();
    void simpleModeRestoresEveryPanel();
    void f2OpensTheParameterGuide_data();
    void f2OpensTheParameterGuide();
    void tabFollowsTheEntryPath();
    void footerStaysCentred();
};

void TestWindow::startupInEmptyFolder()
{
    Harness h;
    Frminput &w = h.startShown();

    // Start-up creates the settings file in an empty folder without any message.
    QVERIFY(QFile::exists(h.dir.filePath(QStringLiteral("chaqueconfig.ini"))));
    QVERIFY(h.prompter.messages.isEmpty());
    QCOMPARE(w.windowTitle(),
             QStringLiteral("岚禾软件 实用工具 vozaroz Ver:") + QLatin1StringView(VersionText));

    // With no stored default, bank 0 and cheque type 0 are chosen.
    QVERIFY(w.bankButton(0)->isChecked());
    QVERIFY(!w.bankButton(3)->isChecked());
    QVERIFY(w.typeButton(0)->isChecked());
    QCOMPARE(w.layoutStore().bankIndex(), 0);
    QCOMPARE(w.layoutStore().chequeType(), 0);
    QCOMPARE(text(w, ControlName::BankTitleLabel), QStringLiteral("中国工商银行"));
    QCOMPARE(text(w, ControlName::StubTitleLabel), QStringLiteral("中国工商银行支票存根"));
    QCOMPARE(text(w, ControlName::ChequeTypeTitleLabel), QStringLiteral("现金支票"));
    QCOMPARE(w.button(ControlName::SetDefaultButton)->toolTip(),
             QStringLiteral("设置中国工商银行为默认银行"));

    QCOMPARE(gridValues(w), QStringList(FieldCount * ParamCount, QString()));
    QCOMPARE(text(w, ControlName::RightOffsetBox), QStringLiteral("0"));
    QCOMPARE(text(w, ControlName::DownOffsetBox), QStringLiteral("0"));
    QCOMPARE(text(w, ControlName::PayerBankLabel), QStringLiteral("付款行名称："));
    QCOMPARE(text(w, ControlName::DrawerAccountLabel), QStringLiteral("出票人账号："));

    // The date comes from the harness's today, 5 December 2026; the capital labels show the year
    // digit by digit, the month as 壹拾贰 and the day padded with 零.
    QCOMPARE(text(w, ControlName::YearBox), QStringLiteral("2026"));
    QCOMPARE(text(w, ControlName::MonthBox), QStringLiteral("12"));
    QCOMPARE(text(w, ControlName::DayBox), QStringLiteral("5"));
    QCOMPARE(text(w, ControlName::StubDateLabel), QStringLiteral("出票日期：2026年12月5日"));
    QCOMPARE(text(w, ControlName::CapitalYearLabel), QStringLiteral("贰零贰陆"));
    QCOMPARE(text(w, ControlName::CapitalMonthLabel), QStringLiteral("壹拾贰"));
    QCOMPARE(text(w, ControlName::CapitalDayLabel), QStringLiteral("零伍"));

    QCOMPARE(text(w, ControlName::DefaultPrinterLabel), QStringLiteral("当前打印机：办公室激光"));
    QListWidget *printers = w.printerList();
    QCOMPARE(printers->count(), 2);
    QCOMPARE(printers->item(0)->text(), QStringLiteral("办公室激光"));
    QCOMPARE(printers->item(1)->text(), QStringLiteral("PDF"));
    // The printer panel shares the parameter panel's top-left corner, so either one fills the same
    // place.
    QCOMPARE(geometryOf(w, ControlName::PrinterPanel).topLeft(),
             geometryOf(w, ControlName::ParameterPanel).topLeft());

    QListWidget *purposes = w.purposeList();
    QListWidget *numbers = w.listBox(ControlName::PurposeNumberList);
    QCOMPARE(purposes->count(), 3);
    QCOMPARE(purposes->item(0)->text(), QStringLiteral("差旅费"));
    QCOMPARE(purposes->item(1)->text(), QStringLiteral("备用金"));
    QCOMPARE(purposes->item(2)->text(), QStringLiteral("货款"));
    QCOMPARE(numbers->count(), 3);
    QCOMPARE(numbers->item(2)->text(), QStringLiteral("3"));

    using namespace ControlName;
    // Which controls start shown and which start hidden.
    for (QStringView name : {DrawingPanel, InputPanel, TitleLabel, TitleTopLine, TitleSideLine,
                             DefaultPrinterLabel, FooterLabel})
        QVERIFY2(shown(w, name), qPrintable(name.toString()));
    for (QStringView name : {ParameterPanel, PrinterPanel, BankPanel, ChequeTypePanel, FineTunePanel})
        QVERIFY2(!shown(w, name), qPrintable(name.toString()));

    // The caret stands in the payee box when the window is first shown.
    QCOMPARE(QApplication::focusWidget(), w.control(ControlName::PayeeBox));
    // Recorded as the last step, with the panels where start-up left them.
    QCOMPARE(w.panelPositions().paramNormal, geometryOf(w, ControlName::ParameterPanel).topLeft());
}

void TestWindow::startupShowsTheDefaultPairLayout_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("bankName");

    // Bank 3 and cash cheque are the buttons selected at design time: no selection handler runs.
    QTest::newRow("design pair 3/0") << 3 << 0 << QStringLiteral("中国建设银行");
    QTest::newRow("bank 8, transfer") << 8 << 1 << QStringLiteral("招商银行");
    QTest::newRow("bank 15, cash") << 15 << 0 << QStringLiteral("中国光大银行");
}

void TestWindow::startupShowsTheDefaultPairLayout()
{
    QFETCH(int, bank);
    QFETCH(int, type);
    QFETCH(QString, bankName);

    Harness h;
    // Written under a differently cased name than the chaqueconfig.ini an empty folder gets;
    // start-up must still find and load it.
    const QString path = h.dir.filePath(QStringLiteral("ChaqueConfig.INI"));
    writeDefault(path, QString::number(bank), QString::number(type));
    // The default pair, and a neighbour of it that must not be shown.
    const QString payerBank = QStringLiteral("中国建设银行股份有限公司北京分行"); // longer than the box's 12
    // The tag " 12 " keeps its spaces, so the check below also shows that stored values are not
    // trimmed.
    writeLayout(path, {bank, type, QStringLiteral("-3"), QStringLiteral("7"), payerBank,
                       QStringLiteral("11001028600053012345"), QStringLiteral(" 12 ")});
    // The other cheque type of the same bank (1 − type turns 0 into 1 and 1 into 0), whose values
    // must not appear.
    writeLayout(path, {bank, 1 - type, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("别的"),
                       QStringLiteral("0"), QStringLiteral("wrong")});

    Frminput &w = h.start();
    QVERIFY(h.prompter.messages.isEmpty());
    QVERIFY(w.bankButton(bank)->isChecked());
    QVERIFY(w.typeButton(type)->isChecked());
    QCOMPARE(text(w, ControlName::BankTitleLabel), bankName);
    QCOMPARE(text(w, ControlName::StubTitleLabel), bankName + QStringLiteral("支票存根"));
    QCOMPARE(text(w, ControlName::ChequeTypeTitleLabel), ChequeTypeNames()[type]);
    QCOMPARE(w.button(ControlName::SetDefaultButton)->toolTip(),
             QStringLiteral("设置") + bankName + QStringLiteral("为默认银行"));

    QCOMPARE(gridValues(w),
             storedGridValues(QStringLiteral(" 12 "), payerBank, QStringLiteral("11001028600053012345")));
    QCOMPARE(text(w, ControlName::RightOffsetBox), QStringLiteral("-3"));
    QCOMPARE(text(w, ControlName::DownOffsetBox), QStringLiteral("7"));
    QCOMPARE(text(w, ControlName::PayerBankLabel), QStringLiteral("付款行名称：") + payerBank);
    QCOMPARE(text(w, ControlName::DrawerAccountLabel), QStringLiteral("出票人账号：11001028600053012345"));
    // The payer-bank box takes the whole name although typing there stops at 12 characters.
    QCOMPARE(text(w, ControlName::PayerBankBox), payerBank);
    QCOMPARE(text(w, ControlName::AccountBox), QStringLiteral("11001028600053012345"));
    // Long values show their beginning.
    QCOMPARE(w.textBox(ControlName::PayerBankBox)->cursorPosition(), 0);
    QCOMPARE(w.gridCell(4, 3)->cursorPosition(), 0);
}

void TestWindow::payerBankBoxKeepsItsTypingLimit()
{
    // A short stored name leaves the box's limit of 12 for typing.
    Harness h;
    writeLayout(h.settingsPath(), {0, 0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("工行"),
                                   QStringLiteral("1"), QStringLiteral("t")});
    writeLayout(h.settingsPath(), {1, 0, QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("中国农业银行股份有限公司北京分行"), QStringLiteral("2"),
                                   QStringLiteral("t")});
    Frminput &w = h.start();
    QLineEdit *box = w.textBox(ControlName::PayerBankBox);
    // Bank 0's stored name is 2 characters long, so the box keeps its limit of 12.
    QCOMPARE(box->maxLength(), 12);

    // A long one is kept whole; after it, a short one brings the limit back.
    w.bankButton(1)->click();
    QCOMPARE(box->text(), QStringLiteral("中国农业银行股份有限公司北京分行"));
    w.bankButton(0)->click();
    QCOMPARE(box->text(), QStringLiteral("工行"));
    box->clear();
    QInputMethodEvent typed; // Chinese arrives from the input method
    typed.setCommitString(QStringLiteral("一二三四五六七八九十甲乙丙丁"));
    QApplication::sendEvent(box, &typed);
    // Fourteen characters committed through the input method, of which the limit keeps the first
    // 12.
    QCOMPARE(box->text(), QStringLiteral("一二三四五六七八九十甲乙"));
}

void TestWindow::startupDefaultOutsideTheButtons()
{
    // The default is replaced by 0 and told once; buttons, titles and layout all show bank 0.
    Harness h;
    const QString path = h.settingsPath();
    // Bank 16 has no button, so start-up falls back to bank 0 with one critical message.
    writeDefault(path, QStringLiteral("16"), QStringLiteral("0"));
    writeLayout(path, {0, 0, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("工行"),
                       QStringLiteral("1"), QStringLiteral("first")});
    Frminput &w = h.start();

    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].icon, MessageIcon::Critical);
    QVERIFY(w.bankButton(0)->isChecked());
    QCOMPARE(w.layoutStore().bankIndex(), 0);
    QCOMPARE(text(w, ControlName::BankTitleLabel), QStringLiteral("中国工商银行"));
    QCOMPARE(gridValues(w),
             storedGridValues(QStringLiteral("first"), QStringLiteral("工行"), QStringLiteral("1")));
}

void TestWindow::failingStepsAreReportedAndStartupCompletes_data()
{
    QTest::addColumn<bool>("defaultPrinter");
    QTest::addColumn<bool>("dateValid");
    QTest::addColumn<QStringList>("codes");

    // Code 482 is the printer step's failure and 380 the date step's; with both failing, the
    // messages come in that order.
    QTest::newRow("no default printer") << false << true << QStringList{QStringLiteral("482")};
    QTest::newRow("no date") << true << false << QStringList{QStringLiteral("380")};
    QTest::newRow("both") << false << false << QStringList{QStringLiteral("482"), QStringLiteral("380")};
}

void TestWindow::failingStepsAreReportedAndStartupCompletes()
{
    QFETCH(bool, defaultPrinter);
    QFETCH(bool, dateValid);
    QFETCH(QStringList, codes);

    Harness h;
    // With no default printer and an invalid today, those two start-up steps fail while every
    // later step still runs.
    if (!defaultPrinter)
        h.printers.defaultName.reset();
    if (!dateValid)
        h.today = QDate();
    writeLayout(h.settingsPath(), {0, 0, QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("工行"),
                                   QStringLiteral("1"), QStringLiteral("t")});
    Frminput &w = h.start();

    // Each failing action is told in order, with the start-up message form.
    QCOMPARE(h.prompter.messages.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i) {
        const auto &m = h.prompter.messages[i];
        QVERIFY2(m.text.startsWith(QStringLiteral("错误的代码:") + codes[i] + QStringLiteral(",描述:")),
                 qPrintable(m.text));
        // The description after the code is not empty: the message is longer than the prefix with
        // a three-digit code.
        QVERIFY(m.text.size() > QStringLiteral("错误的代码:000,描述:").size());
        QCOMPARE(m.title, QStringLiteral("提示："));
        QCOMPARE(m.icon, MessageIcon::Critical);
    }

    // The failed actions leave their design values, except the printer label, which says that
    // there is no default printer; every later step still ran.
    QCOMPARE(text(w, ControlName::DefaultPrinterLabel), defaultPrinter
                                                            ? QStringLiteral("当前打印机：办公室激光")
                                                            : QStringLiteral("系统没有默认打印机"));
    QCOMPARE(text(w, ControlName::StubDateLabel), dateValid ? QStringLiteral("出票日期：2026年12月5日")
                                                            : QStringLiteral("出票日期：2009年10月15日"));
    QCOMPARE(text(w, ControlName::YearBox), dateValid ? QStringLiteral("2026") : QStringLiteral("2009"));
    QCOMPARE(text(w, ControlName::RightOffsetBox), QStringLiteral("4"));
    QCOMPARE(w.printerList()->count(), 2);
    QCOMPARE(w.purposeList()->count(), 3);
    // The input panel's normal position is recorded by a step after the failing ones, which shows
    // start-up kept going.
    QCOMPARE(w.panelPositions().inputNormal, geometryOf(w, ControlName::InputPanel).topLeft());
    QCOMPARE(w.windowTitle(),
             QStringLiteral("岚禾软件 实用工具 vozaroz Ver:") + QLatin1StringView(VersionText));
}

void TestWindow::choosingBankAndType()
{
    Harness h;
    const QString path = h.settingsPath();
    // Only the pairs 0/0, 8/1 and 8/0 are stored, so each load below can be told apart by its tag
    // in row 1 P1.
    writeLayout(path, {0, 0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("工行"),
                       QStringLiteral("1"), QStringLiteral("0/0")});
    writeLayout(path, {8, 1, QStringLiteral("12"), QStringLiteral("-4"), QStringLiteral("招行深圳分行"),
                       QStringLiteral("755"), QStringLiteral("8/1")});
    writeLayout(path, {8, 0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("招行"),
                       QStringLiteral("2"), QStringLiteral("8/0")});
    Frminput &w = h.start();

    // A type choice never touches the bank titles or the default button's tooltip.
    w.typeButton(1)->click();
    QCOMPARE(text(w, ControlName::ChequeTypeTitleLabel), QStringLiteral("转帐支票"));
    QCOMPARE(text(w, ControlName::BankTitleLabel), QStringLiteral("中国工商银行"));
    QCOMPARE(text(w, ControlName::StubTitleLabel), QStringLiteral("中国工商银行支票存根"));
    QCOMPARE(w.button(ControlName::SetDefaultButton)->toolTip(),
             QStringLiteral("设置中国工商银行为默认银行"));
    QCOMPARE(gridValues(w), QStringList(FieldCount * ParamCount, QString())); // 0/1 was never saved

    // Choosing bank 8 keeps type 1 and so shows pair 8/1.
    w.bankButton(8)->click();
    QVERIFY(w.bankButton(8)->isChecked());
    QVERIFY(!w.bankButton(0)->isChecked());
    QCOMPARE(text(w, ControlName::BankTitleLabel), QStringLiteral("招商银行"));
    QCOMPARE(text(w, ControlName::ChequeTypeTitleLabel), QStringLiteral("转帐支票"));
    QCOMPARE(text(w, ControlName::StubTitleLabel), QStringLiteral("招商银行支票存根"));
    QCOMPARE(w.button(ControlName::SetDefaultButton)->toolTip(), QStringLiteral("设置招商银行为默认银行"));
    QCOMPARE(gridValues(w),
             storedGridValues(QStringLiteral("8/1"), QStringLiteral("招行深圳分行"), QStringLiteral("755")));
    QCOMPARE(text(w, ControlName::RightOffsetBox), QStringLiteral("12"));
    QCOMPARE(text(w, ControlName::DownOffsetBox), QStringLiteral("-4"));
    QCOMPARE(text(w, ControlName::PayerBankLabel), QStringLiteral("付款行名称：招行深圳分行"));
    QCOMPARE(text(w, ControlName::PayerBankBox), QStringLiteral("招行深圳分行"));

    // An edit in the grid answered with 不保存 is dropped when another pair is shown; coming back
    // shows the stored value.
    w.gridCell(3, 1)->setText(QStringLiteral("edited"));
    // The queued answer discards the edit when the next choice asks about saving it.
    h.prompter.saveAnswers = {SaveAnswer::Discard};
    w.typeButton(0)->click();
    QCOMPARE(h.prompter.saveQuestions.size(), 1);
    QCOMPARE(w.gridCell(1, 1)->text(), QStringLiteral("8/0"));
    w.typeButton(1)->click();
    // 3.1 is the stored value writeLayout gave that cell, so the discarded edit never reached the
    // file.
    QCOMPARE(w.gridCell(3, 1)->text(), QStringLiteral("3.1"));
    QVERIFY(h.prompter.messages.isEmpty());
}

void TestWindow::choicesNeverFallBackToTheDefault()
{
    // Start on the design pair (no selection handler at start-up), then choose: the stored default
    // changes but later loads keep the chosen pair, and the counter never wraps back to 0.
    Harness h;
    const QString path = h.settingsPath();
    // 3/0 is the design-time pair, so start-up leaves the selection counter at 0.
    writeDefault(path, QStringLiteral("3"), QStringLiteral("0"));
    writeLayout(
        path, {5, 0, QStringLiteral("0"), QStringLiteral("0"), QString(), QString(), QStringLiteral("5/0")});
    writeLayout(
        path, {5, 1, QStringLiteral("0"), QStringLiteral("0"), QString(), QString(), QStringLiteral("5/1")});
    Frminput &w = h.start();
    QCOMPARE(w.layoutStore().selectionCount(), 0);

    w.bankButton(5)->click();
    // The stored default changes between two choices, yet the type choice below keeps bank 5.
    writeDefault(path, QStringLiteral("9"), QStringLiteral("0"));
    w.typeButton(1)->click();
    QCOMPARE(w.layoutStore().bankIndex(), 5);
    QVERIFY(w.bankButton(5)->isChecked());
    QCOMPARE(w.gridCell(1, 1)->text(), QStringLiteral("5/1"));

    // Selecting the current pair again raises the counter; stopping at 32766 leaves two clicks:
    // the first takes it to 32767, the second leaves it there, and bank 5 stays chosen.
    while (w.layoutStore().selectionCount() < 32766)
        w.layoutStore().select(w.layoutStore().bankIndex(), w.layoutStore().chequeType());
    w.typeButton(0)->click();
    w.typeButton(1)->click();
    QCOMPARE(w.layoutStore().selectionCount(), 32767);
    QCOMPARE(w.layoutStore().bankIndex(), 5);
    QCOMPARE(w.gridCell(1, 1)->text(), QStringLiteral("5/1"));
}

void TestWindow::failedLoadKeepsTheGrid()
{
    Harness h;
    const QString path = h.settingsPath();
    writeLayout(path, {0, 0, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("工行"),
                       QStringLiteral("9"), QStringLiteral("0/0")});
    // Pair 4/0 stores a right offset of 40000; the check below shows that the load of that pair
    // fails with a message.
    writeLayout(path, {4, 0, QStringLiteral("40000"), QStringLiteral("0"), QStringLiteral("邮储"),
                       QStringLiteral("8"), QStringLiteral("4/0")});
    Frminput &w = h.start();
    const QStringList before = gridValues(w);

    w.bankButton(4)->click();
    // One message, titled 系统配置文件有错误, for the failed load of 4/0.
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].title, QStringLiteral("系统配置文件有错误"));
    // The titles and the bank already name the new choice; the grid keeps the previous pair.
    QCOMPARE(text(w, ControlName::BankTitleLabel), QStringLiteral("中国邮政储蓄"));
    QCOMPARE(w.layoutStore().bankIndex(), 4);
    QCOMPARE(gridValues(w), before);
    QCOMPARE(text(w, ControlName::RightOffsetBox), QStringLiteral("1"));
    QCOMPARE(text(w, ControlName::PayerBankLabel), QStringLiteral("付款行名称：工行"));

    // Going back to bank 0 loads 0/0 without a message and shows the same values as before.
    w.bankButton(0)->click();
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(gridValues(w), before);
}

void TestWindow::bankPanelsSwitch()
{
    Harness h;
    Frminput &w = h.start();
    QCheckBox *open = w.checkBox(ControlName::BanksCheck);

    // Opening the bank switch shows the bank and type panels and hides the title label and both
    // title lines; closing it reverses both.
    open->click();
    QVERIFY(shown(w, ControlName::BankPanel) && shown(w, ControlName::ChequeTypePanel));
    QVERIFY(!shown(w, ControlName::TitleLabel) && !shown(w, ControlName::TitleTopLine) &&
            !shown(w, ControlName::TitleSideLine));
    w.bankButton(2)->click();

    open->click();
    QVERIFY(!shown(w, ControlName::BankPanel) && !shown(w, ControlName::ChequeTypePanel));
    QVERIFY(shown(w, ControlName::TitleLabel) && shown(w, ControlName::TitleTopLine) &&
            shown(w, ControlName::TitleSideLine));
    // A bank chosen while the panels were open stays chosen after they close.
    QVERIFY(w.bankButton(2)->isChecked());
    QCOMPARE(w.layoutStore().bankIndex(), 2);
}

void TestWindow::parameterSwitchReplacesThePrinterList()
{
    Harness h;
    Frminput &w = h.start();
    w.control(ControlName::PrinterPanel)->show(); // as the printer choice leaves it
    QCheckBox *param = w.checkBox(ControlName::ParametersCheck);

    param->click();
    QVERIFY(!shown(w, ControlName::PrinterPanel));
    QVERIFY(shown(w, ControlName::ParameterPanel) && shown(w, ControlName::FineTunePanel));
    // The parameter panel takes the printer panel's place.
    QCOMPARE(geometryOf(w, ControlName::ParameterPanel).topLeft(),
             geometryOf(w, ControlName::PrinterPanel).topLeft());

    param->click();
    // Unchecking hides the parameter panel and the fine-tune panel, and does not bring the printer
    // list back.
    QVERIFY(!shown(w, ControlName::ParameterPanel) && !shown(w, ControlName::FineTunePanel) &&
            !shown(w, ControlName::PrinterPanel));
}

void TestWindow::simpleModeRestoresEveryPanel_data()
{
    QTest::addColumn<bool>("parameters");
    QTest::addColumn<bool>("banks");

    QTest::newRow("parameter panel shown") << true << false;
    QTest::newRow("all panels shown") << true << true;
    QTest::newRow("input panel only") << false << false;
}

void TestWindow::simpleModeRestoresEveryPanel()
{
    QFETCH(bool, parameters);
    QFETCH(bool, banks);

    Harness h;
    Frminput &w = h.startShown();
    if (parameters)
        w.checkBox(ControlName::ParametersCheck)->click();
    if (banks)
        w.checkBox(ControlName::BanksCheck)->click();
    QLineEdit *payee = w.payeeBox();
    payee->setText(QStringLiteral("北京某某公司"));
    // Focus is moved away so the checks below show that switching modes itself puts the caret in
    // the payee box.
    w.amountBox()->setFocus();

    using namespace ControlName;
    const QStringView panels[] = {DrawingPanel,        InputPanel,      ParameterPanel, PrinterPanel,
                                  BankPanel,           ChequeTypePanel, FineTunePanel,  TitleLabel,
                                  DefaultPrinterLabel, TitleTopLine,    FooterLabel};
    const QStringView simpleModeOnly[] = {PayerBankCaptionLabel, AccountCaptionLabel, PayerBankBox,
                                          AccountBox};
    QHash<QString, QRect> geometry;
    QHash<QString, bool> visible;
    // Each panel's geometry and visibility are recorded before simple mode, to be compared after
    // leaving it.
    for (QStringView name : panels) {
        geometry.insert(name.toString(), geometryOf(w, name));
        visible.insert(name.toString(), shown(w, name));
    }

    QCheckBox *simple = w.checkBox(ControlName::SimpleModeCheck);
    simple->click();
    QVERIFY(!shown(w, ControlName::DrawingPanel));
    for (QStringView name : simpleModeOnly)
        QVERIFY2(shown(w, name), qPrintable(name.toString()));
    // 10 twips from the edges; the fine-tune panel 50 twips below the input panel's height; the
    // parameter panel at the title line.
    QCOMPARE(geometryOf(w, ControlName::InputPanel), QRect(1, 1, 381, 225));
    QCOMPARE(geometryOf(w, ControlName::FineTunePanel).topLeft(), QPoint(1, 228));
    QCOMPARE(geometryOf(w, ControlName::ParameterPanel).topLeft(), QPoint(1, 276));
    // Simple mode moves the panels but keeps the parameter and bank panels shown or hidden as the
    // switches left them.
    QCOMPARE(shown(w, ControlName::ParameterPanel), parameters);
    QCOMPARE(shown(w, ControlName::BankPanel), banks);
    QCOMPARE(QApplication::focusWidget(), payee);
    // The caret stands after the six characters of the payee text.
    QCOMPARE(payee->cursorPosition(), 6);

    // Focus moves away and the caret goes to 0, so the checks show that leaving simple mode again
    // puts the caret in the payee box at its end.
    w.amountBox()->setFocus();
    payee->setCursorPosition(0);
    simple->click();
    for (QStringView name : panels) {
        QCOMPARE(geometryOf(w, name), geometry.value(name.toString()));
        QCOMPARE(shown(w, name), visible.value(name.toString()));
    }
    for (QStringView name : simpleModeOnly)
        QVERIFY2(!shown(w, name), qPrintable(name.toString()));
    QCOMPARE(QApplication::focusWidget(), payee);
    QCOMPARE(payee->cursorPosition(), 6);
}

void TestWindow::f2OpensTheParameterGuide_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opens");

    QTest::newRow("Para.jpg") << QStringLiteral("Para.jpg") << int(Qt::Key_F2) << true;
    // A picture whose name differs only in case still opens, under the name it really has in the
    // folder.
    QTest::newRow("brought as PARA.JPG") << QStringLiteral("PARA.JPG") << int(Qt::Key_F2) << true;
    // Without the picture, F2 opens nothing and no message is shown.
    QTest::newRow("no picture") << QString() << int(Qt::Key_F2) << false;
    QTest::newRow("other key") << QStringLiteral("Para.jpg") << int(Qt::Key_F3) << false;
}

void TestWindow::f2OpensTheParameterGuide()
{
    QFETCH(QString, file);
    QFETCH(int, key);
    QFETCH(bool, opens);

    Harness h;
    if (!file.isEmpty()) {
        QFile picture(h.dir.filePath(file));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write("\xFF\xD8\xFF\xE0");
    }
    Frminput &w = h.startShown();
    QLineEdit *payee = w.payeeBox();
    QCOMPARE(QApplication::focusWidget(), payee);

    // The key goes on to the controls: the payee box ignores F2, so its panel sees it next.
    struct KeySeen : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                ++count;
            // Returning false only counts the press, so the key still goes on to the panel.
            return false;
        }
    } seen;
    w.control(ControlName::InputPanel)->installEventFilter(&seen);

    QTest::keyClick(payee, Qt::Key(key));
    QCOMPARE(h.opened, opens ? QStringList{h.dir.filePath(file)} : QStringList{});
    // In every row, opened or not, exactly one press reaches the input panel.
    QCOMPARE(seen.count, 1);
    QVERIFY(h.prompter.messages.isEmpty());
}

void TestWindow::tabFollowsTheEntryPath()
{
    Harness h;
    Frminput &w = h.startShown();
    w.dateBox(0)->setFocus();
    QStringList path{QApplication::focusWidget()->objectName()};
    // Seven Tabs from the year box give the eight names of the entry path, ending on the print
    // button.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        path.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(path, (QStringList{ControlName::YearBox.toString(), ControlName::MonthBox.toString(),
                                ControlName::DayBox.toString(), ControlName::PayeeBox.toString(),
                                ControlName::AmountBox.toString(), ControlName::PurposeBox.toString(),
                                ControlName::InfoBox.toString(), ControlName::PrintButton.toString()}));
}

void TestWindow::footerStaysCentred()
{
    Harness h;
    Frminput &w = h.startShown();
    QLabel *footer = w.label(ControlName::FooterLabel);
    const QRect input = geometryOf(w, ControlName::InputPanel);

    // The width goes up, down and up again; after each resize the footer's x is half the free
    // width, for example (1200 − 400) / 2 = 400 for a 400-pixel-wide footer, with integer
    // division, and the input panel does not move.
    for (int width : {1200, 992, 1500}) {
        w.resize(width, w.height());
        QCOMPARE(footer->x(), (w.width() - footer->width()) / 2);
        QCOMPARE(geometryOf(w, ControlName::InputPanel), input);
    }
}

// The window tests need a QApplication, which QTEST_MAIN provides because QtWidgets is included.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
