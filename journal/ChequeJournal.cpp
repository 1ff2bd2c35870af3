#include "journal/ChequeJournal.h"

#include "config/SafeFile.h"
#include "journal/JournalColumns.h"
#include "journal/JournalSchema.h"
#include "journal/JournalSql.h"
#include "journal/SharedFolderJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <QVarLengthArray>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vozaroz {

namespace {

// SQLite's result codes for a file that is not a database and for a damaged one.
const QString SqliteCorrupt = QStringLiteral("11");
const QString SqliteNotADatabase = QStringLiteral("26");

bool exec(QSqlQuery &q, const QString &sql, const QVariantList &binds = {})
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &value : binds)
        q.addBindValue(value);
    return q.exec();
}

// The schema steps (JournalSchemaSteps): step n brings user_version n - 1 to n, its statements
// joined by ";".
const QStringList &migrationSteps()
{
    static const QStringList steps = [] {
        QStringList steps;
        for (const QStringList &statements : JournalSchemaSteps(SqlDialect::Sqlite))
            steps << statements.join(u';');
        return steps;
    }();
    return steps;
}

// SQLite's lock bytes in a database file (its unix locking): every connection of a journal in WAL
// mode holds a read lock on the shared range for as long as it is open.
constexpr off_t SqlitePendingByte = 0x40000000;
constexpr off_t SqliteLockBytes = 2 + 510; // the pending and reserved bytes and the shared range

// Takes a write lock on SQLite's lock bytes, as an open file description lock: it is had only while
// no connection of any program (this one's included) holds the file open, and it stays with `file`.
bool lockAgainstEveryConnection(const FileHandle &file)
{
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = SqlitePendingByte;
    lock.l_len = SqliteLockBytes;
    return ::fcntl(file.fd(), F_OFD_SETLK, &lock) == 0;
}

// Whether the file system of a file's folder has no room left for this user.
bool diskFull(const QString &path)
{
    struct statvfs fs
    {
    };
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &fs) != 0)
        return false;
    return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 64 * 1024;
}

// SQLite's error in words for the user, its own words in brackets; `path` is the journal, whose
// disk is looked at when a write failed.
QString describeSqlError(const QSqlError &error, const QString &path = {})
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    QString words;
    switch (code) {
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 23: // SQLITE_AUTH
        words = QStringLiteral("没有写入权限（文件或文件夹是只读的，或属于其他用户）");
        break;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        words = QStringLiteral("另一个程序正在写入打印记录");
        break;
    case 10: // SQLITE_IOERR: a write that found no room is a full disk
        words =
            !path.isEmpty() && diskFull(path) ? QStringLiteral("磁盘已满") : QStringLiteral("读写文件时出错");
        break;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        words = QStringLiteral("文件已损坏");
        break;
    case 13: // SQLITE_FULL
        words = QStringLiteral("磁盘已满");
        break;
    case 19: // SQLITE_CONSTRAINT: the unique cheque number of an account
        words = QStringLiteral("这个出票人账号的支票号码已经登记过");
        break;
    case 14: // SQLITE_CANTOPEN
        words = QStringLiteral("无法打开文件");
        break;
    default:
        words = QStringLiteral("数据库出错");
        break;
    }
    const QString own = error.text().trimmed();
    return own.isEmpty() ? words : words + QStringLiteral("（") + own + QStringLiteral("）");
}

// The journal and its side files: each must be missing or a regular file. "" when they are; else
// the refusal, naming the file.
QString checkJournalNames(const QString &path)
{
    for (const QString &name : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        const NameKind kind = KindOfName(name);
        if (kind != NameKind::Missing && kind != NameKind::Regular)
            return QStringLiteral("%1：%2，程序不会打开它")
                .arg(QDir::toNativeSeparators(name), NotAPlainFileReason(kind));
    }
    return {};
}

// Copies what a descriptor's file holds into a new file.
bool copyWhole(int fd, const QString &to)
{
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (out.write(buffer.constData(), n) != n)
            return false;
        at += n;
    }
}

