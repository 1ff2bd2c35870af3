// The journal of printed cheques on real SQLite files: what is written comes back whole, a folder
// that cannot be written is reported, a damaged file is put aside (never while another program
// holds it, never onto a taken name) with its readable rows copied, names that are links or other
// kinds of files are never opened, and the queries of the journal dialog (filters, totals, void,
// export) give the right rows.

#include "config/LayoutStore.h"
#include "journal/ChequeJournal.h"
#include "journal/JournalColumns.h"
#include "printing/PrintEngine.h"
#include "support/Files.h"
#include "support/JournalFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vozaroz;
using test::SampleRecord;

namespace {

// Runs one command with a 10 s deadline. It counts as success only for a normal exit with code 0,
// and is used for mount, remount and umount.
bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A folder that cannot be written even by root: a small tmpfs mounted read-only. Without root,
// a folder without write permission.
class ReadOnlyFolder
{
public:
    // Without root, ok is true at once and permission bits do the locking. As root, ok follows
    // whether the tmpfs mounted, and callers skip when it did not.
    ReadOnlyFolder()
    {
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        m_mounted =
            run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=1m"), QStringLiteral("tmpfs"), m_dir.path()});
        m_ok = m_mounted;
    }
    // The folder is made writable before it is unmounted. m_dir is declared first, so it is
    // destroyed after this body runs and removes the folder only once the mount is gone.
    ~ReadOnlyFolder()
    {
        setWritable(true);
        if (m_mounted)
            run(QStringLiteral("umount"), {m_dir.path()});
    }
    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    // As root, remounts the tmpfs read-write or read-only. Otherwise it sets the folder to owner
    // rwx or owner r-x. Returns whether that step worked.
    bool setWritable(bool writable)
    {
        if (m_mounted)
            return run(QStringLiteral("mount"),
                       {QStringLiteral("-o"),
                        writable ? QStringLiteral("remount,rw") : QStringLiteral("remount,ro"),
                        m_dir.path()});
        return QFile::setPermissions(m_dir.path(),
                                     writable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              : QFile::ReadOwner | QFile::ExeOwner);
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_ok = false;
};

// Outcome of one writer run. finished holds only for a normal exit, exitCode starts at -1, and err
// holds stderr.
struct Ran
{
    bool finished = false;
    int exitCode = -1;
    QString err;
};

// Runs the journal writer with a deadline: a program that waits on a FIFO is killed, not waited for.
Ran runWriter(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(JOURNALWRITER), args);
    Ran ran;
    // A crash also counts as not finished, because a normal exit is required along with the
    // deadline.
    ran.finished = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit;
    if (!ran.finished) {
        p.kill();
        p.waitForFinished();
    }
    // The exit code and stderr are read even after a kill, so the caller's failure text can show
    // what the writer said.
    ran.exitCode = p.exitCode();
    ran.err = QString::fromLocal8Bit(p.readAllStandardError());
    return ran;
}

// Four hundred and twenty records, all in the main file (as a checkpoint leaves it).
bool fillJournal(const QString &path, int count)
{
    {
        // The journal lives in an inner scope, so it is closed before the checkpoint opens the
        // file.
        ChequeJournal journal(path);
        for (int i = 0; i < count; ++i) {
            JournalRecord r = SampleRecord(QStringLiteral("收款人%1").arg(i), 100 + i,
                                           QStringLiteral("2026-12-05 09:00:00"));
            // Stops at the first failed append and reports failure.
            if (!journal.append(r, nullptr))
                return false;
        }
    }
    // A TRUNCATE checkpoint moves the write-ahead log into the main file. SQLite's first value is
    // 0 when the checkpoint was not blocked, which is what is required here.
    return test::PragmaOf(path, QStringLiteral("wal_checkpoint(TRUNCATE)")) == QStringLiteral("0");
}

// Each column of the table `cheques` as "name type notnull default primary-key", and its indexes.
QStringList tableShape(const QString &path)
{
    QStringList shape;
    {
        // The connection and its query live in this inner scope. Qt expects every QSqlDatabase and
        // QSqlQuery of a connection to be gone before removeDatabase is called on it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shape"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // table_info gives cid, name, type, notnull, dflt_value and pk for each column; values
            // 1 to 5 are joined. For example, a NOT NULL TEXT column named payee with no default
            // gives "payee TEXT 1  0", with an empty default between the two blanks.
            q.exec(QStringLiteral("PRAGMA table_info(cheques)"));
            while (q.next())
                shape << QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                     q.value(4).toString(), q.value(5).toString()}
                             .join(u' ');
            // Each index name with its CREATE statement, so a changed column list or partial-index
            // condition also shows as a difference.
            q.exec(QStringLiteral(
                "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'cheques'"));
            while (q.next())
                shape << q.value(0).toString() + u' ' + q.value(1).toString();
            // If the file does not open, the returned list is empty.
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shape"));
    return shape;
}

// Makes a journal of this version into one as the program of schema `version` left it: the
// columns, indexes and tables of later versions gone, its user_version that one.
bool stripToVersion(const QString &path, int version)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        QStringList statements;
        // Below version 4, the register's indexes and the cheque_books table go. The indexes are
        // dropped before the columns because SQLite refuses to drop a column that an index uses.
        if (version < 4)
            statements << QStringLiteral("DROP INDEX cheques_number")
                       << QStringLiteral("DROP INDEX cheques_state")
                       << QStringLiteral("DROP INDEX cheques_totals")
                       << QStringLiteral("DROP TABLE cheque_books");
        // Below version 3, the uuid index also goes, before any column is dropped below.
        if (version < 3)
            statements << QStringLiteral("DROP INDEX cheques_uuid");
        // Drops each column whose since is above version. For version 1, every column added in
        // version 2 or later goes.
        for (const JournalColumnInfo &column : JournalColumns()) {
            if (column.since > version)
                statements << QStringLiteral("ALTER TABLE cheques DROP COLUMN ") +
                                  QString::fromLatin1(column.sqlName);
        }
        // user_version is set last, so the file claims the older schema only after its shape
        // matches it.
        statements << QStringLiteral("PRAGMA user_version = %1").arg(version);
        for (const QString &sql : std::as_const(statements)) {
            // After the first failure nothing more runs. The failing statement and SQLite's error
            // are printed as a warning.
            if (ok && !q.exec(sql)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
                ok = false;
            }
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    return ok;
}

// Keeps the order of the records given, so comparisons also check the order of the rows.
QList<qint64> ids(const QList<JournalRecord> &records)
{
    QList<qint64> result;
    for (const JournalRecord &r : records)
        result << r.id;
    return result;
}

} // namespace

// Runs without a GUI. Each slot makes its own temporary folders and journals, so slots share no
// files.
class TestJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFieldRoundTrips();
    void recordFromThePrintedCheque();
    void newerSchemaIsLeftAlone();
    void jobStateIsNotedAndAnOldJournalTakesIt();
    void columnListKeepsTheStoredForm();
    void unwritableFolderIsReported_data();
    void unwritableFolderIsReported();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void amountTextToFen_data();
    void amountTextToFen();
    void filtersAndTotals_data();
    void filtersAndTotals();
    void recentPrintOfTheSameCheque_data();
    void recentPrintOfTheSameCheque();
    void voidKeepsTheRecordAndItsReason();
    void exportReadsBackFieldByField();
    void exportToAnUnwritablePlaceFails();
    void exportKeepsFormulasAsText_data();
    void exportKeepsFormulasAsText();
    void exportRefusesALink();
    void exportWritesEachRowAsItsRecord_data();
    void exportWritesEachRowAsItsRecord();
    void journalNameNotAPlainFile_data();
    void journalNameNotAPlainFile();
    void setAsideNeverOntoATakenName();
    void damagedJournalHeldOpenIsLeftAlone();
    void chequeBookNumbers_data();
    void chequeBookNumbers();
    void chequeNumberOncePerAccount();
    void onlyPrintedCountsAndStatesFilter();
    void threeProgramsOnOneFolder();
    void earlierJournalsUpgrade_data();
    void earlierJournalsUpgrade();
    void readOnlyJournalIsViewed_data();
    void readOnlyJournalIsViewed();
    void exportGoesPageByPageAndStops();
};

