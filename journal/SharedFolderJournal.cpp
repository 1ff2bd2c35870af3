/*
 * Keeps the cheque journal in a file in a shared folder and lets one program at a time touch it,
 * whichever computer it runs on, through a lock file made by exclusive create. Every operation
 * goes through locked(): it takes the lock, builds a fresh ChequeJournal on the path and opens it,
 * runs the call on it, and the WriteLock destructor removes the lock file once the call returns. A
 * write whose lock or open fails reports JournalSaveFailure's text, and a read of a journal that
 * is not open finds nothing. KindOfFolder sorts folders by their file system, and
 * JournalStartupNotice uses it to warn when the journal sits in a network or FUSE folder and no
 * server is named.
 */
#include "journal/SharedFolderJournal.h"

#include "config/SafeFile.h"
#include "journal/ChequeJournal.h"
#include "journal/JournalServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace vozaroz {

namespace {

// How long take() keeps retrying while a fresh lock file exists, in milliseconds; with 20 ms
// sleeps that is roughly 500 tries.
constexpr int WriteLockWaitMs = 10000;
// A lock file older than this was left by a program that stopped while writing.
constexpr int StaleLockSeconds = 30;

// One row of the table that KindOfFolder compares with statfs's f_type; `name` is what the startup
// notice shows for a match.
struct FileSystemMagic
{
    unsigned long magic;
    FolderKind kind;
    const char *name;
};

// statfs's f_type of the network and FUSE file systems (linux/magic.h and the file systems' own).
constexpr FileSystemMagic SharedFileSystems[] = {
    {0xFF534D42, FolderKind::Network, "CIFS"}, {0xFE534D42, FolderKind::Network, "SMB2"},
    {0x517B, FolderKind::Network, "SMB"},      {0x6969, FolderKind::Network, "NFS"},
    {0x01021997, FolderKind::Network, "9p"},   {0x5346414F, FolderKind::Network, "AFS"},
    {0x00C36400, FolderKind::Network, "Ceph"}, {0x73757245, FolderKind::Network, "Coda"},
    {0x564C, FolderKind::Network, "NCP"},      {0x7461636F, FolderKind::Network, "OCFS2"},
    {0x01161970, FolderKind::Network, "GFS2"}, {0x65735546, FolderKind::Fuse, "FUSE"},
};

} // namespace

// A folder that statfs cannot read counts as Local, so no notice is shown for it, and *name is set
// only on a match.
FolderKind KindOfFolder(const QString &folder, QString *name)
{
    struct statfs fs
    {
    };
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return FolderKind::Local;
    for (const FileSystemMagic &shared : SharedFileSystems) {
        // f_type's type differs between platforms, so both sides are compared as unsigned long;
        // the first row that matches decides the kind.
        if (static_cast<unsigned long>(fs.f_type) == shared.magic) {
            if (name)
                *name = QString::fromLatin1(shared.name);
            return shared.kind;
        }
    }
    return FolderKind::Local;
}

// Returns "" when a server is named or the folder is local; otherwise it returns the notice naming
// the file system and the journal file.
QString JournalStartupNotice(const QString &programFolder, const QString &server)
{
    if (!server.isEmpty())
        return {};
    QString name;
    if (KindOfFolder(programFolder, &name) == FolderKind::Local)
        return {};
    // %1 takes the file system's name from SharedFileSystems, %2 the journal file's path in the
    // platform's separators.
    return QStringLiteral(
               "打印记录保存在网络或共享文件夹（%1）中：\n%2\n\n"
               "几台电脑共用的打印记录应放在 PostgreSQL 服务器上。在这里，程序一次只让一台电脑写入，"
               "写入较慢；文件夹不支持文件锁时不保存打印记录。\n"
               "每台电脑这样启动程序：\n"
               "vozaroz --journal postgresql://用户@服务器:5432/数据库\n"
               "或在设置文件的 [journal] 一节写入 server=postgresql://用户@服务器:5432/数据库"
               "（密码写在 ~/.pgpass 中）。")
        .arg(name, QDir::toNativeSeparators(JournalFilePath(programFolder)));
}