// The descriptors this program has open.
QSet<int> openDescriptors()
{
    QSet<int> open;
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd"))
                                    .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        open.insert(entry.toInt());
    return open;
}

// The device and inode a name stands for, not following a link; {0, 0} when none.
std::pair<dev_t, ino_t> identityOf(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {st.st_dev, st.st_ino};
}

} // namespace

QString JournalFilePath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QString::fromUtf16(JournalFileName));
}

ChequeJournal::ChequeJournal(QString path, const Clock &clock)
    : SqlJournal(SqlDialect::Sqlite), m_path(std::move(path)), m_clock(clock),
      m_connection(QStringLiteral("journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

ChequeJournal::~ChequeJournal()
{
    close();
}

void ChequeJournal::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    CloseSqlConnection(m_connection);
    m_open = false;
    m_readOnly = false;
}

bool ChequeJournal::openDatabase(QString *error)
{
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        *error = QStringLiteral("没有 Qt 的 SQLite 驱动（libqt6sql6-sqlite）");
        return false;
    }
    // SQLite follows a link at the database's name and makes the file with its own mode: the names
    // are checked first, and a missing journal is made here, by the rules of the folder's new files.
    if (const QString refused = checkJournalNames(m_path); !refused.isEmpty()) {
        *error = refused;
        return false;
    }
    if (KindOfName(m_path) == NameKind::Missing) {
        QString why;
        if (!CreateNewFile(m_path, &why).isOpen() && KindOfName(m_path) != NameKind::Regular) {
            *error = QStringLiteral("无法建立 %1：%2").arg(QDir::toNativeSeparators(m_path), why);
            return false;
        }
    } else {
        // A journal an older version made with SQLite's own mode: its owner gives it, and its side
        // files, the mode of the folder's new files.
        shareOwnFiles();
    }
    m_identity = identityOf(m_path);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    const QSet<int> before = openDescriptors();
    if (!db.open()) {
        *error = describeSqlError(db.lastError(), m_path);
        return false;
    }
    // SQLite opens the name as it stands then: had it been made a link after the check above, the
    // file it opened is another one, and it is left at once.
    bool ours = false;
    bool other = false;
    for (const int fd : openDescriptors() - before) {
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            (std::pair(st.st_dev, st.st_ino) == m_identity ? ours : other) = true;
    }
    if (other && !ours) {
        db.close();
        *error = QStringLiteral("%1：%2，程序不会打开它")
                     .arg(QDir::toNativeSeparators(m_path), NotAPlainFileReason(NameKind::Link));
        return false;
    }
    return true;
}

void ChequeJournal::shareOwnFiles() const
{
    for (const QString &name : {m_path, m_path + QStringLiteral("-wal"), m_path + QStringLiteral("-shm")})
        ShareOwnFileLikeFolder(name);
}

bool ChequeJournal::isDamaged() const
{
    QByteArray head(16, '\0');
    ssize_t n = -1;
    {
        // Closed before the check below: closing a descriptor of the file would take away the
        // locks SQLite holds on it in this program.
        const FileHandle file = OpenPlainFile(m_path, O_RDONLY, nullptr);
        if (!file.isOpen())
            return false; // not readable: reported by the opening, never moved aside
        n = ::read(file.fd(), head.data(), head.size());
    }
    if (n == 0)
        return false; // a new journal
    if (n != head.size() || head != QByteArray("SQLite format 3", 16))
        return true;

    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (m_damageCheckDeferred) {
        // The schema only; the whole file is checked later, away from the window.
        if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next())
            return false;
        const QString code = q.lastError().nativeErrorCode();
        return code == SqliteCorrupt || code == SqliteNotADatabase;
    }
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        const QString code = q.lastError().nativeErrorCode();
        return code == SqliteCorrupt || code == SqliteNotADatabase;
    }
    return !q.next() || q.value(0).toString() != QStringLiteral("ok");
}

