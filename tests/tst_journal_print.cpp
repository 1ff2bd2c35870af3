// Printing from the window writes the journal: one record with every field for each cheque the
// spooler accepted, none for a print that did not happen; a journal that cannot be written is told
// before the print, which goes out only when the user chooses to print without a record; a damaged
// journal found at start-up is put aside and told.

#include "config/LayoutStore.h"
#include "journal/ChequeJournal.h"
#include "support/JournalFixtures.h"
#include "support/PdfWords.h"
#include "support/RecordingSurface.h"
#include "support/WindowHarness.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/JournalCommands.h"

#include "window/JournalDialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

const QString OfficePrinter = QStringLiteral("办公室激光");
const QString SecondPrinter = QStringLiteral("PDF");

// The window on a temporary folder whose fake printers hand out recording surfaces and report
// job id 321 as accepted.
struct Harness : WindowHarness
{
    QSet<RecordingSurface::Op> failing;
    int finishedJobs = 0;
    int jobId = 321; // the job id the spooler gives the next cheque

    Harness()
    {
        printers.surfaceFactory = [this](const QString &) -> std::unique_ptr<PrintSurface> {
            auto surface = std::make_unique<RecordingSurface>();
            surface->failing = failing;
            surface->job = jobId;
            surface->error = QStringLiteral("打印机拒绝了作业");
            if (!failing.contains(RecordingSurface::Op::EndDoc))
                ++finishedJobs;
            return surface;
        };
    }
    QString journalPath() const { return JournalFilePath(dir.path()); }

    // The cheque as a user types it: bank 8 (招商银行), transfer cheque, 1234.50.
    void typeCheque(const QString &amount = QStringLiteral("1234.50"))
    {
        JournalRecord r =
            SampleRecord(QStringLiteral("上海某某贸易有限公司"), 0, QStringLiteral("2026-12-05 09:00:00"));
        r.amount = amount;
        r.purpose = QStringLiteral("货款");
        r.additionalInfo = QStringLiteral("合同 118 号");
        FillFromJournalRecord(*window, r);
        Frminput::SetBoxText(window->gridCell(3, 1), QStringLiteral("100")); // a layout to print on
    }

    QList<JournalRecord> records() const
    {
        ChequeJournal journal(journalPath());
        return journal.open() ? journal.records() : QList<JournalRecord>();
    }
};

} // namespace

class TestJournalPrint final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptedPrintWritesOneRecord();
    void stoppedPrintsAreRecordedAsSuch_data();
    void stoppedPrintsAreRecordedAsSuch();
    void unwritableJournalIsToldBeforeThePrint();
    void damagedJournalIsSetAsideAtStartup();
    void chequeNumbersFromTheBook();
    void damagedPageIsFoundAfterTheStart();
    void settlingWritesWhatTheSpoolerSays();
    void registerPrintsFromItsPreview();
};

