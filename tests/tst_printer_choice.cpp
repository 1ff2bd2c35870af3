/*
 * Tests the printer-choice and spooler helpers against a fake printer service and a scripted
 * prompter that records every question and message it is given. Most checks come in pairs: a _data
 * slot builds rows, and the matching slot fetches each row and runs once for it. Each test first
 * fills the fake with printers and sets the prompter's answers, then calls one helper and compares
 * what was asked, told, printed and left current. The helpers covered are confirming a printer
 * before printing, asking for a printer by number, reading lpstat output, wording spooler and
 * printer states, choosing cheque paper and describing the current printer.
 */
#include "config/Prompter.h"
#include "printing/ChequePaper.h"
#include "printing/PrinterChoice.h"
#include "printing/SpoolerDestinations.h"
#include "support/FakePrinterService.h"
#include "support/ScriptedPrompter.h"

#include <QtTest>

using namespace vozaroz;
using vozaroz::test::FakePrinterService;
using vozaroz::test::ScriptedPrompter;

class TestPrinterChoice final : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void failedSwitchAsksNothing_data();
    void failedSwitchAsksNothing();
    void entryLookedUpByName();
    void askForPrinter_data();
    void askForPrinter();
    void askForPrinterWithoutPrinters();
    void currentPrinterText_data();
    void currentPrinterText();
    void spoolerListing_data();
    void spoolerListing();
    void spoolerReasons_data();
    void spoolerReasons();
    void printerStates_data();
    void printerStates();
    void jobPaper_data();
    void jobPaper();

private:
    // Gives three printers with P1 as the system default, so the tests can use the indices 0 to 2;
    // the non-ASCII second name shows whether names reach prompts and messages unchanged.
    static void threePrinters(FakePrinterService &printers)
    {
        printers.names = {QStringLiteral("P1"), QStringLiteral("办公室打印机"), QStringLiteral("P3")};
        printers.defaultName = QStringLiteral("P1");
    }
};

void TestPrinterChoice::answers_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("answers"); // empty: the user keeps the pre-filled answer
    QTest::addColumn<bool>("prints");

    QTest::newRow("default answer 1 confirms") << 1 << QStringList{} << true;
    QTest::newRow("typed 1 confirms") << 0 << QStringList{"1"} << true;
    // An empty string stands for Cancel, unlike the empty list that keeps the pre-filled answer.
    // Only the exact text "1" confirms, so the padded, zero-led and full-width answers below all
    // count as not confirmed.
    QTest::newRow("Cancel") << 1 << QStringList{""} << false;
    QTest::newRow("2") << 1 << QStringList{"2"} << false;
    QTest::newRow("01") << 1 << QStringList{"01"} << false;
    QTest::newRow("blank then 1") << 1 << QStringList{" 1"} << false;
    QTest::newRow("1 then blank") << 2 << QStringList{"1 "} << false;
    QTest::newRow("full-width 1") << 2 << QStringList{"１"} << false;
}

void TestPrinterChoice::answers()
{
    QFETCH(int, index);
    QFETCH(QStringList, answers);
    QFETCH(bool, prints);

    FakePrinterService printers;
    threePrinters(printers);
    ScriptedPrompter prompter;
    prompter.answers = answers;
    QStringList printedOn;
    // The name is read at the same index, so entry and name agree here; entryLookedUpByName covers
    // the case where they don't.
    const QString name = printers.names[index];

    // The print callback records the printer that is current at the moment of printing, which
    // shows whether the switch came before the print.
    const PrinterChoice choice = ConfirmPrinterAndPrint(
        printers, prompter, index, name, [&] { printedOn.append(printers.currentPrinterName()); });

    QCOMPARE(choice, prints ? PrinterChoice::Confirmed : PrinterChoice::NotConfirmed);
    // Whatever the answer, exactly one question is asked, pre-filled with "1", and no message is
    // shown.
    QCOMPARE(prompter.inputs.size(), 1);
    QCOMPARE(prompter.inputs[0].prompt,
             QStringLiteral("你选择打印机是:") + name + QStringLiteral(",确认在此打印机上马上打印不？"));
    QCOMPARE(prompter.inputs[0].title, QStringLiteral("提示:"));
    QCOMPARE(prompter.inputs[0].defaultText, QStringLiteral("1"));
    QVERIFY(prompter.messages.isEmpty());
    // The switch happens before the question and stays whatever the answer.
    QCOMPARE(printedOn, prints ? QStringList{name} : QStringList{});
    QCOMPARE(printers.currentPrinterName(), name);
}