bool ChequeJournal::setAside(QString *error)
{
    close();
    // Only while no other program holds the file open: its next record would go into the file put
    // aside. The lock stays until the readable rows are copied.
    QString why;
    const FileHandle held = OpenPlainFile(m_path, O_RDWR, &why);
    if (!held.isOpen()) {
        *error = QStringLiteral("损坏的打印记录 %1 无法打开：%2").arg(QDir::toNativeSeparators(m_path), why);
        return false;
    }
    if (!lockAgainstEveryConnection(held)) {
        const int why = errno;
        *error = why == EAGAIN || why == EACCES
                     ? QStringLiteral("打印记录 %1 已损坏，但另一个程序正打开着它，因此没有改动它。"
                                      "请关闭其他使用这个文件夹的支票套打程序后重新打开本程序。")
                           .arg(QDir::toNativeSeparators(m_path))
                     : QStringLiteral("损坏的打印记录 %1 无法锁定，因此没有改动它：%2")
                           .arg(QDir::toNativeSeparators(m_path), QString::fromLocal8Bit(std::strerror(why)));
        return false;
    }
    const QFileInfo info(m_path);
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target;
    for (int n = 1;; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        target = info.dir().filePath(info.completeBaseName() + QStringLiteral("-damaged-") + stamp + suffix +
                                     u'.' + info.suffix());
        // Never onto a name that is taken, whatever stands there (a link included).
        if (RenameWithoutReplacing(m_path, target))
            break;
        if (errno != EEXIST || n >= 1000) {
            *error = QStringLiteral("损坏的打印记录 %1 无法改名：%2")
                         .arg(QDir::toNativeSeparators(m_path), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    // The write-ahead log and its index belong to the old file; a new journal must not read them.
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (KindOfName(m_path + side) == NameKind::Regular &&
            !RenameWithoutReplacing(m_path + side, target + side))
            ::unlink(QFile::encodeName(m_path + side).constData());
    }
    m_setAside = target;
    if (!openDatabase(error) || !migrate(error))
        return false;
    // The rows are read from a private copy of the file and its log: the file put aside stays as it
    // was, and this program's lock on it, held until the copy is done, stands in no reader's way.
    QString base = QDir::tempPath();
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    const QTemporaryDir scratch(QDir(base).filePath(QStringLiteral("vozaroz-journal-XXXXXX")));
    const QString copy = scratch.filePath(QStringLiteral("journal.sqlite"));
    if (scratch.isValid() && copyWhole(held.fd(), copy)) {
        const FileHandle log = OpenPlainFile(target + QStringLiteral("-wal"), O_RDONLY, nullptr);
        if (!log.isOpen() || copyWhole(log.fd(), copy + QStringLiteral("-wal")))
            m_rowsKept = copyReadableRows(copy);
    }
    return true;
}

qint64 ChequeJournal::copyReadableRows(const QString &damaged)
{
    const QString connection = m_connection + QStringLiteral("-damaged");
    qint64 kept = 0;
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        old.setDatabaseName(damaged);
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (old.open() && db.transaction()) {
            QSqlQuery read(old);
            // A file shorter than its header says is read as far as it goes (this is a private copy).
            read.exec(QStringLiteral("PRAGMA writable_schema = ON"));
            read.setForwardOnly(true);
            QSqlQuery write(db);
            write.prepare(QStringLiteral("INSERT INTO cheques (%1) VALUES (%2)")
                              .arg(JournalSelectColumns(), SqlPlaceholders(JournalColumns().size())));
            // A column the damaged file lacks: one a later schema added gets its default (that of an
            // empty record), another 0.
            const QVariantList empty = JournalColumnValues(JournalRecord{});
            const auto copyRow = [&] {
                const QSqlRecord row = read.record();
                write.addBindValue(read.value(QStringLiteral("id")));
                for (qsizetype c = 1; c < JournalColumns().size(); ++c) {
                    const JournalColumnInfo &column = JournalColumns()[c];
                    const int at = row.indexOf(QString::fromLatin1(column.sqlName));
                    write.addBindValue(at >= 0            ? read.value(at)
                                       : column.since > 1 ? empty[c - 1]
                                                          : QVariant(0));
                }
                if (write.exec())
                    ++kept;
            };
            // In id order, a batch at a time; where a damaged page stops the reading, row by row up to
            // the highest id the file still tells, until a row reads again.
            qint64 last = 0;
            qint64 highest = -1;
            for (;;) {
                bool progressed = false;
                if (exec(read, QStringLiteral("SELECT * FROM cheques WHERE id > ? ORDER BY id LIMIT 256"),
                         {last})) {
                    while (read.next()) {
                        last = read.value(QStringLiteral("id")).toLongLong();
                        copyRow();
                        progressed = true;
                    }
                    if (!read.lastError().isValid() && progressed)
                        continue;
                    if (!read.lastError().isValid() && !progressed)
                        break; // the end
                }
                if (highest < 0) {
                    QSqlQuery top(old);
                    for (const QString &sql :
                         {QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'cheques'"),
                          QStringLiteral("SELECT max(id) FROM cheques")}) {
                        if (top.exec(sql) && top.next())
                            highest = std::max(highest, top.value(0).toLongLong());
                    }
                }
                bool found = false;
                for (qint64 id = last + 1; id <= highest && !found; ++id) {
                    if (exec(read, QStringLiteral("SELECT * FROM cheques WHERE id = ?"), {id}) &&
                        read.next()) {
                        last = id;
                        copyRow();
                        found = true;
                    }
                }
                if (!found)
                    break;
            }
            read.finish();
            if (!db.commit()) {
                db.rollback();
                kept = 0;
            }
        }
        old.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return kept;
}

bool ChequeJournal::migrate(QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (!setJournalMode(error))
        return false;
    q.finish();
    const auto readVersion = [&](int *version) {
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
            *error = describeSqlError(q.lastError(), m_path);
            return false;
        }
        *version = q.value(0).toInt();
        q.finish();
        return true;
    };
    const auto tooNew = [&](int version) {
        *error = QStringLiteral("打印记录由较新版本的程序写成（版本 %1）").arg(version);
        m_tooNew = true;
        return false;
    };
    int version = 0;
    if (!readVersion(&version))
        return false;
    if (version == JournalSchemaVersion)
        return true;
    if (version > JournalSchemaVersion)
        return tooNew(version);
    // Creation and every step in one exclusive transaction: a program that starts at the same
    // moment waits (the busy timeout) and then finds the schema done.
    if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        *error = describeSqlError(q.lastError(), m_path);
        return false;
    }
    const auto fail = [&](const QSqlError &why) {
        *error = describeSqlError(why, m_path);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!readVersion(&version))
        return fail(q.lastError());
    if (version > JournalSchemaVersion) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return tooNew(version);
    }
    const QStringList &steps = migrationSteps();
    for (int v = version; v < JournalSchemaVersion; ++v) {
        for (const QString &statement : steps[v].split(u';', Qt::SkipEmptyParts)) {
            if (!q.exec(statement))
                return fail(q.lastError());
        }
    }
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(JournalSchemaVersion)) ||
        !q.exec(QStringLiteral("COMMIT")))
        return fail(q.lastError());
    return true;
}

