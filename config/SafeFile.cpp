/*
 * Opens, reads, creates and replaces files by name, refusing anything at that name that is not a
 * regular file. KindOfName classifies a name with lstat, so a link is seen as a link, and
 * NotAPlainFileReason turns the kind into a message. Each open adds GuardFlags and then rechecks
 * the opened descriptor with fstat before use, clearing O_NONBLOCK only after that.
 * ReplaceFileContent writes the new content into a fresh file and renames it over the old name, so
 * a reader sees either the whole old file or the whole new one. FileLock takes an flock on a lock
 * file beside the target, and FileHandle closes each descriptor it owns when it goes out of scope.
 */
#include "config/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vozaroz {

namespace {

// Opening flags that never follow a link at the last part of the name, never wait on a FIFO and
// never make a terminal the program's own.
constexpr int GuardFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

QByteArray native(const QString &path)
{
    // Converts to the bytes handed to system calls, in the locale's file name encoding.
    return QFile::encodeName(path);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

NameKind kindOf(mode_t mode)
{
    // Character and block devices both count as Device; any mode not matched below is Other.
    if (S_ISREG(mode))
        return NameKind::Regular;
    if (S_ISLNK(mode))
        return NameKind::Link;
    if (S_ISDIR(mode))
        return NameKind::Folder;
    if (S_ISFIFO(mode))
        return NameKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return NameKind::Device;
    if (S_ISSOCK(mode))
        return NameKind::Socket;
    return NameKind::Other;
}

// Clears O_NONBLOCK once the descriptor is known to be a regular file's.
void makeBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    // When F_GETFL fails, the descriptor is left as it is.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

QString parentFolder(const QString &path)
{
    // A bare name such as "a.ini" gives ".", the working folder.
    return QFileInfo(path).path();
}

} // namespace

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    // The self-move check keeps close() from shutting the very descriptor about to be taken over.
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

FileHandle::~FileHandle()
{
    close();
}

int FileHandle::release()
{
    // Ownership passes to the caller, who must close the descriptor; this handle no longer will.
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void FileHandle::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset to -1 so that a second close, or the destructor, never closes a descriptor number
    // reused since.
    m_fd = -1;
}

NameKind KindOfName(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(native(path).constData(), &st) != 0)
        return errno == ENOENT ? NameKind::Missing : NameKind::Other;
    return kindOf(st.st_mode);
}

QString NotAPlainFileReason(NameKind kind)
{
    QString what;
    switch (kind) {
    case NameKind::Link:
        what = QStringLiteral("符号链接");
        break;
    case NameKind::Folder:
        what = QStringLiteral("文件夹");
        break;
    case NameKind::Fifo:
        what = QStringLiteral("命名管道");
        break;
    case NameKind::Device:
        what = QStringLiteral("设备文件");
        break;
    case NameKind::Socket:
        what = QStringLiteral("套接字");
        break;
    case NameKind::Missing:
    case NameKind::Regular:
    case NameKind::Other:
        // Missing, Regular and Other get the generic message; every other kind gets a message that
        // also names the kind.
        return QStringLiteral("它不是普通文件");
    }
    return QStringLiteral("它是%1，不是普通文件").arg(what);
}

bool CheckPlainName(const QString &path, QString *error)
{
    const NameKind kind = KindOfName(path);
    // A missing name passes, since the write may create it.
    if (kind == NameKind::Missing || kind == NameKind::Regular)
        return true;
    if (error)
        *error =
            QStringLiteral("无法写入 %1：%2，未写入任何内容").arg(shown(path), NotAPlainFileReason(kind));
    return false;
}

FileHandle OpenPlainFile(const QString &path, int flags, QString *error, bool *missing)
{
    if (missing)
        *missing = false;
    // The name is looked at first, so that a device is never opened at all.
    const NameKind kind = KindOfName(path);
    if (kind != NameKind::Regular && kind != NameKind::Missing) {
        if (error)
            *error = NotAPlainFileReason(kind);
        return {};
    }
    // O_NOFOLLOW makes the open fail with ELOOP if a link was put at the name after the lstat;
    // that is reported as a link below. O_NONBLOCK keeps an open of a FIFO from waiting.
    FileHandle file(::open(native(path).constData(), flags | GuardFlags));
    if (!file.isOpen()) {
        const int why = errno;
        if (missing)
            *missing = why == ENOENT;
        if (error)
            *error = why == ELOOP ? NotAPlainFileReason(NameKind::Link) : systemReason(why);
        return {};
    }
    struct stat st
    {
    };
    // The name may have changed between the lstat and the open, so the descriptor's own type has
    // the last word.
    if (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = NotAPlainFileReason(kindOf(st.st_mode));
        return {};
    }
    makeBlocking(file.fd());
    return file;
}

