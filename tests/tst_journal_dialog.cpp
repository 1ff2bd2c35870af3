// The journal dialog with real widgets on a real journal file: the table and its filters, the
// footer's count and sum, export through the file question, void with its reason, and "重打"
// filling the window's boxes.

#include "capital/CapitalAmount.h"
#include "capital/CapitalDate.h"
#include "journal/ChequeJournal.h"
#include "journal/JournalColumns.h"
#include "printing/PrintEngine.h"
#include "support/Files.h"
#include "support/FixedClock.h"
#include "support/JournalFixtures.h"
#include <QPointF>
#include <QSizeF>

#include "support/PdfWords.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowHarness.h"
#include "window/FrminputForm.h"
#include "window/JournalCommands.h"
#include "window/JournalDialog.h"
#include "window/PrintCommands.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

// The dialog over the five cheques of AppendFiveCheques.
struct DialogFixture
{
    // Declared first: members are built in declaration order, so the folder exists before journal
    // takes its file path. dialog, declared last, is destroyed first, before the journal, prompter
    // and clock it was given.
    QTemporaryDir dir;
    ChequeJournal journal{JournalFilePath(dir.path())};
    ScriptedPrompter prompter;
    FixedClock clock;
    QList<JournalRecord> reprinted;
    std::unique_ptr<JournalDialog> dialog;

    DialogFixture()
    {
        // The tests below rely on five cheques, ids 5 to 1 in table order: record 3 is void with
        // the reason 打错, record 4 is 1000.00 to 丙甲, and record 5 is 0.01 to 乙公司.
        if (!AppendFiveCheques(journal))
            qFatal("journal not writable");
        JournalDialogOptions options;
        // The reprint callback only collects the records it receives and reports success.
        options.reprint = [this](const JournalRecord &r) {
            reprinted.append(r);
            return true;
        };
        options.exportFolder = dir.path();
        dialog = std::make_unique<JournalDialog>(journal, prompter, clock, options);
        dialog->show();
    }

    // Finds a child by its object name; yields nullptr when no child of type T has that name.
    template <class T> T *child(const char *name) const
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
    QString cell(int row, JournalColumn column) const
    {
        // Reads the display text, which is the value the table shows.
        return dialog->model()->index(row, static_cast<int>(column)).data().toString();
    }
    // Covers only the rows the model has loaded so far; with five records that is all of them.
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (int row = 0; row < dialog->model()->rowCount(); ++row)
            ids << cell(row, JournalColumn::Id).toLongLong();
        return ids;
    }
    // Selects the table row of record `id`.
    void select(qint64 id) const { dialog->table()->selectRow(static_cast<int>(shownIds().indexOf(id))); }
};

} // namespace

class TestJournalDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableShowsNewestFirst();
    void filterBoxes_data();
    void filterBoxes();
    void amountThatIsNoAmountIsSaid_data();
    void amountThatIsNoAmountIsSaid();
    void exportWritesTheFilteredRows();
    void exportCancelledWritesNothing();
    void exportOntoAnExistingName_data();
    void exportOntoAnExistingName();
    void voidAsksForAReason_data();
    void voidAsksForAReason();
    void reprintFillsTheWindow();
    void reprintOfAPairTheWindowLacksFillsNothing();
    void journalButtonOpensTheDialog();
    void anotherProgramsPrintsArriveAndSelectionFollowsTheRecord();
    void datePresets_data();
    void datePresets();
    void dateBoxesTabAndCalendar();
    void registerAsPdf();
    void manyRowsArriveAPageAtATime();
};

void TestJournalDialog::tableShowsNewestFirst()
{
    DialogFixture f;
    // Newest first: row 0 is record 5, and row 2 is the void record 3.
    QCOMPARE(f.shownIds(), (QList<qint64>{5, 4, 3, 2, 1}));
    QCOMPARE(f.cell(0, JournalColumn::Bank), QStringLiteral("招商银行"));
    QCOMPARE(f.cell(0, JournalColumn::Type), QStringLiteral("转帐支票"));
    // The issue date is shown as stored, with its unpadded day.
    QCOMPARE(f.cell(0, JournalColumn::IssueDate), QStringLiteral("2026-12-5"));
    QCOMPARE(f.cell(0, JournalColumn::Payee), QStringLiteral("乙公司"));
    QCOMPARE(f.cell(0, JournalColumn::Amount), QStringLiteral("0.01"));
    QCOMPARE(f.cell(0, JournalColumn::PrintedAt), QStringLiteral("2026-12-31 17:00:00"));
    QCOMPARE(f.cell(0, JournalColumn::Printer), QStringLiteral("办公室激光"));
    QCOMPARE(f.cell(0, JournalColumn::Void), QString());
    QCOMPARE(f.cell(2, JournalColumn::Void), QStringLiteral("作废：打错"));
    QVERIFY(f.dialog->table()->isColumnHidden(static_cast<int>(JournalColumn::Id)));
    // Void rows greyed, the others in the view's own colour.
    const auto colour = [&f](int row) {
        return f.dialog->model()->index(row, static_cast<int>(JournalColumn::Payee)).data(Qt::ForegroundRole);
    };
    // Void rows get grey text; the other rows return no foreground value, so the view's palette
    // applies.
    QCOMPARE(colour(2).value<QBrush>().color(), QColor(Qt::gray));
    QVERIFY(!colour(1).isValid());
    // The footer's totals follow once the rows are on the screen.
    QCOMPARE(f.dialog->footer()->text(), QStringLiteral("正在合计…"));
    QTRY_COMPARE(f.dialog->footer()->text(), QStringLiteral("已打印 4 张（不含作废），合计 ￥1350.51"));
}