void TestJournal::everyFieldRoundTrips()
{
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    // Fields that SampleRecord leaves plain get non-default values, including a payer bank with a
    // comma and quotes. Every column then has something to carry.
    JournalRecord written =
        SampleRecord(QStringLiteral("北京某某科技有限公司"), 123450, QStringLiteral("2026-12-05 09:30:15"));
    written.state = RecordState::Unconfirmed;
    written.chequeNumber = QStringLiteral("00012345");
    written.reprintOf = 7;
    written.payerBank = QStringLiteral("招商银行上海分行, \"营业部\"");
    written.payerAccount = QStringLiteral("0210 1234-5678");
    written.userName = QStringLiteral("会计甲");
    written.hostName = QStringLiteral("finance-pc");
    written.capitalForm = QStringLiteral("standard");
    {
        ChequeJournal journal(path);
        QString error;
        QVERIFY2(journal.append(written, &error), qPrintable(error));
        // The first append into a new file gets id 1, and append writes the id back into the
        // record passed in.
        QCOMPARE(written.id, 1);
        QVERIFY(journal.voidRecord(written.id, QStringLiteral("填错金额"), &error));
    }
    // Checked after the journal has closed: the file stays in WAL mode and carries this build's
    // schema version.
    QCOMPARE(test::PragmaOf(path, QStringLiteral("journal_mode")), QStringLiteral("wal"));
    QCOMPARE(test::PragmaOf(path, QStringLiteral("user_version")), QString::number(JournalSchemaVersion));

    ChequeJournal reopened(path);
    QVERIFY(reopened.open());
    // A sound file is opened as it is, so no set-aside path is reported.
    QVERIFY(reopened.setAsidePath().isEmpty());
    const std::optional<JournalRecord> read = reopened.record(written.id);
    QVERIFY(read);
    QVERIFY(read->isVoid);
    // voidRecord stamps the current UTC time. A one-minute window allows for a slow run.
    QVERIFY(qAbs(read->voidedUtc.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    QCOMPARE(read->voidReason, QStringLiteral("填错金额"));
    // The void fields are copied from what was read because voidRecord sets their values. The
    // per-field checks come before the whole comparison, so a failure names the field that
    // differs.
    JournalRecord expected = written;
    expected.isVoid = true;
    expected.voidReason = read->voidReason;
    expected.voidedUtc = read->voidedUtc;
    QCOMPARE(read->printedLocal, QStringLiteral("2026-12-05 09:30:15"));
    QCOMPARE(read->printedUtc, expected.printedUtc);
    QCOMPARE(read->issueDate, expected.issueDate);
    QCOMPARE(read->additionalInfo, expected.additionalInfo);
    QVERIFY(*read == expected);
}

void TestJournal::recordFromThePrintedCheque()
{
    ChequeSnapshot cheque;
    cheque.amount = ChequeAmount(QStringLiteral("1234.50"));
    cheque.dateFigures = {QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("05")};
    cheque.capitalYear = QStringLiteral("贰零贰陆");
    cheque.capitalMonth = QStringLiteral("壹拾贰");
    cheque.capitalDay = QStringLiteral("零伍");
    cheque.payee = QStringLiteral("收款单位");
    cheque.capitalAmount = QStringLiteral("壹仟贰佰叁拾肆元伍角整");
    cheque.purpose = QStringLiteral("货款");
    cheque.offsetRight = QStringLiteral("1");
    cheque.offsetDown = QStringLiteral("-2");
    // Bank 15, cheque type 1, the additional info, printer "PDF" and job 42 are the arguments the
    // checks below read back.
    const JournalRecord r = MakeJournalRecord(cheque, 15, 1, QStringLiteral("附言"), QStringLiteral("PDF"),
                                              42, QStringLiteral("2009.12.50"), QDateTime::currentDateTime());
    QCOMPARE(r.bankIndex, 15);
    QCOMPARE(r.bankName, BankNames().at(15));
    QCOMPARE(r.chequeTypeName, ChequeTypeNames().at(1));
    // The capital date joins the capital year, month and day with 年, 月 and 日.
    QCOMPARE(r.issueDateCapital, QStringLiteral("贰零贰陆年壹拾贰月零伍日"));
    // IssueDateText joins the date figures with dashes.
    QCOMPARE(IssueDateText(r), QStringLiteral("2026-12-05"));
    QCOMPARE(r.amount, QStringLiteral("1234.50"));
    // The amount text "1234.50" is kept as text and also stored as 123450 fen.
    QCOMPARE(r.amountFen, 123450);
    QCOMPARE(r.additionalInfo, QStringLiteral("附言"));
    QCOMPARE(r.printerName, QStringLiteral("PDF"));
    QCOMPARE(r.jobId, 42);
    QCOMPARE(r.offsetDown, QStringLiteral("-2"));
    QVERIFY(qAbs(r.printedUtc.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    // printedLocal is printedUtc in local time, formatted to the second.
    QCOMPARE(r.printedLocal, r.printedUtc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void TestJournal::newerSchemaIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    {
        ChequeJournal journal(path);
        JournalRecord r = SampleRecord(QStringLiteral("甲"), 100, QStringLiteral("2026-12-05 09:00:00"));
        QVERIFY(journal.append(r, nullptr));
    }
    // Setting user_version to 7 returns no row, hence the empty result. The file now claims a
    // schema this build is expected to treat as newer.
    QCOMPARE(test::PragmaOf(path, QStringLiteral("user_version = 7")), QString());
    const QByteArray before = test::ReadFileBytes(path);

    // Opened to be read: its records show, nothing is written.
    ChequeJournal journal(path);
    QString error;
    QVERIFY2(journal.open(&error), qPrintable(error));
    // A newer schema is opened read-only. Records can be read, but canRecord and append both
    // refuse.
    QVERIFY(journal.isReadOnly());
    QCOMPARE(journal.records().size(), 1);
    QVERIFY(!journal.canRecord(&error));
    QVERIFY2(error.contains(QStringLiteral("较新版本")), qPrintable(error));
    JournalRecord r = SampleRecord(QStringLiteral("乙"), 100, QStringLiteral("2026-12-05 09:00:00"));
    QVERIFY(!journal.append(r, &error));
    // A newer file is not damaged, so it is not set aside. Its bytes stay exactly as they were.
    QVERIFY(journal.setAsidePath().isEmpty());
    QCOMPARE(test::ReadFileBytes(path), before);
}

void TestJournal::jobStateIsNotedAndAnOldJournalTakesIt()
{
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    JournalRecord r = SampleRecord(QStringLiteral("甲"), 100, QStringLiteral("2026-12-05 09:00:00"));
    {
        ChequeJournal journal(path);
        QVERIFY(journal.append(r, nullptr));
    }
    // The journal as the first version of the program left it: no job state and no uuid yet.
    QVERIFY(stripToVersion(path, 1));

    ChequeJournal journal(path);
    QString error;
    QVERIFY2(journal.open(&error), qPrintable(error));
    // Opening the file brings it up to this build's schema version.
    QCOMPARE(test::PragmaOf(path, QStringLiteral("user_version")), QString::number(JournalSchemaVersion));
    QCOMPARE(journal.record(r.id)->payee, QStringLiteral("甲"));
    // The old record has an empty job state after the upgrade. setJobState then writes the newly
    // added column.
    QCOMPARE(journal.record(r.id)->jobState, QString());
    QVERIFY2(journal.setJobState(r.id, QStringLiteral("已打印（作业 7，打印机 PDF）"), &error),
             qPrintable(error));
    QCOMPARE(journal.record(r.id)->jobState, QStringLiteral("已打印（作业 7，打印机 PDF）"));
}

void TestJournal::columnListKeepsTheStoredForm()
{
    // The table, the CSV and the dialog read one column list; what they make stays what journals
    // and exports users already have hold.
    QTemporaryDir dir;
    // Opening and closing a new journal creates its tables, which are then compared with the
    // hand-built file.
    const QString made = JournalFilePath(dir.path());
    {
        ChequeJournal journal(made);
        QVERIFY(journal.open());
    }
    // before.sqlite is built with the CREATE and ALTER statements as the schema steps stand, so
    // the columns made now must equal those of journals already in use.
    const QString before = dir.filePath(QStringLiteral("before.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("before"));
        db.setDatabaseName(before);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const char *sql :
             {"CREATE TABLE cheques ( id INTEGER PRIMARY KEY AUTOINCREMENT, printed_local TEXT NOT NULL,"
              " printed_utc TEXT NOT NULL, bank_index INTEGER NOT NULL, bank_name TEXT NOT NULL,"
              " cheque_type INTEGER NOT NULL, cheque_type_name TEXT NOT NULL, issue_year TEXT NOT NULL,"
              " issue_month TEXT NOT NULL, issue_day TEXT NOT NULL, issue_date_capital TEXT NOT NULL,"
              " payee TEXT NOT NULL, amount TEXT NOT NULL, amount_fen INTEGER NOT NULL,"
              " capital_amount TEXT NOT NULL, purpose TEXT NOT NULL, additional_info TEXT NOT NULL,"
              " printer_name TEXT NOT NULL, job_id INTEGER NOT NULL, offset_right TEXT NOT NULL,"
              " offset_down TEXT NOT NULL, program_version TEXT NOT NULL, voided INTEGER NOT NULL DEFAULT 0,"
              " void_reason TEXT NOT NULL DEFAULT '', voided_utc TEXT NOT NULL DEFAULT '')",
              "CREATE INDEX cheques_printed_local ON cheques(printed_local)",
              "ALTER TABLE cheques ADD COLUMN job_state TEXT NOT NULL DEFAULT ''",
              "ALTER TABLE cheques ADD COLUMN uuid TEXT NOT NULL DEFAULT ''",
              "CREATE UNIQUE INDEX cheques_uuid ON cheques(uuid) WHERE uuid <> ''",
              "ALTER TABLE cheques ADD COLUMN state TEXT NOT NULL DEFAULT 'printed'",
              "ALTER TABLE cheques ADD COLUMN cheque_no TEXT NOT NULL DEFAULT ''",
              "ALTER TABLE cheques ADD COLUMN reprint_of INTEGER NOT NULL DEFAULT 0",
              "ALTER TABLE cheques ADD COLUMN payer_bank TEXT NOT NULL DEFAULT ''",
              "ALTER TABLE cheques ADD COLUMN payer_account TEXT NOT NULL DEFAULT ''",
              "ALTER TABLE cheques ADD COLUMN user_name TEXT NOT NULL DEFAULT ''",
              "ALTER TABLE cheques ADD COLUMN host_name TEXT NOT NULL DEFAULT ''",
              "ALTER TABLE cheques ADD COLUMN capital_form TEXT NOT NULL DEFAULT ''",
              "CREATE UNIQUE INDEX cheques_number ON cheques(payer_account, cheque_no) WHERE cheque_no <> '' "
              "AND "
              "state NOT IN ('failed', 'cancelled')",
              "CREATE INDEX cheques_state ON cheques(state, id)",
              "CREATE INDEX cheques_totals ON cheques(state, voided, printed_local, amount_fen)"})
            QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(q.lastError().text()));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("before"));
    QCOMPARE(tableShape(made), tableShape(before));
    // The CREATE statement has 25 columns and ten more are added, 35 in all. The five indexes make
    // 40 lines of shape.
    QCOMPARE(tableShape(made).size(), 40);

    // The CSV header's 29 column names in their fixed order, which exports already made rely on.
    QCOMPARE(
        JournalCsvHeader(),
        QStringList({"编号",         "打印时间",      "打印时间(UTC)", "银行",     "支票类型", "出票日期",
                     "出票日期大写", "收款人",        "金额",          "金额大写", "用途",     "附加信息",
                     "打印机",       "作业号",        "右移",          "下移",     "程序版本", "作废",
                     "作废原因",     "作废时间(UTC)", "作业状态",      "状态",     "支票号码", "重打自",
                     "付款行名称",   "出票人账号",    "用户",          "计算机",   "大写形式"}));
    // The dialog shows 13 of the columns.
    QCOMPARE(JournalDialogHeader(),
             QStringList({"编号", "银行", "类型", "出票日期", "收款人", "金额", "用途", "打印时间", "打印机",
                          "支票号码", "状态", "重打自", "作废"}));
}

void TestJournal::unwritableFolderIsReported_data()
{
    QTest::addColumn<bool>("journalExists");
    QTest::newRow("no journal yet") << false;
    QTest::newRow("journal written before") << true;
}

void TestJournal::unwritableFolderIsReported()
{
    QFETCH(bool, journalExists);
    ReadOnlyFolder folder;
    // Skipped only as root when no tmpfs could be mounted.
    if (!folder.ok())
        QSKIP("cannot mount a tmpfs here");
    const QString path = JournalFilePath(folder.path());
    // A record is written while the folder is still writable, for the row where a journal exists
    // before the lock.
    if (journalExists) {
        ChequeJournal journal(path);
        JournalRecord r = SampleRecord(QStringLiteral("甲"), 100, QStringLiteral("2026-12-05 09:00:00"));
        QVERIFY(journal.append(r, nullptr));
    }
    QVERIFY(folder.setWritable(false));

    ChequeJournal journal(path);
    JournalRecord r = SampleRecord(QStringLiteral("乙"), 200, QStringLiteral("2026-12-05 10:00:00"));
    QString error;
    // The failed append leaves r.id at 0. Its error begins with the fixed text and names the
    // journal path in native separators.
    QVERIFY(!journal.append(r, &error));
    QVERIFY2(error.startsWith(QStringLiteral("打印记录未能保存：")), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QCOMPARE(r.id, 0);
    // A folder that cannot be written is not taken for damage, so nothing is set aside.
    QVERIFY(journal.setAsidePath().isEmpty());

    QVERIFY(folder.setWritable(true));
    // Once writable again, the file exists only if it was written before the lock. The failed
    // append created nothing.
    QCOMPARE(QFileInfo::exists(path), journalExists);
    ChequeJournal after(path);
    QVERIFY(after.open());
    QCOMPARE(after.records().size(), journalExists ? 1 : 0);
}

void TestJournal::damagedFileIsSetAside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("random bytes") << QStringLiteral("random");
    QTest::newRow("truncated database") << QStringLiteral("truncated");
    QTest::newRow("garbage page inside") << QStringLiteral("page");
    QTest::newRow("a few bytes") << QStringLiteral("short");
}

void TestJournal::damagedFileIsSetAside()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    // The "random" and "short" rows write 65536 or 7 random bytes. The fixed seed 15 gives the
    // same bytes on every run.
    if (damage == QStringLiteral("random") || damage == QStringLiteral("short")) {
        QByteArray bytes(damage == QStringLiteral("short") ? 7 : 64 * 1024, '\0');
        QRandomGenerator rng(15);
        for (char &b : bytes)
            b = static_cast<char>(rng.bounded(256));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    } else {
        {
            ChequeJournal journal(path);
            for (int i = 0; i < 400; ++i) {
                JournalRecord r = SampleRecord(QStringLiteral("收款人%1").arg(i), 100 + i,
                                               QStringLiteral("2026-12-05 09:00:00"));
                QVERIFY(journal.append(r, nullptr));
            }
        }
        // Leave the write-ahead log as a checkpoint leaves it: everything in the main file.
        QCOMPARE(test::PragmaOf(path, QStringLiteral("wal_checkpoint(TRUNCATE)")), QStringLiteral("0"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage == QStringLiteral("truncated")) {
            QVERIFY(f.resize(f.size() / 2));
        } else {
            // A page of the table's rows in the middle of the file.
            const qsizetype row = f.readAll().indexOf(QStringLiteral("收款人200").toUtf8());
            QVERIFY(row > 0);
            // Rounds down to the start of that row's 4096-byte page. For example, a match at byte
            // 250000 gives 61 * 4096 = 249856, and that whole page is overwritten.
            QVERIFY(f.seek(row / 4096 * 4096));
            f.write(QByteArray(4096, '\x5a'));
        }
    }
    // The damaged bytes, to compare with the copy that is set aside.
    const QByteArray damaged = test::ReadFileBytes(path);

    QString aside;
    {
        ChequeJournal journal(path);
        QString error;
        QVERIFY2(journal.open(&error), qPrintable(error));
        aside = journal.setAsidePath();
        QVERIFY(!aside.isEmpty());
        // The set-aside copy sits beside the journal, its name carries today's date, and it holds
        // the damaged bytes unchanged.
        QCOMPARE(QFileInfo(aside).dir(), QFileInfo(path).dir());
        QVERIFY2(
            QFileInfo(aside).fileName().contains(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))),
            qPrintable(aside));
        QCOMPARE(test::ReadFileBytes(aside), damaged);
        // Every row that still reads is in the new journal, under its own id.
        const qint64 kept = journal.rowsKept();
        // Random bytes keep no rows. Half a file or one bad page keeps some of the 400 rows, but
        // not all of them.
        if (damage == QStringLiteral("random") || damage == QStringLiteral("short"))
            QCOMPARE(kept, 0);
        else
            QVERIFY2(kept > 0 && kept < 400, qPrintable(QString::number(kept)));
        QCOMPARE(journal.records().size(), kept);
        for (const JournalRecord &copied : journal.records())
            QCOMPARE(copied.payee, QStringLiteral("收款人%1").arg(copied.id - 1));

        JournalRecord r = SampleRecord(QStringLiteral("新的"), 500, QStringLiteral("2026-12-06 09:00:00"));
        QVERIFY2(journal.append(r, &error), qPrintable(error));
        // records() lists the newest first, so the new append comes first with its fresh id.
        QCOMPARE(journal.records().first().id, r.id);
        QCOMPARE(journal.records().size(), kept + 1);
    }
    // The rebuilt journal passes SQLite's integrity check.
    QCOMPARE(test::PragmaOf(path, QStringLiteral("integrity_check")), QStringLiteral("ok"));

    // A second damaged file on the same day gets a name of its own.
    QFile again(path);
    QVERIFY(again.open(QIODevice::WriteOnly));
    // Text instead of a database damages the journal again on the same day. The new copy must not
    // take the first copy's name, and the first copy must remain.
    again.write("not a database at all, just text");
    again.close();
    ChequeJournal second(path);
    QVERIFY(second.open());
    QVERIFY(!second.setAsidePath().isEmpty());
    QVERIFY(second.setAsidePath() != aside);
    QVERIFY(QFile::exists(aside));
}

void TestJournal::amountTextToFen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("fen");
    QTest::newRow("two decimals") << QStringLiteral("1234.50") << qint64(123450);
    QTest::newRow("one decimal") << QStringLiteral("1234.5") << qint64(123450);
    QTest::newRow("whole") << QStringLiteral("7") << qint64(700);
    QTest::newRow("fen only") << QStringLiteral("0.05") << qint64(5);
    QTest::newRow("grouping and sign") << QStringLiteral("￥1,000,000.01") << qint64(100000001);
    QTest::newRow("nine digits") << QStringLiteral("999999999.99") << qint64(99999999999);
    QTest::newRow("three decimals") << QStringLiteral("1.005") << qint64(-1);
    QTest::newRow("letters") << QStringLiteral("12abc") << qint64(-1);
    QTest::newRow("two points") << QStringLiteral("1.2.3") << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("negative") << QStringLiteral("-5") << qint64(-1);
    // As the amount box reads it: full-width digits and 。 are read, a comma that cannot group or
    // a blank among the digits is refused rather than joined.
    QTest::newRow("full-width digits") << QStringLiteral("１２３") << qint64(12300);
    QTest::newRow("ideographic full stop") << QStringLiteral("12。5") << qint64(1250);
    QTest::newRow("blanks and 元 around") << QStringLiteral(" 12.5元 ") << qint64(1250);
    QTest::newRow("a comma that cannot group") << QStringLiteral("1234,5") << qint64(-1);
    QTest::newRow("a blank among the digits") << QStringLiteral("12 5") << qint64(-1);
}

void TestJournal::amountTextToFen()
{
    QFETCH(QString, text);
    QFETCH(qint64, fen);
    // value_or(-1) turns a refusal into -1. For example, "1.005" gives -1 and "￥1,000,000.01"
    // gives 100000001.
    QCOMPARE(AmountTextToFen(text).value_or(-1), fen);
    // Every accepted amount reads back the same after FenToText, e.g. 123450 → "1234.50" → 123450.
    if (fen >= 0)
        QCOMPARE(AmountTextToFen(FenToText(fen)).value_or(-1), fen);
}

void TestJournal::filtersAndTotals_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<qint64>("minFen");
    QTest::addColumn<qint64>("maxFen");
    QTest::addColumn<QList<qint64>>("expected"); // newest first
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("sumFen");

    // The journal of AppendFiveCheques.
    const QDate none;
    // The five records are 10000, 25050, void, 100000 and 1 fen. Four count: 10000 + 25050 +
    // 100000 + 1 = 135051. The void id 3 is listed but never counted.
    QTest::newRow("everything") << none << none << QString() << qint64(-1) << qint64(-1)
                                << QList<qint64>{5, 4, 3, 2, 1} << qint64(4) << qint64(135051);
    QTest::newRow("one day, its first second")
        << QDate(2026, 12, 2) << QDate(2026, 12, 2) << QString() << qint64(-1) << qint64(-1)
        << QList<qint64>{2} << qint64(1) << qint64(25050);
    QTest::newRow("one day, its last second")
        << QDate(2026, 12, 1) << QDate(2026, 12, 1) << QString() << qint64(-1) << qint64(-1)
        << QList<qint64>{1} << qint64(1) << qint64(10000);
    // From 2026-12-03 on: ids 5, 4 and 3 are listed, and 100000 + 1 = 100001 is counted without
    // the void id 3.
    QTest::newRow("from a day on") << QDate(2026, 12, 3) << none << QString() << qint64(-1) << qint64(-1)
                                   << QList<qint64>{5, 4, 3} << qint64(2) << qint64(100001);
    QTest::newRow("up to a day") << none << QDate(2026, 12, 2) << QString() << qint64(-1) << qint64(-1)
                                 << QList<qint64>{2, 1} << qint64(2) << qint64(35050);
    // 甲 matches ids 4, 3 and 1. Without the void id 3, 100000 + 10000 = 110000.
    QTest::newRow("payee anywhere in the name")
        << none << none << QStringLiteral("甲") << qint64(-1) << qint64(-1) << QList<qint64>{4, 3, 1}
        << qint64(2) << qint64(110000);
    QTest::newRow("payee with a wildcard character")
        << none << none << QStringLiteral("%") << qint64(-1) << qint64(-1) << QList<qint64>{} << qint64(0)
        << qint64(0);
    // Both limits are inclusive: 9999 to 25050 takes ids 1 and 2 and the void id 3, and counts
    // 10000 + 25050 = 35050.
    QTest::newRow("amount range, both ends included")
        << none << none << QString() << qint64(9999) << qint64(25050) << QList<qint64>{3, 2, 1} << qint64(2)
        << qint64(35050);
    QTest::newRow("only a lower amount") << none << none << QString() << qint64(100000) << qint64(-1)
                                         << QList<qint64>{4} << qint64(1) << qint64(100000);
    QTest::newRow("every filter at once")
        << QDate(2026, 12, 1) << QDate(2026, 12, 3) << QStringLiteral("公司") << qint64(1) << qint64(20000)
        << QList<qint64>{3, 1} << qint64(1) << qint64(10000);
    QTest::newRow("only a void record")
        << QDate(2026, 12, 3) << QDate(2026, 12, 3) << QStringLiteral("甲公司") << qint64(-1) << qint64(-1)
        << QList<qint64>{3} << qint64(0) << qint64(0);
}

