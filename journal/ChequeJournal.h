#pragma once

// The journal of printed cheques (打印记录): one SQLite file in the program folder, one row per
// cheque the spooler accepted. Every record is written in a transaction of its own, the file runs
// in WAL mode, and its schema version is PRAGMA user_version. A file that is not a database or
// fails its integrity check at opening is renamed aside (never deleted, never while another
// program holds it open) and a new journal starts with every row that could still be read.
// The journal and its -wal and -shm are opened only as regular files, never through a link; a
// new journal gets the mode of the folder's new files (group-writable in a group-shared folder).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>
#include <sys/types.h>
#include <utility>

namespace vozaroz {

struct ChequeSnapshot;

// The journal file's name in the program folder.
inline constexpr const char16_t *JournalFileName = u"ChequeJournal.sqlite";
// The schema version this program writes.
inline constexpr int JournalSchemaVersion = 2;

QString JournalFilePath(const QString &programFolder);

struct JournalRecord
{
    qint64 id = 0;               // assigned by the journal; 0 before the record is written
    QString printedLocal;        // "yyyy-MM-dd HH:mm:ss", the local time of the print
    QDateTime printedUtc;        // the same moment in UTC, to the second
    int bankIndex = 0;
    QString bankName;
    int chequeType = 0;
    QString chequeTypeName;
    std::array<QString, 3> issueDate; // year, month, day as typed
    QString issueDateCapital;         // as printed: capital year, month and day
    QString payee;
    QString amount;                   // as printed in figures
    qint64 amountFen = 0;
    QString capitalAmount;            // as printed
    QString purpose;
    QString additionalInfo;
    QString printerName;
    int jobId = 0;                    // the spooler's job id; 0 when it was not known
    QString jobState;                 // how the spooler's job ended ("已打印…", "打印失败…"); "" until then
    QString offsetRight;
    QString offsetDown;
    QString programVersion;
    bool isVoid = false;
    QString voidReason;
    QDateTime voidedUtc;              // invalid unless void

    // Sets printedLocal and printedUtc from one moment.
    void setPrintedAt(const QDateTime &moment);
    bool operator==(const JournalRecord &) const = default;
};

// Fills a record from the cheque as it was printed and what the window adds to it. The print time
// is now.
JournalRecord MakeJournalRecord(const ChequeSnapshot &cheque, int bankIndex, int chequeType,
                                const QString &additionalInfo, const QString &printerName, int jobId,
                                const QString &programVersion);

// An amount in figures ("1,234.5", "￥12.00", "0.05", "１２。５") read as the amount box reads it
// (ReadAmount, entry/AmountReading.h), as a whole number of fen; nullopt when the box would refuse
// the text or it has more than fifteen integer digits.
std::optional<qint64> AmountTextToFen(const QString &text);

// Fen as a plain number with two decimals: 123450 → "1234.50".
QString FenToText(qint64 fen);

// "2026-12-05" from the three date boxes as typed ("2026", "12", "5" → "2026-12-5").
QString IssueDateText(const JournalRecord &record);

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

// The columns of the journal table that the dialog shows, in its order.
enum class JournalColumn { Id, Bank, Type, IssueDate, Payee, Amount, Purpose, PrintedAt, Printer, Void, Count };

// The CSV of records: UTF-8 with a byte-order mark, one header row, CRLF line ends, a field in
// double quotes when it holds a comma, a quote, a line end or starts or ends with a space; the
// amount as a plain number with two decimals. A text that begins like a spreadsheet formula (with
// "=", "+", "-", "@", a tab or a carriage return) gets a leading "'"; numbers stay as they are.
QByteArray JournalCsv(const QList<JournalRecord> &records);
// The header row of JournalCsv, field by field.
QStringList JournalCsvHeader();

// "打印记录未能保存：" with the path and the reason.
QString JournalSaveFailure(const QString &path, const QString &reason);

class ChequeJournal final
{
    Q_DISABLE_COPY_MOVE(ChequeJournal)

public:
    explicit ChequeJournal(QString path);
    ~ChequeJournal();

    QString path() const { return m_path; }

    // Opens the file, creating it when missing and bringing an older schema up to date. A damaged
    // file is first renamed aside (setAsidePath() says where). Does nothing when already open.
    // On failure returns false and *error says why in words for the user.
    bool open(QString *error = nullptr);
    bool isOpen() const { return m_open; }
    // Where a damaged file was put at opening; "" when none was.
    QString setAsidePath() const { return m_setAside; }
    // How many rows of the file put aside were copied into the new journal.
    qint64 rowsKept() const { return m_rowsKept; }

    // Whether a record can be written now (the journal opens, and a write transaction can begin);
    // false with the reason in words for the user in *why.
    bool canRecord(QString *why);

    // Writes one record in its own transaction and sets its id. Opens the journal if needed.
    // On failure the journal holds nothing of it and *error is JournalSaveFailure's text.
    bool append(JournalRecord &record, QString *error);

    // Marks a record void with a reason and the time now. False when there is no such record,
    // or it was void already, or the write fails (*error says why).
    bool voidRecord(qint64 id, const QString &reason, QString *error);

    // Notes how the spooler's job of record `id` ended, as the window's status line told it.
    bool setJobState(qint64 id, const QString &state, QString *error);

    // The records that the filter takes, newest first.
    QList<JournalRecord> records(const JournalFilter &filter = {}) const;
    std::optional<JournalRecord> record(qint64 id) const;
    // The newest record that is not void of a cheque of bank `bankIndex` to `payee` over
    // `amountFen` with the issue date `issueDate` (year, month and day compared as numbers, so
    // 2024-03-05 is 2024-3-5), printed at or after `since`, by this program or any other writing
    // the same file; nullopt when there is none.
    std::optional<JournalRecord> recentPrint(int bankIndex, const QString &payee, qint64 amountFen,
                                             const std::array<QString, 3> &issueDate, const QDateTime &since) const;
    // Count and sum of the non-void records the filter takes.
    JournalTotals totals(const JournalFilter &filter = {}) const;

    // The dialog's table: the columns of JournalColumn, newest first, with the values to bind.
    QString tableQuery(const JournalFilter &filter, QVariantList *binds) const;
    // The connection name for QSqlDatabase::database().
    QString connectionName() const { return m_connection; }

    // Writes the filtered records to a CSV file (atomically, as a new file renamed onto the name:
    // a link or another kind of file under that name is refused). False with *error on failure.
    bool exportCsv(const JournalFilter &filter, const QString &fileName, QString *error) const;

private:
    bool openDatabase(QString *error);
    bool isDamaged() const;
    void shareOwnFiles() const;
    bool setAside(QString *error);
    qint64 copyReadableRows(const QString &damaged);
    bool migrate(QString *error);
    void close();

    QString m_path;
    QString m_connection;
    QString m_setAside;
    qint64 m_rowsKept = 0;
    std::pair<dev_t, ino_t> m_identity{0, 0}; // the file under the name when it was opened
    bool m_open = false;
};

} // namespace vozaroz