void TestJournalDialog::filterBoxes_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<QString>("minAmount");
    QTest::addColumn<QString>("maxAmount");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QString>("footer");

    const QDate open;
    // Records 4, 3 and 2 fall in the range; void record 3 is listed but not counted, so the sum is
    // 1000.00 + 250.50 = 1250.50.
    QTest::newRow("a day range") << QDate(2026, 12, 2) << QDate(2026, 12, 3) << QString() << QString()
                                 << QString() << QList<qint64>{4, 3, 2}
                                 << QStringLiteral("已打印 2 张（不含作废），合计 ￥1250.50");
    // Payees containing 甲 are records 4, 3 and 1; only 4 and 1 are counted, which gives 1100.00.
    QTest::newRow("payee") << open << open << QStringLiteral("甲") << QString() << QString()
                           << QList<qint64>{4, 3, 1}
                           << QStringLiteral("已打印 2 张（不含作废），合计 ￥1100.00");
    // The bounds are inclusive: 99.99 takes in record 3 and ￥250.5 takes in record 2, while record
    // 4 lies above and record 5 below. The sum is 250.50 + 100.00 = 350.50.
    QTest::newRow("amounts as typed")
        << open << open << QString() << QStringLiteral("99.99") << QStringLiteral("￥250.5")
        << QList<qint64>{3, 2, 1} << QStringLiteral("已打印 2 张（不含作废），合计 ￥350.50");
    // Full-width digits, 。 or ． as the decimal point, a trailing 元 and surrounding spaces must
    // give the same bounds as the row above.
    QTest::newRow("amounts as the amount box reads them")
        << open << open << QString() << QStringLiteral("９９。９９") << QStringLiteral(" 250．5元 ")
        << QList<qint64>{3, 2, 1} << QStringLiteral("已打印 2 张（不含作废），合计 ￥350.50");
    // When nothing matches, the footer still shows a zero count and ￥0.00.
    QTest::newRow("nothing found") << open << open << QStringLiteral("丁") << QString() << QString()
                                   << QList<qint64>{}
                                   << QStringLiteral("已打印 0 张（不含作废），合计 ￥0.00");
}

void TestJournalDialog::filterBoxes()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, payee);
    QFETCH(QString, minAmount);
    QFETCH(QString, maxAmount);
    QFETCH(QList<qint64>, ids);
    QFETCH(QString, footer);

    DialogFixture f;
    // An invalid date in the data leaves that box at its current value.
    if (from.isValid())
        f.child<QDateEdit>("JournalFrom")->setDate(from);
    if (to.isValid())
        f.child<QDateEdit>("JournalTo")->setDate(to);
    f.child<QLineEdit>("JournalPayee")->setText(payee);
    f.child<QLineEdit>("JournalMinAmount")->setText(minAmount);
    f.child<QLineEdit>("JournalMaxAmount")->setText(maxAmount);
    // The rows are compared right after the click, while the footer is awaited below.
    f.child<QPushButton>("JournalSearch")->click();
    QCOMPARE(f.shownIds(), ids);
    QTRY_COMPARE(f.dialog->footer()->text(), footer);

    // Emptied boxes show everything again; Enter in a box applies the filter as the button does.
    f.child<QDateEdit>("JournalFrom")->setDate(f.child<QDateEdit>("JournalFrom")->minimumDate());
    f.child<QDateEdit>("JournalTo")->setDate(f.child<QDateEdit>("JournalTo")->minimumDate());
    for (const char *name : {"JournalPayee", "JournalMinAmount", "JournalMaxAmount"})
        f.child<QLineEdit>(name)->clear();
    // Return in the payee box applies the filter without a button click.
    QTest::keyClick(f.child<QLineEdit>("JournalPayee"), Qt::Key_Return);
    QCOMPARE(f.shownIds().size(), 5);
}