void TestJournal::filtersAndTotals()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, payee);
    QFETCH(qint64, minFen);
    QFETCH(qint64, maxFen);
    QFETCH(QList<qint64>, expected);
    QFETCH(qint64, count);
    QFETCH(qint64, sumFen);

    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    // AppendFiveCheques writes the five records the rows above describe.
    QVERIFY(test::AppendFiveCheques(journal));

    const JournalFilter filter = test::DayPayeeAmountFilter(from, to, payee, minFen, maxFen);
    QCOMPARE(ids(journal.records(filter)), expected);
    // The totals skip void records, as the last row shows: its one record is listed, but the count
    // and the sum are 0.
    QCOMPARE(journal.totals(filter), (JournalTotals{count, sumFen}));
}

// One program wrote a cheque of 招商银行 to 甲公司 over 500.00 dated 2026-12-5; a second handle on
// the same file, as another program has, looks for the cheque it is about to print.
void TestJournal::recentPrintOfTheSameCheque_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<qint64>("fen");
    QTest::addColumn<QStringList>("date");
    QTest::addColumn<int>("hoursAgo"); // when the record was printed
    QTest::addColumn<bool>("voided");
    QTest::addColumn<bool>("found");

    const QString payee = QStringLiteral("甲公司");
    // A date without a leading zero. The next row finds the same record with "05".
    const QStringList date = {QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("5")};
    QTest::newRow("the same cheque") << 8 << payee << qint64(50000) << date << 1 << false << true;
    QTest::newRow("the date with leading zeros")
        << 8 << payee << qint64(50000)
        << QStringList{QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("05")} << 1 << false
        << true;
    QTest::newRow("23 hours ago") << 8 << payee << qint64(50000) << date << 23 << false << true;
    QTest::newRow("25 hours ago") << 8 << payee << qint64(50000) << date << 25 << false << false;
    QTest::newRow("void") << 8 << payee << qint64(50000) << date << 1 << true << false;
    QTest::newRow("another bank") << 3 << payee << qint64(50000) << date << 1 << false << false;
    QTest::newRow("another payee") << 8 << QStringLiteral("乙公司") << qint64(50000) << date << 1 << false
                                   << false;
    QTest::newRow("another amount") << 8 << payee << qint64(50001) << date << 1 << false << false;
    QTest::newRow("another day") << 8 << payee << qint64(50000)
                                 << QStringList{QStringLiteral("2026"), QStringLiteral("12"),
                                                QStringLiteral("6")}
                                 << 1 << false << false;
}

