#include "journal/ChequeJournal.h"

#include "config/LayoutStore.h"
#include "config/SafeFile.h"
#include "entry/AmountReading.h"
#include "printing/PrintEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vozaroz {

namespace {

constexpr const char *LocalFormat = "yyyy-MM-dd HH:mm:ss";

// SQLite's result codes for a file that is not a database and for a damaged one.
const QString SqliteCorrupt = QStringLiteral("11");
const QString SqliteNotADatabase = QStringLiteral("26");

// Every column of the table, in the order of JournalRecord.
const QStringList &recordColumns()
{
    static const QStringList columns = {
        QStringLiteral("printed_local"),   QStringLiteral("printed_utc"),    QStringLiteral("bank_index"),
        QStringLiteral("bank_name"),       QStringLiteral("cheque_type"),    QStringLiteral("cheque_type_name"),
        QStringLiteral("issue_year"),      QStringLiteral("issue_month"),    QStringLiteral("issue_day"),
        QStringLiteral("issue_date_capital"), QStringLiteral("payee"),       QStringLiteral("amount"),
        QStringLiteral("amount_fen"),      QStringLiteral("capital_amount"), QStringLiteral("purpose"),
        QStringLiteral("additional_info"), QStringLiteral("printer_name"),   QStringLiteral("job_id"),
        QStringLiteral("offset_right"),    QStringLiteral("offset_down"),    QStringLiteral("program_version"),
        QStringLiteral("voided"),          QStringLiteral("void_reason"),    QStringLiteral("voided_utc"),
        QStringLiteral("job_state"),
    };
    return columns;
}

QString utcText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toUTC().toString(Qt::ISODate) : QString();
}

QDateTime fromUtcText(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    return moment.isValid() ? moment.toUTC() : QDateTime();
}

QVariantList recordValues(const JournalRecord &r)
{
    QVariantList values{r.printedLocal, utcText(r.printedUtc), r.bankIndex, r.bankName, r.chequeType, r.chequeTypeName,
            r.issueDate[0], r.issueDate[1], r.issueDate[2], r.issueDateCapital, r.payee, r.amount,
            r.amountFen, r.capitalAmount, r.purpose, r.additionalInfo, r.printerName, r.jobId,
            r.offsetRight, r.offsetDown, r.programVersion, r.isVoid ? 1 : 0, r.voidReason,
            utcText(r.voidedUtc), r.jobState};
    // A null QString binds as NULL; the columns hold "" for an empty text.
    for (QVariant &value : values) {
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            value = QStringLiteral("");
    }
    return values;
}

// A record from a row of "SELECT id, <recordColumns>".
JournalRecord recordFromQuery(const QSqlQuery &q)
{
    int i = 0;
    auto next = [&q, &i] { return q.value(i++); };
    JournalRecord r;
    r.id = next().toLongLong();
    r.printedLocal = next().toString();
    r.printedUtc = fromUtcText(next().toString());
    r.bankIndex = next().toInt();
    r.bankName = next().toString();
    r.chequeType = next().toInt();
    r.chequeTypeName = next().toString();
    for (QString &part : r.issueDate)
        part = next().toString();
    r.issueDateCapital = next().toString();
    r.payee = next().toString();
    r.amount = next().toString();
    r.amountFen = next().toLongLong();
    r.capitalAmount = next().toString();
    r.purpose = next().toString();
    r.additionalInfo = next().toString();
    r.printerName = next().toString();
    r.jobId = next().toInt();
    r.offsetRight = next().toString();
    r.offsetDown = next().toString();
    r.programVersion = next().toString();
    r.isVoid = next().toInt() != 0;
    r.voidReason = next().toString();
    r.voidedUtc = fromUtcText(next().toString());
    r.jobState = next().toString();
    return r;
}