void TestPrinterChoice::failedSwitchAsksNothing_data()
{
    QTest::addColumn<bool>("serviceRefuses");
    QTest::addColumn<QStringList>("namesNow");
    QTest::addColumn<QString>("reason");

    // A refusal by the service and a printer missing from the present list are told with different
    // reasons, and the message must hold the reason for each.
    QTest::newRow("the service cannot make it current")
        << true << QStringList{"P1", "办公室打印机", "P3"} << "printer 1 is gone";
    QTest::newRow("removed since start-up") << false << QStringList{"P1", "P3"} << "已不存在";
    QTest::newRow("renamed since start-up")
        << false << QStringList{"P1", "办公室打印机2", "P3"} << "已不存在";
}

void TestPrinterChoice::failedSwitchAsksNothing()
{
    QFETCH(bool, serviceRefuses);
    QFETCH(QStringList, namesNow);
    QFETCH(QString, reason);

    FakePrinterService printers;
    threePrinters(printers);
    // P3 is made current first so that a failed switch can be seen to leave the earlier choice in
    // place rather than fall back to the default.
    QVERIFY(printers.makeCurrent(2, nullptr)); // an earlier choice
    // The list is changed only after that choice, which stands for printers removed or renamed
    // while the program runs.
    printers.names = namesNow;
    printers.failMakeCurrent = serviceRefuses;
    ScriptedPrompter prompter;
    bool printed = false;

    // The entry is index 1 together with the second printer's name, which is absent or refused in
    // every row.
    const PrinterChoice choice = ConfirmPrinterAndPrint(printers, prompter, 1, QStringLiteral("办公室打印机"),
                                                        [&] { printed = true; });

    QCOMPARE(choice, PrinterChoice::SwitchFailed);
    QVERIFY(!printed);
    QVERIFY(prompter.inputs.isEmpty());
    QCOMPARE(prompter.messages.size(), 1);
    // QVERIFY2 prints the whole message when it lacks the reason, which makes a failing row easier
    // to read.
    QVERIFY2(prompter.messages[0].text.contains(reason), qPrintable(prompter.messages[0].text));
    QVERIFY(prompter.messages[0].text.contains(QStringLiteral("办公室打印机")));
    QCOMPARE(prompter.messages[0].title, QStringLiteral("提示:"));
    QCOMPARE(printers.currentPrinterName(), QStringLiteral("P3"));
}

void TestPrinterChoice::entryLookedUpByName()
{
    // A printer added since start-up moves the others down the system's list: the entry still
    // means the printer it named.
    FakePrinterService printers;
    threePrinters(printers);
    // With A0 prepended the named printer sits at index 2 while the entry still says 1, so only a
    // lookup by name reaches it.
    printers.names.prepend(QStringLiteral("A0"));
    ScriptedPrompter prompter;
    QString printedOn;
    QCOMPARE(ConfirmPrinterAndPrint(printers, prompter, 1, QStringLiteral("办公室打印机"),
                                    [&] { printedOn = printers.currentPrinterName(); }),
             PrinterChoice::Confirmed);
    QCOMPARE(printedOn, QStringLiteral("办公室打印机"));
}