void TestJournalPrint::acceptedPrintWritesOneRecord()
{
    Harness h;
    h.printers.jobAnswer = SpoolerJobState{SpoolerJobState::Completed, {}};
    h.clock.at = QDateTime(QDate(2026, 12, 5), QTime(9, 30, 15, 400));
    Frminput &w = h.startShown();
    h.typeCheque();
    w.rightOffsetBox()->setText(QStringLiteral("1.5"));
    w.downOffsetBox()->setText(QStringLiteral("-2"));
    w.textBox(ControlName::PayerBankBox)->setText(QStringLiteral("招商银行上海分行"));
    w.textBox(ControlName::AccountBox)->setText(QStringLiteral("0210 1234 5678"));
    w.printButton()->click();
    QCOMPARE(h.finishedJobs, 1);
    QVERIFY(h.prompter.messages.isEmpty());

    const QList<JournalRecord> records = h.records();
    QCOMPARE(records.size(), 1);
    const JournalRecord &r = records[0];
    QCOMPARE(r.printedUtc, QDateTime(QDate(2026, 12, 5), QTime(9, 30, 15)).toUTC());
    QCOMPARE(r.payerBank, QStringLiteral("招商银行上海分行"));
    QCOMPARE(r.payerAccount, QStringLiteral("0210 1234 5678"));
    QCOMPARE(r.userName, CurrentUserName());
    QVERIFY(!r.userName.isEmpty());
    QCOMPARE(r.hostName, CurrentHostName());
    QCOMPARE(r.capitalForm, QStringLiteral("customary"));
    QCOMPARE(r.reprintOf, 0);
    QCOMPARE(r.chequeNumber, QString()); // no cheque book for the account: no number asked
    // Written before the job was sent; the spooler's answer completes it.
    QTRY_COMPARE(h.records().value(0).state, RecordState::Printed);
    QCOMPARE(r.printedLocal, r.printedUtc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(r.bankIndex, 8);
    QCOMPARE(r.bankName, BankNames().at(8));
    QCOMPARE(r.chequeType, 1);
    QCOMPARE(r.chequeTypeName, ChequeTypeNames().at(1));
    QCOMPARE(r.issueDate,
             (std::array<QString, 3>{QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("5")}));
    QCOMPARE(r.issueDateCapital, w.label(ControlName::CapitalYearLabel)->text() + u'年' +
                                     w.label(ControlName::CapitalMonthLabel)->text() + u'月' +
                                     w.label(ControlName::CapitalDayLabel)->text() + u'日');
    QVERIFY(r.issueDateCapital.startsWith(QStringLiteral("贰零贰陆年")));
    QCOMPARE(r.payee, QStringLiteral("上海某某贸易有限公司"));
    QCOMPARE(r.amount, QStringLiteral("1234.50"));
    QCOMPARE(r.amountFen, 123450);
    QCOMPARE(r.capitalAmount, w.capitalAmountLabel()->text());
    QVERIFY(!r.capitalAmount.isEmpty());
    QCOMPARE(r.purpose, QStringLiteral("货款"));
    QCOMPARE(r.additionalInfo, QStringLiteral("合同 118 号"));
    QCOMPARE(r.printerName, OfficePrinter);
    QCOMPARE(r.jobId, 321);
    QCOMPARE(r.offsetRight, QStringLiteral("1.5"));
    QCOMPARE(r.offsetDown, QStringLiteral("-2"));
    QCOMPARE(r.programVersion, QStringLiteral("2009.12.50"));
    QVERIFY(!r.isVoid);
    // The job watch notes how the job ended.
    QTRY_COMPARE(h.records().value(0).jobState, QStringLiteral("已打印（作业 321，打印机 办公室激光）"));

    // The next cheque on the other printer is a record of its own.
    h.jobId = 322;
    h.prompter.answers = {QStringLiteral("1")};
    h.prompter.yesNoAnswers = {true}; // the same cheque again
    w.selectPrinterButton()->click();
    w.printerList()->setCurrentRow(1);
    w.selectPrinterButton()->click();
    QCOMPARE(h.finishedJobs, 2);
    const QList<JournalRecord> two = h.records();
    QCOMPARE(two.size(), 2);
    QCOMPARE(two[0].printerName, SecondPrinter);
    QCOMPARE(two[0].jobId, 322);
}

void TestJournalPrint::stoppedPrintsAreRecordedAsSuch_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("job refused") << QStringLiteral("refused");
    QTest::newRow("no printer") << QStringLiteral("noprinter");
    QTest::newRow("amount not positive") << QStringLiteral("zero");
    QTest::newRow("printer choice not confirmed") << QStringLiteral("cancelled");
}

void TestJournalPrint::stoppedPrintsAreRecordedAsSuch()
{
    QFETCH(QString, how);
    Harness h;
    if (how == QStringLiteral("refused"))
        h.failing = {RecordingSurface::Op::EndDoc};
    if (how == QStringLiteral("noprinter"))
        h.printers.surfaceFactory = nullptr;
    Frminput &w = h.startShown();
    h.typeCheque(how == QStringLiteral("zero") ? QStringLiteral("0") : QStringLiteral("1234.50"));
    if (how == QStringLiteral("cancelled")) {
        h.prompter.answers = {QStringLiteral("0")};
        w.selectPrinterButton()->click();
        w.printerList()->setCurrentRow(1);
        w.selectPrinterButton()->click();
        QCOMPARE(h.prompter.inputs.size(), 1);
    } else {
        w.printButton()->click();
    }
    QCOMPARE(h.finishedJobs, 0);
    // A cheque the guards or the user stopped leaves nothing; one that went to a printer that
    // failed it is recorded first and then marked 打印失败, outside the totals.
    const QList<JournalRecord> records = h.records();
    if (how == QStringLiteral("refused") || how == QStringLiteral("noprinter")) {
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].state, RecordState::Failed);
        ChequeJournal journal(h.journalPath());
        QVERIFY(journal.open());
        QCOMPARE(journal.totals(), JournalTotals{});
    } else {
        QCOMPARE(records.size(), 0);
    }
    for (const auto &m : h.prompter.messages)
        QVERIFY2(!m.text.contains(QStringLiteral("打印记录")), qPrintable(m.text));
}