// What the amount box refuses, the filter refuses too, and says so; it never filters by a
// number the text was joined or rounded into (1234,5 is not 12345.00).
void TestJournalDialog::amountThatIsNoAmountIsSaid_data()
{
    QTest::addColumn<QString>("minAmount");
    for (const char *text : {"12abc", "1234,5", "0.005", "1 0"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

// The refused minimum is dropped while the maximum of 200 still applies, leaving records 5 (0.01),
// 3 (99.99) and 1 (100.00). The footer quotes the refused text, and no message box is shown.
void TestJournalDialog::amountThatIsNoAmountIsSaid()
{
    QFETCH(QString, minAmount);
    DialogFixture f;
    f.child<QLineEdit>("JournalMinAmount")->setText(minAmount);
    f.child<QLineEdit>("JournalMaxAmount")->setText(QStringLiteral("200"));
    f.dialog->applyFilter();
    QCOMPARE(f.shownIds(), (QList<qint64>{5, 3, 1}));
    QVERIFY2(f.dialog->footer()->text().contains(minAmount), qPrintable(f.dialog->footer()->text()));
    QVERIFY(f.prompter.messages.isEmpty());
}

// Exports what the payee filter shows: a header plus records 4, 3 and 1.
void TestJournalDialog::exportWritesTheFilteredRows()
{
    DialogFixture f;
    f.child<QLineEdit>("JournalPayee")->setText(QStringLiteral("甲"));
    f.dialog->applyFilter();
    const QString file = f.dir.filePath(QStringLiteral("十二月.csv"));
    f.prompter.fileAnswers = {file};
    f.child<QPushButton>("JournalExport")->click();

    QCOMPARE(f.prompter.fileQuestions.size(), 1);
    // The suggested name lies in the export folder given in the options and ends in .csv.
    QVERIFY(f.prompter.fileQuestions[0].suggested.startsWith(f.dir.path()));
    QVERIFY(f.prompter.fileQuestions[0].suggested.endsWith(QStringLiteral(".csv")));
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages[0].icon, MessageIcon::Information);

    const QByteArray bytes = ReadFileBytes(file);
    // The file starts with the UTF-8 byte order mark, which mid(3) skips before parsing.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], JournalCsvHeader());
    // Columns are found by their header text; only the id's place in column 0 is fixed by the
    // test.
    const qsizetype payee = rows[0].indexOf(QStringLiteral("收款人"));
    const qsizetype amount = rows[0].indexOf(QStringLiteral("金额"));
    const qsizetype voided = rows[0].indexOf(QStringLiteral("作废原因"));
    const qsizetype purpose = rows[0].indexOf(QStringLiteral("用途"));
    const QList<JournalRecord> expected = f.journal.records(PayeeFilter(QStringLiteral("甲")));
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(rows[i + 1][0], QString::number(expected[i].id));
        QCOMPARE(rows[i + 1][payee], expected[i].payee);
        QCOMPARE(rows[i + 1][amount], FenToText(expected[i].amountFen));
        // The purpose expected for every record holds a comma and quotes, so CSV quoting has to
        // survive the round trip.
        QCOMPARE(rows[i + 1][purpose], QStringLiteral("货款, \"十二月\""));
        QCOMPARE(rows[i + 1][voided], expected[i].voidReason);
    }
    // rows[2] is the second data row, the void record 3: its amount and reason are exported even
    // though it is left out of the totals.
    QCOMPARE(rows[2][amount], QStringLiteral("99.99"));
    QCOMPARE(rows[2][voided], QStringLiteral("打错"));
}

void TestJournalDialog::exportCancelledWritesNothing()
{
    DialogFixture f;
    // No file answer is queued, and the test expects that to act as a cancel: no message and no
    // .csv in the folder.
    f.child<QPushButton>("JournalExport")->click();
    QCOMPARE(f.prompter.fileQuestions.size(), 1);
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("*.csv")}).size(), 0);

    // A place that cannot be written is said, not reported as done.
    f.prompter.fileAnswers = {f.dir.filePath(QStringLiteral("no/folder/x.csv"))};
    // The answer is a path under folders that do not exist.
    f.child<QPushButton>("JournalExport")->click();
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages[0].icon, MessageIcon::Warning);
    QVERIFY(f.prompter.messages[0].text.startsWith(QStringLiteral("打印记录未能导出：")));
}

void TestJournalDialog::exportOntoAnExistingName_data()
{
    QTest::addColumn<QString>("existing"); // "file" or "link" (to a file outside the folder)
    QTest::addColumn<bool>("answer");      // to the question whether to replace it
    QTest::addColumn<bool>("written");
    QTest::newRow("file, 否") << "file" << false << false;
    QTest::newRow("file, 是") << "file" << true << true;
    QTest::newRow("link, refused without a question") << "link" << true << false;
}

