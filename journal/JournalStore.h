#pragma once

// The journal of printed cheques (打印记录) as the window sees it: the record of a cheque, the
// filter of the dialog, and JournalStore, the interface every kind of journal implements. The
// window and the dialog work only through JournalStore; how and where the records are kept
// (ChequeJournal: one SQLite file in the program folder) is the implementation's own.

#include "cheque/ChequeAmount.h"
#include "config/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vozaroz {

struct ChequeSnapshot;
struct SpoolerJobState;
enum class CapitalForm;

// What became of a record's cheque. A record is written before its job is sent (Sending) and
// completed with how the job ended; only Printed counts in the totals.
enum class RecordState
{
    Sending,     // 正在发送: written, the job not yet known to have ended
    Printed,     // 已打印: the spooler finished the job
    Failed,      // 打印失败: the spooler could not print it, or it never reached the spooler
    Cancelled,   // 已取消: the job was cancelled in the spooler
    Unconfirmed, // 未确认: the program ended before the spooler said how the job ended
    Spoiled,     // 废票: a leaf recorded as spoiled without printing
};

// The state as the dialog, the CSV and the user see it ("已打印"); the stored code ("printed").
QString RecordStateText(RecordState state);
QString RecordStateCode(RecordState state);
// The state of a stored code; Printed for an unknown one.
RecordState RecordStateFromCode(const QString &code);
// The state a spooler's finished job gives: Printed, Failed or Cancelled; nullopt while it goes on.
std::optional<RecordState> FinalRecordState(const SpoolerJobState &job);

struct JournalRecord
{
    qint64 id = 0;        // assigned by the journal; 0 before the record is written
    QString printedLocal; // "yyyy-MM-dd HH:mm:ss", the local time of the print
    QDateTime printedUtc; // the same moment in UTC, to the second
    int bankIndex = 0;
    QString bankName;
    int chequeType = 0;
    QString chequeTypeName;
    std::array<QString, 3> issueDate; // year, month, day as typed
    QString issueDateCapital;         // as printed: capital year, month and day
    QString payee;
    QString amount; // as printed in figures
    qint64 amountFen = 0;
    QString capitalAmount; // as printed
    QString purpose;
    QString additionalInfo;
    QString printerName;
    int jobId = 0;    // the spooler's job id; 0 when it was not known
    QString jobState; // how the spooler's job ended ("已打印…", "打印失败…"); "" until then
    QString offsetRight;
    QString offsetDown;
    QString programVersion;
    bool isVoid = false;
    QString voidReason;
    QDateTime voidedUtc; // invalid unless void
    QString uuid;        // the record's identity, made by the program (NewRecordUuid); set by append when ""
    RecordState state = RecordState::Printed;
    QString chequeNumber; // 支票号码 as typed, leading zeros kept; "" when none was given
    qint64 reprintOf = 0; // the record this one reprints; 0 for an original
    QString payerBank;    // 付款行名称 as printed
    QString payerAccount; // 出票人账号 as printed
    QString userName;     // the desktop user who printed it
    QString hostName;     // the computer it was printed on
    QString capitalForm;  // the capital form used: "customary" or "standard"

    // Sets printedLocal and printedUtc from one moment.
    void setPrintedAt(const QDateTime &moment);
    bool operator==(const JournalRecord &) const = default;
};

// Fills a record from the cheque as it was printed and what the window adds to it, printed at
// `now`, by this desktop user on this computer, in the state Sending.
JournalRecord MakeJournalRecord(const ChequeSnapshot &cheque, int bankIndex, int chequeType,
                                const QString &additionalInfo, const QString &printerName, int jobId,
                                const QString &programVersion, const QDateTime &now);

// The stored name of a capital form ("customary", "standard") and back (Customary for another).
QString CapitalFormCode(CapitalForm form);
CapitalForm CapitalFormFromCode(const QString &code);
// The desktop user and the computer, as a record keeps them.
QString CurrentUserName();
QString CurrentHostName();

// The issue date as the three date boxes held it, joined by "-" and not padded: "2026", "12", "5"
// → "2026-12-5".
QString IssueDateText(const JournalRecord &record);

// The moment in UTC as ISO text, "2026-12-31T09:00:00Z"; "" for an invalid one. The stored and
// exported form of the record's UTC times.
QString JournalUtcText(const QDateTime &moment);