void TestJournalPrint::unwritableJournalIsToldBeforeThePrint()
{
    Harness h;
    // A folder where the journal file should be: the database cannot be opened or written.
    QVERIFY(QDir().mkpath(h.journalPath()));
    Frminput &w = h.startShown();
    h.typeCheque();
    w.printButton()->click(); // the question's default: 否
    QCOMPARE(h.finishedJobs, 0);
    QCOMPARE(h.printers.openCount, 0);
    QCOMPARE(h.prompter.questions.size(), 1);
    const auto &question = h.prompter.questions[0];
    QVERIFY2(question.prompt.startsWith(QStringLiteral("这张支票的打印记录无法保存：")),
             qPrintable(question.prompt));
    QVERIFY(question.prompt.contains(QDir::toNativeSeparators(h.journalPath())));
    QVERIFY2(question.prompt.contains(QStringLiteral("文件夹")), qPrintable(question.prompt));
    QCOMPARE(question.defaultText, QStringLiteral("否"));
    QVERIFY(h.prompter.messages.isEmpty());

    // 是: the cheque goes out without a record, and nothing more is said about it.
    h.prompter.yesNoAnswers = {true};
    w.printButton()->click();
    QCOMPARE(h.finishedJobs, 1);
    QCOMPARE(h.prompter.questions.size(), 2);
    QVERIFY(h.prompter.messages.isEmpty());
    QVERIFY(w.isVisible());
}

void TestJournalPrint::damagedJournalIsSetAsideAtStartup()
{
    Harness h;
    {
        QFile damaged(h.journalPath());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(5000, '\x7f'));
    }
    h.startShown();
    QVERIFY(h.prompter.messages.isEmpty()); // not during the start itself
    QTRY_COMPARE_WITH_TIMEOUT(h.prompter.messages.size(), 1, 5000);
    const QString text = h.prompter.messages[0].text;
    const QStringList aside = QDir(h.dir.path()).entryList({QStringLiteral("ChequeJournal-damaged-*")});
    QCOMPARE(aside.size(), 1);
    QVERIFY2(text.contains(aside[0]), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(h.journalPath())), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("可读出的 0 条记录")), qPrintable(text));
    QCOMPARE(QFile(h.dir.filePath(aside[0])).size(), 5000);

    // The new journal takes the next print.
    h.typeCheque();
    h.window->printButton()->click();
    QCOMPARE(h.records().size(), 1);
    QCOMPARE(h.prompter.messages.size(), 1);
}