// The suggested name already taken: a file is replaced only when the user says so, a link never.
void TestJournalDialog::exportOntoAnExistingName()
{
    QFETCH(QString, existing);
    QFETCH(bool, answer);
    QFETCH(bool, written);
    DialogFixture f;
    QTemporaryDir outside;
    // The suggestion expected is 打印记录- followed by the fixture clock's day as yyyyMMdd, in the
    // export folder; answering with the same path runs into the existing entry.
    const QString file = f.dir.filePath(
        QStringLiteral("打印记录-%1.csv").arg(f.clock.today().toString(QStringLiteral("yyyyMMdd"))));
    const QString target = outside.filePath(QStringLiteral(".bash_login"));
    const QByteArray before("echo mine\n");
    // For "file" the old content sits at the export name. For "link" it sits in another folder,
    // and the export name becomes a symbolic link to it.
    QVERIFY(WriteFileBytes(existing == QStringLiteral("file") ? file : target, before));
    if (existing == QStringLiteral("link"))
        QVERIFY(QFile::link(target, file));
    f.prompter.fileAnswers = {file};
    f.prompter.yesNoAnswers = {answer};
    f.child<QPushButton>("JournalExport")->click();

    QCOMPARE(f.prompter.fileQuestions[0].suggested, file);
    // Only a plain file brings a question; that question names the file and defaults to 否.
    QCOMPARE(f.prompter.questions.size(), existing == QStringLiteral("file") ? 1 : 0);
    if (!f.prompter.questions.isEmpty()) {
        QVERIFY(f.prompter.questions[0].prompt.contains(file));
        QCOMPARE(f.prompter.questions[0].defaultText, QStringLiteral("否"));
    }
    // The old content does not start with a byte order mark, so finding one shows that the export
    // wrote the file.
    QCOMPARE(ReadFileBytes(file).startsWith("\xEF\xBB\xBF"), written);
    if (existing == QStringLiteral("link")) {
        // The link's target is untouched, the link itself remains, and one message names the file
        // and says 符号链接.
        QCOMPARE(ReadFileBytes(target), before);
        QVERIFY(QFileInfo(file).isSymLink());
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY2(f.prompter.messages[0].text.contains(file) &&
                     f.prompter.messages[0].text.contains(QStringLiteral("符号链接")),
                 qPrintable(f.prompter.messages[0].text));
    }
}

void TestJournalDialog::voidAsksForAReason_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("voided");
    QTest::newRow("a reason") << QStringLiteral("支票污损") << true;
    QTest::newRow("cancel") << QString() << false;
    // A blank answer and an answer of only spaces both leave the record unvoided.
    QTest::newRow("only spaces") << QStringLiteral("   ") << false;
}

void TestJournalDialog::voidAsksForAReason()
{
    QFETCH(QString, answer);
    QFETCH(bool, voided);
    DialogFixture f;
    // Record 4 (row 1) is the one to 丙甲 for 1000.00.
    f.select(4);
    f.prompter.answers = {answer};
    f.child<QPushButton>("JournalVoid")->click();
    QCOMPARE(f.prompter.inputs.size(), 1);
    QVERIFY(f.prompter.inputs[0].prompt.contains(QStringLiteral("丙甲")));
    QCOMPARE(f.journal.record(4)->isVoid, voided);
    // The reason is stored as typed, and the row's void cell shows it after 作废：.
    QCOMPARE(f.journal.record(4)->voidReason, voided ? answer : QString());
    QCOMPARE(f.cell(1, JournalColumn::Void), voided ? QStringLiteral("作废：") + answer : QString());
    // Voiding the 1000.00 cheque leaves 3 counted and 1350.51 - 1000.00 = 350.51.
    QTRY_COMPARE(f.dialog->footer()->text(), voided
                                                 ? QStringLiteral("已打印 3 张（不含作废），合计 ￥350.51")
                                                 : QStringLiteral("已打印 4 张（不含作废），合计 ￥1350.51"));
    // The selection stays on record 4 after the table is read again.
    QCOMPARE(f.dialog->selectedRecord()->id, 4);

    // A void record is not asked about again.
    f.select(3);
    // Record 3 is already void: no reason is asked (the input count stays at 1), and its reason is
    // kept.
    f.child<QPushButton>("JournalVoid")->click();
    QCOMPARE(f.prompter.inputs.size(), 1);
    QCOMPARE(f.journal.record(3)->voidReason, QStringLiteral("打错"));
}