void TestPrinterChoice::askForPrinter_data()
{
    QTest::addColumn<QString>("current");     // made current before the question; "" the default
    QTest::addColumn<QStringList>("answers"); // empty: the user keeps the pre-filled number
    QTest::addColumn<bool>("failSwitch");
    QTest::addColumn<QString>("prefilled");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("afterwards"); // the current printer after the question
    QTest::addColumn<QString>("message");    // part of the message told; "" for none

    // The pre-filled text is the 1-based number of the current printer, or of the default when
    // none was chosen: with P3 current it is "3".
    QTest::newRow("pre-filled: the default") << "" << QStringList{} << false << "1" << true << "P1"
                                             << "";
    QTest::newRow("pre-filled: the one chosen before")
        << "P3" << QStringList{} << false << "3" << true << "P3"
        << "";
    // Blanks around a number are ignored here, unlike the confirmation answer, where " 1" is
    // refused.
    QTest::newRow("another one, blanks round it")
        << "" << QStringList{" 2 "} << false << "1" << true << "办公室打印机"
        << "";
    QTest::newRow("Cancel") << "P3" << QStringList{""} << false << "3" << false << "P3"
                            << "";
    // An out-of-range number, 0 and a printer's name all give a message quoting the answer and
    // leave the current printer as it was.
    QTest::newRow("no such number") << "" << QStringList{"4"} << false << "1" << false << "P1"
                                    << "没有序号为“4”";
    QTest::newRow("0") << "" << QStringList{"0"} << false << "1" << false << "P1"
                       << "没有序号为“0”";
    QTest::newRow("a name, not a number") << "" << QStringList{"P3"} << false << "1" << false << "P1"
                                          << "没有序号为“P3”";
    // Number 3 is valid, but the service refuses the switch, so the message names P3 and P1 stays
    // current.
    QTest::newRow("printer gone") << "" << QStringList{"3"} << true << "1" << false << "P1"
                                  << "无法选用打印机“P3”";
}

void TestPrinterChoice::askForPrinter()
{
    QFETCH(QString, current);
    QFETCH(QStringList, answers);
    QFETCH(bool, failSwitch);
    QFETCH(QString, prefilled);
    QFETCH(bool, chosen);
    QFETCH(QString, afterwards);
    QFETCH(QString, message);
    FakePrinterService printers;
    threePrinters(printers);
    // An empty current means no choice yet; the rows expecting P1 afterwards show that the default
    // then counts as current.
    printers.current = current;
    printers.failMakeCurrent = failSwitch;
    ScriptedPrompter prompter;
    prompter.answers = answers;

    QCOMPARE(AskForPrinter(printers, prompter), chosen);
    QCOMPARE(prompter.inputs.size(), 1);
    QCOMPARE(prompter.inputs[0].defaultText, prefilled);
    // Every printer by its number, in the list's order.
    QVERIFY2(prompter.inputs[0].prompt.contains(QStringLiteral("\n1  P1\n2  办公室打印机\n3  P3")),
             qPrintable(prompter.inputs[0].prompt));
    QCOMPARE(printers.currentPrinterName(), afterwards);
    if (message.isEmpty()) {
        QVERIFY(prompter.messages.isEmpty());
    } else {
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(message), qPrintable(prompter.messages[0].text));
    }
}

void TestPrinterChoice::askForPrinterWithoutPrinters()
{
    // With no printers there is nothing to ask, so a single message is shown and AskForPrinter
    // returns false.
    FakePrinterService printers;
    ScriptedPrompter prompter;
    QVERIFY(!AskForPrinter(printers, prompter));
    QVERIFY(prompter.inputs.isEmpty());
    QCOMPARE(prompter.messages.size(), 1);
}

void TestPrinterChoice::spoolerListing_data()
{
    QTest::addColumn<QString>("output"); // of `lpstat -d -e` in the C locale
    QTest::addColumn<bool>("understood");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultName");
    // Names are sorted without regard to case: zeta, Office2, office and Alpha become Alpha,
    // office, Office2, zeta.
    QTest::newRow("default and printers in the library's order")
        << QStringLiteral("system default destination: office\nzeta\nOffice2\noffice\nAlpha\n") << true
        << QStringList{"Alpha", "office", "Office2", "zeta"} << QStringLiteral("office");
    // An instance follows its printer: lab/draft comes right after lab even though '-' sorts
    // before '/', which by plain ordering would put lab-2 first.
    QTest::newRow("instances follow their printer")
        << QStringLiteral("system default destination: lab/draft\nlab/draft\nlab\nlab-2\n") << true
        << QStringList{"lab", "lab/draft", "lab-2"} << QStringLiteral("lab/draft");
    // Without a default line the default name is a null QString, not an error.
    QTest::newRow("no default") << QStringLiteral("no system default destination\nlab\n") << true
                                << QStringList{"lab"} << QString();
    QTest::newRow("no scheduler") << QStringLiteral("no system default destination\n") << true
                                  << QStringList{} << QString();
    // Empty output is still understood and simply lists nothing.
    QTest::newRow("nothing at all") << QString() << true << QStringList{} << QString();
    // An error line where the default line belongs makes the whole output rejected.
    QTest::newRow("a message instead")
        << QStringLiteral("lpstat: Bad file descriptor\n") << false << QStringList{} << QString();
}

