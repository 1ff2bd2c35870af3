// The real print path from the window: the window on the system's printers (QtPrinterService),
// a CUPS scheduler and two cups-pdf queues that tests/cups/with-pdf-queues.sh sets up, the first
// one the system default. The cheque is typed into the window, printed with "默认机打印↓", then on
// the second queue through "选择机打印", and the pages are read back with poppler. The calibration
// sheet is printed from its preview on both queues.

#include "config/LayoutStore.h"
#include "journal/ChequeJournal.h"
#include "printing/JobWatch.h"
#include "printing/PrintEngine.h"
#include "printing/qt/QtPrintSurface.h"
#include "printing/qt/QtPrinterService.h"
#include "support/CupsQueues.h"
#include "support/FixedClock.h"
#include "support/PdfWords.h"
#include "support/RecordingSurface.h"
#include "support/SampleCheque.h"
#include "support/ScriptedPreviewer.h"
#include "support/ScriptedPrompter.h"
#include "support/TypeCheque.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/JournalCommands.h"
#include "window/JournalDialog.h"
#include "window/PrintCommands.h"
#include "window/entry/EntryBoxes.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace vozaroz;
using namespace vozaroz::test;

class TestPrintWindowCups final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsOnDefaultThenOnChosenPrinter();
    void editedAccountAndPayerBankPrint();
    void calibrationSheetFromItsPreview();
    void reprintCancelledAtTheSaveQuestionFillsNothing();
    void secondWindowAsksBeforeTheSameCheque();
    void printProblemsAreToldAsTheyAre();
    void jobOutcomesAreRecordedAndSettled();

private:
    void click(QAnyStringView name);
    void printSheetFromPreview(PreviewAnswer answer);
    void chooseInList(const QString &queue);
    void printAndReadWords(QStringList *words);
    static std::unique_ptr<Frminput> openWindow(Prompter &prompter, PrinterService &printers,
                                                PrintPreviewer &previewer, const QString &folder);
    void checkPage(const QString &queue, const QString &pdf, const QList<PlacedText> &expected);

    CupsQueues m_cups;
    QTemporaryDir m_folder;
    ScriptedPrompter m_prompter;
    ScriptedPreviewer m_previewer;
    std::unique_ptr<QtPrinterService> m_printers;
    std::unique_ptr<Frminput> m_window;
};

void TestPrintWindowCups::initTestCase()
{
    m_cups = CupsQueues::FromEnvironment();
    if (!m_cups.isSet())
        QSKIP("run through tests/cups/with-pdf-queues.sh, which sets up the CUPS queues");
    QVERIFY(m_folder.isValid());

    m_printers = std::make_unique<QtPrinterService>();
    m_window = openWindow(m_prompter, *m_printers, m_previewer, m_folder.path());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_COMPARE(m_window->label(ControlName::DefaultPrinterLabel)->text(),
                 QStringLiteral("当前打印机：") + m_cups.queueA);
    QVERIFY(m_prompter.messages.isEmpty());
}

// A window on `folder` as the program opens one, on the test's fixed today.
std::unique_ptr<Frminput> TestPrintWindowCups::openWindow(Prompter &prompter, PrinterService &printers,
                                                          PrintPreviewer &previewer, const QString &folder)
{
    FrminputOptions options(folder);
    options.previewer = &previewer;
    static FixedClock clock;
    clock.day = QDate(2024, 3, 15);
    options.clock = &clock;
    options.openFile = [](const QString &) {};
    auto window = std::make_unique<Frminput>(prompter, printers, options);
    window->runStartup();
    window->show();
    return window;
}

void TestPrintWindowCups::click(QAnyStringView name)
{
    QTest::mouseClick(m_window->button(name), Qt::LeftButton);
}