void TestJournalDialog::reprintFillsTheWindow()
{
    WindowHarness h;
    // Job queries get a Completed answer, for the print at the end of this test.
    h.printers.jobAnswer = SpoolerJobState{SpoolerJobState::Completed, {}};
    Frminput &w = h.startShown();
    // 1640902 fen, which the amount text below gives as 16409.02.
    JournalRecord r =
        SampleRecord(QStringLiteral("上海某某贸易有限公司"), 1640902, QStringLiteral("2026-11-30 16:00:00"));
    r.bankIndex = 3;
    r.chequeType = 1;
    r.issueDate = {QStringLiteral("2026"), QStringLiteral("11"), QStringLiteral("30")};
    r.amount = QStringLiteral("16409.02");
    r.purpose = QStringLiteral("货款");
    r.additionalInfo = QStringLiteral("合同 2026-118");
    r.chequeNumber = QStringLiteral("00012345");
    // Printed with the other capital form than the window's now.
    QCOMPARE(w.capitalForm(), CapitalForm::Customary);
    r.capitalForm = QStringLiteral("standard");
    r.capitalAmount = AmountToCapital(16409.02, false, CapitalForm::Standard);
    // The two forms give different text, so the label checks later show which form was used.
    QVERIFY(r.capitalAmount != AmountToCapital(16409.02, false, CapitalForm::Customary));
    QVERIFY(OpenWindowJournal(w, true));
    QVERIFY(WindowJournal(w).append(r, nullptr));
    // Another purpose on the drawing before: the quick code 1.
    w.purposeBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.purposeBox(), Qt::Key_1);
    QTest::keyClick(w.purposeBox(), Qt::Key_Tab);
    QTRY_COMPARE(w.label(ControlName::PurposeLabel)->text(), QStringLiteral("用途：差旅费"));

    // 否 at the first question (its default): nothing happens.
    JournalDialog *dialog = OpenJournalDialog(w);
    QVERIFY(dialog);
    // Row 0 is the only record in the journal.
    dialog->table()->selectRow(0);
    dialog->findChild<QPushButton *>(QStringLiteral("JournalReprint"))->click();
    QCOMPARE(h.prompter.questions.size(), 1);
    QCOMPARE(h.prompter.questions[0].prompt,
             QStringLiteral(
                 "第 00012345 号支票已于2026-11-30 16:00打印。重打会再打印一张支票，原支票应作废。确定吗？"));
    QCOMPARE(h.prompter.questions[0].defaultText, QStringLiteral("否"));
    QVERIFY(dialog->isVisible());
    QVERIFY(!WindowJournal(w).record(r.id)->isVoid);

    // 是, the offered reason (the original is voided), and the recorded date (否 to today's).
    h.prompter.yesNoAnswers = {true, false};
    // A QPointer, because the dialog may be deleted when it closes, not only hidden.
    QPointer<JournalDialog> alive(dialog);
    dialog->findChild<QPushButton *>(QStringLiteral("JournalReprint"))->click();
    QTRY_VERIFY(alive.isNull() || alive->isHidden());
    QCOMPARE(h.prompter.questions.size(), 3);
    // The third question names the record's issue date.
    QVERIFY2(h.prompter.questions[2].prompt.contains(QStringLiteral("2026-11-30")),
             qPrintable(h.prompter.questions[2].prompt));
    const JournalRecord original = *WindowJournal(w).record(r.id);
    QVERIFY(original.isVoid);
    // The void reason is the default text that the input offered.
    QCOMPARE(original.voidReason, h.prompter.inputs.last().defaultText);

    // Bank 3 and type 1 are set both on the buttons and in the layout store.
    QVERIFY(w.bankButton(3)->isChecked());
    QVERIFY(w.typeButton(1)->isChecked());
    QCOMPARE(w.layoutStore().bankIndex(), 3);
    QCOMPARE(w.layoutStore().chequeType(), 1);
    // The issue date comes from the record, since today's date was declined.
    QCOMPARE(w.dateBox(0)->text(), QStringLiteral("2026"));
    QCOMPARE(w.dateBox(1)->text(), QStringLiteral("11"));
    QCOMPARE(w.dateBox(2)->text(), QStringLiteral("30"));
    QCOMPARE(w.payeeBox()->text(), r.payee);
    QCOMPARE(w.amountBox()->text(), QStringLiteral("16409.02"));
    QCOMPARE(w.purposeBox()->text(), QStringLiteral("货款"));
    QCOMPARE(w.infoBox()->text(), r.additionalInfo);

    // The drawing shows the record's cheque in the record's capital form: the capitals, the digit
    // cells (checked against the amount box by the print guard below), the payee and the stub lines.
    QCOMPARE(w.capitalAmountLabel()->text(), AmountToCapital(16409.02, false, CapitalForm::Standard));
    // Digit cells are counted from the right: 16409.02 ends in 2 fen, then 0 jiao.
    QCOMPARE(w.label(ElementName(ControlName::DigitLabels, 0))->text(), QStringLiteral("2"));
    QCOMPARE(w.label(ElementName(ControlName::DigitLabels, 1))->text(), QStringLiteral("0"));
    QCOMPARE(w.label(ControlName::CapitalYearLabel)->text(), YearToCapital(QStringLiteral("2026")));
    QVERIFY(w.label(ControlName::PayeeLabel)->text().contains(r.payee));
    QVERIFY(w.label(ControlName::StubInfoLabel)->text().contains(r.additionalInfo));
    QCOMPARE(w.label(ControlName::PurposeLabel)->text(), QStringLiteral("用途：货款"));
    QCOMPARE(w.label(ControlName::StubPurposeLabel)->text(), QStringLiteral("用  途：货款"));
    // An empty problem text means the capitals, the digit cells and the amount box agree.
    QCOMPARE(AmountConsistencyProblem(TakeChequeSnapshot(w)), QString());
    QVERIFY(h.printers.openCount == 0); // nothing printed yet

    // The print is the reprint: a new record that refers to its original, no second question.
    Frminput::SetBoxText(w.gridCell(3, 1), QStringLiteral("100")); // a layout to print on
    const qsizetype asked = h.prompter.questions.size();
    h.prompter.answers = {QStringLiteral("00012346")}; // the number of the new leaf
    w.printButton()->click();
    // Printing asks no further question: the confirmation given in the dialog covers it.
    QCOMPARE(h.prompter.questions.size(), asked);
    // first() is the newest record, which is the reprint.
    const JournalRecord reprint = WindowJournal(w).records().first();
    QVERIFY(reprint.id != r.id);
    QCOMPARE(reprint.reprintOf, r.id);
    QCOMPARE(reprint.chequeNumber, QStringLiteral("00012346"));
    QCOMPARE(reprint.capitalForm, QStringLiteral("standard"));
    QCOMPARE(reprint.capitalAmount, r.capitalAmount);
    // The dialog's reprint-of column shows the original's id.
    QCOMPARE(JournalDialogText(reprint, JournalColumn::ReprintOf), QString::number(r.id));
    // The window's own capital form again afterwards.
    QCOMPARE(w.capitalForm(), CapitalForm::Customary);
    // After the print, the window is back to its own Customary form.
    QCOMPARE(w.capitalAmountLabel()->text(), AmountToCapital(16409.02, false, CapitalForm::Customary));
}