ReadOutcome ReadPlainFile(const QString &path, qint64 cap, QByteArray *content, QString *error)
{
    // Cleared first, so every path out of this function other than Read leaves the content empty.
    content->clear();
    bool missing = false;
    QString why;
    const FileHandle file = OpenPlainFile(path, O_RDONLY, &why, &missing);
    if (!file.isOpen()) {
        // A missing file is not an error: *error is left untouched.
        if (missing)
            return ReadOutcome::Missing;
        if (error)
            *error = why;
        return ReadOutcome::Refused;
    }
    struct stat st
    {
    };
    ::fstat(file.fd(), &st);
    const auto tooLarge = [&] {
        content->clear();
        if (error)
            *error = QStringLiteral("文件大于 %1 MB").arg(cap / (1024 * 1024));
        return ReadOutcome::Refused;
    };
    if (st.st_size > cap)
        return tooLarge();
    // Read to the end, not to the size first seen: the file may grow meanwhile, up to the cap.
    content->resize(st.st_size + 1);
    qsizetype have = 0;
    for (;;) {
        if (have == content->size()) {
            if (have > cap)
                return tooLarge();
            // Grows to have*2+4096, never past cap+1. Example: size 100 gives a 101-byte buffer;
            // if all 101 bytes are read, the buffer grows to 4298. A buffer of cap+1 bytes that
            // fills reaches the check above, so the file is refused as too large.
            content->resize(std::min<qsizetype>(cap + 1, have * 2 + 4096));
        }
        const ssize_t n = ::read(file.fd(), content->data() + have, content->size() - have);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            content->clear();
            if (error)
                *error = systemReason(e);
            return ReadOutcome::Refused;
        }
        if (n == 0)
            break;
        have += n;
    }
    if (have > cap)
        return tooLarge();
    content->truncate(have);
    return ReadOutcome::Read;
}

bool IsGroupSharedFolder(const QString &folder)
{
    const QByteArray name = native(folder);
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0)
        return false;
    if (st.st_mode & S_ISGID)
        return true;
    // Besides the setgid bit, a folder counts as shared when it has a default POSIX ACL, that is,
    // when the attribute's size is above zero. A folder that cannot be stat'ed does not count.
    return ::getxattr(name.constData(), "system.posix_acl_default", nullptr, 0) > 0;
}

bool ShareLikeFolder(int fd, const QString &folder)
{
    // Outside a shared folder, nothing is changed and the call reports success.
    if (!IsGroupSharedFolder(folder))
        return true;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return false;
    // Keeps the permission and special bits and adds group read and write; example: 0644 becomes
    // 0664, while a file already at 0664 needs no chmod.
    const mode_t wanted = (st.st_mode & 07777) | S_IRGRP | S_IWGRP;
    // With an ACL the group bits are its mask: the named users and groups get their write too.
    return wanted == (st.st_mode & 07777) || ::fchmod(fd, wanted) == 0;
}