void TestJournal::recentPrintOfTheSameCheque()
{
    QFETCH(int, bank);
    QFETCH(QString, payee);
    QFETCH(qint64, fen);
    QFETCH(QStringList, date);
    QFETCH(int, hoursAgo);
    QFETCH(bool, voided);
    QFETCH(bool, found);

    QTemporaryDir dir;
    ChequeJournal writer(JournalFilePath(dir.path()));
    QVERIFY(writer.open());
    // A second handle is opened before the write, so it has to see rows added through another
    // handle.
    ChequeJournal reader(JournalFilePath(dir.path()));
    QVERIFY(reader.open());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    JournalRecord r = SampleRecord(QStringLiteral("甲公司"), 50000, QStringLiteral("2026-12-05 09:00:00"));
    // Moves the print time back hoursAgo hours. For example, 25 gives 90000 s before now, older
    // than the 24-hour cutoff passed below; 23 gives 82800 s, inside it.
    r.setPrintedAt(now.addSecs(-hoursAgo * 3600));
    QVERIFY(writer.append(r, nullptr));
    if (voided)
        QVERIFY(writer.voidRecord(r.id, QStringLiteral("打错"), nullptr));

    const std::optional<JournalRecord> printed =
        reader.recentPrint(bank, payee, fen, {date[0], date[1], date[2]}, now.addSecs(-24 * 3600));
    QCOMPARE(printed.has_value(), found);
    if (found) {
        QCOMPARE(printed->id, r.id);
        // Job id 4711 and the printer name come from SampleRecord and must come back with the
        // found record.
        QCOMPARE(printed->jobId, 4711);
        QCOMPARE(printed->printerName, QStringLiteral("办公室激光"));
    }
}