// A record whose bank or type index the window has no button for (a journal from a later
// version): nothing is filled in, and the user is told why.
void TestJournalDialog::reprintOfAPairTheWindowLacksFillsNothing()
{
    WindowHarness h;
    Frminput &w = h.startShown();
    JournalRecord r =
        SampleRecord(QStringLiteral("上海某某贸易有限公司"), 123450, QStringLiteral("2026-11-30 16:00:00"));
    // A bank index with no button in the window: the call fails, the payee and the layout store
    // are left as they were, and one message is shown.
    r.bankIndex = 16;
    const QString payee = w.payeeBox()->text();
    QVERIFY(!FillFromJournalRecord(w, r));
    QCOMPARE(w.payeeBox()->text(), payee);
    QCOMPARE(w.layoutStore().bankIndex(), 0);
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].text,
             QStringLiteral("这条记录的银行或支票类型在本程序中没有，无法重打。"));
}

void TestJournalDialog::journalButtonOpensTheDialog()
{
    WindowHarness h;
    Frminput &w = h.startShown();
    QPushButton *button = w.button(ControlName::JournalButton);
    QVERIFY(button);
    // &J makes Alt+J the button's mnemonic.
    QCOMPARE(button->text(), QStringLiteral("打印记录(&J)"));
    QVERIFY(button->isVisible());
    button->click();
    auto *dialog = w.findChild<JournalDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The harness journal starts empty, so there are no rows and the footer shows zeros.
    QCOMPARE(dialog->model()->rowCount(), 0);
    QTRY_COMPARE(dialog->footer()->text(), QStringLiteral("已打印 0 张（不含作废），合计 ￥0.00"));
    // Opening the dialog creates the journal file in the harness folder.
    QVERIFY(QFile::exists(JournalFilePath(h.dir.path())));
    dialog->close();
    // QTRY, because the closed dialog leaves the window's children only once events have run.
    QTRY_VERIFY(!w.findChild<JournalDialog *>());
}

void TestJournalDialog::manyRowsArriveAPageAtATime()
{
    // More records than two pages of the table: every other one to 甲 (more than a page of them).
    constexpr int Count = 2 * JournalTableModel::PageSize + 10;
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    QList<qint64> all;
    QList<qint64> ofJia;
    // Record i is i fen: odd i goes to 甲i and even i to 乙i, so Count/2 = PageSize + 5 records
    // belong to 甲, more than one page.
    for (int i = 1; i <= Count; ++i) {
        JournalRecord r = SampleRecord(i % 2 ? QStringLiteral("甲%1").arg(i) : QStringLiteral("乙%1").arg(i),
                                       i, QStringLiteral("2026-12-05 09:00:00"));
        QVERIFY(journal.append(r, nullptr));
        // prepend keeps both lists newest first, in the table's order.
        all.prepend(r.id);
        if (i % 2)
            ofJia.prepend(r.id);
    }
    ScriptedPrompter prompter;
    FixedClock clock;
    JournalDialogOptions options;
    options.exportFolder = dir.path();
    JournalDialog dialog(journal, prompter, clock, options);
    dialog.show();
    JournalTableModel *model = dialog.model();
    // Fetches every remaining page before reading the ids, so the comparisons cover all rows and
    // not only the loaded page.
    const auto shownIds = [model] {
        while (model->canFetchMore())
            model->fetchMore();
        QList<qint64> ids;
        for (int row = 0; row < model->rowCount(); ++row)
            ids << model->index(row, static_cast<int>(JournalColumn::Id)).data().toLongLong();
        return ids;
    };
    // Only the first page is loaded until fetchMore is called.
    QCOMPARE(model->rowCount(), JournalTableModel::PageSize); // the rest when the view scrolls there
    QCOMPARE(shownIds(), all);

    dialog.findChild<QLineEdit *>(QStringLiteral("JournalPayee"))->setText(QStringLiteral("甲"));
    dialog.applyFilter();
    QCOMPARE(shownIds(), ofJia);
    // The 甲 amounts are the odd numbers 1, 3, …, Count-1, and their sum is (Count/2)²; e.g. a
    // Count of 10 would give 1+3+5+7+9 = 25 fen.
    QTRY_COMPARE(dialog.footer()->text(), QStringLiteral("已打印 %1 张（不含作废），合计 ￥%2")
                                              .arg(ofJia.size())
                                              .arg(FenToText(Count / 2 * (Count / 2))));

    // A row past the first page is voided and stays selected when the table is read again.
    const int row = JournalTableModel::PageSize + 3;
    // Row PageSize+3 lies on the second page, and it exists because ofJia has PageSize+5 rows.
    dialog.table()->selectRow(row);
    prompter.answers << QStringLiteral("重复");
    dialog.voidSelected();
    // The void reads the table again, yet both the row and the record stay selected.
    QCOMPARE(dialog.table()->currentIndex().row(), row);
    QCOMPARE(dialog.selectedRecord()->id, ofJia[row]);
    QVERIFY(dialog.selectedRecord()->isVoid);
    QCOMPARE(model->index(row, static_cast<int>(JournalColumn::Void)).data().toString(),
             QStringLiteral("作废：重复"));
}