// The cheque of the printing tests: issue date, payee, amount and purpose typed where the user types them;
// the amount's mirrors (capital amount, digit cells) as leaving the amount box leaves them; the grid, the
// offsets, the payer bank and the account as the layout display puts them.
// "默认机打印↓" on the current printer, with no message: the words of the page its queue wrote.
void TestPrintWindowCups::printAndReadWords(QStringList *words)
{
    const QString printer = m_printers->currentPrinterName();
    const QString out = printer == m_cups.queueA ? m_cups.outA : m_cups.outB;
    const QStringList before = PdfFiles(out);
    click(ControlName::PrintButton);
    QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
    const QString pdf = m_cups.waitForNewPdf(out, before);
    QVERIFY2(!pdf.isEmpty(), "no output from the queue");
    QString error;
    for (const PdfWord &word : ReadPdfWords(pdf, &error))
        *words << word.text;
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestPrintWindowCups::chooseInList(const QString &queue)
{
    QListWidget *list = m_window->printerList();
    const QList<QListWidgetItem *> found = list->findItems(queue, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QCOMPARE(list->selectedItems(), found);
}

// The texts of the page where the engine puts them, within 0.5 mm of the queue's printable area.
void TestPrintWindowCups::checkPage(const QString &queue, const QString &pdf,
                                    const QList<PlacedText> &expected)
{
    const QString problems = MisplacedOnQueue(queue, pdf, expected);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestPrintWindowCups::printsOnDefaultThenOnChosenPrinter()
{
    TypeCheque(*m_window);
    if (QTest::currentTestFailed())
        return;

    // What the controls hold is what must come out: the engine's placement of that cheque.
    RecordingSurface recording;
    RenderCheque(recording, TakeChequeSnapshot(*m_window));
    QList<PlacedText> expected;
    for (const RecordingSurface::Printed &p : recording.printed)
        expected.append({p.text, p.x, p.y, p.fontSize});
    QCOMPARE(expected.size(), samplePlacement().size());
    for (const char *text : {"上海某某贸易有限公司", "壹仟贰佰叁拾肆元伍角", "1234.50", "货款"}) {
        QVERIFY(std::any_of(expected.begin(), expected.end(),
                            [text](const PlacedText &p) { return p.text == QString::fromUtf8(text); }));
    }

    // "默认机打印↓": the default queue.
    QStringList beforeA = PdfFiles(m_cups.outA);
    QStringList beforeB = PdfFiles(m_cups.outB);
    click(ControlName::PrintButton);
    QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
    const QString first = m_cups.waitForNewPdf(m_cups.outA, beforeA);
    QVERIFY2(!first.isEmpty(), "no output from the default queue");
    checkPage(m_cups.queueA, first, expected);
    QCOMPARE(PdfFiles(m_cups.outB), beforeB);

    // "选择机打印": open the list, pick the second queue, click again and keep the answer 1.
    // The same cheque again: the user says 是 to this print and the next.
    m_prompter.yesNoAnswers = {true, true};
    beforeA = PdfFiles(m_cups.outA);
    click(ControlName::SelectPrinterButton);
    QVERIFY(m_window->control(ControlName::PrinterPanel)->isVisible());
    chooseInList(m_cups.queueB);
    click(ControlName::SelectPrinterButton);
    QCOMPARE(m_prompter.inputs.size(), 1);
    QCOMPARE(m_prompter.inputs[0].prompt,
             QStringLiteral("你选择打印机是:%1,确认在此打印机上马上打印不？").arg(m_cups.queueB));
    QVERIFY(m_window->control(ControlName::PrinterPanel)->isHidden());
    QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
    const QString second = m_cups.waitForNewPdf(m_cups.outB, beforeB);
    QVERIFY2(!second.isEmpty(), "no output from the chosen queue");
    checkPage(m_cups.queueB, second, expected);

    // The choice stays: the next "默认机打印↓" goes to the second queue too.
    beforeB = PdfFiles(m_cups.outB);
    click(ControlName::PrintButton);
    QVERIFY(!m_cups.waitForNewPdf(m_cups.outB, beforeB).isEmpty());
    QCOMPARE(PdfFiles(m_cups.outA), beforeA);
    QCOMPARE(m_window->label(ControlName::DefaultPrinterLabel)->text(),
             QStringLiteral("当前打印机：%1（系统默认：%2）").arg(m_cups.queueB, m_cups.queueA));

    // Choosing the first queue again and answering Cancel prints nothing anywhere. The list
    // still holds the second queue selected, so the first click asks about that one at once.
    beforeB = PdfFiles(m_cups.outB);
    const int jobsA = JobsEver(m_cups.queueA), jobsB = JobsEver(m_cups.queueB);
    QVERIFY(jobsA >= 1 && jobsB >= 2);
    m_prompter.answers = {QString(), QString()};
    click(ControlName::SelectPrinterButton);
    QCOMPARE(m_prompter.inputs.size(), 2);
    chooseInList(m_cups.queueA);
    click(ControlName::SelectPrinterButton);
    QCOMPARE(m_prompter.inputs.size(), 3);
    QVERIFY(m_prompter.inputs[2].prompt.contains(m_cups.queueA));
    QVERIFY(m_window->control(ControlName::PrinterPanel)->isVisible());
    QCOMPARE(JobsEver(m_cups.queueA), jobsA);
    QCOMPARE(JobsEver(m_cups.queueB), jobsB);
    QCOMPARE(PdfFiles(m_cups.outA), beforeA);
    QCOMPARE(PdfFiles(m_cups.outB), beforeB);

    // ...but the printer was switched before the question: the next print lands in the first queue.
    m_prompter.yesNoAnswers = {true};
    click(ControlName::PrintButton);
    QVERIFY(!m_cups.waitForNewPdf(m_cups.outA, beforeA).isEmpty());
    QCOMPARE(PdfFiles(m_cups.outB), beforeB);
    QVERIFY(m_prompter.messages.isEmpty());

    // The journal holds the four accepted jobs, newest first, each with the spooler's own job id
    // and the queue it went to; the cancelled choice wrote nothing.
    ChequeJournal journal(JournalFilePath(m_folder.path()));
    QVERIFY(journal.open());
    const QList<JournalRecord> records = journal.records();
    QCOMPARE(records.size(), 4);
    const QStringList queues = {m_cups.queueA, m_cups.queueB, m_cups.queueB, m_cups.queueA};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(records[i].printerName, queues[i]);
        QVERIFY(records[i].jobId > 0);
        if (i > 0)
            QVERIFY(records[i].jobId < records[i - 1].jobId);
        QCOMPARE(records[i].payee, QStringLiteral("上海某某贸易有限公司"));
        QCOMPARE(records[i].amountFen, 123450);
    }
}

// "校准页", then the preview's answer: its print button `answer`.
void TestPrintWindowCups::printSheetFromPreview(PreviewAnswer answer)
{
    const qsizetype before = m_previewer.shown.size();
    m_previewer.answers = {answer};
    click(ControlName::CalibrateButton);
    QCOMPARE(m_previewer.shown.size(), before + 1);
    QVERIFY(m_previewer.shown.last().calibration);
}

void TestPrintWindowCups::calibrationSheetFromItsPreview()
{
    TypeCheque(*m_window);
    if (QTest::currentTestFailed())
        return;
    m_prompter.messages.clear();
    const auto check = [this](const QString &pdf) {
        QVERIFY2(!pdf.isEmpty(), "no output from the queue");
        QString error;
        QStringList texts;
        for (const PdfWord &word : ReadPdfWords(pdf, &error))
            texts << word.text;
        // The heading, the ruler's numbers, a caption and the cheque's texts at their crosshairs.
        for (const char *text : {"校准页", "100", "290", "60", "人民币小写", "上海某某贸易有限公司"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + error));
    };

    // "打印": the current printer.
    const QString current = m_printers->currentPrinterName();
    const QString currentOut = current == m_cups.queueA ? m_cups.outA : m_cups.outB;
    QStringList before = PdfFiles(currentOut);
    printSheetFromPreview(PreviewAnswer::Print);
    QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
    check(m_cups.waitForNewPdf(currentOut, before));
    if (QTest::currentTestFailed())
        return;

    // "选择打印机…": the other queue, by its number in the list.
    const QString other = current == m_cups.queueA ? m_cups.queueB : m_cups.queueA;
    const QString otherOut = current == m_cups.queueA ? m_cups.outB : m_cups.outA;
    before = PdfFiles(otherOut);
    const QStringList currentFiles = PdfFiles(currentOut);
    m_prompter.answers = {QString::number(m_printers->printerNames().indexOf(other) + 1)};
    printSheetFromPreview(PreviewAnswer::PrintElsewhere);
    QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
    check(m_cups.waitForNewPdf(otherOut, before));
    QCOMPARE(PdfFiles(currentOut), currentFiles);
    QCOMPARE(m_printers->currentPrinterName(), other);
}

void TestPrintWindowCups::editedAccountAndPayerBankPrint()
{
    // The account typed into the grid's 内容 cell with "参数" ticked and the payer bank typed into
    // its box with "切换" ticked: the cheque the spooler prints carries both, not the values the
    // layout was shown with.
    TypeCheque(*m_window);
    if (QTest::currentTestFailed())
        return;
    Frminput &w = *m_window;
    m_prompter.messages.clear();
    m_prompter.yesNoAnswers = {true}; // should the same cheque be printed again: 是
    const QString account = QStringLiteral("0200009876543210");
    const QString bank = QStringLiteral("兴业银行福州分行");

    // The grid, in place of the printer list that the earlier choices may have left open.
    QCheckBox *parameters = w.checkBox(ControlName::ParametersCheck);
    if (parameters->isChecked())
        QTest::mouseClick(parameters, Qt::LeftButton);
    QTest::mouseClick(parameters, Qt::LeftButton);
    QLineEdit *cell = w.gridCell(static_cast<int>(PrintField::DrawerAccount) + 1, 3);
    QVERIFY(cell->isVisible());
    QTest::mouseClick(cell, Qt::LeftButton);
    QVERIFY(cell->hasFocus());
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, account);
    QCOMPARE(cell->text(), account);
    QTest::mouseClick(w.amountBox(), Qt::LeftButton);

    QCheckBox *simple = w.checkBox(ControlName::SimpleModeCheck);
    QTest::mouseClick(simple, Qt::LeftButton);
    QLineEdit *bankBox = w.textBox(ControlName::PayerBankBox);
    QTest::mouseClick(bankBox, Qt::LeftButton);
    bankBox->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(bank);
    QApplication::sendEvent(bankBox, &typed);
    QTest::mouseClick(w.amountBox(), Qt::LeftButton);
    QTest::mouseClick(simple, Qt::LeftButton);
    QCOMPARE(w.label(ControlName::DrawerAccountLabel)->text(), QStringLiteral("出票人账号：") + account);
    QCOMPARE(w.label(ControlName::PayerBankLabel)->text(), QStringLiteral("付款行名称：") + bank);

    QStringList words;
    printAndReadWords(&words);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(words.contains(account), qPrintable(words.join(u' ')));
    QVERIFY2(words.contains(bank), qPrintable(words.join(u' ')));
    const ChequeSnapshot shown = sampleCheque();
    QVERIFY2(!words.contains(shown.drawerAccount) && !words.contains(shown.payerBank),
             qPrintable(words.join(u' ')));
}

// 重打 of another bank's record while the grid holds unsaved edits, answered 取消 at the question
// whether to save them: the whole reprint is off. The window keeps its bank and its cheque, and
// what prints then is that cheque on that bank's layout, recorded under that bank; the record's
// payee and amount appear nowhere. Answered 不保存, the reprint goes ahead on the record's bank.
void TestPrintWindowCups::reprintCancelledAtTheSaveQuestionFillsNothing()
{
    constexpr int Industrial = 12; // 兴业银行
    constexpr int Merchants = 8;   // 招商银行
    Frminput &w = *m_window;
    m_prompter.saveAnswers = {SaveAnswer::Discard}; // earlier tests may have left grid edits
    QTest::mouseClick(w.bankButton(Industrial), Qt::LeftButton);
    QTest::mouseClick(w.typeButton(1), Qt::LeftButton);
    QCOMPARE(w.layoutStore().bankIndex(), Industrial);
    TypeCheque(*m_window); // the sample cheque, on a grid that differs from the saved (empty) layout
    if (QTest::currentTestFailed())
        return;
    QVERIFY(w.layoutEdited());

    JournalRecord other;
    other.setPrintedAt(QDateTime::currentDateTime().addSecs(-3600));
    other.bankIndex = Merchants;
    other.bankName = BankNames().at(Merchants);
    other.chequeType = 1;
    other.chequeTypeName = ChequeTypeNames().at(1);
    other.issueDate = {QStringLiteral("2024"), QStringLiteral("3"), QStringLiteral("14")};
    other.payee = QStringLiteral("测试甲");
    other.amount = QStringLiteral("707.07");
    other.amountFen = 70707;
    other.purpose = QStringLiteral("差旅费");
    other.printerName = m_cups.queueA;
    other.jobId = 1;
    QVERIFY(OpenWindowJournal(w, true));
    QVERIFY(WindowJournal(w).append(other, nullptr));
    const qint64 otherId = other.id;

    m_prompter.saveQuestions.clear();
    m_prompter.saveAnswers = {SaveAnswer::Cancel};
    QPointer<JournalDialog> dialog = OpenJournalDialog(w);
    QVERIFY(dialog);
    m_prompter.yesNoAnswers = {true, false}; // reprint, with the recorded date
    dialog->table()->selectRow(0);           // the newest: the 招商银行 record
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("JournalReprint")), Qt::LeftButton);
    QCOMPARE(m_prompter.saveQuestions.size(), 1);
    QCOMPARE(m_prompter.saveQuestions[0].text, QStringLiteral("当前版式的参数已修改，是否保存？"));
    // Nothing moved: the bank, the type, the boxes, the drawing, the unsaved grid; the list stays
    // open for another choice.
    QVERIFY(w.bankButton(Industrial)->isChecked());
    QCOMPARE(w.layoutStore().bankIndex(), Industrial);
    QCOMPARE(w.layoutStore().chequeType(), 1);
    QCOMPARE(w.payeeBox()->text(), QStringLiteral("上海某某贸易有限公司"));
    QCOMPARE(w.amountBox()->text(), QStringLiteral("1234.50"));
    QCOMPARE(w.dateBox(2)->text(), QStringLiteral("15"));
    QVERIFY(!w.label(ControlName::PayeeLabel)->text().contains(QStringLiteral("测试甲")));
    QVERIFY(w.layoutEdited());
    QVERIFY(dialog && dialog->isVisible());
    dialog->close();
    QTRY_VERIFY(!w.findChild<JournalDialog *>());

    // What prints is the window's own cheque under its own bank.
    m_prompter.messages.clear();
    QStringList words;
    printAndReadWords(&words);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(words.contains(QStringLiteral("上海某某贸易有限公司")), qPrintable(words.join(u' ')));
    QVERIFY2(words.contains(QStringLiteral("1234.50")), qPrintable(words.join(u' ')));
    for (const QString &word : words) {
        QVERIFY2(!word.contains(QStringLiteral("测试甲")) && !word.contains(QStringLiteral("707")),
                 qPrintable(words.join(u' ')));
    }
    const QList<JournalRecord> records = WindowJournal(w).records();
    QVERIFY(records.size() >= 2);
    QCOMPARE(records[0].bankIndex, Industrial);
    QCOMPARE(records[0].payee, QStringLiteral("上海某某贸易有限公司"));
    QCOMPARE(records[0].amountFen, 123450);
    QCOMPARE(records[1].id, otherId);

    // 不保存: the reprint goes ahead, on the record's bank and type with the record's values.
    m_prompter.saveAnswers = {SaveAnswer::Discard};
    dialog = OpenJournalDialog(w);
    QVERIFY(dialog);
    m_prompter.yesNoAnswers = {true, false};
    dialog->table()->selectRow(1); // the 招商银行 record, below the cheque just printed
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("JournalReprint")), Qt::LeftButton);
    QTRY_VERIFY(!w.findChild<JournalDialog *>());
    QCOMPARE(m_prompter.saveQuestions.size(), 2);
    QVERIFY(w.bankButton(Merchants)->isChecked());
    QCOMPARE(w.layoutStore().bankIndex(), Merchants);
    QCOMPARE(w.payeeBox()->text(), QStringLiteral("测试甲"));
    QCOMPARE(w.amountBox()->text(), QStringLiteral("707.07"));
}