bool ShareOwnFileLikeFolder(const QString &path)
{
    const QString folder = parentFolder(path);
    if (!IsGroupSharedFolder(folder))
        return true;
    // A path descriptor: closing it leaves the file's record locks alone.
    const FileHandle file(::open(native(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st
    {
    };
    // Only a regular file owned by the effective user is changed.
    if (!file.isOpen() || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    const mode_t wanted = (st.st_mode & 07777) | S_IRGRP | S_IWGRP;
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(file.fd());
    // fchmod does not accept an O_PATH descriptor, so the change goes through the descriptor's
    // /proc name, which reaches the same file.
    return wanted == (st.st_mode & 07777) || ::chmod(self.constData(), wanted) == 0;
}

FileHandle CreateNewFile(const QString &path, QString *error)
{
    // O_EXCL makes any existing name fail, whatever its kind; 0666 is then narrowed by the umask.
    FileHandle file(::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | GuardFlags, 0666));
    if (!file.isOpen()) {
        const int why = errno;
        const NameKind kind = KindOfName(path);
        if (error)
            *error = why == EEXIST && kind != NameKind::Regular && kind != NameKind::Missing
                         ? NotAPlainFileReason(kind)
                         : systemReason(why);
        return {};
    }
    makeBlocking(file.fd());
    ShareLikeFolder(file.fd(), parentFolder(path));
    return file;
}

bool WriteAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // write may take only part of the data, so the loop goes on until everything is written;
        // EINTR is retried.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes is turned into ENOSPC so that callers reading errno get a
            // reason.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

Replaced ReplaceFileContent(const QString &path, const QByteArray &data,
                            const std::function<bool(int)> &prepare, QString *error)
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("无法写入 %1：%2").arg(shown(path), why);
        return Replaced::Failed;
    };
    const NameKind kind = KindOfName(path);
    if (kind != NameKind::Missing && kind != NameKind::Regular)
        return failed(NotAPlainFileReason(kind) + QStringLiteral("，未写入任何内容"));

    // The new file has no name while it is written (a program killed meanwhile leaves nothing
    // behind); where the file system cannot do that, a name of its own beside the old one, made new.
    const QByteArray folderName = native(parentFolder(path));
    // O_TMPFILE makes an unnamed file in the target's folder, which keeps the later rename within
    // one file system.
    FileHandle file(::open(folderName.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    const bool anonymous = file.isOpen();
    QString temporary;
    // Example name: "a.ini.0000002a.tmp", built from 8 hex digits of a random number.
    const auto newName = [&] {
        return path +
               QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
    };
    // Runs only when O_TMPFILE failed; up to 100 random names are tried, and only EEXIST moves on
    // to the next one.
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        temporary = newName();
        file =
            FileHandle(::open(native(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | GuardFlags, 0666));
        if (!file.isOpen() && errno != EEXIST)
            return failed(systemReason(errno));
    }
    if (!file.isOpen())
        return failed(systemReason(EEXIST));
    const auto discard = [&] {
        // An unnamed file vanishes when closed; a named one must also be unlinked.
        file.close();
        if (!temporary.isEmpty())
            ::unlink(native(temporary).constData());
    };
    ShareLikeFolder(file.fd(), parentFolder(path));
    // The data are synced to disk before any name points to them, so the renamed file is never
    // empty or partly written.
    if (!WriteAll(file.fd(), data) || ::fsync(file.fd()) != 0) {
        const int why = errno;
        discard();
        return failed(systemReason(why));
    }
    // prepare gets the descriptor once the data are on disk and before the old file is replaced;
    // returning false removes the new file and leaves the old one as it was.
    if (prepare && !prepare(file.fd())) {
        discard();
        return Replaced::NotPrepared;
    }
    if (anonymous) {
        // A name for the whole file, made new, for the rename.
        const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(file.fd());
        for (int attempt = 0; attempt < 100 && temporary.isEmpty(); ++attempt) {
            const QString candidate = newName();
            // AT_SYMLINK_FOLLOW makes linkat name the file the /proc entry points to, not the
            // entry itself.
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, native(candidate).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                temporary = candidate;
            else if (errno != EEXIST)
                return failed(systemReason(errno));
        }
        if (temporary.isEmpty())
            return failed(systemReason(EEXIST));
    }
    const QByteArray temporaryName = native(temporary);
    // rename() replaces the name itself: were it made a link meanwhile, the link is replaced, and
    // nothing is written where it points.
    if (::rename(temporaryName.constData(), native(path).constData()) != 0) {
        const int why = errno;
        discard();
        return failed(systemReason(why));
    }
    return Replaced::Done;
}

bool RenameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    // RENAME_NOREPLACE fails with EEXIST when the target exists; only the errors that mean the
    // flag is unsupported lead to the fallback.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system without that flag: a second name made new, then the old name taken away.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    if (::unlink(source.constData()) != 0) {
        const int why = errno;
        ::unlink(target.constData());
        errno = why;
        return false;
    }
    return true;
}

FileLock::Outcome FileLock::tryLock(int waitMs, QString *error)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const QByteArray name = native(m_path);
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("无法建立锁文件 %1：%2，未写入任何内容").arg(shown(m_path), why);
        return Outcome::Refused;
    };
    // Releases any lock this object already holds before trying again.
    unlock();
    for (;;) {
        const NameKind kind = KindOfName(m_path);
        if (kind != NameKind::Missing && kind != NameKind::Regular)
            return refuse(NotAPlainFileReason(kind));
        // A lock on a read-only descriptor is enough, so another user's lock file serves too.
        FileHandle file(::open(name.constData(), O_RDONLY | O_CREAT | GuardFlags, 0666));
        if (!file.isOpen()) {
            const int why = errno;
            if (why == EACCES && kind == NameKind::Missing)
                return refuse(systemReason(why));
            return refuse(why == ELOOP ? NotAPlainFileReason(NameKind::Link) : systemReason(why));
        }
        struct stat held
        {
        };
        if (::fstat(file.fd(), &held) != 0 || !S_ISREG(held.st_mode))
            return refuse(NotAPlainFileReason(kindOf(held.st_mode)));
        // Group sharing is applied only when the name was missing before this open, that is, when
        // this call probably made the lock file.
        if (kind == NameKind::Missing)
            ShareLikeFolder(file.fd(), parentFolder(m_path));
        // LOCK_NB returns at once; waiting is done by the polling below.
        if (::flock(file.fd(), LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the file between its opening and the lock: the
            // lock counts only on the file that still has the name.
            struct stat named
            {
            };
            if (::lstat(name.constData(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino) {
                m_handle = std::move(file);
                return Outcome::Locked;
            }
            // The name now refers to a different file: the descriptor closes at the end of this
            // pass and the loop tries again at once.
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return refuse(systemReason(errno));
        file.close();
        if (Clock::now() >= deadline)
            return Outcome::Busy;
        // Polls every 20 ms until the deadline; a waitMs of 0 gives a single try. Busy leaves
        // *error untouched.
        QThread::msleep(20);
    }
}

void FileLock::unlock()
{
    if (!m_handle.isOpen())
        return;
    // Removed while still held, so that the next holder always locks the file under the name.
    ::unlink(native(m_path).constData());
    m_handle.close();
}

} // namespace vozaroz
