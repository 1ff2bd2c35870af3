/*
 * Keeps the journal of printed cheques on a PostgreSQL server through Qt's QPSQL driver. Each
 * journal object uses one named connection, plus a short-lived probe connection in canRecord. open
 * connects, subscribing to the server's notification channel so that m_stamp moves when any
 * program writes, then migrates the schema under an advisory transaction lock and decides whether
 * the journal is read-only. Every statement goes through run, which retries once on a fresh
 * connection only when the server has stopped answering. Records that could not reach the server
 * wait in a per-computer JSON file in the program folder, guarded by a lock file, and are resent
 * from open and canRecord, which a 30-second timer calls.
 */
#include "journal/PgJournal.h"

#include "config/SafeFile.h"
#include "journal/JournalColumns.h"
#include "journal/JournalSchema.h"
#include "journal/JournalSql.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>

#include <fcntl.h>

namespace vozaroz {

namespace {

// Any constant of the program's own: the advisory lock of schema creation and migration.
constexpr qint64 SchemaLockKey = 0x766f7a61726f7a31; // "vozaroz1"
// Interval of the timer that retries the pending records; the timer stops itself once canRecord
// succeeds and nothing is left pending.
constexpr int PendingRetryMs = 30 * 1000;
// How long keepForLater waits for the pending file's lock. sendPending does not wait at all
// (tryLock(0)) and leaves the file to whichever program holds the lock.
constexpr int PendingLockWaitMs = 5000;

// Prefers the server's message over the driver's and collapses each line break, with the
// whitespace around it, to a single "\n". When both messages are empty it falls back to a fixed
// text, so callers always have words to show.
QString serverWords(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // The client library's lines come indented with tabs.
    static const QRegularExpression lineBreak(QStringLiteral("\\s*\\n\\s*"));
    text.replace(lineBreak, QStringLiteral("\n"));
    return text.isEmpty() ? QStringLiteral("服务器出错") : text;
}

// The pending records as the file holds them: one object per record, each column's value as text.
QJsonArray pendingArray(const QByteArray &content)
{
    // Content that is not a JSON array (empty, missing or unreadable) yields an empty array, so
    // pendingCount then reports 0.
    return QJsonDocument::fromJson(content).array();
}

// Stores every column after the first of JournalColumns() under its SQL name, as text.
// recordFromPending reads the same names back, so the two stay in step through JournalColumns.
QJsonObject pendingObject(const JournalRecord &record)
{
    QJsonObject object;
    for (const JournalColumnInfo &column : JournalColumns().mid(1))
        object.insert(QString::fromLatin1(column.sqlName), column.stored(record).toString());
    return object;
}

// A column missing from the object leaves that field at the JournalRecord default, so an object
// that lacks some columns still loads.
JournalRecord recordFromPending(const QJsonObject &object)
{
    JournalRecord r;
    for (const JournalColumnInfo &column : JournalColumns().mid(1)) {
        const QString name = QString::fromLatin1(column.sqlName);
        if (object.contains(name))
            column.load(r, object.value(name).toString());
    }
    return r;
}

// A pending record's cheque as the user knows it.
QString pendingChequeWords(const JournalRecord &r)
{
    // left(16) keeps "yyyy-MM-dd HH:mm" of printedLocal and drops the seconds: "2026-12-31
    // 09:00:05" gives "2026-12-31 09:00".
    return QStringLiteral("收款人 %1，金额 %2，%3 打印").arg(r.payee, r.amount, r.printedLocal.left(16));
}

// The record that holds a cheque number of an account, as found when a pending record could not
// take the number.
struct NumberHolder
{
    // 0 when the holding record was not found (the lookup failed or returned no row); both texts
    // then speak of "another record".
    qint64 id = 0;
    QString hostName;
};

// The note a record written without its number carries before its additional information.
QString numberTakenNote(const JournalRecord &record, const NumberHolder &holder)
{
    const QString by =
        holder.id > 0 ? QStringLiteral("记录 %1").arg(holder.id) : QStringLiteral("另一条记录");
    return QStringLiteral("【打印时的支票号码 %1 已被%2登记，本记录没有支票号码】")
        .arg(record.chequeNumber, by);
}

// Names the other computer only when the holder was found and its host differs from this record's.
// Otherwise it names just the record id, or "another record" when even that is unknown.
QString numberTakenNotice(const JournalRecord &record, const NumberHolder &holder, qint64 writtenId)
{
    QString by = QStringLiteral("另一条记录登记");
    if (holder.id > 0 && !holder.hostName.isEmpty() && holder.hostName != record.hostName)
        by = QStringLiteral("另一台电脑（%1）登记为记录 %2").arg(holder.hostName).arg(holder.id);
    else if (holder.id > 0)
        by = QStringLiteral("记录 %1 登记").arg(holder.id);
    return QStringLiteral("打印记录服务器没有应答时打印的第 %1 号支票（出票人账号 %2，%3）补写进打印记录时，"
                          "这个号码已被%4。\n这张支票的记录已保存为记录 %5，但没有支票号码，请核对这张支票。")
        .arg(record.chequeNumber, record.payerAccount, pendingChequeWords(record), by)
        .arg(writtenId);
}

QString refusedNotice(const JournalRecord &record, const QString &why)
{
    return QStringLiteral("打印记录服务器没有应答时打印的支票（%1）的记录，服务器没有接受：%2\n"
                          "这条记录仍暂存在程序文件夹的 %3 中，服务器接受时再补写。")
        .arg(pendingChequeWords(record), why, PendingRecordsFileName());
}

} // namespace

// The connection name carries a fresh UUID, so two journals in one process never share a
// QSqlDatabase connection. A URL that ParseJournalServer rejects leaves its reason in m_unusable,
// and every connectServer then fails with that reason; m_address.shown still holds the URL for
// failure texts. m_listener is the context object of the timer and notification slots.
PgJournal::PgJournal(const QString &url, QString programFolder, const Clock &clock)
    : SqlJournal(SqlDialect::Postgres), m_folder(std::move(programFolder)), m_clock(clock),
      m_connection(QStringLiteral("journal-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_listener(std::make_unique<QObject>()), m_retry(std::make_unique<QTimer>())
{
    if (std::optional<JournalServerAddress> address = ParseJournalServer(url, &m_unusable))
        m_address = *address;
    else
        m_address.shown = url;
    m_retry->setInterval(PendingRetryMs);
    // Each tick calls canRecord, which opens the journal and sends the pending records when the
    // server answers. The timer stops only when that worked and nothing is left.
    QObject::connect(m_retry.get(), &QTimer::timeout, m_listener.get(), [this] {
        QString why;
        if (canRecord(&why) && pendingCount() == 0)
            m_retry->stop();
    });
}

PgJournal::~PgJournal()
{
    // Drops the named connection from Qt's registry, so it does not outlive the journal.
    close();
}

// Replaces every character other than a letter, digit, ".", "_" or "-" with "_". A name that is
// empty or starts with "." gets "computer" in front, so the result is a single plain file name: an
// empty host name gives "ChequeJournal-pending-computer.json". Each computer thus has its own
// pending file in a shared folder.
QString PendingRecordsFileName()
{
    // The computer's name as it stands, without anything that could leave the folder.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString computer = QSysInfo::machineHostName().replace(unsafe, QStringLiteral("_"));
    if (computer.isEmpty() || computer.startsWith(u'.'))
        computer.prepend(QStringLiteral("computer"));
    return QStringLiteral("ChequeJournal-pending-%1.json").arg(computer);
}

QString PgJournal::pendingPath() const
{
    return QDir(m_folder).filePath(PendingRecordsFileName());
}

// Does nothing when the connection was never added. Otherwise it drops the connection and marks
// the journal not open, so the next call that needs it reconnects.
void PgJournal::close() const
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    CloseSqlConnection(m_connection);
    m_open = false;
}

// Takes a connection name so that canRecord can open a separate probe to the same address; error
// must not be null. A missing driver shows up as an invalid database. connect_timeout,
// tcp_user_timeout (in milliseconds) and the keepalives bound how long a dead server can hold a
// call to about ServerAnswerSeconds. Options from the URL are appended after these.
bool PgJournal::connectServer(const QString &connection, QString *error) const
{
    if (!m_unusable.isEmpty()) {
        *error = m_unusable;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(connection)
                          ? QSqlDatabase::database(connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    if (!db.isValid()) {
        *error = QStringLiteral("没有 Qt 的 PostgreSQL 驱动（libqt6sql6-psql）");
        return false;
    }
    db.setHostName(m_address.host);
    db.setPort(m_address.port);
    db.setUserName(m_address.user);
    db.setDatabaseName(m_address.database);
    QStringList options{QStringLiteral("connect_timeout=%1").arg(ServerAnswerSeconds),
                        QStringLiteral("application_name=vozaroz"),
                        QStringLiteral("keepalives=1"),
                        QStringLiteral("keepalives_idle=10"),
                        QStringLiteral("keepalives_interval=2"),
                        QStringLiteral("keepalives_count=2"),
                        QStringLiteral("tcp_user_timeout=%1").arg(ServerAnswerSeconds * 1000)};
    if (!m_address.options.isEmpty())
        options << m_address.options;
    db.setConnectOptions(options.join(u';'));
    if (!db.open()) {
        *error = serverWords(db.lastError());
        return false;
    }
    return true;
}

// Always starts from a closed connection, then subscribes to the journal's channel so that every
// notification increments m_stamp. The final increment makes changeStamp differ from any value
// read before the reconnect.
bool PgJournal::reconnect(QString *error) const
{
    close();
    if (!connectServer(m_connection, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlDriver *driver = db.driver();
    QObject::connect(driver, &QSqlDriver::notification, m_listener.get(), [this] { ++m_stamp; });
    driver->subscribeToNotification(QString::fromUtf16(JournalNotifyChannel));
    m_open = true;
    ++m_stamp; // what was written while this program was away is not known
    return true;
}

// Runs in one transaction that holds a transaction-level advisory lock, so programs finding the
// schema missing or old wait for each other; commit or rollback releases the lock. It creates
// schema_version when absent (its max is then NULL, read as 0) and runs steps[v] for each v from
// the found version up to JournalSchemaVersion−1. Found 2 with JournalSchemaVersion 4, it runs
// steps[2] and steps[3], then records 4.
bool PgJournal::migrate(QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        *error = serverWords(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    auto fail = [&](const QString &why) {
        *error = why;
        db.rollback();
        return false;
    };
    // Every program that finds the schema missing or older waits here for the one migrating it.
    if (!q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(SchemaLockKey)) ||
        !q.exec(QStringLiteral("SELECT to_regclass('schema_version') IS NULL")) || !q.next())
        return fail(serverWords(q.lastError()));
    if (q.value(0).toBool() &&
        !q.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")))
        return fail(serverWords(q.lastError()));
    if (!q.exec(QStringLiteral("SELECT max(version) FROM schema_version")) || !q.next())
        return fail(serverWords(q.lastError()));
    const int version = q.value(0).toInt();
    // Reset on every migration, because open runs migrate after each fresh connection; the result
    // then holds for that connection.
    m_readOnly = false;
    // A newer schema is rolled back untouched, since nothing has been changed yet, and opened
    // read-only; open still succeeds.
    if (version > JournalSchemaVersion) {
        // Its columns are this version's and more: it is read, never written.
        q.finish();
        db.rollback();
        m_readOnly = true;
        m_readOnlyWhy =
            QStringLiteral("打印记录由较新版本的程序写成（版本 %1），本程序只能查看，不能写入").arg(version);
        return true;
    }
    const QList<QStringList> steps = JournalSchemaSteps(SqlDialect::Postgres);
    for (int v = version; v < JournalSchemaVersion; ++v) {
        for (const QString &statement : steps[v]) {
            if (!q.exec(statement))
                return fail(serverWords(q.lastError()));
        }
    }
    if (version < JournalSchemaVersion &&
        (!q.exec(QStringLiteral("DELETE FROM schema_version")) ||
         !q.exec(QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(JournalSchemaVersion))))
        return fail(serverWords(q.lastError()));
    // Checked after migration, so a server whose user may only read is also opened read-only, with
    // its own reason.
    if (!q.exec(QStringLiteral("SELECT has_table_privilege('cheques', 'INSERT, UPDATE')")) || !q.next())
        return fail(serverWords(q.lastError()));
    if (!q.value(0).toBool()) {
        m_readOnly = true;
        m_readOnlyWhy = QStringLiteral("数据库用户 %1 没有写入打印记录的权限，只能查看，不能保存记录")
                            .arg(m_address.user.isEmpty() ? QStringLiteral("（默认用户）") : m_address.user);
    }
    q.finish();
    if (!db.commit())
        return fail(serverWords(db.lastError()));
    return true;
}

// A failure in either step closes the connection, so m_open stays false and the next call starts
// again from scratch. Pending records are sent after every successful open, read-only or not; in a
// read-only journal insert refuses them and they stay in the file.
bool PgJournal::open(QString *error)
{
    if (m_open)
        return true;
    QString why;
    if (!reconnect(&why) || !migrate(&why)) {
        close();
        if (error)
            *error = QStringLiteral("打印记录服务器没有应答：") + why;
        return false;
    }
    sendPending();
    return true;
}

// Makes at most two attempts, the second after a reconnect. A failure on a connection that still
// answers "SELECT 1" means the server refused the statement itself, so it is not repeated. When
// the journal is not open, the first attempt is skipped and the second reconnects. The last reason
// goes to *error. The query is forward-only and is read once with next().
std::optional<QSqlQuery> PgJournal::run(const QString &sql, const QVariantList &binds, QString *error) const
{
    QString why;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0 && !reconnect(&why))
            break;
        if (!m_open)
            continue;
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        q.setForwardOnly(true);
        if (q.prepare(sql)) {
            for (const QVariant &value : binds)
                q.addBindValue(value);
            if (q.exec())
                return q;
        }
        why = serverWords(q.lastError());
        // A statement the server refused on a live connection is not run again.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen() && QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
            break;
    }
    if (error)
        *error = why;
    return std::nullopt;
}

bool PgJournal::canRecord(QString *why)
{
    // A connection of its own that gives up after ServerAnswerSeconds: the journal's connection
    // could wait on a server that stopped answering for as long as the network lets it.
    const QString probe = m_connection + QStringLiteral("-probe");
    QString reason;
    bool answered = connectServer(probe, &reason);
    if (answered) {
        QSqlQuery q(QSqlDatabase::database(probe, false));
        answered = q.exec(QStringLiteral("SELECT 1"));
        if (!answered)
            reason = serverWords(q.lastError());
    }
    CloseSqlConnection(probe);
    // After the probe answers, a read-only journal gives m_readOnlyWhy. Otherwise the write right
    // is asked again on the journal's own connection, and a yes also sends the pending records.
    // Only a server that does not answer gets the text about the pending file.
    if (answered && open(&reason) && m_readOnly) {
        if (why)
            *why = m_readOnlyWhy;
        return false;
    }
    if (answered && open(&reason)) {
        std::optional<QSqlQuery> q =
            run(QStringLiteral("SELECT has_table_privilege('cheques', 'INSERT, UPDATE')"), {}, &reason);
        if (q && q->next() && q->value(0).toBool()) {
            sendPending();
            return true;
        }
        // A query came back, so the server answered but denied the right; when no query came back,
        // run's reason stands.
        if (q)
            reason = QStringLiteral("数据库用户 %1 没有写入打印记录的权限")
                         .arg(m_address.user.isEmpty() ? QStringLiteral("（默认用户）") : m_address.user);
    }
    if (why)
        *why = answered ? reason
                        : QStringLiteral(
                              "打印记录服务器没有应答：%1\n不留记录而打印时，这张支票的记录暂存在程序文件夹的"
                              " %2 中，服务器再应答时自动补写。")
                              .arg(reason, PendingRecordsFileName());
    return false;
}

// ON CONFLICT on a non-empty uuid makes a second write of the same record return no row instead of
// failing. The id is then read back by uuid, so a resent pending record gets the id of the copy
// already there. Refusal tells sendPending what happened: NumberHeld when the account's
// cheque-number index refused the record, NoAnswer when the connection no longer answers, Other
// otherwise. m_stamp moves only on success.
bool PgJournal::insert(JournalRecord &record, QString *error, Refusal *refusal)
{
    QString why;
    const auto refused = [&](Refusal kind) {
        if (error)
            *error = why;
        if (refusal)
            *refusal = kind;
        return false;
    };
    // Whether the server refused the statement on a connection that answers.
    const auto answering = [this] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        return m_open && db.isOpen() && QSqlQuery(db).exec(QStringLiteral("SELECT 1"));
    };
    if (m_readOnly) {
        why = m_readOnlyWhy;
        return refused(Refusal::Other);
    }
    if (record.uuid.isEmpty())
        record.uuid = NewRecordUuid();
    const QStringList columns = JournalValueColumnNames();
    std::optional<QSqlQuery> q =
        run(QStringLiteral("INSERT INTO cheques (%1) VALUES (%2) "
                           "ON CONFLICT (uuid) WHERE uuid <> '' DO NOTHING RETURNING id")
                .arg(columns.join(u','), SqlPlaceholders(columns.size())),
            JournalColumnValues(record), &why);
    if (!q) {
        // The one other unique index a record can break: the account's cheque numbers.
        if (why.contains(QLatin1String("cheques_number"))) {
            why = QStringLiteral("这个出票人账号的支票号码已经登记过");
            return refused(Refusal::NumberHeld);
        }
        return refused(answering() ? Refusal::Other : Refusal::NoAnswer);
    }
    if (!q->next()) {
        // Written before (a pending record sent twice): the id is that of the record there.
        q = run(QStringLiteral("SELECT id FROM cheques WHERE uuid = ?"), {record.uuid}, &why);
        if (!q || !q->next())
            return refused(answering() ? Refusal::Other : Refusal::NoAnswer);
    }
    record.id = q->value(0).toLongLong();
    ++m_stamp;
    return true;
}

// Takes the record by value, so the caller's copy keeps its number. Looks up the lowest-id record
// of the account that holds the number and is neither failed nor cancelled; a failed lookup only
// leaves the holder unknown. Writes a copy with the number cleared and a note before its
// additional information. Returns the notice for the user, or "" when that insert fails too, with
// *refusal and *error set by it.
QString PgJournal::insertWithoutNumber(JournalRecord record, Refusal *refusal, QString *error)
{
    NumberHolder holder;
    std::optional<QSqlQuery> q =
        run(QStringLiteral("SELECT id, host_name FROM cheques WHERE payer_account = ? "
                           "AND cheque_no = ? AND state NOT IN ('failed', 'cancelled') "
                           "ORDER BY id LIMIT 1"),
            {record.payerAccount, record.chequeNumber}, nullptr);
    if (q && q->next())
        holder = NumberHolder{q->value(0).toLongLong(), q->value(1).toString()};
    JournalRecord without = record;
    without.chequeNumber.clear();
    without.additionalInfo.prepend(numberTakenNote(record, holder));
    if (!insert(without, error, refusal))
        return {};
    return numberTakenNotice(record, holder, without.id);
}

// *error always names m_address.shown, the URL as given.
bool PgJournal::append(JournalRecord &record, QString *error)
{
    QString why;
    if (!open(&why) || !insert(record, &why)) {
        if (error)
            *error = JournalSaveFailure(m_address.shown, why);
        return false;
    }
    return true;
}

// The uuid is set before the record enters the file, so a later insert recognises the record if it
// has already reached the server. The ".lock" file beside the pending file keeps programs of this
// folder from writing it at once. The whole array is rewritten through ReplaceFileContent, and
// then the retry timer starts.
bool PgJournal::keepForLater(JournalRecord &record, QString *error)
{
    if (record.uuid.isEmpty())
        record.uuid = NewRecordUuid();
    const QString path = pendingPath();
    FileLock lock(path + QStringLiteral(".lock"));
    QString why;
    if (lock.tryLock(PendingLockWaitMs, &why) != FileLock::Outcome::Locked) {
        // An empty reason from the lock is reported as another program writing.
        if (error)
            *error = JournalSaveFailure(path, why.isEmpty() ? QStringLiteral("另一个程序正在写入") : why);
        return false;
    }
    QByteArray content;
    if (ReadPlainFile(path, SettingsFileSizeCap, &content, &why) == ReadOutcome::Refused) {
        if (error)
            *error = JournalSaveFailure(path, why);
        return false;
    }
    QJsonArray pending = pendingArray(content);
    pending.append(pendingObject(record));
    if (ReplaceFileContent(path, QJsonDocument(pending).toJson(QJsonDocument::Indented), {}, &why) !=
        Replaced::Done) {
        if (error)
            *error = JournalSaveFailure(path, why);
        return false;
    }
    m_retry->start();
    return true;
}

// Any outcome other than Read, a missing file included, counts as nothing pending.
qint64 PgJournal::pendingCount() const
{
    QByteArray content;
    if (ReadPlainFile(pendingPath(), SettingsFileSizeCap, &content, nullptr) != ReadOutcome::Read)
        return 0;
    return pendingArray(content).size();
}

// Sends nothing and returns 0 unless the pending file is a regular file and its lock is free at
// once. Records are tried in file order. Those neither written nor written without their number
// are kept in `left` in their original JSON form. The file is deleted when something was sent and
// nothing is left, and rewritten when some were sent; when none were sent it stays as it was.
qint64 PgJournal::sendPending()
{
    const QString path = pendingPath();
    if (KindOfName(path) != NameKind::Regular)
        return 0;
    FileLock lock(path + QStringLiteral(".lock"));
    QString why;
    if (lock.tryLock(0, &why) != FileLock::Outcome::Locked)
        return 0; // another program of this folder is sending them
    QByteArray content;
    if (ReadPlainFile(path, SettingsFileSizeCap, &content, &why) != ReadOutcome::Read)
        return 0;
    const QJsonArray pending = pendingArray(content);
    QJsonArray left;
    qint64 sent = 0;
    QStringList notices;
    for (const QJsonValue &value : pending) {
        JournalRecord record = recordFromPending(value.toObject());
        // Each record is written once: one already on the server (sent before the pending file
        // could be rewritten) is found by its uuid.
        Refusal refusal = Refusal::NoAnswer;
        if (insert(record, &why, &refusal)) {
            ++sent;
            continue;
        }
        // The cheque is on paper: its record goes in without the number another record took, and
        // the user checks which of the two leaves bears it.
        if (refusal == Refusal::NumberHeld) {
            const QString notice = insertWithoutNumber(record, &refusal, &why);
            if (!notice.isEmpty()) {
                notices << notice;
                ++sent;
                continue;
            }
        }
        // A refusal by an answering server is told once per uuid for the life of this object. A
        // server that does not answer is not a refusal: the record simply waits, and nothing is
        // told.
        if (refusal != Refusal::NoAnswer && !m_toldRefused.contains(record.uuid)) {
            m_toldRefused.insert(record.uuid);
            notices << refusedNotice(record, why);
        }
        left.append(value);
    }
    if (sent > 0 && left.isEmpty()) {
        ::unlink(QFile::encodeName(path).constData());
        m_retry->stop();
    } else if (sent > 0) {
        ReplaceFileContent(path, QJsonDocument(left).toJson(QJsonDocument::Indented), {}, &why);
    }
    lock.unlock();
    // Called after the unlock, so the file's lock is not held while the notice is handled; several
    // notices are joined by blank lines.
    if (!notices.isEmpty() && m_notice)
        m_notice(notices.join(QStringLiteral("\n\n")));
    return sent;
}

qint64 PgJournal::changeStamp() const
{
    return m_stamp;
}

// A read-only journal refuses with its reason, and a failed open leaves q empty with open's
// reason. "voided = 0" makes a second void match no row, so numRowsAffected != 1 covers both an
// unknown id and a record already void.
bool PgJournal::voidRecord(qint64 id, const QString &reason, QString *error)
{
    QString why;
    std::optional<QSqlQuery> q;
    if (open(&why) && m_readOnly)
        why = m_readOnlyWhy;
    else if (m_open)
        q = run(QStringLiteral("UPDATE cheques SET voided = 1, void_reason = ?, voided_utc = ? "
                               "WHERE id = ? AND voided = 0"),
                {reason, JournalUtcText(m_clock.nowUtc()), id}, &why);
    if (!q) {
        if (error)
            *error = JournalSaveFailure(m_address.shown, why);
        return false;
    }
    if (q->numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("这张支票已经作废，或不在打印记录中。");
        return false;
    }
    ++m_stamp;
    return true;
}

bool PgJournal::setJobState(qint64 id, const QString &state, QString *error)
{
    return write(QStringLiteral("UPDATE cheques SET job_state = ? WHERE id = ?"), {state, id}, error);
}

// Shared by setJobState, setState and setChequeBook. Failing to open, a read-only journal or a
// failed run each give JournalSaveFailure's text. It succeeds, and m_stamp moves, even when no row
// matched.
bool PgJournal::write(const QString &sql, const QVariantList &binds, QString *error)
{
    QString why;
    const bool opened = open(&why);
    if (opened && m_readOnly)
        why = m_readOnlyWhy;
    if (!opened || m_readOnly || !run(sql, binds, &why)) {
        if (error)
            *error = JournalSaveFailure(m_address.shown, why);
        return false;
    }
    ++m_stamp;
    return true;
}

bool PgJournal::setState(qint64 id, RecordState state, int jobId, const QString &words, QString *error)
{
    QVariantList binds;
    const QString sql = JournalSetStateSql(id, state, jobId, words, &binds);
    return write(sql, binds, error);
}

// Reads never try to connect: while the journal is not open they get nullopt, so a read of a
// journal that is not open finds nothing.
std::optional<QSqlQuery> PgJournal::query(const QString &sql, const QVariantList &binds) const
{
    if (!m_open)
        return std::nullopt;
    return run(sql, binds, nullptr);
}

bool PgJournal::setChequeBook(const ChequeBook &book, QString *error)
{
    // The table of cheques notifies through its trigger; a book notifies in the statement that
    // writes it, so that the notice goes out when that write commits and only then.
    QVariantList binds;
    // With JournalSetChequeBookSql's statement as the CTE returning 1, pg_notify runs once for
    // each row written, and not at all when no row was written.
    const QString sql =
        QStringLiteral("WITH book AS (%1 RETURNING 1) SELECT pg_notify('%2', '') FROM book")
            .arg(JournalSetChequeBookSql(book, &binds), QString::fromUtf16(JournalNotifyChannel));
    return write(sql, binds, error);
}

} // namespace vozaroz