void TestPrinterChoice::spoolerListing()
{
    QFETCH(QString, output);
    QFETCH(bool, understood);
    QFETCH(QStringList, names);
    QFETCH(QString, defaultName);
    const std::optional<SpoolerDestinations> listed = ParseSpoolerDestinations(output);
    QCOMPARE(listed.has_value(), understood);
    // A rejected output has no names or default to compare.
    if (!listed)
        return;
    QCOMPARE(listed->names, names);
    QCOMPARE(listed->defaultName, defaultName);
}

void TestPrinterChoice::spoolerReasons_data()
{
    QTest::addColumn<QString>("spooler");
    QTest::addColumn<QString>("told");

    // A known spooler reason is put into Chinese with the original text kept in parentheses.
    QTest::newRow("rejecting") << "Destination \"HP\" is not accepting jobs."
                               << "打印机不接受新的打印作业（Destination \"HP\" is not accepting jobs.）";
    QTest::newRow("paused") << "Printer paused."
                            << "打印机已暂停（Printer paused.）";
    QTest::newRow("not found") << "The printer or class does not exist."
                               << "找不到这台打印机（The printer or class does not exist.）";
    QTest::newRow("unreachable") << "The printer is not responding."
                                 << "无法连接打印机或打印服务（The printer is not responding.）";
    // A broken connection to the spooler is told in the same words as a printer that does not
    // respond.
    QTest::newRow("server down") << "Bad file descriptor"
                                 << "无法连接打印机或打印服务（Bad file descriptor）";
    // Text with no known meaning is passed on unchanged.
    QTest::newRow("anything else kept") << "Filter failed"
                                        << "Filter failed";
}

void TestPrinterChoice::spoolerReasons()
{
    QFETCH(QString, spooler);
    QFETCH(QString, told);
    QCOMPARE(SpoolerReasonText(spooler), told);
}

// The printer's state while a job waits, as the status line tells it and whether it is told as a
// printer that cannot be reached.
void TestPrinterChoice::printerStates_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("unreachable");

    // An empty message with only the reason "none" gives empty text.
    QTest::newRow("idle") << "" << QStringList{QStringLiteral("none")} << "" << false;
    QTest::newRow("connecting") << "Connecting to printer."
                                << QStringList{QStringLiteral("connecting-to-device")}
                                << "正在连接打印机（Connecting to printer.）" << false;
    // The message alone can mark the printer as unreachable even when the only reason is "none".
    QTest::newRow("socket backend, nobody listening")
        << "The printer may not exist or is unavailable at this time." << QStringList{QStringLiteral("none")}
        << "无法连接打印机或打印服务（The printer may not exist or is unavailable at this time.）" << true;
    // The reason is shown with its "-report" ending as the spooler gave it.
    QTest::newRow("offline, with its ending")
        << "" << QStringList{QStringLiteral("offline-report")} << "打印机脱机（offline-report）" << true;
    QTest::newRow("paused") << "" << QStringList{QStringLiteral("paused")} << "打印机已暂停（paused）"
                            << false;
    // Several reasons are joined in one phrase, and the message rather than the reason keywords
    // goes in the parentheses.
    QTest::newRow("out of paper and a cover open")
        << "Out of paper."
        << QStringList{QStringLiteral("media-empty-error"), QStringLiteral("cover-open-warning")}
        << "缺纸、机盖打开（Out of paper.）" << false;
    // An unknown reason or a lone message falls back to a generic status label with that text in
    // parentheses.
    QTest::newRow("a reason the program does not know")
        << "" << QStringList{QStringLiteral("fuser-over-temp-warning")}
        << "打印机状态（fuser-over-temp-warning）" << false;
    QTest::newRow("a message only") << "Printing page 1, 4%" << QStringList{}
                                    << "打印机状态（Printing page 1, 4%）" << false;
}