// With a cheque book registered for the account, each print offers the next leaf's number; a
// number the account used is refused and asked again; gaps are named; a spoiled leaf recorded in
// the dialog takes its number without printing and counts nowhere.
void TestJournalPrint::chequeNumbersFromTheBook()
{
    Harness h;
    h.printers.jobAnswer = SpoolerJobState{SpoolerJobState::Completed, {}};
    Frminput &w = h.startShown();
    const QString account = QStringLiteral("0210-888");
    QVERIFY(OpenWindowJournal(w, true));
    JournalStore &journal = WindowJournal(w);
    QVERIFY(
        journal.setChequeBook({account, 1, QStringLiteral("00001230"), QStringLiteral("00001239")}, nullptr));
    const auto print = [&](const QString &amount, const QStringList &answers) {
        h.typeCheque(amount);
        Frminput::SetBoxText(w.textBox(ControlName::AccountBox), account);
        h.prompter.inputs.clear();
        h.prompter.messages.clear();
        h.prompter.answers = answers;
        w.printButton()->click();
    };

    // The first leaf of the book, as offered.
    print(QStringLiteral("100.00"), {});
    QCOMPARE(h.prompter.inputs.size(), 1);
    QCOMPARE(h.prompter.inputs[0].defaultText, QStringLiteral("00001230"));
    QVERIFY2(h.prompter.inputs[0].prompt.contains(QStringLiteral("支票簿 00001230 – 00001239")),
             qPrintable(h.prompter.inputs[0].prompt));
    QCOMPARE(journal.records().first().chequeNumber, QStringLiteral("00001230"));

    // A number used already is refused and asked again; the leaf typed instead skips two.
    print(QStringLiteral("200.00"), {QStringLiteral("00001230"), QStringLiteral("00001233")});
    QCOMPARE(h.prompter.inputs.size(), 2);
    QCOMPARE(h.prompter.messages.size(), 1);
    QVERIFY2(h.prompter.messages[0].text.contains(QStringLiteral("00001230 已经用过")),
             qPrintable(h.prompter.messages[0].text));
    QCOMPARE(h.prompter.inputs[1].defaultText, QStringLiteral("00001231"));
    QCOMPARE(journal.records().first().chequeNumber, QStringLiteral("00001233"));
    QCOMPARE(journal.records().size(), 2);

    // The gap is named; the next after the highest is offered.
    print(QStringLiteral("300.00"), {});
    QCOMPARE(h.prompter.inputs[0].defaultText, QStringLiteral("00001234"));
    QVERIFY2(h.prompter.inputs[0].prompt.contains(QStringLiteral("00001231、00001232")),
             qPrintable(h.prompter.inputs[0].prompt));

    // Cancel at the number: nothing printed, nothing recorded.
    const int jobs = h.finishedJobs;
    print(QStringLiteral("400.00"), {QString()});
    QCOMPARE(h.finishedJobs, jobs);
    QCOMPARE(journal.records().size(), 3);

    // A spoiled leaf: recorded in the dialog for the window's account, void, no print.
    JournalDialog *dialog = OpenJournalDialog(w);
    QVERIFY(dialog);
    h.prompter.inputs.clear();
    h.prompter.answers = {QStringLiteral("00001231")};
    dialog->findChild<QPushButton *>(QStringLiteral("JournalSpoiled"))->click();
    QCOMPARE(h.prompter.inputs.size(), 2); // the number (offered 00001235), the reason
    QCOMPARE(h.prompter.inputs[0].defaultText, QStringLiteral("00001235"));
    const JournalRecord spoiled = journal.records().first();
    QCOMPARE(spoiled.chequeNumber, QStringLiteral("00001231"));
    QCOMPARE(spoiled.state, RecordState::Spoiled);
    QVERIFY(spoiled.isVoid);
    QCOMPARE(spoiled.payerAccount, account);
    QCOMPARE(h.finishedJobs, jobs);
    QCOMPARE(journal.totals(), (JournalTotals{3, 60000}));
    QCOMPARE(dialog->selectedRecord()->id, spoiled.id);
    // The same leaf cannot be recorded twice.
    h.prompter.messages.clear();
    h.prompter.answers = {QStringLiteral("00001231")};
    dialog->findChild<QPushButton *>(QStringLiteral("JournalSpoiled"))->click();
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(journal.records().size(), 4);
    dialog->close();

    print(QStringLiteral("500.00"), {});
    QCOMPARE(h.prompter.inputs[0].defaultText, QStringLiteral("00001235"));
    QVERIFY2(h.prompter.inputs[0].prompt.contains(QStringLiteral("未登记的号码：00001232")),
             qPrintable(h.prompter.inputs[0].prompt));
}

