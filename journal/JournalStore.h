#pragma once

// The journal of printed cheques (打印记录) as the window sees it: the record of a cheque, the
// filter of the dialog, and JournalStore, the interface every kind of journal implements. The
// window and the dialog work only through JournalStore; how and where the records are kept
// (ChequeJournal: one SQLite file in the program folder) is the implementation's own.

#include "cheque/ChequeAmount.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace vozaroz {

struct ChequeSnapshot;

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

    // Sets printedLocal and printedUtc from one moment.
    void setPrintedAt(const QDateTime &moment);
    bool operator==(const JournalRecord &) const = default;
};

// Fills a record from the cheque as it was printed and what the window adds to it. The print time
// is now.
JournalRecord MakeJournalRecord(const ChequeSnapshot &cheque, int bankIndex, int chequeType,
                                const QString &additionalInfo, const QString &printerName, int jobId,
                                const QString &programVersion);

// The issue date as the three date boxes held it, joined by "-" and not padded: "2026", "12", "5"
// → "2026-12-5".
QString IssueDateText(const JournalRecord &record);

// The moment in UTC as ISO text, "2026-12-31T09:00:00Z"; "" for an invalid one. The stored and
// exported form of the record's UTC times.
QString JournalUtcText(const QDateTime &moment);

// Which records a query takes: printed on a day from `from` to `to` (local dates, both included,
// an invalid date leaves that end open), the payee containing `payee`, the amount from `minFen`
// to `maxFen` (both included).
struct JournalFilter
{
    QDate from;
    QDate to;
    QString payee;
    std::optional<qint64> minFen;
    std::optional<qint64> maxFen;
};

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
    Void,
    Count
};

// The CSV of records: UTF-8 with a byte-order mark, one header row, CRLF line ends, a field in
// double quotes when it holds a comma, a quote, a line end or starts or ends with a space; the
// amount as a plain number with two decimals. A text that begins like a spreadsheet formula (with
// "=", "+", "-", "@", a tab or a carriage return) gets a leading "'"; numbers stay as they are.
QByteArray JournalCsv(const QList<JournalRecord> &records);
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
    // The newest record that is not void of a cheque of bank `bankIndex` to `payee` over
    // `amountFen` with the issue date `issueDate` (year, month and day compared as numbers, so
    // 2024-03-05 is 2024-3-5), printed at or after `since`, by this program or any other writing
    // the same journal; nullopt when there is none.
    virtual std::optional<JournalRecord> recentPrint(int bankIndex, const QString &payee, qint64 amountFen,
                                                     const std::array<QString, 3> &issueDate,
                                                     const QDateTime &since) const = 0;
    // Count and sum of the non-void records the filter takes.
    virtual JournalTotals totals(const JournalFilter &filter = {}) const = 0;

    // Writes the filtered records as JournalCsv to a file (atomically, as a new file renamed onto
    // the name: a link or another kind of file under that name is refused).
    virtual bool exportCsv(const JournalFilter &filter, const QString &fileName, QString *error) const;
};

// The journal of the program folder `programFolder`, not opened yet: on the server that the command
// line or the settings file names (ChosenJournalServer, journal/JournalServer.h), else the SQLite
// file in the folder.
std::unique_ptr<JournalStore> MakeJournalStore(const QString &programFolder);
// The journal on the server at the URL `server` ("postgresql://…"), with its pending file in
// `programFolder`; the SQLite file in the folder when `server` is "".
std::unique_ptr<JournalStore> MakeJournalStore(const QString &programFolder, const QString &server);

} // namespace vozaroz