// Two windows on one program folder, as two programs on a shared folder: a cheque that window A
// printed is known to window B through the journal. B asks before printing it again, naming A's
// time, job and printer, with 否 as the default; on 是 it prints.
void TestPrintWindowCups::secondWindowAsksBeforeTheSameCheque()
{
    constexpr int Construction = 3; // 中国建设银行: no cheque of it printed yet
    Frminput &a = *m_window;
    m_prompter.saveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard};
    QTest::mouseClick(a.bankButton(Construction), Qt::LeftButton);
    QTest::mouseClick(a.typeButton(0), Qt::LeftButton);
    QCOMPARE(a.layoutStore().bankIndex(), Construction);
    TypeCheque(a);
    if (QTest::currentTestFailed())
        return;
    const auto outOf = [this](const QString &queue) {
        return queue == m_cups.queueA ? m_cups.outA : m_cups.outB;
    };
    const QString printerA = m_printers->currentPrinterName();
    QStringList before = PdfFiles(outOf(printerA));
    m_prompter.messages.clear();
    m_prompter.questions.clear();
    click(ControlName::PrintButton);
    QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
    QVERIFY(m_prompter.questions.isEmpty());
    QVERIFY(!m_cups.waitForNewPdf(outOf(printerA), before).isEmpty());
    const JournalRecord printedByA = WindowJournal(a).records().first();
    QCOMPARE(printedByA.bankIndex, Construction);
    QVERIFY(printedByA.jobId > 0);

    // Window B: its own prompter, printer service and journal handle on the same folder.
    ScriptedPrompter promptsB;
    QtPrinterService printersB;
    const std::unique_ptr<Frminput> windowB = openWindow(promptsB, printersB, m_previewer, m_folder.path());
    Frminput &b = *windowB;
    QVERIFY(QTest::qWaitForWindowActive(&b));
    QTest::mouseClick(b.bankButton(Construction), Qt::LeftButton);
    QTest::mouseClick(b.typeButton(0), Qt::LeftButton);
    QCOMPARE(b.layoutStore().bankIndex(), Construction);
    TypeCheque(b);
    if (QTest::currentTestFailed())
        return;
    const QString printerB = printersB.currentPrinterName();
    const int jobsB = JobsEver(printerB);
    const qsizetype records = WindowJournal(a).records().size();
    before = PdfFiles(outOf(printerB));
    QTest::mouseClick(b.printButton(), Qt::LeftButton);
    QVERIFY2(promptsB.messages.isEmpty(), qPrintable(promptsB.messages.value(0).text));
    QCOMPARE(promptsB.questions.size(), 1);
    QCOMPARE(promptsB.questions[0].prompt,
             QStringLiteral("这张支票已于 %1 打印（作业 %2，打印机 %3），确定要再打印一张吗？")
                 .arg(printedByA.printedUtc.toLocalTime().toString(QStringLiteral("HH:mm")))
                 .arg(printedByA.jobId)
                 .arg(printerA));
    QCOMPARE(promptsB.questions[0].defaultText, QStringLiteral("否"));
    QCOMPARE(JobsEver(printerB), jobsB);
    QCOMPARE(PdfFiles(outOf(printerB)), before);
    QCOMPARE(WindowJournal(a).records().size(), records);

    // 是: B prints the cheque, and the page carries it.
    promptsB.yesNoAnswers = {true};
    QTest::mouseClick(b.printButton(), Qt::LeftButton);
    QCOMPARE(promptsB.questions.size(), 2);
    QVERIFY2(promptsB.messages.isEmpty(), qPrintable(promptsB.messages.value(0).text));
    const QString pdf = m_cups.waitForNewPdf(outOf(printerB), before);
    QVERIFY2(!pdf.isEmpty(), "no output from the queue");
    QString error;
    QStringList words;
    for (const PdfWord &word : ReadPdfWords(pdf, &error))
        words << word.text;
    QVERIFY2(words.contains(QStringLiteral("上海某某贸易有限公司")) &&
                 words.contains(QStringLiteral("1234.50")),
             qPrintable(words.join(u' ') + error));
    QCOMPARE(WindowJournal(a).records().size(), records + 1);
}