bool ChequeJournal::checkLocks(QString *error) const
{
    // A probe lock of its own (an open file description lock, out of SQLite's range) taken and
    // given back before SQLite holds any lock on the file: closing this descriptor then takes
    // nothing from it.
    const FileHandle file = OpenPlainFile(m_path, O_RDWR, error);
    if (!file.isOpen())
        return false;
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = SqlitePendingByte + SqliteLockBytes + 1;
    lock.l_len = 1;
    if (::fcntl(file.fd(), F_OFD_SETLK, &lock) != 0 && errno != EAGAIN && errno != EACCES) {
        *error = QStringLiteral("打印记录所在的文件夹不支持文件锁（%1），几台电脑同时写入会丢失记录，"
                                "程序不在这里保存打印记录。几台电脑共用的打印记录应放在 PostgreSQL 服务器上"
                                "（vozaroz --journal postgresql://用户@服务器/数据库）。")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    lock.l_type = F_UNLCK;
    ::fcntl(file.fd(), F_OFD_SETLK, &lock);
    return true;
}

bool ChequeJournal::setJournalMode(QString *error)
{
    // WAL needs every program on one computer (its index is shared memory): in a folder of a
    // network or FUSE file system the journal uses the rollback journal, and only where the
    // folder's locks work.
    const bool local = KindOfFolder(QFileInfo(m_path).absolutePath()) == FolderKind::Local;
    if (!local && !checkLocks(error))
        return false;
    const QString mode = local ? QStringLiteral("wal") : QStringLiteral("delete");
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=") + mode) || !q.next() ||
        q.value(0).toString().compare(mode, Qt::CaseInsensitive) != 0) {
        *error = q.lastError().isValid()
                     ? q.lastError().text()
                     : QStringLiteral("无法使用 %1 模式（另一个程序仍以其他模式打开着打印记录）")
                           .arg(mode.toUpper());
        return false;
    }
    return true;
}