// The lock file of one write: made by an exclusive create, which the folder's server decides for
// every computer, and removed afterwards. One older than StaleLockSeconds is taken over.
class SharedFolderJournal::WriteLock
{
public:
    explicit WriteLock(QString path) : m_path(std::move(path)) {}
    // Removes the lock file only if this object created it and the file at the path still has the
    // inode it made, so a lock that another program took over as stale and made anew is left
    // alone.
    ~WriteLock()
    {
        if (!m_held)
            return;
        struct stat named
        {
        };
        const QByteArray name = QFile::encodeName(m_path);
        if (::lstat(name.constData(), &named) == 0 && named.st_ino == m_inode)
            ::unlink(name.constData());
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    // Loops until the exclusive create succeeds, an error other than "exists" occurs, or
    // WriteLockWaitMs has passed; a stale lock found on the way is removed and the create tried
    // again.
    bool take(QString *error)
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(WriteLockWaitMs);
        const QByteArray name = QFile::encodeName(m_path);
        for (;;) {
            // O_EXCL makes the create fail with EEXIST while a lock file exists, and O_NOFOLLOW
            // refuses a symbolic link placed at the path.
            FileHandle file(
                ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (file.isOpen()) {
                ShareLikeFolder(file.fd(), QFileInfo(m_path).absolutePath());
                // The line names the computer, process and time of the holder, for anyone who
                // opens a lock file that was left behind.
                WriteAll(file.fd(), QStringLiteral("%1 %2 %3\n")
                                        .arg(QSysInfo::machineHostName())
                                        .arg(::getpid())
                                        .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
                                        .toUtf8());
                struct stat held
                {
                };
                ::fstat(file.fd(), &held);
                // Remembered so that the destructor can tell its own lock file from a later one at
                // the same path.
                m_inode = held.st_ino;
                m_held = true;
                return true;
            }
            // Anything but EEXIST is not another writer, so waiting would not help and take()
            // fails at once with the system's words.
            if (errno != EEXIST) {
                *error =
                    QStringLiteral("无法建立锁文件 %1：%2")
                        .arg(QDir::toNativeSeparators(m_path), QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
            struct stat other
            {
            };
            // When lstat fails, the lock was removed in between, and the next pass simply tries
            // the create again.
            if (::lstat(name.constData(), &other) == 0) {
                // A directory, link or other non-regular entry at the path is never removed; the
                // lock cannot be taken at all.
                if (!S_ISREG(other.st_mode)) {
                    *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(m_path),
                                                          NotAPlainFileReason(KindOfName(m_path)));
                    return false;
                }
                // The lock file is written only when created, so its modification time is its age;
                // e.g. made at 100 s, now 131 s: 31 > 30, so it is unlinked.
                if (::time(nullptr) - other.st_mtime > StaleLockSeconds)
                    ::unlink(name.constData());
            }
            // Once the deadline passes with the lock still held by someone else, it gives up,
            // saying another computer is writing.
            if (Clock::now() >= deadline) {
                *error = QStringLiteral("另一台电脑正在写入打印记录（锁文件 %1）")
                             .arg(QDir::toNativeSeparators(m_path));
                return false;
            }
            QThread::msleep(20);
        }
    }

private:
    QString m_path;
    ino_t m_inode = 0;
    bool m_held = false;
};

// m_journal starts unopened on the same path, so exists(), isOpen() and the others can answer
// before open().
SharedFolderJournal::SharedFolderJournal(QString path, const Clock &clock)
    : m_path(std::move(path)), m_clock(clock), m_journal(std::make_unique<ChequeJournal>(m_path, m_clock))
{
}

SharedFolderJournal::~SharedFolderJournal() = default;

// The lock file sits beside the journal as "<path>.writing", so every computer that uses the same
// journal path uses the same lock.
QString SharedFolderJournal::writeLockPath() const
{
    return m_path + QStringLiteral(".writing");
}

// The lock is taken before the journal is rebuilt, so the file is read only while no other
// computer writes it; the previous ChequeJournal is destroyed on each call.
bool SharedFolderJournal::reopen(WriteLock &lock, QString *error) const
{
    if (!lock.take(error))
        return false;
    // A new connection reads the file as the folder's server has it now, not as this computer
    // cached it.
    m_journal = std::make_unique<ChequeJournal>(m_path, m_clock);
    return m_journal->open(error);
}

// Returns `none` with the lock or open failure in *error, or otherwise the call's own result; the
// lock lives until this function returns, so it covers the whole call.
template <class Result, class Call>
Result SharedFolderJournal::locked(Result none, QString *error, Call call) const
{
    WriteLock lock(writeLockPath());
    QString why;
    if (!reopen(lock, &why)) {
        if (error)
            *error = why;
        return none;
    }
    return call(*m_journal);
}

QString SharedFolderJournal::location() const
{
    return m_path;
}

bool SharedFolderJournal::exists() const
{
    return m_journal->exists();
}

bool SharedFolderJournal::open(QString *error)
{
    // Succeeds when the lock is taken and the file opens; the call adds nothing further.
    return locked(false, error, [](JournalStore &) { return true; });
}

// Answers for the journal opened by the latest reopen, which every locked call replaces.
bool SharedFolderJournal::isOpen() const
{
    return m_journal->isOpen();
}

QString SharedFolderJournal::setAsidePath() const
{
    return m_journal->setAsidePath();
}

qint64 SharedFolderJournal::rowsKept() const
{
    return m_journal->rowsKept();
}

bool SharedFolderJournal::canRecord(QString *why)
{
    // The same `why` receives a lock or open failure as well as the journal's own reason for
    // refusing.
    return locked(false, why, [why](JournalStore &journal) { return journal.canRecord(why); });
}

bool SharedFolderJournal::append(JournalRecord &record, QString *error)
{
    // `why` catches only a lock or open failure, which is wrapped in JournalSaveFailure; the
    // journal's own refusal reaches *error through the lambda unchanged.
    QString why;
    const bool written =
        locked(false, &why, [&](JournalStore &journal) { return journal.append(record, error); });
    if (!written && !why.isEmpty() && error)
        *error = JournalSaveFailure(m_path, why);
    return written;
}

bool SharedFolderJournal::voidRecord(qint64 id, const QString &reason, QString *error)
{
    QString why;
    const bool done =
        locked(false, &why, [&](JournalStore &journal) { return journal.voidRecord(id, reason, error); });
    if (!done && !why.isEmpty() && error)
        *error = JournalSaveFailure(m_path, why);
    return done;
}

bool SharedFolderJournal::setJobState(qint64 id, const QString &state, QString *error)
{
    QString why;
    const bool done =
        locked(false, &why, [&](JournalStore &journal) { return journal.setJobState(id, state, error); });
    if (!done && !why.isEmpty() && error)
        *error = JournalSaveFailure(m_path, why);
    return done;
}

QList<JournalRecord> SharedFolderJournal::records(const JournalFilter &filter) const
{
    // Reads take the lock as well, so they wait while another computer writes; the reason for a
    // failure is dropped and the result is empty.
    if (!isOpen())
        return {}; // a read of a journal that is not open finds nothing
    return locked(QList<JournalRecord>(), nullptr,
                  [&](JournalStore &journal) { return journal.records(filter); });
}

QList<JournalRecord> SharedFolderJournal::page(const JournalFilter &filter, qint64 beforeId, int limit) const
{
    if (!isOpen())
        return {}; // a read of a journal that is not open finds nothing
    return locked(QList<JournalRecord>(), nullptr,
                  [&](JournalStore &journal) { return journal.page(filter, beforeId, limit); });
}

std::optional<JournalRecord> SharedFolderJournal::record(qint64 id) const
{
    if (!isOpen())
        return std::nullopt; // a read of a journal that is not open finds nothing
    return locked(std::optional<JournalRecord>(), nullptr,
                  [&](JournalStore &journal) { return journal.record(id); });
}

std::optional<JournalRecord> SharedFolderJournal::recentPrint(int bankIndex, const QString &payee,
                                                              qint64 amountFen,
                                                              const std::array<QString, 3> &issueDate,
                                                              const QDateTime &since) const
{
    if (!isOpen())
        return std::nullopt; // a read of a journal that is not open finds nothing
    return locked(std::optional<JournalRecord>(), nullptr, [&](JournalStore &journal) {
        return journal.recentPrint(bankIndex, payee, amountFen, issueDate, since);
    });
}

JournalTotals SharedFolderJournal::totals(const JournalFilter &filter) const
{
    if (!isOpen())
        return {}; // a read of a journal that is not open finds nothing
    return locked(JournalTotals(), nullptr, [&](JournalStore &journal) { return journal.totals(filter); });
}

qint64 SharedFolderJournal::rowCount(const JournalFilter &filter) const
{
    if (!isOpen())
        return 0; // a read of a journal that is not open finds nothing
    return locked(qint64(0), nullptr, [&](JournalStore &journal) { return journal.rowCount(filter); });
}

bool SharedFolderJournal::setState(qint64 id, RecordState state, int jobId, const QString &words,
                                   QString *error)
{
    QString why;
    const bool done = locked(
        false, &why, [&](JournalStore &journal) { return journal.setState(id, state, jobId, words, error); });
    if (!done && !why.isEmpty() && error)
        *error = JournalSaveFailure(m_path, why);
    return done;
}

QList<JournalRecord> SharedFolderJournal::unsettled() const
{
    if (!isOpen())
        return {}; // a read of a journal that is not open finds nothing
    return locked(QList<JournalRecord>(), nullptr, [](JournalStore &journal) { return journal.unsettled(); });
}

QStringList SharedFolderJournal::usedChequeNumbers(const QString &account) const
{
    if (!isOpen())
        return {}; // a read of a journal that is not open finds nothing
    return locked(QStringList(), nullptr,
                  [&](JournalStore &journal) { return journal.usedChequeNumbers(account); });
}

std::optional<ChequeBook> SharedFolderJournal::chequeBook(const QString &account, int chequeType) const
{
    if (!isOpen())
        return std::nullopt; // a read of a journal that is not open finds nothing
    return locked(std::optional<ChequeBook>(), nullptr,
                  [&](JournalStore &journal) { return journal.chequeBook(account, chequeType); });
}

bool SharedFolderJournal::setChequeBook(const ChequeBook &book, QString *error)
{
    QString why;
    const bool done =
        locked(false, &why, [&](JournalStore &journal) { return journal.setChequeBook(book, error); });
    if (!done && !why.isEmpty() && error)
        *error = JournalSaveFailure(m_path, why);
    return done;
}

// Read from the journal opened by the latest reopen, without taking the lock.
bool SharedFolderJournal::isReadOnly() const
{
    return m_journal->isReadOnly();
}

// Nanosecond modification time plus size, so a write that changes either changes the stamp; e.g.
// 1700000000 s, 250 ns and 8192 bytes give 1700000000000008442, and the stamp is 0 when stat
// fails.
qint64 SharedFolderJournal::changeStamp() const
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return 0;
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec + st.st_size;
}

} // namespace vozaroz
