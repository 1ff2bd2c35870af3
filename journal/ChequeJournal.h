#pragma once

// The journal of printed cheques (打印记录) kept in SQLite: one file in the program folder, one row
// per cheque, written before its job is sent and completed with how the job ended, and the table
// cheque_books of the books in use. Every record is written in a transaction of its own, the file
// runs in WAL mode, and its schema version is PRAGMA user_version; creating or upgrading the schema
// is one exclusive transaction. A file this user may not write, or of a newer schema, opens for
// reading only. A file that is not a database or
// fails its integrity check at opening is renamed aside (never deleted, never while another
// program holds it open) and a new journal starts with every row that could still be read. In a
// folder on a network or FUSE file system the file uses SQLite's rollback journal instead of WAL,
// and only where the folder's locks work.
// The journal and its -wal and -shm are opened only as regular files, never through a link; a
// new journal gets the mode of the folder's new files (group-writable in a group-shared folder).
// The table's columns are those of JournalColumns() (journal/JournalColumns.h).

#include "config/Clock.h"
#include "journal/JournalSchema.h"
#include "journal/SqlJournal.h"

#include <QVariantList>
#include <sys/types.h>
#include <utility>

namespace vozaroz {

// The journal file's name in the program folder.
inline constexpr const char16_t *JournalFileName = u"ChequeJournal.sqlite";

QString JournalFilePath(const QString &programFolder);

class ChequeJournal final : public SqlJournal
{
    Q_DISABLE_COPY_MOVE(ChequeJournal)

public:
    // `clock` gives the time a record is voided and the name of a damaged file put aside.
    explicit ChequeJournal(QString path, const Clock &clock = SystemClock());
    ~ChequeJournal() override;

    QString path() const { return m_path; }
    QString location() const override { return m_path; }
    // Whether the journal's file exists (a link is followed).
    bool exists() const override;

    // Opens the file, creating it when missing and bringing an older schema up to date. A damaged
    // file is first renamed aside (setAsidePath() says where). Does nothing when already open.
    // On failure returns false and *error says why in words for the user.
    bool open(QString *error = nullptr) override;
    bool isOpen() const override { return m_open; }
    // A journal this user may not write, or one a newer program wrote, opens for reading only:
    // every read works, every write fails, canRecord says why.
    bool isReadOnly() const override { return m_readOnly; }
    // Where a damaged file was put at opening; "" when none was.
    QString setAsidePath() const override { return m_setAside; }
    // How many rows of the file put aside were copied into the new journal.
    qint64 rowsKept() const override { return m_rowsKept; }

    // Whether a record can be written now (the journal opens, and a write transaction can begin);
    // false with the reason in words for the user in *why.
    bool canRecord(QString *why) override;

    // Whether the opening leaves the whole check of the file (PRAGMA integrity_check, seconds on a
    // large journal) to damageCheck(): it then checks only the header and the schema.
    void setDamageCheckDeferred(bool deferred) { m_damageCheckDeferred = deferred; }
    std::function<bool()> damageCheck() const override;
    bool setAsideDamaged(QString *error) override;

    // Writes one record in its own transaction and sets its id. Opens the journal if needed.
    // On failure the journal holds nothing of it and *error is JournalSaveFailure's text.
    bool append(JournalRecord &record, QString *error) override;
    bool voidRecord(qint64 id, const QString &reason, QString *error) override;
    bool setJobState(qint64 id, const QString &state, QString *error) override;

    bool setState(qint64 id, RecordState state, int jobId, const QString &words, QString *error) override;
    bool setChequeBook(const ChequeBook &book, QString *error) override;
    qint64 changeStamp() const override;

protected:
    std::optional<QSqlQuery> query(const QString &sql, const QVariantList &binds = {}) const override;
    // Reads the rows straight from SQLite, their text as the UTF-8 it keeps, without a record or a
    // QString for each field (a row not as the journal writes it goes through its record).
    int appendCsvPage(const JournalFilter &filter, qint64 beforeId, int limit, QByteArray &out,
                      qint64 *lastId, QString *error) const override;

private:
    bool openDatabase(QString *error);
    bool openReadOnly(QString *error);
    bool isDamaged() const;
    void shareOwnFiles() const;
    bool setAside(QString *error);
    qint64 copyReadableRows(const QString &damaged);
    bool migrate(QString *error);
    // SQLite's journal mode for the file's folder: WAL on a local disk, the rollback journal on a
    // network or FUSE file system (where the folder's locks are checked first).
    bool setJournalMode(QString *error);
    // Whether the folder gives working file locks; false with the refusal in *error.
    bool checkLocks(QString *error) const;
    void close();
    // The end of an opening: open, the side files shared, when `opened`; else closed with `why`
    // in *error.
    bool finishOpen(bool opened, const QString &why, QString *error);
    // Runs one statement that changes the journal, opening it first; false with JournalSaveFailure's
    // text in *error. The rows it changed go to *changed.
    bool write(const QString &sql, const QVariantList &binds, QString *error, int *changed = nullptr);

    QString m_path;
    const Clock &m_clock;
    QString m_connection;
    QString m_setAside;
    qint64 m_rowsKept = 0;
    std::pair<dev_t, ino_t> m_identity{0, 0}; // the file under the name when it was opened
    bool m_open = false;
    bool m_readOnly = false;
    bool m_newer = false;  // read-only because a newer program wrote it
    bool m_tooNew = false; // the last opening found a newer schema
    bool m_damageCheckDeferred = false;
};

} // namespace vozaroz