void TestJournal::voidKeepsTheRecordAndItsReason()
{
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    JournalRecord a = SampleRecord(QStringLiteral("甲"), 100, QStringLiteral("2026-12-05 09:00:00"));
    JournalRecord b = SampleRecord(QStringLiteral("乙"), 200, QStringLiteral("2026-12-05 09:01:00"));
    QVERIFY(journal.append(a, nullptr));
    QVERIFY(journal.append(b, nullptr));
    QString error;
    QVERIFY2(journal.voidRecord(a.id, QStringLiteral("支票污损"), &error), qPrintable(error));
    QCOMPARE(journal.records().size(), 2);
    QCOMPARE(journal.record(a.id)->voidReason, QStringLiteral("支票污损"));
    // Only b is counted after a is voided: one record, 200 fen.
    QCOMPARE(journal.totals(), (JournalTotals{1, 200}));

    // Voiding again keeps the first reason; an unknown record is refused.
    QVERIFY(!journal.voidRecord(a.id, QStringLiteral("别的原因"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(journal.record(a.id)->voidReason, QStringLiteral("支票污损"));
    // An id with no record is refused, and b stays as it was.
    QVERIFY(!journal.voidRecord(99, QStringLiteral("x"), &error));
    QVERIFY(!journal.record(b.id)->isVoid);
}

void TestJournal::exportReadsBackFieldByField()
{
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    QList<JournalRecord> written;
    // A payee with quotes and a comma, the smallest amount (5 fen), a payee with blanks at both
    // ends, and the largest amount with nine digits.
    for (const auto &[payee, fen] : {std::pair{QStringLiteral("北京\"甲\"公司, 财务部"), qint64(123450)},
                                     std::pair{QStringLiteral("乙"), qint64(5)},
                                     std::pair{QStringLiteral(" 丙 "), qint64(99999999999)}}) {
        JournalRecord r = SampleRecord(payee, fen, QStringLiteral("2026-12-05 09:00:00"));
        QVERIFY(journal.append(r, nullptr));
        // Prepended, so written lists the newest first, as the export does.
        written.prepend(r);
    }
    QVERIFY(journal.voidRecord(written[1].id, QStringLiteral("作废, 原因"), nullptr));
    // Read back after voiding, because voidRecord sets the void fields.
    written[1] = *journal.record(written[1].id);

    const QString file = dir.filePath(QStringLiteral("导出.csv"));
    QString error;
    QVERIFY2(journal.exportCsv({}, file, &error), qPrintable(error));
    const QByteArray bytes = test::ReadFileBytes(file);
    // The file begins with the UTF-8 byte order mark. mid(3) drops it before parsing.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = test::ParseCsv(QString::fromUtf8(bytes.mid(3)));
    QCOMPARE(rows.size(), 1 + written.size());
    QCOMPARE(rows[0], JournalCsvHeader());
    const qsizetype amountColumn = JournalCsvHeader().indexOf(QStringLiteral("金额"));
    for (int i = 0; i < written.size(); ++i) {
        const JournalRecord &r = written[i];
        const QStringList &row = rows[i + 1];
        QCOMPARE(row.size(), rows[0].size());
        QCOMPARE(row[0], QString::number(r.id));
        QCOMPARE(row[1], r.printedLocal);
        QCOMPARE(QDateTime::fromString(row[2], Qt::ISODate), r.printedUtc);
        QCOMPARE(row[3], r.bankName);
        QCOMPARE(row[4], r.chequeTypeName);
        // The issue date column gives the figures as stored, so SampleRecord's day 5 appears
        // without a leading zero.
        QCOMPARE(row[5], QStringLiteral("2026-12-5"));
        QCOMPARE(row[6], r.issueDateCapital);
        QCOMPARE(row[7], r.payee);
        QCOMPARE(row[amountColumn], FenToText(r.amountFen));
        QCOMPARE(row[9], r.capitalAmount);
        QCOMPARE(row[10], r.purpose);
        QCOMPARE(row[11], r.additionalInfo);
        QCOMPARE(row[12], r.printerName);
        QCOMPARE(row[13], QString::number(r.jobId));
        QCOMPARE(row[14], r.offsetRight);
        QCOMPARE(row[15], r.offsetDown);
        QCOMPARE(row[16], r.programVersion);
        QCOMPARE(row[17], r.isVoid ? QStringLiteral("是") : QString());
        QCOMPARE(row[18], r.voidReason);
    }
    // Rows run newest first: rows[1] is 99999999999 fen, rows[2] is 5 fen and rows[3] is 123450
    // fen.
    QCOMPARE(rows[1][amountColumn], QStringLiteral("999999999.99"));
    QCOMPARE(rows[3][amountColumn], QStringLiteral("1234.50"));
    QCOMPARE(rows[2][amountColumn], QStringLiteral("0.05"));

    // Only the filtered rows.
    QVERIFY(journal.exportCsv(test::PayeeFilter(QStringLiteral("乙")), file, &error));
    // The filter on 乙 leaves the header plus one row.
    QCOMPARE(test::ParseCsv(QString::fromUtf8(test::ReadFileBytes(file).mid(3))).size(), 2);
}

void TestJournal::exportToAnUnwritablePlaceFails()
{
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    QVERIFY(journal.open());
    QString error;
    // The folder does not exist, so the file cannot be created, and the error names it.
    QVERIFY(!journal.exportCsv({}, dir.filePath(QStringLiteral("no/such/folder/x.csv")), &error));
    QVERIFY(error.contains(QStringLiteral("x.csv")));
}

void TestJournal::exportKeepsFormulasAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell"); // as the spreadsheet gets it

    // A cell that would start a formula gets an apostrophe in front, and the spreadsheet then
    // shows it as text.
    const auto quoted = [](const QString &text) { return QStringLiteral("'") + text; };
    const QString link = QStringLiteral("=HYPERLINK(\"http://x.example/?\"&A1,\"点此\")");
    QTest::newRow("link") << link << quoted(link);
    QTest::newRow("plus") << QStringLiteral("+1+1") << QStringLiteral("'+1+1");
    QTest::newRow("minus") << QStringLiteral("-2+3+cmd|' /C calc'!A0")
                           << QStringLiteral("'-2+3+cmd|' /C calc'!A0");
    QTest::newRow("at") << QStringLiteral("@SUM(1,2)") << QStringLiteral("'@SUM(1,2)");
    QTest::newRow("tab") << QStringLiteral("\t=1+1") << QStringLiteral("'\t=1+1");
    QTest::newRow("carriage return") << QStringLiteral("\r=1+1") << QStringLiteral("'\r=1+1");
    QTest::newRow("only an equals sign") << QStringLiteral("=") << QStringLiteral("'=");
    QTest::newRow("minus and letters") << QStringLiteral("-甲") << QStringLiteral("'-甲");
    // Not a formula: left as it is.
    QTest::newRow("equals later") << QStringLiteral("甲=乙") << QStringLiteral("甲=乙");
    // A full-width equals sign, an equals sign after the start, and a plain negative number are
    // all left unchanged.
    QTest::newRow("full-width equals") << QStringLiteral("＝1+1") << QStringLiteral("＝1+1");
    QTest::newRow("negative number") << QStringLiteral("-12.5") << QStringLiteral("-12.5");
    QTest::newRow("empty") << QString() << QString();
}

void TestJournal::exportKeepsFormulasAsText()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    // The same text in every free-text field of a record; the amount and the offsets are numbers.
    JournalRecord r = SampleRecord(text, 123450, QStringLiteral("2026-12-05 09:00:00"));
    r.id = 7;
    r.purpose = r.additionalInfo = r.printerName = r.voidReason = r.jobState = text;
    r.offsetRight = QStringLiteral("-1.5");

    // JournalCsv gives the file's bytes directly. mid(3) drops the byte order mark.
    const QList<QStringList> rows = test::ParseCsv(QString::fromUtf8(JournalCsv({r}).mid(3)));
    QCOMPARE(rows.size(), 2);
    const QStringList header = JournalCsvHeader();
    const QStringList &row = rows[1];
    for (const char *column : {"收款人", "用途", "附加信息", "打印机", "作废原因", "作业状态"})
        QCOMPARE(row.value(header.indexOf(QString::fromUtf8(column))), cell);
    QCOMPARE(row.value(header.indexOf(QStringLiteral("金额"))), QStringLiteral("1234.50"));
    QCOMPARE(row.value(header.indexOf(QStringLiteral("右移"))), QStringLiteral("-1.5"));
    QCOMPARE(row.value(header.indexOf(QStringLiteral("编号"))), QStringLiteral("7"));
}

void TestJournal::exportRefusesALink()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral(".bash_login"));
    QVERIFY(test::WriteFileBytes(target, "echo mine\n"));
    ChequeJournal journal(JournalFilePath(dir.path()));
    QVERIFY(test::AppendFiveCheques(journal));
    // A name in the journal's folder that is a link to a file in another folder.
    const QString file = dir.filePath(QStringLiteral("打印记录-20261205.csv"));
    QVERIFY(QFile::link(target, file));
    QString error;
    // The export refuses the link and names the path. The target keeps its bytes, and the name is
    // still a link, not a file put in its place.
    QVERIFY(!journal.exportCsv({}, file, &error));
    QVERIFY2(error.contains(file) && error.contains(QStringLiteral("符号链接")), qPrintable(error));
    QCOMPARE(test::ReadFileBytes(target), QByteArray("echo mine\n"));
    QVERIFY(QFileInfo(file).isSymLink());
}

