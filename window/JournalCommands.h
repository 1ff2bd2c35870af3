#pragma once

// The window side of the journal of printed cheques (打印记录): the controller that holds the
// window's journal over the program folder, writes each cheque's record before its job is sent
// and completes it with how the job ended, settles at start-up the records an earlier run left
// unconfirmed, asks for the cheque number, and runs the button "打印记录" (Cmdjournal) and the
// dialog's "重打".
//
// The journal is opened once, a moment after start-up when its file exists (so that a damaged
// file is put aside and told early without slowing the start), otherwise at the first print or
// the first look at the journal; only then is the file created.

#include "capital/CapitalForm.h"
#include "journal/JournalStore.h"
#include "printing/PrinterService.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace vozaroz {

class Clock;
class Frminput;
class JournalDialog;
class Prompter;
class PrinterService;
struct ChequeSnapshot;
struct JobReport;

// The records left by an earlier run to settle at start-up: those 未确认, and those 正在发送 for
// more than `SettleAfterSeconds` (their program ended without saying so, or is long past sending).
inline constexpr int SettleAfterSeconds = 2 * 60;
QList<JournalRecord> RecordsToSettle(const JournalStore &journal, const QDateTime &nowUtc);

// Writes what the spooler answered for each record of `records` (answers in the same order;
// nullopt where it did not answer). A job the spooler ended gives the record its state; one it
// still holds or prints is left for the next start; a record without a job id, or whose job the
// spooler does not know, is marked 未确认 and returned, for the user to be told.
QList<JournalRecord> ApplySettling(JournalStore &journal, const QList<JournalRecord> &records,
                                   const QList<std::optional<SpoolerJobState>> &answers);

// The message about records that could not be settled.
QString UnsettledMessage(const QList<JournalRecord> &records);

// The question before a reprint of `original`.
QString ReprintQuestion(const JournalRecord &original);

class JournalController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JournalController)

public:
    // The journal is MakeJournalStore over the window's program folder.
    // `server`: the journal's server (ChosenJournalServer); "" for the SQLite file in the folder.
    JournalController(Frminput &window, Prompter &prompter, const Clock &clock, const QString &server);
    // Records this program sent and whose job it did not see end become 未确认.
    ~JournalController() override;

    JournalStore &journal() { return *m_journal; }

    // Opens the journal if it is not open yet. A damaged file put aside is told to the user with
    // both names. A journal that cannot be opened is told only when `reportFailure`.
    bool openJournal(bool reportFailure);

    // Before a cheque is sent: true when its record can be written, or when the user, told in
    // words why it cannot, chooses to print without a record (the question's default is 否).
    bool confirmRecordOrPrintWithout();

    // The cheque number of the leaf about to be printed. With a cheque book set for the payer
    // account and cheque type, the next unused number is offered (and the gaps before it named);
    // the user confirms it or types the leaf's number; a number the account used already is
    // refused and asked again. Without a book and without numbers before, nothing is asked and
    // the number is "". nullopt when the user cancelled.
    std::optional<QString> askChequeNumber(const QString &account, int chequeType);

    // Before the job is sent: writes the cheque's record in the state 正在发送 with the bank and
    // cheque type selected now and the additional information. Returns its id; 0 when the user
    // chose to print without a record; nullopt when the record could not be written and the user,
    // told why, chose not to print.
    std::optional<qint64> beginRecord(const ChequeSnapshot &cheque, const QString &printerName,
                                      const QString &chequeNumber, qint64 reprintOf);
    // The name the job of the cheque begun last goes under in the spooler (ChequeJobTitle).
    QString jobTitle() const { return m_jobTitle; }
    // The spooler accepted record `id`'s job `job`.
    void jobAccepted(qint64 id, int job);
    // The job of record `id` never reached the spooler: 打印失败 with `why`.
    void jobNotSent(qint64 id, const QString &why);
    // Keeps the record of the cheque printed without one (beginRecord gave 0), with its job, for
    // a journal that writes it later.
    void keepUnrecorded(int job);
    // The job watch's report; a finished job gives the record its final state.
    void jobReported(qint64 id, const JobReport &report);

    // Asks the spooler about the records an earlier run left open (in a thread of its own) and
    // writes the answers; tells the user about those it cannot settle.
    void settleEarlierRecords(PrinterService &printers);

    // "打印记录": opens the journal dialog over the window without waiting for it to close
    // (QDialog::open); nullptr when the journal cannot be opened (the user is told why).
    JournalDialog *openDialog();
    // "打印登记簿": the register's preview, and its print on the current printer when asked there.
    void printRegister(const PagedDocument &document);

    // "重打" of `original`: asks first (default 否), asks whether to take today's date or the
    // recorded one, puts the record's values into the window with the record's capital form, and
    // then offers to void the original with a reason; the next print is recorded as its reprint.
    bool reprint(const JournalRecord &original);
    // The record a print now reprints (0: none), and the reprint's capital form.
    qint64 pendingReprint() const { return m_reprintOf; }
    // After the reprint's print: the window's own capital form again.
    void reprintDone();

    // Selects the record's bank and cheque type and puts its issue date, payee, amount, purpose
    // and additional information into the entry boxes as a user typing them would, so that the
    // drawing's mirrors, the capitals and the print guard apply. Nothing is printed. When the
    // record's pair is not selected afterwards (取消 at the question about unsaved grid edits, a
    // save that failed, a bank or type the window does not have), nothing is filled in and it
    // returns false.
    bool fillFromRecord(const JournalRecord &record);

    // The button and the opening a moment after start-up.
    void attach();

private:
    // The whole check of the journal for damage, in a thread of its own after the opening; a
    // damaged journal is then put aside and told.
    void checkForDamage();
    void tellSetAside();

    Frminput &m_window;
    Prompter &m_prompter;
    const Clock &m_clock;
    QString m_server; // the journal's server; "" for the SQLite file
    std::unique_ptr<JournalStore> m_journal;
    QPointer<JournalDialog> m_dialog;
    QSet<qint64> m_sending; // records this program wrote whose job has not been seen to end
    std::optional<JournalRecord> m_unrecorded; // the cheque printing without a record, kept for later
    QString m_jobTitle = ChequeJobTitle();
    bool m_withoutRecord = false;
    qint64 m_reprintOf = 0;
    CapitalForm m_formBefore = CapitalForm::Customary; // the window's form before a reprint took the record's
};

// The window's journal controller's journal, and the commands above as the tests and the print
// path call them.
JournalStore &WindowJournal(Frminput &window);
bool OpenWindowJournal(Frminput &window, bool reportFailure);
JournalDialog *OpenJournalDialog(Frminput &window);
bool FillFromJournalRecord(Frminput &window, const JournalRecord &record);
void AttachJournalCommands(Frminput &window);

} // namespace vozaroz