// More rows than a page, and other programs printing on the same journal: their records appear
// on their own, the selection stays on its record (not on its row number), and neither 作废 nor
// another program's state update fails because of the open dialog.
void TestJournalDialog::anotherProgramsPrintsArriveAndSelectionFollowsTheRecord()
{
    // PageSize+44 records in a new journal, ids 1 to Count, newest first, so record k sits at row
    // Count - k; record 20 sits at row Count - 20, past the first page.
    constexpr int Count = JournalTableModel::PageSize + 44;
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    for (int i = 1; i <= Count; ++i) {
        JournalRecord r =
            SampleRecord(QStringLiteral("收款人%1").arg(i), i, QStringLiteral("2026-12-05 09:00:00"));
        QVERIFY(journal.append(r, nullptr));
    }
    ScriptedPrompter prompter;
    FixedClock clock;
    QList<qint64> reprinted;
    JournalDialogOptions options;
    options.exportFolder = dir.path();
    // Returns false; the test only checks which record reached the callback.
    options.reprint = [&reprinted](const JournalRecord &r) {
        reprinted << r.id;
        return false;
    };
    JournalDialog dialog(journal, prompter, clock, options);
    dialog.show();
    constexpr qint64 Chosen = 20; // on the second page
    // selectRecord must load past the first page to reach record 20.
    QVERIFY(dialog.selectRecord(Chosen));
    const int rowBefore = dialog.table()->currentIndex().row();
    QCOMPARE(rowBefore, Count - Chosen);

    // Another program prints.
    const auto otherProgram = [](const QStringList &arguments) {
        QProcess writer;
        writer.start(QStringLiteral(JOURNALWRITER), arguments);
        return writer.waitForFinished(30000) && writer.exitCode() == 0;
    };
    QVERIFY(otherProgram({QStringLiteral("append"), dir.path(), QStringLiteral("另一台电脑")}));
    // The new record shows at the top within 5 s with no refresh call, and record 20 stays
    // selected one row lower.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.model()->recordAt(0)->payee, QStringLiteral("另一台电脑"), 5000);
    QCOMPARE(dialog.selectedRecord()->id, Chosen);
    QCOMPARE(dialog.table()->currentIndex().row(), rowBefore + 1);

    // While another program holds the journal open and then writes: 作废 goes through, and the
    // selection stays on the voided record.
    QProcess holder;
    holder.start(QStringLiteral(JOURNALWRITER), {QStringLiteral("hold"), dir.path(), QStringLiteral("2")});
    // The first output from the holder is awaited before voiding, so the void happens while the
    // holder has the journal open.
    QVERIFY(holder.waitForReadyRead(10000));
    prompter.answers = {QStringLiteral("打错")};
    dialog.voidSelected();
    // The void raises no error message even though the other program is active.
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.messages.value(0).text));
    QVERIFY(journal.record(Chosen)->isVoid);
    QCOMPARE(dialog.selectedRecord()->id, Chosen);
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    // After the holder finishes, its record with the payee held arrives at the top, putting record
    // 20 two rows below where it started.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.model()->recordAt(0)->payee, QStringLiteral("held"), 5000);
    QCOMPARE(dialog.selectedRecord()->id, Chosen);
    QCOMPARE(dialog.table()->currentIndex().row(), rowBefore + 2);

    // A state update from another connection while the dialog is open.
    {
        // A block of its own, so this second connection closes before the reprint.
        ChequeJournal other(JournalFilePath(dir.path()));
        QString error;
        QVERIFY2(other.setState(Chosen + 1, RecordState::Cancelled, 0, QStringLiteral("已取消"), &error),
                 qPrintable(error));
    }
    // 重打 acts on the selected record, wherever its row went.
    dialog.reprintSelected();
    // Record Chosen+1 changed state, but the reprint still receives Chosen.
    QCOMPARE(reprinted, QList<qint64>{Chosen});
}

