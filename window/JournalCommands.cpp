/*
 * Joins the cheque window to the print journal. JournalController owns a JournalStore made from
 * the program folder, the server and the clock, and writes a record for each cheque before it goes
 * to the spooler. The call order is: confirmRecordOrPrintWithout, askChequeNumber, beginRecord,
 * and then jobAccepted or jobNotSent, followed by jobReported. m_sending holds the ids sent in
 * this run that have not reached a final state; settling skips them, and the destructor marks them
 * Unconfirmed. A reprint fills the window from a record under the record's capital form, and
 * reprintDone puts the window's own form back.
 */
#include "window/JournalCommands.h"

#include "config/Clock.h"
#include "config/Prompter.h"
#include "config/Version.h"
#include "entry/DateEntry.h"
#include "journal/JournalSchema.h"
#include "journal/JournalStore.h"
#include "journal/SharedFolderJournal.h"
#include "printing/JobWatch.h"
#include "printing/PrintEngine.h"
#include "printing/PrintPreviewer.h"
#include "printing/PrinterService.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/JournalDialog.h"
#include "window/entry/EntryBoxes.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <utility>

namespace vozaroz {

namespace {

constexpr int OpeningDelayMs = 1000; // after start-up, so that the first paint never waits for it
constexpr int UnsettledListed = 10;  // the records a message names; the rest are counted

QString messageTitle()
{
    return QStringLiteral("打印记录");
}

// The cheque as the user knows it: its number when it has one, else the record's.
QString chequeName(const JournalRecord &record)
{
    // For a record with id 42 and no number, the message's "%2支票" becomes "记录 42 的支票".
    return record.chequeNumber.isEmpty() ? QStringLiteral("记录 %1 的").arg(record.id)
                                         : QStringLiteral("第 %1 号").arg(record.chequeNumber);
}

} // namespace

// An Unconfirmed record is due at any age. Any other unsettled record is due only once at least
// SettleAfterSeconds have passed since it was printed.
QList<JournalRecord> RecordsToSettle(const JournalStore &journal, const QDateTime &nowUtc)
{
    QList<JournalRecord> due;
    for (const JournalRecord &record : journal.unsettled()) {
        if (record.state == RecordState::Unconfirmed ||
            record.printedUtc.secsTo(nowUtc) >= SettleAfterSeconds)
            due << record;
    }
    return due;
}

// answers pairs with records by index, and an answer missing at the end counts as none. A final
// spooler state with a known job writes that state and the spooler's words. A known job that the
// spooler still reports, with no final state, is left as it is. Everything else becomes
// Unconfirmed and is returned for the user.
QList<JournalRecord> ApplySettling(JournalStore &journal, const QList<JournalRecord> &records,
                                   const QList<std::optional<SpoolerJobState>> &answers)
{
    QList<JournalRecord> open;
    for (qsizetype i = 0; i < records.size(); ++i) {
        JournalRecord record = records[i];
        const std::optional<SpoolerJobState> answer = answers.value(i);
        const std::optional<RecordState> ending = answer ? FinalRecordState(*answer) : std::nullopt;
        if (ending && record.jobId > 0) {
            const QString words = ReportJobState(record.printerName, record.jobId, *answer).status;
            journal.setState(record.id, *ending, record.jobId, words, nullptr);
            continue;
        }
        // A job the spooler still holds or prints is not lost: asked again at the next start.
        if (answer && record.jobId > 0)
            continue;
        // The journal is written only when the state actually changes; the returned copy is set to
        // Unconfirmed either way.
        if (record.state != RecordState::Unconfirmed)
            journal.setState(record.id, RecordState::Unconfirmed, 0, QString(), nullptr);
        record.state = RecordState::Unconfirmed;
        open << record;
    }
    return open;
}

QString UnsettledMessage(const QList<JournalRecord> &records)
{
    QStringList lines;
    // With 13 records, the first 10 get a line each and a last line reads "另有 3 张".
    for (const JournalRecord &r : records.mid(0, UnsettledListed)) {
        const QString job =
            r.jobId > 0 ? QStringLiteral("作业 %1").arg(r.jobId) : QStringLiteral("打印系统没有给出作业号");
        lines << QStringLiteral("%1 %2支票，收款人 %3，金额 %4，%5（%6，打印机 %7）")
                     .arg(r.printedLocal, chequeName(r), r.payee, r.amount, RecordStateText(r.state), job,
                          r.printerName);
    }
    if (records.size() > UnsettledListed)
        lines << QStringLiteral("另有 %1 张").arg(records.size() - UnsettledListed);
    return QStringLiteral(
               "下面的支票不能确认是否已经打印（程序在打印系统答复之前结束了，或打印系统不再知道这个作业）。"
               "请查看打印出的支票；没有打印或已经损坏的，请在“打印记录”中作废。\n\n") +
           lines.join(u'\n');
}

// The record's id stands in when no cheque number was entered. Only the first 16 characters of the
// local print time go into the question.
QString ReprintQuestion(const JournalRecord &original)
{
    const QString number =
        original.chequeNumber.isEmpty() ? QString::number(original.id) : original.chequeNumber;
    return QStringLiteral("第 %1 号支票已于%2打印。重打会再打印一张支票，原支票应作废。确定吗？")
        .arg(number, original.printedLocal.left(16));
}

JournalController::JournalController(Frminput &window, Prompter &prompter, const Clock &clock,
                                     const QString &server)
    : m_window(window), m_prompter(prompter), m_clock(clock), m_server(server),
      m_journal(MakeJournalStore(window.programFolder(), server, clock))
{
    // Told once the work at hand is done, not with a message box in the middle of the journal's.
    m_journal->setNotice([this](const QString &text) {
        // The notice is deferred to the event loop with this controller as context, so the message
        // box never opens inside a journal call, and it is dropped if the controller is gone.
        QTimer::singleShot(
            0, this, [this, text] { m_prompter.showMessage(text, messageTitle(), MessageIcon::Warning); });
    });
}

// Any ids still in m_sending were sent in this run but never reached a final state. Marking them
// Unconfirmed makes the next start list them for the user.
JournalController::~JournalController()
{
    delete m_dialog.data();
    for (const qint64 id : std::as_const(m_sending))
        m_journal->setState(id, RecordState::Unconfirmed, 0, QString(), nullptr);
}

// A damaged file that open() set aside is reported whether or not the new journal opened. The
// failure itself is shown only when reportFailure is true.
bool JournalController::openJournal(bool reportFailure)
{
    if (m_journal->isOpen())
        return true;
    QString error;
    const bool opened = m_journal->open(&error);
    if (!m_journal->setAsidePath().isEmpty())
        tellSetAside();
    if (!opened && reportFailure) {
        m_prompter.showMessage(QStringLiteral("打印记录无法打开：%1\n%2")
                                   .arg(QDir::toNativeSeparators(m_journal->location()), error),
                               messageTitle(), MessageIcon::Warning);
    }
    return opened;
}

// The flag is reset first, so a "print without record" answer never outlives the cheque it was
// given for. When the user is asked, the default answer is No.
bool JournalController::confirmRecordOrPrintWithout()
{
    m_withoutRecord = false;
    openJournal(false); // a damaged file put aside is told here
    QString why;
    if (m_journal->canRecord(&why))
        return true;
    m_withoutRecord = m_prompter.askYesNo(
        QStringLiteral("这张支票的打印记录无法保存：%1\n%2\n\n要不留记录而打印这张支票吗？")
            .arg(QDir::toNativeSeparators(m_journal->location()), why),
        messageTitle(), false);
    return m_withoutRecord;
}

// The result has three cases. An empty string means print with no number: the cheque goes without
// a record, the journal is closed, or the account has neither a cheque book nor used numbers.
// nullopt means the user gave an empty answer. Otherwise the result is a digit-only number not yet
// used for the account.
std::optional<QString> JournalController::askChequeNumber(const QString &account, int chequeType)
{
    if (m_withoutRecord || !m_journal->isOpen())
        return QString();
    const std::optional<ChequeBook> book = m_journal->chequeBook(account, chequeType);
    const QStringList used = m_journal->usedChequeNumbers(account);
    if (!book && used.isEmpty())
        return QString();
    const QString next = book ? NextChequeNumber(*book, used) : QString();
    QString prompt = QStringLiteral("出票人账号 %1 的支票号码（打印机中这张支票的号码）：").arg(account);
    // The lines are prepended, so the final order is: the unregistered gaps, then the book-used-up
    // line, then the book's range, then the question. With 12 gaps, 10 are listed followed by " 等
    // 12 个".
    if (book) {
        prompt = QStringLiteral("支票簿 %1 – %2。\n").arg(book->first, book->last) + prompt;
        if (next.isEmpty())
            prompt = QStringLiteral("这本支票簿已经用完，请在“打印记录”中登记新的支票簿。\n") + prompt;
        const QStringList gaps = ChequeNumberGaps(*book, used);
        if (!gaps.isEmpty())
            prompt = QStringLiteral("这本支票簿中未登记的号码：%1%2\n")
                         .arg(gaps.mid(0, 10).join(QStringLiteral("、")),
                              gaps.size() > 10 ? QStringLiteral(" 等 %1 个").arg(gaps.size()) : QString()) +
                     prompt;
    }
    for (QString offered = next;;) {
        const QString number = m_prompter.inputBox(prompt, QStringLiteral("支票号码"), offered).trimmed();
        if (number.isEmpty())
            return std::nullopt;
        if (!IsChequeNumber(number)) {
            m_prompter.showMessage(QStringLiteral("“%1”不是支票号码：号码只由数字组成。").arg(number),
                                   QStringLiteral("支票号码"), MessageIcon::Warning);
        } else if (m_journal->usedChequeNumbers(account).contains(number)) {
            m_prompter.showMessage(
                QStringLiteral("出票人账号 %1 的支票号码 %2 已经用过，请核对打印机中的支票。")
                    .arg(account, number),
                QStringLiteral("支票号码"), MessageIcon::Warning);
        } else {
            return number;
        }
        // After a rejected entry, the offer is worked out again from the current used numbers. An
        // empty default ChequeBook stands in when the account has none.
        offered = NextChequeNumber(book.value_or(ChequeBook{}), m_journal->usedChequeNumbers(account));
    }
}

// Returns the record's id once it is appended, 0 to print without a record, or nullopt not to
// print at all. m_jobTitle, made from the record's uuid, is the name the job goes under;
// settleEarlierRecords later uses that name to find a job whose number was never stored.
std::optional<qint64> JournalController::beginRecord(const ChequeSnapshot &cheque, const QString &printerName,
                                                     const QString &chequeNumber, qint64 reprintOf)
{
    const LayoutStore &store = m_window.layoutStore();
    JournalRecord record =
        MakeJournalRecord(cheque, store.bankIndex(), store.chequeType(), m_window.infoBox()->text(),
                          printerName, 0, QString::fromLatin1(VersionText), m_clock.now());
    record.chequeNumber = chequeNumber;
    record.reprintOf = reprintOf;
    record.uuid = NewRecordUuid();
    m_jobTitle = ChequeJobTitle(record.uuid);
    m_unrecorded.reset();
    // std::exchange consumes the "without record" choice, so the choice covers this one cheque
    // only.
    if (std::exchange(m_withoutRecord, false)) {
        // The user was told and chose so; a journal that keeps records for later (a server's)
        // gets it once the spooler took the job.
        m_unrecorded = record;
        return 0;
    }
    openJournal(false); // a failure is told once, as the record's failure
    QString error;
    if (m_journal->append(record, &error)) {
        // The id stays in m_sending until jobNotSent or a final report removes it.
        m_sending.insert(record.id);
        return record.id;
    }
    // A failed append whose number now shows as used means the number was taken concurrently. That
    // cheque is refused outright rather than offered for printing without a record.
    if (!chequeNumber.isEmpty() && m_journal->usedChequeNumbers(record.payerAccount).contains(chequeNumber)) {
        m_prompter.showMessage(QStringLiteral("出票人账号 %1 的支票号码 %2 刚被另一个程序用过，没有打印。")
                                   .arg(record.payerAccount, chequeNumber),
                               messageTitle(), MessageIcon::Warning);
        return std::nullopt;
    }
    if (m_prompter.askYesNo(error + QStringLiteral("\n\n要不留记录而打印这张支票吗？"), messageTitle(),
                            false)) {
        m_unrecorded = record;
        return 0;
    }
    return std::nullopt;
}

void JournalController::jobAccepted(qint64 id, int job)
{
    // Ids of 0 or below mark a cheque printed without a record. The spooler's job number then goes
    // into the record held back for later.
    if (id <= 0) {
        keepUnrecorded(job);
        return;
    }
    QString error;
    if (!m_journal->setState(id, RecordState::Sending, job, QString(), &error))
        m_prompter.showMessage(error, messageTitle(), MessageIcon::Warning);
}

void JournalController::jobNotSent(qint64 id, const QString &why)
{
    // Nothing reached the spooler, so the record becomes Failed with the reason and leaves
    // m_sending, as a final state.
    m_unrecorded.reset(); // a cheque that never went out leaves nothing to keep
    if (id <= 0)
        return;
    m_sending.remove(id);
    QString error;
    if (!m_journal->setState(id, RecordState::Failed, 0, why, &error))
        m_prompter.showMessage(error, messageTitle(), MessageIcon::Warning);
}

void JournalController::keepUnrecorded(int job)
{
    if (!m_unrecorded)
        return;
    // Taking the record out with std::exchange means it is handed to keepForLater at most once. An
    // error is shown only when the store gives one.
    JournalRecord record = *std::exchange(m_unrecorded, std::nullopt);
    // Written later still 正在发送 with its job: the start after that asks the spooler how it ended.
    record.jobId = job;
    QString error;
    if (!m_journal->keepForLater(record, &error) && !error.isEmpty())
        m_prompter.showMessage(error, messageTitle(), MessageIcon::Warning);
}

void JournalController::jobReported(qint64 id, const JobReport &report)
{
    // Reports for a cheque without a record, and reports that are not yet finished, change
    // nothing.
    if (id <= 0 || !report.finished)
        return;
    const std::optional<RecordState> ending = report.ending ? FinalRecordState(*report.ending) : std::nullopt;
    QString error;
    // A watch that gave up leaves the record 正在发送: the next start asks the spooler again.
    const RecordState state = ending.value_or(RecordState::Sending);
    // When the report has no final state, the id stays in m_sending, so the destructor later turns
    // the record Unconfirmed.
    if (ending)
        m_sending.remove(id);
    if (!m_journal->setState(id, state, 0, report.status, &error))
        m_prompter.showMessage(error, messageTitle(), MessageIcon::Warning);
}

void JournalController::settleEarlierRecords(PrinterService &printers)
{
    // A read-only journal cannot take the new states, so nothing is asked.
    if (!m_journal->isOpen() || m_journal->isReadOnly())
        return;
    QList<JournalRecord> due = RecordsToSettle(*m_journal, m_clock.nowUtc());
    // Records sent in this run are skipped here; their own job reports settle them.
    for (auto it = due.begin(); it != due.end();) {
        it = m_sending.contains(it->id) ? due.erase(it) : it + 1;
    }
    if (due.isEmpty())
        return;
    // The spooler is questioned on another thread. The job numbers and answers are filled there in
    // due's order and read in the finished handler through the shared lists both of them hold.
    auto answers = std::make_shared<QList<std::optional<SpoolerJobState>>>();
    auto jobs = std::make_shared<QList<int>>();
    QThread *question = QThread::create([&printers, due, jobs, answers] {
        for (const JournalRecord &r : due) {
            // A record that never learned its job's number (the program ended just after sending)
            // finds its job by the name it went under.
            const int job = r.jobId > 0 || r.uuid.isEmpty()
                                ? r.jobId
                                : printers.findJob(r.printerName, ChequeJobTitle(r.uuid)).value_or(0);
            jobs->append(job);
            answers->append(job > 0 ? printers.jobState(r.printerName, job) : std::nullopt);
        }
    });
    // Job numbers found by name are written back first, with the record's state unchanged, so a
    // record that stays open keeps its number for the next start.
    connect(question, &QThread::finished, this, [this, due, jobs, answers, question]() mutable {
        question->deleteLater();
        for (qsizetype i = 0; i < due.size(); ++i) {
            if (due[i].jobId == 0 && jobs->value(i) > 0) {
                due[i].jobId = jobs->value(i);
                m_journal->setState(due[i].id, due[i].state, due[i].jobId, QString(), nullptr);
            }
        }
        const QList<JournalRecord> open = ApplySettling(*m_journal, due, *answers);
        if (!open.isEmpty())
            m_prompter.showMessage(UnsettledMessage(open), messageTitle(), MessageIcon::Warning);
    });
    // If the controller goes first, the handler that uses this is cut off, and the thread deletes
    // itself once it finishes.
    connect(this, &QObject::destroyed, question, [question] {
        // The printer service outlives the window; a question on its way finishes on its own.
        question->disconnect();
        QObject::connect(question, &QThread::finished, question, &QObject::deleteLater);
    });
    question->start();
}

// A journal with no damage check returns an empty function and is not checked. The check runs off
// the window's thread.
void JournalController::checkForDamage()
{
    const std::function<bool()> check = m_journal->damageCheck();
    if (!check)
        return;
    auto damaged = std::make_shared<bool>(false);
    QThread *thread = QThread::create([check, damaged] { *damaged = check(); });
    connect(thread, &QThread::finished, this, [this, thread, damaged] {
        thread->deleteLater();
        if (!*damaged)
            return;
        // The open dialog works on this same journal, so it is closed before the damaged file is
        // set aside.
        if (m_dialog)
            m_dialog->close();
        QString error;
        if (!m_journal->setAsideDamaged(&error)) {
            m_prompter.showMessage(QStringLiteral("打印记录 %1 已损坏，但没有改名保留：%2")
                                       .arg(QDir::toNativeSeparators(m_journal->location()), error),
                                   messageTitle(), MessageIcon::Warning);
            return;
        }
        tellSetAside();
    });
    // Unlike the spooler question, destruction here waits for the check to end before deleting the
    // thread.
    connect(this, &QObject::destroyed, thread, [thread] {
        thread->disconnect();
        thread->wait();
        delete thread;
    });
    thread->start();
}

void JournalController::tellSetAside()
{
    // The first arg() fills %1 and %2 with the two paths; the second fills %3 with the count of
    // rows kept.
    m_prompter.showMessage(QStringLiteral("打印记录文件已损坏，已改名保留为：\n%1\n并新建了打印记录：\n%2\n"
                                          "损坏的文件中仍可读出的 %3 条记录已复制到新的打印记录中。")
                               .arg(QDir::toNativeSeparators(m_journal->setAsidePath()),
                                    QDir::toNativeSeparators(m_journal->location()))
                               .arg(m_journal->rowsKept()),
                           messageTitle(), MessageIcon::Warning);
}

// Returns nullptr when the journal cannot be opened, after telling the user why. The leaf options
// carry the window's current bank and cheque-type pair, the payer's bank and account, the user,
// the host and the version. The dialog deletes itself on close; open() shows it and returns at
// once.
JournalDialog *JournalController::openDialog()
{
    if (!openJournal(true))
        return nullptr;
    JournalDialogOptions options;
    options.reprint = [this](const JournalRecord &record) { return reprint(record); };
    options.exportFolder = m_window.programFolder();
    options.printRegister = [this](const PagedDocument &document) { printRegister(document); };
    const LayoutStore &store = m_window.layoutStore();
    options.leaf.bankIndex = store.bankIndex();
    options.leaf.bankName = BankNames().value(store.bankIndex());
    options.leaf.chequeType = store.chequeType();
    options.leaf.chequeTypeName = ChequeTypeNames().value(store.chequeType());
    options.leaf.payerBank = m_window.textBox(ControlName::PayerBankBox)->text();
    options.leaf.payerAccount = m_window.textBox(ControlName::AccountBox)->text();
    options.leaf.userName = CurrentUserName();
    options.leaf.hostName = CurrentHostName();
    options.leaf.programVersion = QString::fromLatin1(VersionText);
    auto *dialog = new JournalDialog(*m_journal, m_prompter, m_clock, std::move(options), &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    dialog->open();
    return dialog;
}

void JournalController::printRegister(const PagedDocument &document)
{
    PrinterService &printers = m_window.printerService();
    const QString printer = printers.currentPrinterName();
    // Only an explicit Print answer from the preview sends the document; any other answer returns
    // silently.
    if (m_window.previewer().previewDocument(document, printer) != PreviewAnswer::Print)
        return;
    QString error;
    int job = 0;
    if (!printers.printDocument(document, &error, &job)) {
        m_prompter.showMessage(QStringLiteral("%1没有打印：%2").arg(document.title, error), messageTitle(),
                               MessageIcon::Warning);
        return;
    }
    m_prompter.showMessage(
        QStringLiteral("%1已送到打印机“%2”%3。")
            .arg(document.title, printer, job > 0 ? QStringLiteral("（作业 %1）").arg(job) : QString()),
        messageTitle(), MessageIcon::Information);
}

// Returns false when the user declines or the record cannot be filled into the window. The date
// defaults to today, with Yes preselected, and falls back to the recorded date when today is
// invalid or the user answers No. The record's capital form stays in force until reprintDone,
// which reads m_reprintOf and m_formBefore.
bool JournalController::reprint(const JournalRecord &original)
{
    if (!m_prompter.askYesNo(ReprintQuestion(original), QStringLiteral("重打"), false))
        return false;
    JournalRecord values = original;
    const QDate today = m_clock.today();
    const QString recorded = IssueDateText(original);
    if (today.isValid() &&
        m_prompter.askYesNo(QStringLiteral("出票日期用今天（%1）吗？\n选“否”则用记录中的日期（%2）。")
                                .arg(today.toString(QStringLiteral("yyyy-M-d")), recorded),
                            QStringLiteral("重打"), true)) {
        const StartupDate date = StartupDateFor(today);
        values.issueDate = {date.yearText, date.monthText, date.dayText};
    }
    const CapitalForm before = m_window.capitalForm();
    // A record without a stored form keeps the window's current form.
    m_window.setCapitalForm(original.capitalForm.isEmpty() ? before
                                                           : CapitalFormFromCode(original.capitalForm));
    if (!fillFromRecord(values)) {
        m_window.setCapitalForm(before);
        return false;
    }
    m_window.checkBox(ControlName::StandardCapitalCheck)
        ->setChecked(m_window.capitalForm() == CapitalForm::Standard);
    m_reprintOf = original.id;
    m_formBefore = before;
    // The original leaf should not stay valid beside its reprint.
    if (!original.isVoid) {
        const QString reason =
            m_prompter
                .inputBox(QStringLiteral("原支票（%1支票）应作废。作废原因（留空或取消则不作废）：")
                              .arg(chequeName(original)),
                          QStringLiteral("重打"), QStringLiteral("重打，原支票作废"))
                .trimmed();
        QString error;
        if (!reason.isEmpty() && !m_journal->voidRecord(original.id, reason, &error))
            m_prompter.showMessage(error, messageTitle(), MessageIcon::Warning);
    }
    return true;
}

void JournalController::reprintDone()
{
    // std::exchange clears the pending reprint, so the restore runs once. Without a pending
    // reprint, or when the form never changed, there is nothing to undo.
    if (std::exchange(m_reprintOf, 0) == 0)
        return;
    if (m_window.capitalForm() == m_formBefore)
        return;
    // The window's own form again, and the capitals of what the boxes hold in it.
    m_window.setCapitalForm(m_formBefore);
    m_window.checkBox(ControlName::StandardCapitalCheck)->setChecked(m_formBefore == CapitalForm::Standard);
    EntryBoxes &boxes = m_window.entryBoxes();
    for (QLineEdit *box :
         {m_window.dateBox(0), m_window.dateBox(1), m_window.dateBox(2), m_window.amountBox()})
        boxes.leave(box);
}

// A bank or cheque-type index that the window has no button for ends the fill with a message.
// Clicking a radio button runs the selection handler, which may ask to save unsaved grid edits.
bool JournalController::fillFromRecord(const JournalRecord &record)
{
    QRadioButton *bank = m_window.bankButton(record.bankIndex);
    QRadioButton *type = m_window.typeButton(record.chequeType);
    if (!bank || !type) {
        m_prompter.showMessage(QStringLiteral("这条记录的银行或支票类型在本程序中没有，无法重打。"),
                               messageTitle(), MessageIcon::Warning);
        return false;
    }
    // Each click settles unsaved grid edits first; 取消 there (or a save that failed) leaves the
    // pair as it was, and then nothing of the record goes into the window.
    if (!bank->isChecked())
        bank->click();
    // The type is switched only when the bank switch took effect, so a cancelled bank change asks
    // nothing more.
    if (m_window.layoutStore().bankIndex() == record.bankIndex && !type->isChecked())
        type->click();
    const LayoutStore &store = m_window.layoutStore();
    if (store.bankIndex() != record.bankIndex || store.chequeType() != record.chequeType)
        return false;

    EntryBoxes &boxes = m_window.entryBoxes();
    const std::pair<QLineEdit *, QString> entries[] = {
        {m_window.dateBox(0), record.issueDate[0]},  {m_window.dateBox(1), record.issueDate[1]},
        {m_window.dateBox(2), record.issueDate[2]},  {m_window.payeeBox(), record.payee},
        {m_window.amountBox(), record.amount},       {m_window.purposeBox(), record.purpose},
        {m_window.infoBox(), record.additionalInfo},
    };
    // Each box gets its text and then leave(), as though the user had typed the value and moved
    // on.
    for (const auto &[box, text] : entries) {
        box->setText(text);
        boxes.leave(box);
    }
    return true;
}

void JournalController::attach()
{
    connect(m_window.button(ControlName::JournalButton), &QPushButton::clicked, this,
            [this] { openDialog(); });
    // The start-up work waits OpeningDelayMs. The journal is opened only if its file already
    // exists, and the spooler question and damage check run only when it opened.
    QTimer::singleShot(OpeningDelayMs, this, [this] {
        if (const QString notice = JournalStartupNotice(m_window.programFolder(), m_server);
            !notice.isEmpty())
            m_prompter.showMessage(notice, messageTitle(), MessageIcon::Information);
        if (m_journal->exists() && openJournal(false)) {
            settleEarlierRecords(m_window.printerService());
            checkForDamage();
        }
    });
}

// The free functions below hand the work to the window's JournalController.
JournalStore &WindowJournal(Frminput &window)
{
    return window.journalController().journal();
}

bool OpenWindowJournal(Frminput &window, bool reportFailure)
{
    return window.journalController().openJournal(reportFailure);
}

JournalDialog *OpenJournalDialog(Frminput &window)
{
    return window.journalController().openDialog();
}

bool FillFromJournalRecord(Frminput &window, const JournalRecord &record)
{
    return window.journalController().fillFromRecord(record);
}

void AttachJournalCommands(Frminput &window)
{
    window.journalController().attach();
}

} // namespace vozaroz