bool ChequeJournal::openReadOnly(QString *error)
{
    close();
    if (const QString refused = checkJournalNames(m_path); !refused.isEmpty()) {
        *error = refused;
        return false;
    }
    // Read through SQLite's own locking when it can; a reader who may not make the side files
    // reads the file as it stands (what a program has not yet moved out of its log is not seen).
    for (const bool immutable : {false, true}) {
        close();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        if (immutable) {
            db.setDatabaseName(QStringLiteral("file:") +
                               QString::fromUtf8(QUrl::toPercentEncoding(m_path, "/")) +
                               QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(m_path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
        }
        if (!db.open()) {
            *error = describeSqlError(db.lastError());
            continue;
        }
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
            *error = describeSqlError(q.lastError());
            continue;
        }
        const int version = q.value(0).toInt();
        q.finish();
        // An older journal: its missing columns as a view of the same name, with the values a
        // new column gives an old row.
        if (version < JournalSchemaVersion) {
            QStringList added;
            for (const JournalColumnInfo &column : JournalColumns()) {
                if (column.since <= version)
                    continue;
                const QString type = QString::fromLatin1(column.sqlType);
                const qsizetype at = type.indexOf(QStringLiteral("DEFAULT "));
                added << (at >= 0 ? type.mid(at + 8) : QStringLiteral("''")) + QStringLiteral(" AS ") +
                             QString::fromLatin1(column.sqlName);
            }
            if (!q.exec(QStringLiteral("CREATE TEMP VIEW cheques AS SELECT *, %1 FROM main.cheques")
                            .arg(added.join(QStringLiteral(", "))))) {
                *error = describeSqlError(q.lastError());
                continue;
            }
        }
        if (!q.exec(QStringLiteral("SELECT count(*) FROM cheques")) || !q.next()) {
            *error = describeSqlError(q.lastError());
            continue;
        }
        // Side files this reader made (the log's index) become the group's, as a writer's do.
        shareOwnFiles();
        m_readOnly = true;
        m_newer = version > JournalSchemaVersion;
        m_open = true;
        return true;
    }
    close();
    return false;
}

bool ChequeJournal::open(QString *error)
{
    if (m_open)
        return true;
    QString why;
    bool ok = false;
    m_tooNew = false;
    // A journal this user may not write, or one a newer program wrote: for reading only.
    const bool writable =
        KindOfName(m_path) != NameKind::Regular || ::access(QFile::encodeName(m_path).constData(), W_OK) == 0;
    if (!writable) {
        if (openReadOnly(&why))
            return true;
        if (error)
            *error = why;
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        close();
        ok = openDatabase(&why);
        if (ok && isDamaged())
            ok = setAside(&why);
        else if (ok)
            ok = migrate(&why);
        // Once this connection holds the file (its read lock, from the first statement on), no
        // other program can put it aside; had one done so while it was being opened, the name now
        // stands for the new file, which is opened instead.
        if (!ok || identityOf(m_path) == m_identity)
            break;
        ok = false;
        why = QStringLiteral("打印记录 %1 在打开时被另一个程序替换").arg(QDir::toNativeSeparators(m_path));
    }
    if (!ok && m_tooNew) {
        QString readWhy;
        if (openReadOnly(&readWhy))
            return true;
    }
    return finishOpen(ok, why, error);
}

bool ChequeJournal::finishOpen(bool opened, const QString &why, QString *error)
{
    if (!opened) {
        close();
        if (error)
            *error = why;
        return false;
    }
    // SQLite made the side files with the journal's mode; one that cannot write the journal makes
    // them only readable for others: where this user owns them, they become the group's too.
    shareOwnFiles();
    m_open = true;
    return true;
}

bool ChequeJournal::exists() const
{
    return QFileInfo::exists(m_path);
}

bool ChequeJournal::canRecord(QString *why)
{
    if (m_readOnly) {
        if (why)
            *why = m_newer ? QStringLiteral("打印记录由较新版本的程序写成，本程序只能查看，不能写入")
                           : QStringLiteral("打印记录是只读的（没有写入权限），只能查看，不能保存记录");
        return false;
    }
    QString reason;
    if (!open(&reason)) {
        if (why)
            *why = reason;
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // A write transaction that writes the schema version it holds, given up: it needs every write
    // permission a record needs (a file SQLite could open only for reading begins the transaction
    // and fails at the first write).
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (why)
            *why = describeSqlError(q.lastError(), m_path);
        return false;
    }
    const bool written = q.exec(QStringLiteral("PRAGMA user_version = %1").arg(JournalSchemaVersion));
    const QSqlError failure = q.lastError();
    q.exec(QStringLiteral("ROLLBACK"));
    if (!written) {
        if (why)
            *why = describeSqlError(failure, m_path);
        return false;
    }
    return true;
}

bool ChequeJournal::append(JournalRecord &record, QString *error)
{
    QString why;
    auto fail = [&](const QString &reason) {
        if (error)
            *error = JournalSaveFailure(m_path, reason);
        return false;
    };
    if (!open(&why))
        return fail(why);
    if (record.uuid.isEmpty())
        record.uuid = NewRecordUuid();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return fail(describeSqlError(db.lastError(), m_path));
    QSqlQuery q(db);
    const QStringList columns = JournalValueColumnNames();
    const QString sql = QStringLiteral("INSERT INTO cheques (%1) VALUES (%2)")
                            .arg(columns.join(u','), SqlPlaceholders(columns.size()));
    if (!exec(q, sql, JournalColumnValues(record))) {
        why = describeSqlError(q.lastError(), m_path);
        db.rollback();
        return fail(why);
    }
    const qint64 id = q.lastInsertId().toLongLong();
    if (!db.commit()) {
        why = describeSqlError(db.lastError(), m_path);
        db.rollback();
        return fail(why);
    }
    record.id = id;
    return true;
}

bool ChequeJournal::voidRecord(qint64 id, const QString &reason, QString *error)
{
    int changed = 0;
    if (!write(QStringLiteral("UPDATE cheques SET voided = 1, void_reason = ?, voided_utc = ? "
                              "WHERE id = ? AND voided = 0"),
               {reason, JournalUtcText(m_clock.nowUtc()), id}, error, &changed))
        return false;
    if (changed != 1) {
        if (error)
            *error = QStringLiteral("这张支票已经作废，或不在打印记录中。");
        return false;
    }
    return true;
}

bool ChequeJournal::setJobState(qint64 id, const QString &state, QString *error)
{
    return write(QStringLiteral("UPDATE cheques SET job_state = ? WHERE id = ?"), {state, id}, error);
}

std::function<bool()> ChequeJournal::damageCheck() const
{
    if (!m_damageCheckDeferred || !m_open || m_readOnly)
        return {};
    const QString path = m_path;
    const QString connection = m_connection + QStringLiteral("-check");
    return [path, connection] {
        bool damaged = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
            if (db.open()) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                    const QString code = q.lastError().nativeErrorCode();
                    damaged = code == SqliteCorrupt || code == SqliteNotADatabase;
                } else {
                    damaged = !q.next() || q.value(0).toString() != QStringLiteral("ok");
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return damaged;
    };
}

bool ChequeJournal::setAsideDamaged(QString *error)
{
    QString why;
    const bool setAsideDone = setAside(&why);
    return finishOpen(setAsideDone, why, error);
}

int ChequeJournal::appendCsvPage(const JournalFilter &filter, qint64 beforeId, int limit, QByteArray &out,
                                 qint64 *lastId, QString *error) const
{
    if (!m_open)
        return 0;
    // The connection's own SQLite handle, as Qt's driver gives it.
    const QVariant handle = QSqlDatabase::database(m_connection, false).driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
        !*static_cast<sqlite3 *const *>(handle.constData()))
        return JournalStore::appendCsvPage(filter, beforeId, limit, out, lastId, error);
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
    const auto failed = [&] {
        *error = QStringLiteral("读取打印记录时出错（%1）").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        return -1;
    };

    QVariantList binds;
    const QByteArray sql =
        JournalPageSql(filter, SqlDialect::Sqlite, beforeId, limit, &binds, JournalCsvSelectColumns())
            .toUtf8();
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &prepared, nullptr) !=
        SQLITE_OK)
        return failed();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(prepared, sqlite3_finalize);
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant &value = binds[i];
        const int bound =
            value.typeId() == QMetaType::QString
                ? sqlite3_bind_text16(prepared, i + 1, value.toString().utf16(),
                                      static_cast<int>(value.toString().size() * 2), SQLITE_TRANSIENT)
                : sqlite3_bind_int64(prepared, i + 1, value.toLongLong());
        if (bound != SQLITE_OK)
            return failed();
    }

    const int columns = static_cast<int>(JournalColumns().size());
    QVarLengthArray<StoredValue, 48> row(columns);
    int rows = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            StoredValue &value = row[i];
            switch (sqlite3_column_type(prepared, i)) {
            case SQLITE_INTEGER:
                value = {StoredValue::Integer, sqlite3_column_int64(prepared, i), {}};
                break;
            case SQLITE_TEXT: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(prepared, i));
                value = {StoredValue::Text, 0, QByteArrayView(text, sqlite3_column_bytes(prepared, i))};
                break;
            }
            default:
                value = {};
                break;
            }
        }
        const qint64 id = sqlite3_column_int64(prepared, 0);
        if (!AppendJournalCsvRow(out, row.data())) {
            // Not as this program writes it: the row of the record as the journal reads it.
            const std::optional<JournalRecord> record = this->record(id);
            if (!record)
                return failed();
            out += JournalCsvRow(*record);
        }
        *lastId = id;
        ++rows;
    }
    return step == SQLITE_DONE ? rows : failed();
}