// Which records a query takes: printed on a day from `from` to `to` (local dates, both included,
// an invalid date leaves that end open), the payee containing `payee`, the amount from `minFen`
// to `maxFen` (both included).
// Further: the issue date from `issueFrom` to `issueTo`, the bank's name, the payer account and
// the cheque number containing theirs, and one state.
struct JournalFilter
{
    QDate from;
    QDate to;
    QString payee;
    std::optional<qint64> minFen;
    std::optional<qint64> maxFen;
    QDate issueFrom;
    QDate issueTo;
    QString bankName;
    QString account;
    QString chequeNumber;
    std::optional<RecordState> state;
};

// A cheque book in use for a payer account and cheque type: its first and last leaf's number.
struct ChequeBook
{
    QString account;
    int chequeType = 0;
    QString first;
    QString last;
    bool operator==(const ChequeBook &) const = default;
};

// The number after the highest of `used` within the book (the first when none is used), with the
// book's width of leading zeros; "" when the book is used up or its numbers are not numbers.
QString NextChequeNumber(const ChequeBook &book, const QStringList &used);
// The numbers of the book below the highest one used that no record holds, in order.
QStringList ChequeNumberGaps(const ChequeBook &book, const QStringList &used);
// Whether a text is a cheque number: 1 to 20 digits.
bool IsChequeNumber(const QString &text);

struct JournalTotals
{
    qint64 count = 0;
    qint64 sumFen = 0;
    bool operator==(const JournalTotals &) const = default;
};

// The columns of the journal dialog's table, in its order (the header texts are in
// JournalColumns(), journal/JournalColumns.h).
enum class JournalColumn
{
    Id,
    Bank,
    Type,
    IssueDate,
    Payee,
    Amount,
    Purpose,
    PrintedAt,
    Printer,
    ChequeNumber,
    State,
    ReprintOf,
    Void,
    Count
};

// The CSV of records: UTF-8 with a byte-order mark, one header row, CRLF line ends, a field in
// double quotes when it holds a comma, a quote, a line end or starts or ends with a space; the
// amount as a plain number with two decimals. A text that begins like a spreadsheet formula (with
// "=", "+", "-", "@", a tab or a carriage return) gets a leading "'"; numbers stay as they are.
QByteArray JournalCsv(const QList<JournalRecord> &records);
// One row of JournalCsv (its line end included), and the CSV's beginning: the byte-order mark and
// the header row.
QByteArray JournalCsvRow(const JournalRecord &record);
QByteArray JournalCsvStart();
// The header row of JournalCsv, field by field.
QStringList JournalCsvHeader();

// "打印记录未能保存：" with the location and the reason.
QString JournalSaveFailure(const QString &location, const QString &reason);

// A journal of printed cheques. Every call that reads or writes records opens the journal first
// when it is not open (a read of a journal that is not open finds nothing). Texts in *error and
// *why are in words for the user.
class JournalStore
{
    Q_DISABLE_COPY_MOVE(JournalStore)

public:
    JournalStore() = default;
    virtual ~JournalStore();

    // Where the records are kept, as the user is told it (a file's path).
    virtual QString location() const = 0;
    // Whether the journal exists already, so that opening it creates nothing.
    virtual bool exists() const = 0;

    // Opens the journal, creating it when missing. Does nothing when already open.
    virtual bool open(QString *error = nullptr) = 0;
    virtual bool isOpen() const = 0;
    // Where a damaged journal was put aside at opening ("" when none was), and how many of its
    // records the new journal holds.
    virtual QString setAsidePath() const = 0;
    virtual qint64 rowsKept() const = 0;

    // A check of the whole journal for damage that can run in another thread while the window
    // goes on (true: damaged); empty when the opening checked it already.
    virtual std::function<bool()> damageCheck() const { return {}; }
    // Puts a journal the check found damaged aside as the opening would (setAsidePath() then says
    // where); false with *error when it cannot.
    virtual bool setAsideDamaged(QString *error);

    // Whether a record can be written now; false with the reason in *why.
    virtual bool canRecord(QString *why) = 0;

    // Keeps the record of a cheque printed while the journal could not be written, to be written
    // when it can be again (once: its uuid tells). False when it could not be kept (*error says
    // why) or when this journal keeps none (*error untouched): the default keeps none.
    virtual bool keepForLater(JournalRecord &record, QString *error);
    // How many kept records are still to be written.
    virtual qint64 pendingCount() const;

    // A number that changes whenever this or another program wrote to the journal; 0 for a
    // journal that cannot tell.
    virtual qint64 changeStamp() const;

    // What the journal has to tell the user of its own accord, in words for the user: a record
    // kept for later that was written without its cheque number, or that the journal refused.
    // `tell` may be called within any call that writes the kept records (open, canRecord) or from
    // the journal's own timer, so it should not wait on the user there. The default journal has
    // nothing to tell.
    using Notice = std::function<void(const QString &text)>;
    virtual void setNotice(Notice /*tell*/) {}