// The WHERE clause of a filter ("" when it takes every record), with its values appended to binds.
QString whereClause(const JournalFilter &filter, QVariantList *binds)
{
    QStringList terms;
    if (filter.from.isValid()) {
        terms << QStringLiteral("printed_local >= ?");
        binds->append(filter.from.toString(Qt::ISODate));
    }
    if (filter.to.isValid()) {
        terms << QStringLiteral("printed_local < ?");
        binds->append(filter.to.addDays(1).toString(Qt::ISODate));
    }
    if (!filter.payee.isEmpty()) {
        terms << QStringLiteral("instr(payee, ?) > 0");
        binds->append(filter.payee);
    }
    if (filter.minFen) {
        terms << QStringLiteral("amount_fen >= ?");
        binds->append(*filter.minFen);
    }
    if (filter.maxFen) {
        terms << QStringLiteral("amount_fen <= ?");
        binds->append(*filter.maxFen);
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

bool exec(QSqlQuery &q, const QString &sql, const QVariantList &binds = {})
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &value : binds)
        q.addBindValue(value);
    return q.exec();
}

// A spreadsheet takes a cell that begins with one of these for a formula ("=HYPERLINK(…)",
// "@SUM(…)", "-2+3+cmd|…").
bool startsLikeFormula(const QString &text)
{
    static const QString starters = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && starters.contains(text.front());
}

// A number as the journal writes one: "-1.5", "1234.50", "4711".
bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(text).hasMatch();
}

// One CSV field. A text that a spreadsheet would run as a formula gets a leading "'", so that it
// opens as the text it is; a number (an amount, an offset) stays a number.
QString csvField(const QString &value)
{
    const QString text =
        startsLikeFormula(value) && !isPlainNumber(value) ? QStringLiteral("'") + value : value;
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote)
        return text;
    QString escaped = text;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// The schema steps: step n brings user_version n - 1 to n.
const QStringList &migrationSteps()
{
    static const QStringList steps = {
        QStringLiteral("CREATE TABLE cheques ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " printed_local TEXT NOT NULL, printed_utc TEXT NOT NULL,"
                       " bank_index INTEGER NOT NULL, bank_name TEXT NOT NULL,"
                       " cheque_type INTEGER NOT NULL, cheque_type_name TEXT NOT NULL,"
                       " issue_year TEXT NOT NULL, issue_month TEXT NOT NULL, issue_day TEXT NOT NULL,"
                       " issue_date_capital TEXT NOT NULL, payee TEXT NOT NULL,"
                       " amount TEXT NOT NULL, amount_fen INTEGER NOT NULL, capital_amount TEXT NOT NULL,"
                       " purpose TEXT NOT NULL, additional_info TEXT NOT NULL,"
                       " printer_name TEXT NOT NULL, job_id INTEGER NOT NULL,"
                       " offset_right TEXT NOT NULL, offset_down TEXT NOT NULL,"
                       " program_version TEXT NOT NULL,"
                       " voided INTEGER NOT NULL DEFAULT 0, void_reason TEXT NOT NULL DEFAULT '',"
                       " voided_utc TEXT NOT NULL DEFAULT '');"
                       "CREATE INDEX cheques_printed_local ON cheques(printed_local);"),
        QStringLiteral("ALTER TABLE cheques ADD COLUMN job_state TEXT NOT NULL DEFAULT ''"),
    };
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
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = SqlitePendingByte;
    lock.l_len = SqliteLockBytes;
    return ::fcntl(file.fd(), F_OFD_SETLK, &lock) == 0;
}

// SQLite's error in words for the user, its own words in brackets.
QString describeSqlError(const QSqlError &error)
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
    case 10: // SQLITE_IOERR
        words = QStringLiteral("读写文件时出错");
        break;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        words = QStringLiteral("文件已损坏");
        break;
    case 13: // SQLITE_FULL
        words = QStringLiteral("磁盘已满");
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
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        open.insert(entry.toInt());
    return open;
}

// The device and inode a name stands for, not following a link; {0, 0} when none.
std::pair<dev_t, ino_t> identityOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {st.st_dev, st.st_ino};
}

} // namespace

QString JournalFilePath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QString::fromUtf16(JournalFileName));
}