// The export reads the stored values straight from the file: whatever a row holds, even what no
// version of the program writes, it gives the bytes of the row of the record read back.
void TestJournal::exportWritesEachRowAsItsRecord_data()
{
    QTest::addColumn<QString>("column");
    // Each value is an SQL expression stored in one column of record 2. Some rows hold what the
    // program itself never writes.
    QTest::addColumn<QString>("value"); // SQL

    QTest::newRow("as written") << "payee"
                                << "payee";
    QTest::newRow("formula") << "payee"
                             << "'@SUM(1,2)'";
    QTest::newRow("quotes and line ends") << "purpose"
                                          << "'a\"b' || char(13, 10) || ' c '";
    QTest::newRow("number and line end") << "offset_right"
                                         << "'-12' || char(10)";
    QTest::newRow("NUL in text") << "additional_info"
                                 << "'a' || char(0) || 'b'";
    QTest::newRow("beyond the BMP") << "payee"
                                    << "char(131072) || '有限公司'";
    QTest::newRow("not UTF-8") << "payee"
                               << "CAST(x'41ff42' AS TEXT)";
    QTest::newRow("blob") << "printer_name"
                          << "x'4142'";
    QTest::newRow("UTC with an offset") << "printed_utc"
                                        << "'2026-12-05T09:00:00+08:00'";
    QTest::newRow("UTC not a day") << "printed_utc"
                                   << "'2026-02-30T09:00:00Z'";
    QTest::newRow("UTC year 0") << "printed_utc"
                                << "'0000-12-05T09:00:00Z'";
    QTest::newRow("void time as text") << "voided_utc"
                                       << "'gestern'";
    QTest::newRow("negative amount") << "amount_fen"
                                     << "-5";
    QTest::newRow("smallest amount") << "amount_fen"
                                     << "-9223372036854775808";
    QTest::newRow("amount as text") << "amount_fen"
                                    << "'12 Yuan'";
    QTest::newRow("amount as real") << "amount_fen"
                                    << "12.5";
    QTest::newRow("job id beyond an int") << "job_id"
                                          << "4294967297";
    QTest::newRow("void flag beyond an int") << "voided"
                                             << "4294967296";
    QTest::newRow("unknown state") << "state"
                                   << "'lost'";
    QTest::newRow("capital form unknown") << "capital_form"
                                          << "'odd'";
    QTest::newRow("capital form none") << "capital_form"
                                       << "''";
    QTest::newRow("issue day with a comma") << "issue_day"
                                            << "'5,6'";
    QTest::newRow("issue year as a formula") << "issue_year"
                                             << "'=2026'";
    QTest::newRow("reprint of nothing") << "reprint_of"
                                        << "-3";
}

void TestJournal::exportWritesEachRowAsItsRecord()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    ChequeJournal journal(path);
    for (int i = 0; i < 3; ++i) {
        JournalRecord r =
            SampleRecord(QStringLiteral("收款人%1").arg(i), 100 + i, QStringLiteral("2026-12-05 09:00:00"));
        QVERIFY(journal.append(r, nullptr));
    }
    // Record 1 is voided, so a void row is exported along with the edited one.
    QVERIFY(journal.voidRecord(1, QStringLiteral("作废"), nullptr));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The expression goes into the UPDATE as it stands. For example, "'a' || char(0) || 'b'"
        // stores a NUL inside the text.
        QVERIFY2(q.exec(QStringLiteral("UPDATE cheques SET %1 = %2 WHERE id = 2").arg(column, value)),
                 qPrintable(q.lastError().text()));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));

    const QString file = dir.filePath(QStringLiteral("all.csv"));
    QString error;
    QVERIFY2(journal.exportCsv({}, file, &error), qPrintable(error));
    // The export must equal JournalCsv of the records read back, byte for byte, whatever the
    // edited column holds.
    QCOMPARE(test::ReadFileBytes(file), JournalCsv(journal.records()));
}

void TestJournal::journalNameNotAPlainFile_data()
{
    QTest::addColumn<QString>("suffix"); // "", "-wal" or "-shm" after the journal's name
    QTest::addColumn<QString>("kind");   // "link" to a file outside, "fifo"
    QTest::addColumn<bool>("journalBefore");
    QTest::addColumn<QString>("told");
    QTest::newRow("journal, dangling link") << ""
                                            << "link" << false << "符号链接";
    QTest::newRow("journal, FIFO") << ""
                                   << "fifo" << false << "命名管道";
    QTest::newRow("-wal, link") << "-wal"
                                << "link" << true << "符号链接";
    QTest::newRow("-shm, FIFO") << "-shm"
                                << "fifo" << true << "命名管道";
}

// A second program asked to record: it says which name it refuses, writes nothing outside the
// folder, and never waits on a FIFO.
void TestJournal::journalNameNotAPlainFile()
{
    QFETCH(QString, suffix);
    QFETCH(QString, kind);
    QFETCH(bool, journalBefore);
    QFETCH(QString, told);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString path = JournalFilePath(dir.path());
    // For the -wal and -shm rows, a journal of three records is written and checkpointed first.
    if (journalBefore)
        QVERIFY(fillJournal(path, 3));
    const QByteArray journalBytes = test::ReadFileBytes(path);
    const QString planted = path + suffix;
    // The link target is a name in an empty folder, so the link dangles.
    const QString target = outside.filePath(QStringLiteral("journal.sqlite"));
    if (kind == QStringLiteral("link"))
        QVERIFY(QFile::link(target, planted));
    else
        QVERIFY(::mkfifo(QFile::encodeName(planted).constData(), 0666) == 0);

    // The writer is asked to append payee 甲. Exit code 3 is the refusal these rows expect.
    const Ran r = runWriter({QStringLiteral("append"), dir.path(), QStringLiteral("甲")});
    QVERIFY2(r.finished, "the writer did not end within 20 s");
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(planted) && r.err.contains(told), qPrintable(r.err));
    // The outside folder stays empty: no file was created through the link.
    QVERIFY(QDir(outside.path()).isEmpty());
    if (journalBefore)
        QCOMPARE(test::ReadFileBytes(path), journalBytes);
}

void TestJournal::setAsideNeverOntoATakenName()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString path = JournalFilePath(dir.path());
    // 5000 bytes of one repeated value, not a database, so opening it sets it aside.
    QVERIFY(test::WriteFileBytes(path, QByteArray(5000, '\x7f')));
    // Links under the names a damaged journal would be given in the next seconds.
    const QString target = outside.filePath(QStringLiteral(".bash_aliases"));
    QVERIFY(test::WriteFileBytes(target, "alias ls='ls --color'\n"));
    const QDateTime now = QDateTime::currentDateTime();
    QStringList planted;
    // Plants links under the names a damaged journal would get at now and in each of the next
    // three seconds. The name carries the time to the second.
    for (int second = 0; second < 4; ++second) {
        planted << dir.filePath(QStringLiteral("ChequeJournal-damaged-%1.sqlite")
                                    .arg(now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        QVERIFY(QFile::link(target, planted.last()));
    }
    ChequeJournal journal(path);
    QString error;
    QVERIFY2(journal.open(&error), qPrintable(error));
    // The name chosen is none of the planted ones. It is a plain file holding the damaged bytes,
    // the outside file is unchanged, and every planted name is still a link.
    QVERIFY(!planted.contains(journal.setAsidePath()));
    QCOMPARE(test::ReadFileBytes(journal.setAsidePath()), QByteArray(5000, '\x7f'));
    QVERIFY(!QFileInfo(journal.setAsidePath()).isSymLink());
    QCOMPARE(test::ReadFileBytes(target), QByteArray("alias ls='ls --color'\n"));
    for (const QString &link : planted)
        QVERIFY(QFileInfo(link).isSymLink());
}

// Another program has the journal open when this one finds it damaged: it is left as it is (the
// other's next record would go into a file put aside), and put aside with its readable rows once
// the other has closed it.
void TestJournal::damagedJournalHeldOpenIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    const int count = 420;
    QVERIFY(fillJournal(path, count));
    QProcess holder;
    // The holder opens the journal and prints "open". That line is awaited so the damage is done
    // only while the journal is held.
    holder.start(QStringLiteral(JOURNALWRITER), {QStringLiteral("hold"), dir.path(), QStringLiteral("4")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("open"));

    // A garbage page where the index of print times begins: every row still reads.
    int indexRoot = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("index-root"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'cheques_printed_local'")));
        // rootpage is 0 if the index was not found, and the check below then fails.
        indexRoot = q.next() ? q.value(0).toInt() : 0;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("index-root"));
    // Page 1 holds the schema, so the index root must come later. SQLite numbers pages from 1, so
    // root 3 with 4096-byte pages starts at byte 8192.
    QVERIFY(indexRoot > 1);
    const int pageSize = test::PragmaOf(path, QStringLiteral("page_size")).toInt();
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(indexRoot - 1) * pageSize));
        f.write(QByteArray(pageSize, '\x5a'));
    }

    {
        ChequeJournal journal(path);
        QString error;
        // While another program holds the file, open fails and says so. No copy is made and no
        // damaged name appears.
        QVERIFY(!journal.open(&error));
        QVERIFY2(error.contains(QStringLiteral("另一个程序正打开着它")), qPrintable(error));
        QVERIFY(journal.setAsidePath().isEmpty());
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*damaged*")}).isEmpty());
    }
    // Waits for the holder to close the journal and exit.
    QVERIFY(holder.waitForFinished(20000));

    ChequeJournal journal(path);
    QString error;
    QVERIFY2(journal.open(&error), qPrintable(error));
    QVERIFY(!journal.setAsidePath().isEmpty());
    // After the holder is gone, the file is set aside. Only an index page was damaged, so at least
    // the 420 rows come back.
    QVERIFY(journal.rowsKept() >= count);
    QCOMPARE(journal.records().size(), journal.rowsKept());
    QList<qint64> expected;
    // ids run from rowsKept down to 1 with no gap, newest first.
    for (qint64 id = journal.rowsKept(); id >= 1; --id)
        expected << id;
    QCOMPARE(ids(journal.records()), expected);
    QCOMPARE(test::PragmaOf(path, QStringLiteral("integrity_check")), QStringLiteral("ok"));
}