bool ChequeJournal::setState(qint64 id, RecordState state, int jobId, const QString &words, QString *error)
{
    QVariantList binds;
    const QString sql = JournalSetStateSql(id, state, jobId, words, &binds);
    return write(sql, binds, error);
}

bool ChequeJournal::setChequeBook(const ChequeBook &book, QString *error)
{
    QVariantList binds;
    const QString sql = JournalSetChequeBookSql(book, &binds);
    return write(sql, binds, error);
}

bool ChequeJournal::write(const QString &sql, const QVariantList &binds, QString *error, int *changed)
{
    QString why;
    if (!open(&why)) {
        if (error)
            *error = JournalSaveFailure(m_path, why);
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!exec(q, sql, binds)) {
        if (error)
            *error = JournalSaveFailure(m_path, describeSqlError(q.lastError(), m_path));
        return false;
    }
    if (changed)
        *changed = q.numRowsAffected();
    return true;
}

std::optional<QSqlQuery> ChequeJournal::query(const QString &sql, const QVariantList &binds) const
{
    if (!m_open)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!exec(q, sql, binds))
        return std::nullopt;
    return q;
}

qint64 ChequeJournal::changeStamp() const
{
    if (!m_open)
        return 0;
    // data_version changes when another connection committed; this program's own writes are
    // seen in the total of changes; the newest id and the count of settled states tell both.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    qint64 stamp = 0;
    if (q.exec(QStringLiteral("PRAGMA data_version")) && q.next())
        stamp = q.value(0).toLongLong() << 32;
    q.finish();
    if (q.exec(QStringLiteral("SELECT total_changes()")) && q.next())
        stamp += q.value(0).toLongLong();
    return stamp;
}

} // namespace vozaroz