void JournalRecord::setPrintedAt(const QDateTime &moment)
{
    const QDateTime second = moment.addMSecs(-moment.time().msec());
    printedLocal = second.toLocalTime().toString(QString::fromLatin1(LocalFormat));
    printedUtc = second.toUTC();
}

JournalRecord MakeJournalRecord(const ChequeSnapshot &cheque, int bankIndex, int chequeType,
                                const QString &additionalInfo, const QString &printerName, int jobId,
                                const QString &programVersion)
{
    JournalRecord r;
    r.setPrintedAt(QDateTime::currentDateTime());
    r.bankIndex = bankIndex;
    r.bankName = BankNames().value(bankIndex);
    r.chequeType = chequeType;
    r.chequeTypeName = ChequeTypeNames().value(chequeType);
    r.issueDate = cheque.dateFigures;
    r.issueDateCapital = cheque.capitalYear + u'年' + cheque.capitalMonth + u'月' + cheque.capitalDay + u'日';
    r.payee = cheque.payee;
    r.amount = cheque.amount;
    r.amountFen = AmountTextToFen(cheque.amount).value_or(0);
    r.capitalAmount = cheque.capitalAmount;
    r.purpose = cheque.purpose;
    r.additionalInfo = additionalInfo;
    r.printerName = printerName;
    r.jobId = jobId;
    r.offsetRight = cheque.offsetRight;
    r.offsetDown = cheque.offsetDown;
    r.programVersion = programVersion;
    return r;
}

std::optional<qint64> AmountTextToFen(const QString &text)
{
    const AmountReading reading = ReadAmount(text);
    if (reading.kind != AmountReading::Kind::Number)
        return std::nullopt;
    const qsizetype point = reading.number.indexOf(u'.');
    const QString whole = point < 0 ? reading.number : reading.number.left(point);
    const QString fraction = point < 0 ? QString() : reading.number.mid(point + 1);
    if (whole.size() > 15)
        return std::nullopt;
    qint64 fen = 0;
    for (const QChar c : whole + fraction.leftJustified(2, u'0'))
        fen = fen * 10 + (c.unicode() - u'0');
    return fen;
}

QString FenToText(qint64 fen)
{
    const QString sign = fen < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = fen < 0 ? -fen : fen;
    return sign + QString::number(magnitude / 100) + u'.' + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
}

QString IssueDateText(const JournalRecord &record)
{
    return record.issueDate[0] + u'-' + record.issueDate[1] + u'-' + record.issueDate[2];
}

QStringList JournalCsvHeader()
{
    return {QStringLiteral("编号"),     QStringLiteral("打印时间"), QStringLiteral("打印时间(UTC)"),
            QStringLiteral("银行"),     QStringLiteral("支票类型"), QStringLiteral("出票日期"),
            QStringLiteral("出票日期大写"), QStringLiteral("收款人"), QStringLiteral("金额"),
            QStringLiteral("金额大写"), QStringLiteral("用途"),     QStringLiteral("附加信息"),
            QStringLiteral("打印机"),   QStringLiteral("作业号"),   QStringLiteral("右移"),
            QStringLiteral("下移"),     QStringLiteral("程序版本"), QStringLiteral("作废"),
            QStringLiteral("作废原因"), QStringLiteral("作废时间(UTC)"), QStringLiteral("作业状态")};
}