void TestJournal::chequeBookNumbers_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("gaps");
    QTest::newRow("new book") << "00001230"
                              << "00001239" << QStringList{} << "00001230" << QStringList{};
    QTest::newRow("in order") << "00001230"
                              << "00001239" << QStringList{"00001230", "00001231"} << "00001232"
                              << QStringList{};
    // The highest number used is 1233, so the next is 1234. The unused 1231 and 1232 below it are
    // the gaps.
    QTest::newRow("gap before the highest") << "00001230"
                                            << "00001239" << QStringList{"00001233", "00001230"} << "00001234"
                                            << QStringList{"00001231", "00001232"};
    // Numbers outside the book's first-to-last range are ignored.
    QTest::newRow("numbers of other books ignored")
        << "00001230"
        << "00001239" << QStringList{"00000001", "00009999", "00001230"} << "00001231" << QStringList{};
    // Both leaves are used, so no next number exists and "" is returned.
    QTest::newRow("used up") << "0098"
                             << "0099" << QStringList{"0098", "0099"} << "" << QStringList{};
    // The width of four digits is kept: 0099 is followed by "0100", not "100".
    QTest::newRow("leading zeros kept over a carry")
        << "0099"
        << "0200" << QStringList{"0099"} << "0100" << QStringList{};
    // Leaves that are not numbers, or a last below the first, give no next number.
    QTest::newRow("not numbers") << "A1"
                                 << "A9" << QStringList{} << "" << QStringList{};
    QTest::newRow("last before first") << "20"
                                       << "10" << QStringList{} << "" << QStringList{};
}

void TestJournal::chequeBookNumbers()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, used);
    QFETCH(QString, next);
    QFETCH(QStringList, gaps);
    const ChequeBook book{QStringLiteral("0210"), 1, first, last};
    QCOMPARE(NextChequeNumber(book, used), next);
    QCOMPARE(ChequeNumberGaps(book, used), gaps);
}

void TestJournal::chequeNumberOncePerAccount()
{
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    // Builds a record with the given account, number and state.
    const auto cheque = [](const QString &account, const QString &number, RecordState state) {
        JournalRecord r = SampleRecord(QStringLiteral("甲"), 100, QStringLiteral("2026-12-05 09:00:00"));
        r.payerAccount = account;
        r.chequeNumber = number;
        r.state = state;
        return r;
    };
    JournalRecord r = cheque(QStringLiteral("A"), QStringLiteral("00000001"), RecordState::Printed);
    QString error;
    QVERIFY2(journal.append(r, &error), qPrintable(error));
    // The same leaf of the same account again: refused, and nothing written.
    r = cheque(QStringLiteral("A"), QStringLiteral("00000001"), RecordState::Sending);
    QVERIFY(!journal.append(r, &error));
    QVERIFY2(error.startsWith(QStringLiteral("打印记录未能保存")), qPrintable(error));
    QCOMPARE(journal.records().size(), 1);
    // Another account's leaf of that number; records without a number.
    for (const auto &[account, number] :
         {std::pair{QStringLiteral("B"), QStringLiteral("00000001")},
          std::pair{QStringLiteral("A"), QString()}, std::pair{QStringLiteral("A"), QString()}}) {
        r = cheque(account, number, RecordState::Printed);
        QVERIFY2(journal.append(r, &error), qPrintable(error));
    }
    // A leaf whose print failed stays blank: its number may be printed again, and is not used.
    r = cheque(QStringLiteral("A"), QStringLiteral("00000002"), RecordState::Sending);
    QVERIFY(journal.append(r, &error));
    // Marks the print of 00000002 as failed. Only 00000001 then counts as used, and 00000002 may
    // be appended again.
    QVERIFY(journal.setState(r.id, RecordState::Failed, 0, QStringLiteral("打印失败（作业 9）"), &error));
    QCOMPARE(journal.usedChequeNumbers(QStringLiteral("A")), QStringList{QStringLiteral("00000001")});
    r = cheque(QStringLiteral("A"), QStringLiteral("00000002"), RecordState::Sending);
    QVERIFY2(journal.append(r, &error), qPrintable(error));
    QCOMPARE(journal.usedChequeNumbers(QStringLiteral("A")).size(), 2);

    // The book in use, per account and cheque type.
    QCOMPARE(journal.chequeBook(QStringLiteral("A"), 1), std::nullopt);
    const ChequeBook book{QStringLiteral("A"), 1, QStringLiteral("00000001"), QStringLiteral("00000050")};
    QVERIFY(journal.setChequeBook(book, &error));
    QCOMPARE(journal.chequeBook(QStringLiteral("A"), 1), book);
    // Books are kept per account and cheque type, so type 0 has none.
    QCOMPARE(journal.chequeBook(QStringLiteral("A"), 0), std::nullopt);
    // With 00000001 and 00000002 used, the next number is 00000003.
    QCOMPARE(NextChequeNumber(*journal.chequeBook(QStringLiteral("A"), 1),
                              journal.usedChequeNumbers(QStringLiteral("A"))),
             QStringLiteral("00000003"));
}

void TestJournal::onlyPrintedCountsAndStatesFilter()
{
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    const RecordState states[] = {RecordState::Sending,   RecordState::Printed, RecordState::Failed,
                                  RecordState::Cancelled, RecordState::Printed, RecordState::Unconfirmed,
                                  RecordState::Spoiled};
    // Amounts grow tenfold from 100 fen, so each state adds a different digit to a sum: ids 1 to 7
    // get 100 to 100000000 fen.
    qint64 fen = 100;
    for (const RecordState state : states) {
        JournalRecord r = SampleRecord(QStringLiteral("甲"), fen, QStringLiteral("2026-12-05 09:00:00"));
        r.state = state;
        fen *= 10;
        QVERIFY(journal.append(r, nullptr));
    }
    // Only Printed records count: id 2 with 1000 fen and id 5 with 1000000 fen.
    QCOMPARE(journal.totals(), (JournalTotals{2, 100 * 10 + 100 * 10000}));
    QVERIFY(journal.voidRecord(2, QStringLiteral("打错"), nullptr));
    // Once id 2 is voided, only id 5 counts.
    QCOMPARE(journal.totals(), (JournalTotals{1, 100 * 10000}));
    JournalFilter filter;
    filter.state = RecordState::Printed;
    // The state filter still lists the void id 2, newest first.
    QCOMPARE(ids(journal.records(filter)), (QList<qint64>{5, 2}));
    filter.state = RecordState::Cancelled;
    QCOMPARE(ids(journal.records(filter)), QList<qint64>{4});
    QCOMPARE(journal.totals(filter), JournalTotals{});
    // The unsettled records are the Sending id 1 and the Unconfirmed id 6, oldest first.
    QCOMPARE(ids(journal.unsettled()), (QList<qint64>{1, 6}));
    // The spooler's answer completes a record: its state, its job id, its words.
    QVERIFY(journal.setState(1, RecordState::Printed, 4712, QStringLiteral("已打印（作业 4712，打印机 PDF）"),
                             nullptr));
    QCOMPARE(journal.record(1)->jobId, 4712);
    QCOMPARE(journal.record(1)->state, RecordState::Printed);
    QCOMPARE(ids(journal.unsettled()), QList<qint64>{6});
    // After the update, ids 1 and 5 are Printed and count.
    QCOMPARE(journal.totals().count, 2);
    // Texts as the dialog and the CSV show them.
    QCOMPARE(RecordStateText(journal.record(7)->state), QStringLiteral("废票"));
    QCOMPARE(JournalDialogText(*journal.record(3), JournalColumn::State), QStringLiteral("打印失败"));
}