void TestPrinterChoice::printerStates()
{
    QFETCH(QString, message);
    QFETCH(QStringList, reasons);
    // QTEST reads the expected value straight from the named column, so "told" and "unreachable"
    // need no QFETCH.
    QTEST(PrinterStateText(message, reasons), "told");
    QTEST(PrinterUnreachable(message, reasons), "unreachable");
}

void TestPrinterChoice::jobPaper_data()
{
    QTest::addColumn<QList<QPageSize>>("supported");
    QTest::addColumn<QPageSize>("queueDefault");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QSizeF>("millimetres");

    const QPageSize a3(QPageSize::A3), a4(QPageSize::A4), letter(QPageSize::Letter);
    const QPageSize strip(QSizeF(297, 65), QPageSize::Millimeter, QStringLiteral("Strip"),
                          QPageSize::ExactMatch);
    const QPageSize inches(QSizeF(9.5, 11), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    // A3 is taken whenever the printer offers it, even when A4 is the queue's default.
    QTest::newRow("A3 offered, A4 default: A3") << QList{a4, a3, letter} << a4 << "A3" << QSizeF(297, 420);
    // Without A3 the queue default is used, here Letter, 8.5 × 25.4 = 215.9 by 11 × 25.4 = 279.4
    // mm.
    QTest::newRow("no A3: the default") << QList{a4, letter} << letter << "Letter" << QSizeF(215.9, 279.4);
    // A custom size gets a media name of the form Custom.WxHmm with its size in millimetres.
    QTest::newRow("custom default: with its size")
        << QList{a4, strip} << strip << "Custom.297x65mm" << QSizeF(297, 65);
    // Inches are converted before naming: 9.5 in is 241.3 mm and 11 in is 279.4 mm, so the media
    // name becomes Custom.241.3x279.4mm.
    QTest::newRow("custom in inches: millimetres")
        << QList{inches} << inches << "Custom.241.3x279.4mm" << QSizeF(241.3, 279.4);
    // An empty list with an invalid default falls back to A4, 210 by 297 mm.
    QTest::newRow("nothing known: A4") << QList<QPageSize>{} << QPageSize() << "A4" << QSizeF(210, 297);
}

void TestPrinterChoice::jobPaper()
{
    QFETCH(QList<QPageSize>, supported);
    QFETCH(QPageSize, queueDefault);
    QFETCH(QString, media);
    QFETCH(QSizeF, millimetres);
    const QPageSize paper = ChequePaper(supported, queueDefault);
    QCOMPARE(SpoolerMediaName(paper), media);
    const QSizeF size = paper.size(QPageSize::Millimeter);
    // A tolerance of 0.1 mm allows for rounding in unit conversion; on failure the actual size is
    // printed.
    QVERIFY2(qAbs(size.width() - millimetres.width()) < 0.1 &&
                 qAbs(size.height() - millimetres.height()) < 0.1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestPrinterChoice::currentPrinterText_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("systemDefault"); // "-" for none
    QTest::addColumn<QString>("text");
    // When the current printer is the default, the default is not named a second time.
    QTest::newRow("the default") << "A"
                                 << "A"
                                 << "当前打印机：A";
    QTest::newRow("another one chosen") << "B"
                                        << "A"
                                        << "当前打印机：B（系统默认：A）";
    QTest::newRow("chosen, no default") << "B"
                                        << "-"
                                        << "当前打印机：B（系统没有默认打印机）";
    // With no current printer and no default only the no-default text is shown.
    QTest::newRow("none") << ""
                          << "-"
                          << "系统没有默认打印机";
}

void TestPrinterChoice::currentPrinterText()
{
    QFETCH(QString, current);
    QFETCH(QString, systemDefault);
    QFETCH(QString, text);
    // "-" becomes std::nullopt, since a QString column cannot carry the absence of a default.
    const std::optional<QString> byDefault =
        systemDefault == QStringLiteral("-") ? std::nullopt : std::optional<QString>(systemDefault);
    QCOMPARE(CurrentPrinterText(current, byDefault), text);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPrinterChoice)
#include "tst_printer_choice.moc"