// A journal damaged inside (a page of its rows overwritten) opens at once; the whole check runs in
// a thread of its own after the start and then puts it aside and tells the user.
void TestJournalPrint::damagedPageIsFoundAfterTheStart()
{
    Harness h;
    {
        ChequeJournal journal(h.journalPath());
        for (int i = 0; i < 400; ++i) {
            JournalRecord r = SampleRecord(QStringLiteral("收款人%1").arg(i), 100 + i,
                                           QStringLiteral("2026-12-05 09:00:00"));
            QVERIFY(journal.append(r, nullptr));
        }
    }
    QCOMPARE(PragmaOf(h.journalPath(), QStringLiteral("wal_checkpoint(TRUNCATE)")), QStringLiteral("0"));
    {
        QFile f(h.journalPath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qsizetype row = f.readAll().indexOf(QStringLiteral("收款人200").toUtf8());
        QVERIFY(row > 0);
        QVERIFY(f.seek(row / 4096 * 4096));
        f.write(QByteArray(4096, '\x5a'));
    }
    h.startShown();
    QVERIFY(h.prompter.messages.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(h.prompter.messages.size(), 1, 15000);
    const QString text = h.prompter.messages[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("打印记录文件已损坏")), qPrintable(text));
    QCOMPARE(QDir(h.dir.path()).entryList({QStringLiteral("ChequeJournal-damaged-*")}).size(), 1);
    const qsizetype kept = h.records().size();
    QVERIFY2(kept > 0 && kept < 400, qPrintable(QString::number(kept)));
    h.typeCheque();
    h.window->printButton()->click();
    QCOMPARE(h.records().size(), kept + 1);
}

// At the start, each open record gets what the spooler says of its job; one it still has is left
// for later; one it cannot tell about (no job id, a job it no longer knows) is 未确认 and told.
void TestJournalPrint::settlingWritesWhatTheSpoolerSays()
{
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    const QDateTime now = QDateTime(QDate(2026, 12, 5), QTime(12, 0));
    const struct
    {
        RecordState state;
        int job;
        int minutesAgo;
        std::optional<SpoolerJobState::Kind> answer;
        RecordState after;
        bool told;
    } cases[] = {
        {RecordState::Sending, 5, 10, SpoolerJobState::Completed, RecordState::Printed, false},
        {RecordState::Unconfirmed, 6, 10, SpoolerJobState::Cancelled, RecordState::Cancelled, false},
        {RecordState::Unconfirmed, 9, 10, SpoolerJobState::Failed, RecordState::Failed, false},
        {RecordState::Sending, 7, 10, SpoolerJobState::Held, RecordState::Sending, false},
        {RecordState::Sending, 0, 10, std::nullopt, RecordState::Unconfirmed, true},
        {RecordState::Unconfirmed, 8, 10, std::nullopt, RecordState::Unconfirmed, true},
        {RecordState::Sending, 10, 1, SpoolerJobState::Completed, RecordState::Sending, false}, // being sent
        {RecordState::Printed, 11, 10, std::nullopt, RecordState::Printed, false},
    };
    for (const auto &c : cases) {
        JournalRecord r =
            SampleRecord(QStringLiteral("作业%1").arg(c.job), 100, QStringLiteral("2026-12-05 09:00:00"));
        r.setPrintedAt(now.addSecs(-60 * c.minutesAgo));
        r.state = c.state;
        r.jobId = c.job;
        QVERIFY(journal.append(r, nullptr));
    }
    const QList<JournalRecord> due = RecordsToSettle(journal, now.toUTC());
    QList<std::optional<SpoolerJobState>> answers;
    for (const JournalRecord &r : due) {
        for (const auto &c : cases) {
            if (r.jobId == c.job)
                answers << (c.answer ? std::optional(SpoolerJobState{*c.answer, QStringLiteral("paper jam")})
                                     : std::nullopt);
        }
    }
    QCOMPARE(due.size(), 6);
    const QList<JournalRecord> told = ApplySettling(journal, due, answers);
    QStringList toldPayees;
    for (const JournalRecord &r : told)
        toldPayees << r.payee;
    QCOMPARE(toldPayees, (QStringList{QStringLiteral("作业0"), QStringLiteral("作业8")}));
    qint64 id = 0;
    for (const auto &c : cases) {
        ++id;
        QCOMPARE(journal.record(id)->state, c.after);
    }
    QVERIFY2(journal.record(3)->jobState.startsWith(QStringLiteral("打印失败")),
             qPrintable(journal.record(3)->jobState));
    QVERIFY(UnsettledMessage(told).contains(QStringLiteral("打印系统没有给出作业号")));
}

// "打印登记簿" shows the register in the print preview; closed, nothing prints; "打印" there sends
// it to the current printer as one job of A4 landscape pages, and the user is told where it went.
void TestJournalPrint::registerPrintsFromItsPreview()
{
    Harness h;
    {
        ChequeJournal journal(h.journalPath());
        QVERIFY(AppendFiveCheques(journal));
    }
    Frminput &w = h.start();
    JournalDialog *dialog = OpenJournalDialog(w);
    QVERIFY(dialog);
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("JournalRegisterPrint"));
    h.previewer.answers = {PreviewAnswer::Closed, PreviewAnswer::Print};
    button->click();
    QCOMPARE(h.previewer.documents.size(), 1);
    QCOMPARE(h.previewer.documents[0].title, QStringLiteral("支票登记簿"));
    QCOMPARE(h.previewer.documents[0].currentPrinter, OfficePrinter);
    QVERIFY(h.printers.documents.isEmpty());
    QVERIFY(h.prompter.messages.isEmpty());

    button->click();
    QCOMPARE(h.printers.documents.size(), 1);
    QCOMPARE(h.printers.documents[0].printer, OfficePrinter);
    QCOMPARE(h.prompter.messages.size(), 1);
    QVERIFY2(h.prompter.messages[0].text.contains(OfficePrinter) &&
                 h.prompter.messages[0].text.contains(QStringLiteral("作业 7")),
             qPrintable(h.prompter.messages[0].text));
    QFile pdf(h.dir.filePath(QStringLiteral("register.pdf")));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write(h.printers.documents[0].pdf);
    pdf.close();
    QString error;
    QStringList words;
    for (const PdfWord &word : ReadPdfWords(pdf.fileName(), &error))
        words << word.text;
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const char *expected : {"支票登记簿", "乙公司", "丙甲", "1000.00"})
        QVERIFY2(words.join(u' ').contains(QString::fromUtf8(expected)), qPrintable(words.join(u' ')));
    dialog->close();
}

QTEST_MAIN(TestJournalPrint)
#include "tst_journal_print.moc"
