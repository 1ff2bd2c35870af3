#pragma once

// The SQLite journal in a folder on a network or FUSE file system (a shared drive of several
// computers: CIFS/SMB, NFS, 9p, a FUSE mount). SQLite's WAL needs every program on one computer,
// and the locks of such a folder may reach only the programs of one computer: there the journal
// runs in SQLite's rollback journal mode with a busy timeout, and every read and write also takes
// a lock file beside the journal, made by an exclusive create that the folder's own server
// decides, and opens the journal afresh under it: a computer that cannot see another's SQLite
// locks would otherwise take that one's journal of a write in progress for a crashed one and roll
// it back. A register shared between computers belongs on a server:
// the program says so once at start-up.

#include "journal/JournalStore.h"

#include <memory>

namespace vozaroz {

enum class FolderKind
{
    Local,
    Network, // CIFS/SMB, NFS, 9p, AFS, Ceph …
    Fuse,
};

// What file system holds `folder` (statfs), and its name ("CIFS", "NFS", "FUSE" …) in *name.
FolderKind KindOfFolder(const QString &folder, QString *name = nullptr);

// The note the program shows once at start-up when the journal is the SQLite file in a network
// or FUSE folder: a register shared between computers belongs on a server, and how to start each
// computer on one; "" when the journal is on a server (`server` is not "") or in a local folder.
QString JournalStartupNotice(const QString &programFolder, const QString &server);

// The SQLite journal at `path` in a network or FUSE folder (see above).
class SharedFolderJournal final : public JournalStore
{
    Q_DISABLE_COPY_MOVE(SharedFolderJournal)

public:
    // `clock` gives the time a record is voided and the name of a damaged file put aside.
    explicit SharedFolderJournal(QString path, const Clock &clock);
    ~SharedFolderJournal() override;

    QString location() const override;
    bool exists() const override;
    bool open(QString *error = nullptr) override;
    bool isOpen() const override;
    QString setAsidePath() const override;
    qint64 rowsKept() const override;
    bool canRecord(QString *why) override;
    bool append(JournalRecord &record, QString *error) override;
    bool voidRecord(qint64 id, const QString &reason, QString *error) override;
    bool setJobState(qint64 id, const QString &state, QString *error) override;
    QList<JournalRecord> records(const JournalFilter &filter = {}) const override;
    QList<JournalRecord> page(const JournalFilter &filter, qint64 beforeId, int limit) const override;
    std::optional<JournalRecord> record(qint64 id) const override;
    std::optional<JournalRecord> recentPrint(int bankIndex, const QString &payee, qint64 amountFen,
                                             const std::array<QString, 3> &issueDate,
                                             const QDateTime &since) const override;
    JournalTotals totals(const JournalFilter &filter = {}) const override;
    qint64 rowCount(const JournalFilter &filter) const override;
    bool setState(qint64 id, RecordState state, int jobId, const QString &words, QString *error) override;
    QList<JournalRecord> unsettled() const override;
    QStringList usedChequeNumbers(const QString &account) const override;
    std::optional<ChequeBook> chequeBook(const QString &account, int chequeType) const override;
    bool setChequeBook(const ChequeBook &book, QString *error) override;
    bool isReadOnly() const override;
    // The file's time of change and size as the folder tells them: every write of any computer
    // changes them.
    qint64 changeStamp() const override;

    // The lock file each read and write takes.
    QString writeLockPath() const;

private:
    class WriteLock;
    // Takes the lock file and opens the journal afresh (a new connection reads what other
    // computers wrote); false with *error when either cannot be done.
    bool reopen(WriteLock &lock, QString *error) const;
    // Runs `call` on the journal opened afresh under the lock file; `none` when that cannot be
    // done (*error, when given, says why).
    template <class Result, class Call> Result locked(Result none, QString *error, Call call) const;

    QString m_path;
    const Clock &m_clock;
    mutable std::unique_ptr<JournalStore> m_journal;
};

} // namespace vozaroz
