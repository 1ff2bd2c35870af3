#pragma once

// Files in a program folder that other users may write too (a group folder, a shared drive): every
// file the program reads, creates, replaces, renames or appends to there is reached without
// following a link, and only when it is a regular file. A link, a FIFO, a device or a folder
// under such a name is refused with a message that names it, and nothing is written. The folder
// itself may be a link or a mount point: only the last part of a name is checked.

#include <QByteArray>
#include <QString>
#include <functional>

namespace vozaroz {

// What stands at a name, the name not followed when it is a link.
enum class NameKind
{
    Missing,
    Regular,
    Link,
    Folder,
    Fifo,
    Device,
    Socket,
    Other,
};

NameKind KindOfName(const QString &path);

// "它是符号链接，不是普通文件" and the like, for a name that is neither missing nor regular.
QString NotAPlainFileReason(NameKind kind);

// True when the name is missing or a regular file; else false with "无法写入 <path>：<reason>，未写入任何
// 内容" in *error.
bool CheckPlainName(const QString &path, QString *error);

// A file descriptor that closes itself.
class FileHandle final
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(FileHandle &&other) noexcept : m_fd(other.release()) {}
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle();

    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int release();
    void close();

private:
    int m_fd = -1;
};

// Opens an existing regular file (flags O_RDONLY or O_RDWR), never following a link and never
// waiting on a FIFO. On failure the handle is closed, *missing (when given) tells whether the name
// was free, and *error says why with the name.
FileHandle OpenPlainFile(const QString &path, int flags, QString *error, bool *missing = nullptr);

// The settings file, the lock file and the journal are read up to this size.
inline constexpr qint64 SettingsFileSizeCap = 16 * 1024 * 1024;

enum class ReadOutcome
{
    Read,
    Missing,
    Refused, // not a regular file, larger than the cap, or not readable: *error says which
};

// Reads a whole regular file of at most `cap` bytes.
ReadOutcome ReadPlainFile(const QString &path, qint64 cap, QByteArray *content, QString *error);

// A folder is shared with a group when new files in it take its group (the setgid bit) or when it
// has a default ACL.
bool IsGroupSharedFolder(const QString &folder);

// Gives a file just made in `folder` the mode the settings file rules give new files: what the
// umask (or the folder's default ACL) leaves, and readable and writable by the group when the
// folder is shared with a group, so that every user of the folder can write it.
bool ShareLikeFolder(int fd, const QString &folder);

// The same for a regular file this user owns, by its name (never following a link): for a file
// made by another program, as SQLite makes a database's side files. It opens no descriptor whose
// closing could take away this program's locks on the file.
bool ShareOwnFileLikeFolder(const QString &path);

// Creates a file under a name nothing holds yet (not even a dangling link), with ShareLikeFolder's
// mode. On failure *error names it and says why.
FileHandle CreateNewFile(const QString &path, QString *error);

enum class Replaced
{
    Done,
    Failed,
    NotPrepared, // `prepare` said no; nothing changed
};

// Writes `data` to a new file beside `path` and renames it onto `path` in one atomic step; `path`
// must be missing or a regular file. `prepare`, when given, readies the new file (by its descriptor)
// before that step. Each write goes straight to the disk, so that a full disk fails the write itself.
Replaced ReplaceFileContent(const QString &path, const QByteArray &data,
                            const std::function<bool(int)> &prepare, QString *error);

// Writes all of `data` at the descriptor's position; false with errno set otherwise.
bool WriteAll(int fd, const QByteArray &data);

// Renames `from` to `to` only when nothing stands at `to` (not even a dangling link): never replaces
// or writes through anything. False with errno EEXIST when `to` is taken.
bool RenameWithoutReplacing(const QString &from, const QString &to);

// An exclusive lock between programs on a lock file beside a file (<file>.lock): a lock on the open
// file (flock), so that one left by a killed program is free at once. The lock file is opened
// without following a link and without waiting on a FIFO; it is removed when the lock is released.
class FileLock final
{
public:
    explicit FileLock(QString lockPath) : m_path(std::move(lockPath)) {}
    ~FileLock() { unlock(); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    enum class Outcome
    {
        Locked,
        Busy,    // another program held it for the whole wait
        Refused, // the lock file cannot be made or is not a regular file: *error says why
    };
    Outcome tryLock(int waitMs, QString *error);
    void unlock();
    QString path() const { return m_path; }

private:
    QString m_path;
    FileHandle m_handle;
};

} // namespace vozaroz