// Three programs start at once on a folder without a journal and print one cheque after another:
// every one opens the journal (one creates it, the others wait for it), every print is recorded
// once, and the cheque numbers of the one account are unique and leave no gap.
void TestJournal::threeProgramsOnOneFolder()
{
    constexpr int Programs = 3;
    constexpr int Prints = 40;
    QTemporaryDir dir;
    QList<QProcess *> programs;
    for (int i = 0; i < Programs; ++i) {
        // Each process has the test object as parent, and each is deleted once it has finished.
        auto *program = new QProcess(this);
        program->start(QStringLiteral(JOURNALWRITER),
                       {QStringLiteral("print"), dir.path(), QString::number(Prints)});
        programs << program;
    }
    for (QProcess *program : programs) {
        QVERIFY(program->waitForFinished(120000));
        QVERIFY2(program->exitCode() == 0, program->readAllStandardError().constData());
        delete program;
    }
    ChequeJournal journal(JournalFilePath(dir.path()));
    QVERIFY(journal.open());
    const QList<JournalRecord> records = journal.records();
    // 3 × 40 = 120 records in all. Distinct payees show that each print was recorded once;
    // distinct numbers show that none was given twice.
    QCOMPARE(records.size(), Programs * Prints);
    QSet<QString> payees;
    QSet<QString> numbers;
    for (const JournalRecord &r : records) {
        payees.insert(r.payee);
        numbers.insert(r.chequeNumber);
        QCOMPARE(r.state, RecordState::Printed);
    }
    QCOMPARE(payees.size(), Programs * Prints);
    QCOMPARE(numbers.size(), Programs * Prints);
    // With 120 numbers and no gap in the book of account "0210-3", the next one is 121, padded to
    // eight digits as "00000121".
    QCOMPARE(NextChequeNumber(*journal.chequeBook(QStringLiteral("0210-3"), 1), numbers.values()),
             QStringLiteral("%1").arg(Programs * Prints + 1, 8, 10, QChar(u'0')));
    // The expected totals count each of the 120 prints at 100 fen, 12000 in all.
    QCOMPARE(journal.totals(), (JournalTotals{Programs * Prints, Programs * Prints * 100}));
}

void TestJournal::readOnlyJournalIsViewed_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("this version's journal") << JournalSchemaVersion;
    QTest::newRow("a journal with uuids") << 3;
    QTest::newRow("an older journal") << 2;
}

void TestJournal::earlierJournalsUpgrade_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("job states, no uuid") << 2;
    QTest::newRow("uuids, no register") << 3;
}

// A journal an earlier program wrote takes this version's steps: its records stay, count as
// printed, and the register's rules hold from then on.
void TestJournal::earlierJournalsUpgrade()
{
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    {
        ChequeJournal journal(path);
        QVERIFY(test::AppendFiveCheques(journal));
        // A sixth record whose job state says the print failed. After stripping, the upgrade sets
        // its state from that text.
        JournalRecord failed = SampleRecord(QStringLiteral("丁"), 500, QStringLiteral("2026-12-06 09:00:00"));
        failed.jobState = QStringLiteral("打印失败（作业 9）");
        QVERIFY(journal.append(failed, nullptr));
    }
    QVERIFY(stripToVersion(path, version));
    ChequeJournal journal(path);
    QString error;
    QVERIFY2(journal.open(&error), qPrintable(error));
    QCOMPARE(test::PragmaOf(path, QStringLiteral("user_version")), QString::number(JournalSchemaVersion));
    const QList<JournalRecord> records = journal.records();
    QCOMPARE(records.size(), 6);
    // Records run newest first, so the failed record comes first.
    QCOMPARE(records.front().state, RecordState::Failed); // its job state said so
    QCOMPARE(records.back().state, RecordState::Printed);
    // Four of the six count: the void one and the failed one do not.
    QCOMPARE(journal.totals().count, 4); // the void one and the failed one do not count
    JournalRecord first = SampleRecord(QStringLiteral("戊"), 600, QStringLiteral("2026-12-07 09:00:00"));
    first.payerAccount = QStringLiteral("6222001");
    first.chequeNumber = QStringLiteral("0001");
    // Appending with an account and a cheque number gives the record a uuid.
    QVERIFY2(journal.append(first, &error), qPrintable(error));
    QVERIFY(!first.uuid.isEmpty());
    JournalRecord second = first;
    second.id = 0;
    second.uuid.clear();
    // A copy with its id and uuid cleared carries the same account and number, and the register
    // refuses it.
    QVERIFY(!journal.append(second, &error));
    QVERIFY2(error.contains(QStringLiteral("支票号码已经登记过")), qPrintable(error));
}

// An auditor who may only read the folder: the journal opens for reading, its records, filters,
// totals and export work, and no record can be written.
void TestJournal::readOnlyJournalIsViewed()
{
    QFETCH(int, version);
    if (::geteuid() != 0)
        QSKIP("needs root to read as another user");
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    {
        ChequeJournal journal(path);
        QVERIFY(test::AppendFiveCheques(journal));
    }
    // For older rows, the journal is stripped back to that version before it is locked.
    if (version < JournalSchemaVersion)
        QVERIFY(stripToVersion(path, version));
    // The checkpoint puts everything in the main file, so its bytes show any later write.
    QCOMPARE(test::PragmaOf(path, QStringLiteral("wal_checkpoint(TRUNCATE)")), QStringLiteral("0"));
    const QByteArray before = test::ReadFileBytes(path);
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // Others may enter and list the folder but not write it. The out folder is open to all, so the
    // other user can write the export there.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(out, QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Each file is readable by others and writable only by its owner.
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        QVERIFY(QFile::setPermissions(dir.filePath(name),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    QProcess reader;
    // runuser starts the writer's view mode as the nobody account, with the journal folder and the
    // export path.
    reader.start(QStringLiteral("runuser"),
                 {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                  QStringLiteral(JOURNALWRITER), QStringLiteral("view"), dir.path(),
                  QDir(out).filePath(QStringLiteral("export.csv"))});
    QVERIFY(reader.waitForFinished(30000));
    const QString said = QString::fromUtf8(reader.readAllStandardOutput() + reader.readAllStandardError());
    // The mode must exit with code 0, and its output is shown if it does not.
    QVERIFY2(reader.exitCode() == 0, qPrintable(said));
    // Five records, one void: four printed, 100.00 + 250.50 + 1000.00 + 0.01; 乙 twice.
    QVERIFY2(said.contains(QStringLiteral("readonly=1 records=5 count=4 sum=135051 payee=2 canRecord=0")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("只读")), qPrintable(said));
    const QList<QStringList> rows = test::ParseCsv(
        QString::fromUtf8(test::ReadFileBytes(QDir(out).filePath(QStringLiteral("export.csv")))));
    // The header plus the five records.
    QCOMPARE(rows.size(), 6);
    // Viewing and exporting left the journal's bytes unchanged.
    QCOMPARE(test::ReadFileBytes(path), before);
}

// The export writes page by page and tells its progress; stopped, it leaves the file as it was.
void TestJournal::exportGoesPageByPageAndStops()
{
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    QVERIFY(journal.open());
    // 4500 records whose amounts run from 1 to 4500 fen.
    for (int i = 1; i <= 4500; ++i) {
        JournalRecord r =
            SampleRecord(QStringLiteral("收款人%1").arg(i), i, QStringLiteral("2026-12-05 09:00:00"));
        QVERIFY(journal.append(r, nullptr));
    }
    const QString file = dir.filePath(QStringLiteral("all.csv"));
    QList<std::pair<qint64, qint64>> told;
    QString error;
    QVERIFY2(journal.exportCsv({}, file, &error,
                               [&told](qint64 done, qint64 total) {
                                   told.append({done, total});
                                   return true;
                               }),
             qPrintable(error));
    // Progress comes after each page of 2000 rows and once at the end: 2000, 4000 and then 4500 of
    // 4500.
    QCOMPARE(told, (QList<std::pair<qint64, qint64>>{{2000, 4500}, {4000, 4500}, {4500, 4500}}));
    const QList<QStringList> rows = test::ParseCsv(QString::fromUtf8(test::ReadFileBytes(file)));
    QCOMPARE(rows.size(), 4501);
    // Rows run newest first: row 1 is id 4500 and row 4500 is id 1.
    QCOMPARE(rows[1][0], QStringLiteral("4500"));
    QCOMPARE(rows[4500][0], QStringLiteral("1"));
    QCOMPARE(test::ReadFileBytes(file).left(3), QByteArray("\xEF\xBB\xBF"));

    // Stopped after the first page: the earlier file stays, no new one is left beside it.
    const QByteArray before = test::ReadFileBytes(file);
    // A callback returning false stops the export, and exportCsv reports failure.
    QVERIFY(!journal.exportCsv({}, file, &error, [](qint64, qint64) { return false; }));
    QCOMPARE(test::ReadFileBytes(file), before);
    // No *.tmp file is left in the folder after the stop.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