// What the window says is the real cause, while it lasts. With the print service not answering,
// a print says so, not that the printer is gone. A printer the spooler cannot reach (a socket
// device on a loopback port nobody listens on; the spooler keeps the job and retries) shows on the
// status line in the spooler's own state, and is told as a message naming the printer and the
// reason well before the watch's two minutes are up.
void TestPrintWindowCups::printProblemsAreToldAsTheyAre()
{
    const QString unreachable = QStringLiteral("vozaroz-test-off-%1").arg(QCoreApplication::applicationPid());
    QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"),
                               {QStringLiteral("-p"), unreachable, QStringLiteral("-E"), QStringLiteral("-v"),
                                QStringLiteral("socket://127.0.0.1:9"), QStringLiteral("-m"),
                                QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")}),
             0);
    const auto removeQueue = qScopeGuard([&unreachable] {
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), unreachable});
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), unreachable});
    });

    QTemporaryDir folder;
    ScriptedPrompter prompts;
    QtPrinterService printers;
    const std::unique_ptr<Frminput> window = openWindow(prompts, printers, m_previewer, folder.path());
    Frminput &w = *window;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    TypeCheque(w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(printers.currentPrinterName(), m_cups.queueA);

    // The print service stops answering: this program's client asks an address nobody listens on,
    // as it does when the scheduler is down. Put back after the print.
    {
        using SetServer = void (*)(const char *);
        const auto setServer =
            reinterpret_cast<SetServer>(QLibrary::resolve(QStringLiteral("cups"), 2, "cupsSetServer"));
        QVERIFY(setServer);
        const QByteArray previous = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", "127.0.0.1:1");
        setServer(nullptr);
        const auto restore = qScopeGuard([&] {
            if (previous.isNull())
                qunsetenv("CUPS_SERVER");
            else
                qputenv("CUPS_SERVER", previous);
            setServer(nullptr);
        });
        QTest::mouseClick(w.printButton(), Qt::LeftButton);
        QCOMPARE(prompts.messages.size(), 1);
        const QString said = prompts.messages[0].text;
        QVERIFY2(
            said.startsWith(QStringLiteral("打印服务没有应答，无法在打印机“%1”上打印。").arg(m_cups.queueA)),
            qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("无法连接打印服务")) &&
                     !said.contains(QStringLiteral("已不存在")),
                 qPrintable(said));
        // Recorded before it was sent, and then as not sent.
        QCOMPARE(WindowJournal(w).records().size(), 1);
        QCOMPARE(WindowJournal(w).records()[0].state, RecordState::Failed);
    }

    // The unreachable printer: the job is accepted and waits.
    prompts.messages.clear();
    QString error;
    QVERIFY2(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(unreachable)), &error),
             qPrintable(error));
    QElapsedTimer sinceAccepted;
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    sinceAccepted.start();
    QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
    const JournalRecord printed = WindowJournal(w).records().value(0);
    QCOMPARE(printed.printerName, unreachable);
    QVERIFY(printed.jobId > 0);
    const auto status = [&w] {
        auto *label = w.findChild<QLabel *>(QStringLiteral("Labprintstatus"));
        return label ? label->text() : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(status().contains(QStringLiteral("无法连接打印机")), 30000);
    QVERIFY2(status().startsWith(QStringLiteral("作业 %1 ").arg(printed.jobId)), qPrintable(status()));
    QVERIFY2(status().contains(QStringLiteral("（The printer may not exist or is unavailable")),
             qPrintable(status()));
    QTRY_VERIFY_WITH_TIMEOUT(!prompts.messages.isEmpty(), 30000);
    QVERIFY(sinceAccepted.elapsed() < 30000);
    const QString told = prompts.messages[0].text;
    QVERIFY2(told.startsWith(QStringLiteral("打印机 %1 无法连接").arg(unreachable)), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("The printer may not exist or is unavailable")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("作业 %1").arg(printed.jobId)), qPrintable(told));
    // Told once while the state lasts.
    QTest::qWait(2 * JobWatch::PollMilliseconds + 200);
    QCOMPARE(prompts.messages.size(), 1);
}