void TestJournalDialog::datePresets_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // DatePresetRange maps a preset and a day for today to a from/to pair.
    QTest::newRow("today") << int(DatePreset::Today) << QDate(2026, 12, 5) << QDate(2026, 12, 5)
                           << QDate(2026, 12, 5);
    // 2026 is not a leap year, so February ends on the 28th.
    QTest::newRow("this month") << int(DatePreset::ThisMonth) << QDate(2026, 2, 10) << QDate(2026, 2, 1)
                                << QDate(2026, 2, 28);
    // From January, last month is December of the year before.
    QTest::newRow("last month, over the year")
        << int(DatePreset::LastMonth) << QDate(2026, 1, 31) << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    // 2024 is a leap year, so February ends on the 29th.
    QTest::newRow("last month, a leap February")
        << int(DatePreset::LastMonth) << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("this year") << int(DatePreset::ThisYear) << QDate(2026, 12, 5) << QDate(2026, 1, 1)
                               << QDate(2026, 12, 31);
    // All gives invalid dates at both ends, meaning no date limit.
    QTest::newRow("all") << int(DatePreset::All) << QDate(2026, 12, 5) << QDate() << QDate();
}

void TestJournalDialog::datePresets()
{
    QFETCH(int, preset);
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QCOMPARE(DatePresetRange(static_cast<DatePreset>(preset), today), std::pair(from, to));

    // In the dialog: 本月 of the fixture's five cheques (December 2026) takes those of December.
    DialogFixture f;
    // The clock's day is moved after the fixture is built; applyPreset reads it from there.
    f.clock.day = QDate(2026, 12, 20);
    f.dialog->applyPreset(DatePreset::ThisMonth);
    // filterFromBoxes reads the boxes back into a filter.
    QCOMPARE(f.dialog->filterFromBoxes().from, QDate(2026, 12, 1));
    QCOMPARE(f.dialog->filterFromBoxes().to, QDate(2026, 12, 31));
    QCOMPARE(f.shownIds(), (QList<qint64>{5, 4, 3, 2, 1}));
    f.dialog->applyPreset(DatePreset::LastMonth);
    // November 2026 holds none of the five cheques.
    QCOMPARE(f.shownIds(), QList<qint64>{});
}

// A date box that shows 不限: Tab goes on to the next box; its calendar is Chinese and opens at
// today's month.
void TestJournalDialog::dateBoxesTabAndCalendar()
{
    DialogFixture f;
    // Focus and Tab only work on the active window.
    QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
    auto *from = f.child<QDateEdit>("JournalFrom");
    auto *to = f.child<QDateEdit>("JournalTo");
    from->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(from->hasFocus());
    // Tab goes to whatever widget has focus, as a user's key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(to->hasFocus());

    QCOMPARE(from->calendarWidget()->locale().language(), QLocale::Chinese);
    // This point, 6 px from the right edge at half height, is the drop-down arrow.
    QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(from->width() - 6, from->height() / 2)); // its arrow
    QTRY_VERIFY(from->calendarWidget()->isVisible());
    // Although the box shows 不限, the calendar opens at the fixture clock's year and month.
    QCOMPARE(from->calendarWidget()->yearShown(), f.clock.today().year());
    QCOMPARE(from->calendarWidget()->monthShown(), f.clock.today().month());
    // Closes the calendar popup.
    from->calendarWidget()->window()->close();
}

// The register of the filtered records as a PDF: the heading with the period, a line for each
// record, the totals of those that printed.
void TestJournalDialog::registerAsPdf()
{
    DialogFixture f;
    f.child<QDateEdit>("JournalFrom")->setDate(QDate(2026, 12, 2));
    f.child<QDateEdit>("JournalTo")->setDate(QDate(2026, 12, 3));
    const QString file = f.dir.filePath(QStringLiteral("register.pdf"));
    f.prompter.fileAnswers = {file};
    f.child<QPushButton>("JournalRegisterPdf")->click();
    // The suggested name carries the fixture clock's day, 2026-12-05.
    QCOMPARE(f.prompter.fileQuestions[0].suggested,
             f.dir.filePath(QStringLiteral("支票登记簿-20261205.pdf")));
    QVERIFY2(f.prompter.messages.size() == 1 && f.prompter.messages[0].icon == MessageIcon::Information,
             qPrintable(f.prompter.messages.value(0).text));
    QString error;
    QStringList words;
    for (const PdfWord &word : ReadPdfWords(file, &error))
        words << word.text;
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString text = words.join(u' ');
    // The period from 2026-12-02 to 2026-12-03 holds records 2 (乙公司, 250.50), 4 (丙甲, 1000.00) and
    // void record 3 with its reason 打错; the total ￥1250.50 leaves record 3 out.
    for (const QString &expected :
         {QStringLiteral("支票登记簿"), QStringLiteral("2026-12-02"), QStringLiteral("乙公司"),
          QStringLiteral("丙甲"), QStringLiteral("250.50"), QStringLiteral("1000.00"), QStringLiteral("打错"),
          QStringLiteral("￥1250.50")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in ") + text));
    // Record 5's 0.01 lies outside the period, so it must not appear.
    QVERIFY2(!text.contains(QStringLiteral("0.01")), qPrintable(text)); // record 5: outside the period
}

QTEST_MAIN(TestJournalDialog)
#include "tst_journal_dialog.moc"