    // Writes one record and sets its id; on failure the journal holds nothing of it and *error is
    // JournalSaveFailure's text.
    virtual bool append(JournalRecord &record, QString *error) = 0;
    // Marks a record void with a reason and the time now. False when there is no such record, or
    // it was void already, or the write fails (*error says why).
    virtual bool voidRecord(qint64 id, const QString &reason, QString *error) = 0;
    // Notes how the spooler's job of record `id` ended, as the window's status line told it.
    virtual bool setJobState(qint64 id, const QString &state, QString *error) = 0;

    // The records that the filter takes, newest first.
    virtual QList<JournalRecord> records(const JournalFilter &filter = {}) const = 0;
    // At most `limit` of the records the filter takes, newest first, each older than record
    // `beforeId` (0: from the newest on): the dialog's table reads the journal page by page.
    virtual QList<JournalRecord> page(const JournalFilter &filter, qint64 beforeId, int limit) const = 0;
    virtual std::optional<JournalRecord> record(qint64 id) const = 0;
    // The newest record that is not void, and whose print did not fail and was not cancelled, of a cheque of
    // bank `bankIndex` to `payee` over `amountFen` with the issue date `issueDate` (year, month and day
    // compared as numbers, so 2024-03-05 is 2024-3-5), printed at or after `since`, by this program or any
    // other writing the same journal; nullopt when there is none.
    virtual std::optional<JournalRecord> recentPrint(int bankIndex, const QString &payee, qint64 amountFen,
                                                     const std::array<QString, 3> &issueDate,
                                                     const QDateTime &since) const = 0;
    // How many records the filter takes (the base reads them all: an implementation counts).
    virtual qint64 rowCount(const JournalFilter &filter) const;
    // Count and sum of the records the filter takes that are printed (已打印) and not void.
    virtual JournalTotals totals(const JournalFilter &filter = {}) const = 0;

    // Sets the record's state, and the job id when `jobId` > 0, with the spooler's words in
    // jobState when `words` is not null.
    virtual bool setState(qint64 id, RecordState state, int jobId, const QString &words, QString *error) = 0;
    // The records whose job has not been seen to end (正在发送 and 未确认), oldest first. The base
    // implementations of this and usedChequeNumbers read every record.
    virtual QList<JournalRecord> unsettled() const;
    // The cheque numbers an account's records hold, except those of prints that failed or were
    // cancelled (their leaves are still blank). A record with a number so held is refused by append.
    virtual QStringList usedChequeNumbers(const QString &account) const;
    // The book in use for an account and cheque type; nullopt when none was set.
    // (The base keeps no books: none is set, and setting one fails.)
    virtual std::optional<ChequeBook> chequeBook(const QString &account, int chequeType) const;
    virtual bool setChequeBook(const ChequeBook &book, QString *error);
    // Whether the journal was opened only for reading (a file the user may not write).
    virtual bool isReadOnly() const { return false; }

    // Writes the filtered records as JournalCsv to a file (atomically, as a new file renamed onto
    // the name: a link or another kind of file under that name is refused).
    // The rows are read and written a page at a time, so that memory does not grow with their
    // number; `progress`, when given, is told the rows written and the rows in all after each page
    // and stops the export (nothing is changed, *error stays "") by returning false.
    using ExportProgress = std::function<bool(qint64 done, qint64 total)>;
    virtual bool exportCsv(const JournalFilter &filter, const QString &fileName, QString *error,
                           const ExportProgress &progress = {}) const;

protected:
    // The export's reading: appends the JournalCsv rows of at most `limit` records the filter
    // takes, newest first, each older than record `beforeId` (0: from the newest on), to `out`, and
    // returns how many they are, with the id of the last in *lastId; -1 when the journal could not
    // be read (*error says why). The base writes the records of page() with JournalCsvRow.
    virtual int appendCsvPage(const JournalFilter &filter, qint64 beforeId, int limit, QByteArray &out,
                              qint64 *lastId, QString *error) const;
};

// The journal of the program folder `programFolder`, not opened yet, reading the time from `clock`:
// on the server at the URL `server` ("postgresql://…", ChosenJournalServer in
// journal/JournalServer.h), with its pending file in the folder; the SQLite file in the folder when
// `server` is "".
std::unique_ptr<JournalStore> MakeJournalStore(const QString &programFolder, const QString &server,
                                               const Clock &clock = SystemClock());

} // namespace vozaroz