QByteArray JournalCsv(const QList<JournalRecord> &records)
{
    auto line = [](const QStringList &fields) {
        QStringList quoted;
        for (const QString &field : fields)
            quoted << csvField(field);
        return quoted.join(u',') + QStringLiteral("\r\n");
    };
    QString text = line(JournalCsvHeader());
    for (const JournalRecord &r : records) {
        text += line({QString::number(r.id), r.printedLocal, utcText(r.printedUtc), r.bankName,
                      r.chequeTypeName, IssueDateText(r), r.issueDateCapital, r.payee, FenToText(r.amountFen),
                      r.capitalAmount, r.purpose, r.additionalInfo, r.printerName, QString::number(r.jobId),
                      r.offsetRight, r.offsetDown, r.programVersion,
                      r.isVoid ? QStringLiteral("是") : QString(), r.voidReason, utcText(r.voidedUtc),
                      r.jobState});
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString JournalSaveFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("打印记录未能保存：%1\n%2").arg(QDir::toNativeSeparators(path), reason);
}

ChequeJournal::ChequeJournal(QString path)
    : m_path(std::move(path)),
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
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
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
        *error = describeSqlError(db.lastError());
        return false;
    }
    // SQLite opens the name as it stands then: had it been made a link after the check above, the
    // file it opened is another one, and it is left at once.
    bool ours = false;
    bool other = false;
    for (const int fd : openDescriptors() - before) {
        struct stat st {};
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
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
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
            QStringList marks;
            for (qsizetype i = 0; i <= recordColumns().size(); ++i)
                marks << QStringLiteral("?");
            write.prepare(QStringLiteral("INSERT INTO cheques (id,%1) VALUES (%2)")
                              .arg(recordColumns().join(u','), marks.join(u',')));
            const auto copyRow = [&] {
                const QSqlRecord row = read.record();
                write.addBindValue(read.value(QStringLiteral("id")));
                for (const QString &column : recordColumns()) {
                    const int at = row.indexOf(column);
                    write.addBindValue(at >= 0 ? read.value(at)
                                               : QVariant(column == QStringLiteral("job_state")
                                                              ? QVariant(QStringLiteral(""))
                                                              : QVariant(0)));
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
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next() ||
        q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
        *error = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("无法使用 WAL 模式");
        return false;
    }
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    const int version = q.value(0).toInt();
    if (version > JournalSchemaVersion) {
        *error = QStringLiteral("打印记录由较新版本的程序写成（版本 %1）").arg(version);
        return false;
    }
    const QStringList &steps = migrationSteps();
    for (int v = version; v < JournalSchemaVersion; ++v) {
        if (!db.transaction()) {
            *error = db.lastError().text();
            return false;
        }
        bool ok = true;
        for (const QString &statement : steps[v].split(u';', Qt::SkipEmptyParts)) {
            if (!q.exec(statement)) {
                ok = false;
                break;
            }
        }
        if (ok)
            ok = q.exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
        if (!ok || !db.commit()) {
            *error = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
            db.rollback();
            return false;
        }
    }
    return true;
}

bool ChequeJournal::open(QString *error)
{
    if (m_open)
        return true;
    QString why;
    bool ok = false;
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
    if (!ok) {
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

bool ChequeJournal::canRecord(QString *why)
{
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
            *why = describeSqlError(q.lastError());
        return false;
    }
    const bool written = q.exec(QStringLiteral("PRAGMA user_version = %1").arg(JournalSchemaVersion));
    const QSqlError failure = q.lastError();
    q.exec(QStringLiteral("ROLLBACK"));
    if (!written) {
        if (why)
            *why = describeSqlError(failure);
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
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return fail(describeSqlError(db.lastError()));
    QSqlQuery q(db);
    QStringList marks;
    for (qsizetype i = 0; i < recordColumns().size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO cheques (%1) VALUES (%2)")
                            .arg(recordColumns().join(u','), marks.join(u','));
    if (!exec(q, sql, recordValues(record))) {
        why = describeSqlError(q.lastError());
        db.rollback();
        return fail(why);
    }
    const qint64 id = q.lastInsertId().toLongLong();
    if (!db.commit()) {
        why = describeSqlError(db.lastError());
        db.rollback();
        return fail(why);
    }
    record.id = id;
    return true;
}

bool ChequeJournal::voidRecord(qint64 id, const QString &reason, QString *error)
{
    QString why;
    if (!open(&why)) {
        if (error)
            *error = JournalSaveFailure(m_path, why);
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!exec(q,
              QStringLiteral("UPDATE cheques SET voided = 1, void_reason = ?, voided_utc = ? "
                             "WHERE id = ? AND voided = 0"),
              {reason, utcText(QDateTime::currentDateTimeUtc()), id})) {
        if (error)
            *error = JournalSaveFailure(m_path, describeSqlError(q.lastError()));
        return false;
    }
    if (q.numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("这张支票已经作废，或不在打印记录中。");
        return false;
    }
    return true;
}

bool ChequeJournal::setJobState(qint64 id, const QString &state, QString *error)
{
    QString why;
    if (!open(&why)) {
        if (error)
            *error = JournalSaveFailure(m_path, why);
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!exec(q, QStringLiteral("UPDATE cheques SET job_state = ? WHERE id = ?"), {state, id})) {
        if (error)
            *error = JournalSaveFailure(m_path, describeSqlError(q.lastError()));
        return false;
    }
    return true;
}

QList<JournalRecord> ChequeJournal::records(const JournalFilter &filter) const
{
    QList<JournalRecord> result;
    if (!m_open)
        return result;
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT id, %1 FROM cheques%2 ORDER BY id DESC")
                            .arg(recordColumns().join(u','), whereClause(filter, &binds));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!exec(q, sql, binds))
        return result;
    while (q.next())
        result.append(recordFromQuery(q));
    return result;
}

std::optional<JournalRecord> ChequeJournal::record(qint64 id) const
{
    if (!m_open)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!exec(q, QStringLiteral("SELECT id, %1 FROM cheques WHERE id = ?").arg(recordColumns().join(u',')), {id}) ||
        !q.next())
        return std::nullopt;
    return recordFromQuery(q);
}

std::optional<JournalRecord> ChequeJournal::recentPrint(int bankIndex, const QString &payee, qint64 amountFen,
                                                       const std::array<QString, 3> &issueDate,
                                                       const QDateTime &since) const
{
    if (!m_open)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!exec(q,
              QStringLiteral("SELECT id, %1 FROM cheques WHERE bank_index = ? AND payee = ? AND amount_fen = ?"
                             " AND voided = 0 AND printed_utc >= ? ORDER BY id DESC")
                  .arg(recordColumns().join(u',')),
              {bankIndex, payee, amountFen, utcText(since)}))
        return std::nullopt;
    const auto number = [](const QString &figures) { return figures.trimmed().toInt(); };
    while (q.next()) {
        JournalRecord r = recordFromQuery(q);
        if (number(r.issueDate[0]) == number(issueDate[0]) && number(r.issueDate[1]) == number(issueDate[1])
            && number(r.issueDate[2]) == number(issueDate[2]))
            return r;
    }
    return std::nullopt;
}

JournalTotals ChequeJournal::totals(const JournalFilter &filter) const
{
    JournalTotals totals;
    if (!m_open)
        return totals;
    QVariantList binds;
    QString where = whereClause(filter, &binds);
    where += where.isEmpty() ? QStringLiteral(" WHERE voided = 0") : QStringLiteral(" AND voided = 0");
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (exec(q, QStringLiteral("SELECT count(*), coalesce(sum(amount_fen), 0) FROM cheques") + where, binds) &&
        q.next()) {
        totals.count = q.value(0).toLongLong();
        totals.sumFen = q.value(1).toLongLong();
    }
    return totals;
}

QString ChequeJournal::tableQuery(const JournalFilter &filter, QVariantList *binds) const
{
    return QStringLiteral("SELECT id, bank_name, cheque_type_name, "
                          "issue_year || '-' || issue_month || '-' || issue_day, payee, amount, purpose, "
                          "printed_local, printer_name, "
                          "CASE WHEN voided THEN '作废：' || void_reason ELSE '' END FROM cheques") +
           whereClause(filter, binds) + QStringLiteral(" ORDER BY id DESC");
}

bool ChequeJournal::exportCsv(const JournalFilter &filter, const QString &fileName, QString *error) const
{
    // A new file renamed onto the name: never written through a link, and a link, a FIFO, a device
    // or a folder by that name is refused.
    return ReplaceFileContent(fileName, JournalCsv(records(filter)), {}, error) == Replaced::Done;
}

} // namespace vozaroz