namespace {

// Runs a command; its standard output, nullopt when it failed.
std::optional<QString> run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

// What became of each cheque, on real queues: a job the printer fails (a backend that reports a
// paper jam, the queue set to abort the job) is 打印失败 with the spooler's reason; a job cancelled
// in the spooler is 已取消; one that prints is 已打印; only that one counts in the totals. A window
// that goes while its job still waits leaves it 未确认; a program that ended without a word leaves
// 正在发送. The next start asks the spooler and settles both once their jobs have ended, and
// tells the user about the record it cannot settle (no job id).
void TestPrintWindowCups::jobOutcomesAreRecordedAndSettled()
{
    const QString backend = QStringLiteral("vozarozfail%1").arg(QCoreApplication::applicationPid());
    const QString backendPath = QStringLiteral("/usr/lib/cups/backend/") + backend;
    {
        QFile script(backendPath);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\n[ $# -eq 0 ] && exit 0\ncat >/dev/null\necho 'ERROR: paper jam' >&2\nexit 1\n");
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther));
    }
    const QString failing = QStringLiteral("vozaroz-test-jam-%1").arg(QCoreApplication::applicationPid());
    const QString waiting = QStringLiteral("vozaroz-test-wait-%1").arg(QCoreApplication::applicationPid());
    const QString ppd = QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd");
    QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"),
                               {QStringLiteral("-p"), failing, QStringLiteral("-E"), QStringLiteral("-v"),
                                backend + QStringLiteral(":/jam"), QStringLiteral("-m"), ppd,
                                QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")}),
             0);
    QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"),
                               {QStringLiteral("-p"), waiting, QStringLiteral("-E"), QStringLiteral("-v"),
                                QStringLiteral("socket://127.0.0.1:9"), QStringLiteral("-m"), ppd}),
             0);
    const auto removeQueues = qScopeGuard([&] {
        for (const QString &queue : {failing, waiting}) {
            QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
            QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        }
        QFile::remove(backendPath);
    });

    QTemporaryDir folder;
    auto prompts = std::make_unique<ScriptedPrompter>();
    QtPrinterService printers;
    std::unique_ptr<Frminput> window = openWindow(*prompts, printers, m_previewer, folder.path());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    TypeCheque(*window);
    if (QTest::currentTestFailed())
        return;
    const auto printOn = [&](const QString &queue) {
        QString error;
        QVERIFY2(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(queue)), &error),
                 qPrintable(error));
        QTest::mouseClick(window->printButton(), Qt::LeftButton);
    };
    JournalStore &journal = WindowJournal(*window);
    const auto newest = [&journal] { return journal.records().value(0); };

    // The paper jam.
    printOn(failing);
    if (QTest::currentTestFailed())
        return;
    const qint64 failed = newest().id;
    QVERIFY(newest().jobId > 0);
    QTRY_COMPARE_WITH_TIMEOUT(journal.record(failed)->state, RecordState::Failed, 60000);
    QVERIFY2(journal.record(failed)->jobState.startsWith(QStringLiteral("打印失败")),
             qPrintable(journal.record(failed)->jobState));
    QTRY_VERIFY(!prompts->messages.isEmpty());
    QVERIFY2(prompts->messages.last().text.contains(QStringLiteral("paper jam")),
             qPrintable(prompts->messages.last().text));

    // Cancelled in the spooler while it waits for a printer nobody answers for.
    printOn(waiting);
    if (QTest::currentTestFailed())
        return;
    const JournalRecord sent = newest();
    QVERIFY(sent.id != failed);
    QVERIFY(sent.jobId > 0);
    QCOMPARE(sent.state, RecordState::Sending);
    QVERIFY(run(QStringLiteral("cancel"), {QString::number(sent.jobId)}));
    QTRY_COMPARE_WITH_TIMEOUT(journal.record(sent.id)->state, RecordState::Cancelled, 30000);

    // One that prints.
    printOn(m_cups.queueA);
    if (QTest::currentTestFailed())
        return;
    const qint64 printed = newest().id;
    QTRY_COMPARE_WITH_TIMEOUT(journal.record(printed)->state, RecordState::Printed, 90000);
    QCOMPARE(journal.totals(), (JournalTotals{1, newest().amountFen}));
    JournalFilter onlyFailed;
    onlyFailed.state = RecordState::Failed;
    QCOMPARE(journal.records(onlyFailed).size(), 1);

    // The window goes while a job waits: 未确认.
    prompts->yesNoAnswers = {true}; // the same cheque again
    printOn(waiting);
    if (QTest::currentTestFailed())
        return;
    const JournalRecord left = newest();
    QVERIFY(left.id != printed);
    QVERIFY(left.jobId > 0);
    window.reset();
    {
        ChequeJournal reader(JournalFilePath(folder.path()));
        QVERIFY(reader.open());
        QCOMPARE(reader.record(left.id)->state, RecordState::Unconfirmed);
        QCOMPARE(reader.totals().count, 1);
    }
    // A program killed the moment the spooler took its cheque's job, before it learned the job's
    // number: its record stays 正在发送 without a job.
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedChannels);
    // Its print file, which nobody removes after the kill, goes with the folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    killed.setProcessEnvironment(environment);
    killed.start(
        QStringLiteral(KILLEDPRINT),
        {folder.path(),
         QDateTime(QDate(2024, 3, 15), QTime::currentTime()).addSecs(-5 * 60).toString(Qt::ISODate)});
    QVERIFY(killed.waitForFinished(60000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    {
        ChequeJournal reader(JournalFilePath(folder.path()));
        QVERIFY(reader.open());
        const JournalRecord cut = reader.records().value(0);
        QVERIFY(cut.id > left.id);
        QCOMPARE(cut.state, RecordState::Sending);
        QCOMPARE(cut.jobId, 0);
        // One whose job never reached the spooler: nothing there goes by its name.
        JournalRecord lost = cut;
        lost.id = 0;
        lost.uuid.clear(); // a record of its own
        lost.payee = QStringLiteral("没有送出的支票");
        QVERIFY(reader.append(lost, nullptr));
    }
    // The waiting job goes to a queue that prints, and so do the killed program's.
    QVERIFY(run(QStringLiteral("lpmove"), {QString::number(left.jobId), m_cups.queueA}));
    QTRY_VERIFY_WITH_TIMEOUT(QueuedJobs(m_cups.queueA).isEmpty(), 90000);

    // The next start.
    prompts = std::make_unique<ScriptedPrompter>();
    QtPrinterService printersAgain;
    window = openWindow(*prompts, printersAgain, m_previewer, folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(!prompts->messages.isEmpty(), 30000);
    JournalStore &again = WindowJournal(*window);
    QCOMPARE(again.record(left.id)->state, RecordState::Printed);
    const QList<JournalRecord> all = again.records();
    QVERIFY(all[1].jobId > 0); // the killed program's job, found by its name
    QCOMPARE(all[1].state, RecordState::Printed);
    QCOMPARE(all[0].payee, QStringLiteral("没有送出的支票"));
    QCOMPARE(all[0].jobId, 0);
    QCOMPARE(all[0].state, RecordState::Unconfirmed);
    QCOMPARE(prompts->messages.size(), 1);
    const QString told = prompts->messages[0].text;
    QVERIFY2(told.contains(QStringLiteral("不能确认是否已经打印")) && told.contains(all[0].payee) &&
                 !told.contains(all[1].payee),
             qPrintable(told));
    QCOMPARE(again.totals().count, 3);
    QCOMPARE(again.record(failed)->state, RecordState::Failed);
    QCOMPARE(again.record(sent.id)->state, RecordState::Cancelled);
}

QTEST_MAIN(TestPrintWindowCups)
#include "tst_print_window_cups.moc"
