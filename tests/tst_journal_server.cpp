// The journal on a PostgreSQL server: its address, the schema made by programs starting together,
// several programs printing into one server, the notices of a change, and a server that stops
// answering in the middle of a day (the pending file, and every record arriving once).
#include "config/ProfileFile.h"
#include "config/SettingsKeys.h"
#include "journal/JournalSchema.h"
#include "journal/JournalServer.h"
#include "journal/PgJournal.h"
#include "support/JournalFixtures.h"
#include "support/PgTestServer.h"
#include "support/RecordingSurface.h"
#include "support/WindowHarness.h"
#include "window/Frminput.h"
#include "window/JournalCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace vozaroz;

namespace {

// The server's own count of a query's first value, through a connection of its own.
qint64 ServerValue(const QString &url, const QString &sql)
{
    // The error text is not wanted here, so nullptr is passed; the address is read straight after,
    // so callers only pass URLs the tests built as usable.
    const std::optional<JournalServerAddress> address = ParseJournalServer(url, nullptr);
    const QString connection = QStringLiteral("test-value");
    // Stays -1 when the connection, the query or its first row fails. Statements that return no
    // row, such as CREATE ROLE or GRANT, therefore also give -1, which is why some callers ignore
    // the result.
    qint64 value = -1;
    {
        // The fixed connection name is reused on every call, so this handle and the query must be
        // gone before removeDatabase below. The inner block ends their lifetime first; otherwise
        // Qt would warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(address->host);
        db.setPort(address->port);
        db.setUserName(address->user);
        db.setDatabaseName(address->database);
        QSqlQuery q(db);
        if (db.open() && q.exec(sql) && q.next())
            value = q.value(0).toLongLong();
        db.close();
    }
    // Removing the named connection lets the next call add it again under the same name without
    // clashing.
    QSqlDatabase::removeDatabase(connection);
    return value;
}

// Starts `count` pgwriter programs at once, each writing `each` records, and waits for them.
QStringList RunWriters(const QString &url, const QString &folder, int count, int each)
{
    // Every writer is started before any is waited for, so they all reach the server at roughly
    // the same time. That overlap is what the schema and concurrency tests depend on.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < count; ++w) {
        writers.push_back(std::make_unique<QProcess>());
        // Each writer gets the server URL, the program folder, its own host name ("pc1", "pc2", …)
        // and the number of records to write.
        writers.back()->start(QStringLiteral(REGISTERWRITER),
                              {url, folder, QStringLiteral("pc%1").arg(w + 1), QString::number(each)});
    }
    QStringList failures;
    for (const auto &writer : writers) {
        // A writer counts as failed if it runs past two minutes or exits with a non-zero code. Its
        // standard error is collected, so an empty list means every writer succeeded.
        if (!writer->waitForFinished(120000) || writer->exitCode() != 0)
            failures << QString::fromLocal8Bit(writer->readAllStandardError());
    }
    return failures;
}

} // namespace

class TestJournalServer : public QObject
{
    Q_OBJECT

private:
    // Empty when no private server could be had; every test that needs the server then skips
    // itself.
    std::optional<test::PgTestServer> m_server;
    // A program folder shared by the tests that don't need a pending file of their own.
    QTemporaryDir m_folder;

private slots:
    void initTestCase();
    void addressOfTheServer_data();
    void addressOfTheServer();
    void journalChosenByCommandLineOrSettings();
    void schemaMadeOnceByProgramsStartingTogether();
    void twoProgramsPrintIntoOneServer();
    void otherProgramsPrintsAreNoticed();
    void passwordFromTheEnvironment();
    void newerSchemaIsLeftAlone();
    void readOnlyUserIsToldBeforeThePrint();
    void serverThatHangsIsNotWaitedFor();
    void serverDownInTheMiddleOfTheDay();
    void windowPrintsWhileTheServerIsDown();
    void pendingRecordWhoseNumberWasTaken();
    void pendingRecordTheServerRefuses();
};

void TestJournalServer::initTestCase()
{
    // May return nothing, and that empty value is what makes the server tests call QSKIP.
    m_server = test::PrivateServer();
}

void TestJournalServer::addressOfTheServer_data()
{
    // For rejected URLs the remaining columns are placeholders; the test returns before reading
    // them.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("options");
    QTest::newRow("all parts") << "postgresql://kuaiji@db.office:5433/cheques" << true << "kuaiji"
                               << "db.office" << 5433 << "cheques"
                               << "";
    // A missing port is reported as -1, not as a default port.
    QTest::newRow("short scheme, no port") << "postgres://kuaiji@10.0.0.5/reg" << true << "kuaiji"
                                           << "10.0.0.5" << -1 << "reg"
                                           << "";
    QTest::newRow("IPv6") << "postgresql://u@[::1]:6000/d" << true << "u"
                          << "::1" << 6000 << "d"
                          << "";
    // The percent-encoded slashes decode to a socket folder used as the host, for example
    // "%2Frun%2Fpostgresql" becomes "/run/postgresql".
    QTest::newRow("socket folder in the host") << "postgresql://u@%2Frun%2Fpostgresql/d" << true << "u"
                                               << "/run/postgresql" << -1 << "d"
                                               << "";
    // An empty host in the authority is filled by the host keyword of the query. Keywords the
    // parser allows but doesn't map to a field, here sslmode, are carried in options.
    QTest::newRow("socket folder in the query")
        << "postgresql://u@:5432/d?host=/tmp/s&sslmode=disable" << true << "u"
        << "/tmp/s" << 5432 << "d"
        << "sslmode=disable";
    // A password is refused wherever it appears in the URL: in the user part, as a query keyword,
    // or hidden behind an encoded space inside another keyword's value.
    QTest::newRow("password in the URL") << "postgresql://u:secret@h/d" << false << ""
                                         << "" << 0 << ""
                                         << "";
    QTest::newRow("password in the query") << "postgresql://u@h/d?password=x" << false << ""
                                           << "" << 0 << ""
                                           << "";
    QTest::newRow("a keyword smuggled into a value")
        << "postgresql://u@h/d?sslmode=disable%20password=x" << false << ""
        << "" << 0 << ""
        << "";
    // Only known query keywords pass; "options" is refused here.
    QTest::newRow("unknown keyword") << "postgresql://u@h/d?options=-c" << false << ""
                                     << "" << 0 << ""
                                     << "";
    QTest::newRow("another scheme") << "mysql://u@h/d" << false << ""
                                    << "" << 0 << ""
                                    << "";
    // 70000 is above the largest TCP port, 65535, so the URL is refused.
    QTest::newRow("port out of range") << "postgresql://u@h:70000/d" << false << ""
                                       << "" << 0 << ""
                                       << "";
}

void TestJournalServer::addressOfTheServer()
{
    QFETCH(QString, url);
    QFETCH(bool, usable);
    QString error;
    const std::optional<JournalServerAddress> address = ParseJournalServer(url, &error);
    QCOMPARE(address.has_value(), usable);
    // A refused URL must be named in the error text. A journal built on it must also refuse both
    // to open and to record, so a bad address cannot quietly produce a working journal.
    if (!usable) {
        QVERIFY(error.contains(url));
        PgJournal journal(url, m_folder.path());
        QVERIFY(!journal.open(&error));
        QVERIFY(!journal.canRecord(&error));
        return;
    }
    QTEST(address->user, "user");
    QTEST(address->host, "host");
    QTEST(address->port, "port");
    QTEST(address->database, "database");
    QTEST(address->options, "options");
}

void TestJournalServer::journalChosenByCommandLineOrSettings()
{
    QTemporaryDir folder;
    // Returns the server URL when the store built is a PgJournal, and "sqlite" for any other
    // store.
    const auto kind = [&folder](const QString &commandLine = {}) {
        const std::unique_ptr<JournalStore> journal =
            MakeJournalStore(folder.path(), ChosenJournalServer(folder.path(), commandLine));
        return dynamic_cast<PgJournal *>(journal.get()) ? journal->location() : QStringLiteral("sqlite");
    };
    // With neither a command line nor a settings value, the journal is not a server journal.
    QCOMPARE(kind(), QStringLiteral("sqlite"));
    const QString office = QStringLiteral("postgresql://kuaiji@db.office/cheques");
    // Writes the server URL into the journal section of the settings file in that folder.
    QVERIFY(WriteIniValue(SettingsFilePath(folder.path()), JournalSection.toString(),
                          JournalServerKey.toString(), office));
    QCOMPARE(kind(), office);
    const QString given = QStringLiteral("postgresql://kuaiji@10.0.0.5:5433/test");
    // The URL given on the command line is not saved: the next call without it falls back to the
    // settings value.
    QCOMPARE(kind(given), given); // the command line comes first
    QCOMPARE(kind(), office);
}

void TestJournalServer::schemaMadeOnceByProgramsStartingTogether()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    // Four writers with one record each start together, and all of them try to create the schema
    // on a fresh database.
    const QStringList failures = RunWriters(url, m_folder.path(), 4, 1);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // Each writer's record arrives, while the version table holds a single row with the current
    // version, so simultaneous starts did not create the schema twice.
    QCOMPARE(ServerValue(url, QStringLiteral("SELECT count(*) FROM cheques")), 4);
    QCOMPARE(ServerValue(url, QStringLiteral("SELECT count(*) FROM schema_version")), 1);
    QCOMPARE(ServerValue(url, QStringLiteral("SELECT version FROM schema_version")), JournalSchemaVersion);
}

void TestJournalServer::twoProgramsPrintIntoOneServer()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    // 150 records from each of two writers gives 300 rows to check for duplicates and losses.
    constexpr int Each = 150;
    const QString url = test::NewDatabase(*m_server);
    const QStringList failures = RunWriters(url, m_folder.path(), 2, Each);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    PgJournal journal(url, m_folder.path());
    QVERIFY(journal.open());
    const QList<JournalRecord> all = journal.records();
    QCOMPARE(all.size(), 2 * Each);
    QSet<QString> payees;
    QSet<QString> uuids;
    for (const JournalRecord &r : all) {
        payees << r.payee;
        uuids << r.uuid;
        // Writers name payees host-index, so the text after the first dash must equal the job id.
        // For example, "pc2-150" gives 150.
        QCOMPARE(r.payee.section(u'-', 1).toInt(), r.jobId);
    }
    // The set sizes equal the row count only if no payee and no uuid occur twice.
    QCOMPARE(payees.size(), 2 * Each);
    QCOMPARE(uuids.size(), 2 * Each);
    // Checks the first record of the first writer and the last record of the second.
    QVERIFY(payees.contains(QStringLiteral("pc1-1")) && payees.contains(QStringLiteral("pc2-%1").arg(Each)));
}

void TestJournalServer::otherProgramsPrintsAreNoticed()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    PgJournal journal(url, m_folder.path());
    QVERIFY(journal.open());
    QTest::qWait(100);
    // The stamp taken before the other program writes; the test then waits up to two seconds for
    // it to change without any call from here.
    const qint64 before = journal.changeStamp();
    QVERIFY(RunWriters(url, m_folder.path(), 1, 1).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(journal.changeStamp() != before, 2000);
    QCOMPARE(journal.records().size(), 1);
    const qint64 afterInsert = journal.changeStamp();
    // Another program voiding a record is noticed too.
    PgJournal other(url, m_folder.path());
    // A second journal object voids the record through its own connection, and the first journal's
    // stamp must move again.
    QVERIFY(other.voidRecord(journal.records().front().id, QStringLiteral("作废"), nullptr));
    QTRY_VERIFY_WITH_TIMEOUT(journal.changeStamp() != afterInsert, 2000);
}

void TestJournalServer::passwordFromTheEnvironment()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server, true);
    // With no PGPASSWORD and PGPASSFILE pointing at a missing file, the client library has no
    // password to offer. The database created with the flag set then refuses the connection.
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent");
    {
        PgJournal journal(url, m_folder.path());
        QString error;
        // The failure must reach the caller as an error that mentions the password.
        QVERIFY(!journal.open(&error));
        QVERIFY2(error.contains(QStringLiteral("password")), qPrintable(error));
    }
    // The same URL now works with the password taken only from the environment, since the URL
    // itself may not hold one.
    qputenv("PGPASSWORD", m_server->password.toUtf8());
    PgJournal journal(url, m_folder.path());
    QString error;
    QVERIFY2(journal.open(&error), qPrintable(error));
    QVERIFY2(journal.canRecord(&error), qPrintable(error));
    // The environment is restored so later tests connect as before.
    qunsetenv("PGPASSWORD");
    qunsetenv("PGPASSFILE");
}

void TestJournalServer::newerSchemaIsLeftAlone()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    {
        PgJournal journal(url, m_folder.path());
        JournalRecord r =
            test::SampleRecord(QStringLiteral("甲"), 100, QStringLiteral("2026-12-05 09:00:00"));
        // Writes one record while the schema still has the current version.
        QVERIFY(journal.append(r, nullptr));
    }
    // RETURNING gives the update a row, so ServerValue reports 99 only if the version was really
    // changed.
    QCOMPARE(ServerValue(url, QStringLiteral("UPDATE schema_version SET version = 99 RETURNING version")),
             99);
    // Opened to be read: its records show, nothing is written.
    PgJournal journal(url, m_folder.path());
    QString error;
    QVERIFY2(journal.open(&error), qPrintable(error));
    // A schema newer than this program knows is opened for reading only.
    QVERIFY(journal.isReadOnly());
    QCOMPARE(journal.records().size(), 1);
    // The refusal to record names the newer version, so the user learns why printing is blocked.
    QVERIFY(!journal.canRecord(&error));
    QVERIFY2(error.contains(QStringLiteral("较新版本")), qPrintable(error));
    JournalRecord r = test::SampleRecord(QStringLiteral("乙"), 100, QStringLiteral("2026-12-05 09:00:00"));
    // Appending, voiding and changing state are all refused. The count stays at 1 and the version
    // stays at 99, so this program neither writes nor downgrades the schema.
    QVERIFY(!journal.append(r, &error));
    QVERIFY(!journal.voidRecord(1, QStringLiteral("打错"), &error));
    QVERIFY(!journal.setState(1, RecordState::Cancelled, 0, QString(), &error));
    QCOMPARE(journal.records().size(), 1);
    QCOMPARE(ServerValue(url, QStringLiteral("SELECT version FROM schema_version")), 99);
}

void TestJournalServer::readOnlyUserIsToldBeforeThePrint()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    {
        PgJournal journal(url, m_folder.path());
        // Opening once as the owner creates the schema the auditor is then granted access to.
        QVERIFY(journal.open());
    }
    // An auditor's login that may read the register but not write it.
    const QString auditor = QStringLiteral("auditor_%1").arg(QCoreApplication::applicationPid());
    // CREATE ROLE and GRANT return no row, so ServerValue gives -1 here. The count from pg_roles
    // below is what confirms the role exists.
    ServerValue(url, QStringLiteral("CREATE ROLE %1 LOGIN").arg(auditor));
    ServerValue(url, QStringLiteral("GRANT SELECT ON cheques, schema_version TO %1").arg(auditor));
    QCOMPARE(
        ServerValue(url, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(auditor)),
        1);
    QString readOnly = url;
    // Swaps only the user part of the URL, from the owner's name to the auditor's, and keeps host,
    // port and database.
    readOnly.replace(QStringLiteral("//%1@").arg(m_server->user), QStringLiteral("//%1@").arg(auditor));
    PgJournal journal(readOnly, m_folder.path());
    QString why;
    // Opening still succeeds, because reading is allowed; only writing is refused.
    QVERIFY2(journal.open(&why), qPrintable(why));
    QVERIFY(journal.isReadOnly());
    // canRecord says so before any print, and its message names the login that lacks the right.
    QVERIFY(!journal.canRecord(&why));
    QVERIFY2(why.contains(QStringLiteral("没有写入打印记录的权限")) && why.contains(auditor),
             qPrintable(why));
    // Empty because nothing was ever written to this database.
    QVERIFY(journal.records().isEmpty());
}

void TestJournalServer::serverThatHangsIsNotWaitedFor()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    PgJournal journal(url, m_folder.path());
    QVERIFY(journal.open());
    // The data folder sits beside the server's socket, and the first line of postmaster.pid holds
    // the server's process id.
    QFile pidFile(QFileInfo(m_server->socket).dir().filePath(QStringLiteral("data/postmaster.pid")));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t postmaster = QString::fromLatin1(pidFile.readLine()).trimmed().toInt();
    QVERIFY(postmaster > 0);
    // The server takes no new connection while it is stopped: the question comes after a few
    // seconds instead of never.
    QCOMPARE(::kill(postmaster, SIGSTOP), 0);
    QString why;
    // While the postmaster is stopped, canRecord has to give up on its own rather than block the
    // test forever.
    const bool answered = journal.canRecord(&why);
    ::kill(postmaster, SIGCONT);
    // SIGCONT is sent before any check, so the server runs again even if a check below fails.
    QVERIFY(!answered);
    QVERIFY2(why.startsWith(QStringLiteral("打印记录服务器没有应答：")), qPrintable(why));
    // Once the server runs again, the same journal can record without being reopened.
    QVERIFY2(journal.canRecord(&why), qPrintable(why));
}

void TestJournalServer::serverDownInTheMiddleOfTheDay()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    // A folder of its own, so the pending file checked below belongs only to this test.
    QTemporaryDir folder;
    PgJournal journal(url, folder.path());
    JournalRecord morning =
        test::SampleRecord(QStringLiteral("上午"), 100, QStringLiteral("2026-12-05 09:00:00"));
    QVERIFY(journal.canRecord(nullptr));
    QVERIFY(journal.append(morning, nullptr));

    // The helper stops the server from answering; "resume" below brings it back.
    QVERIFY(test::ServerCommand(*m_server, QStringLiteral("halt")));
    QString why;
    QVERIFY(!journal.canRecord(&why));
    QVERIFY2(why.startsWith(QStringLiteral("打印记录服务器没有应答：")), qPrintable(why));
    // A record cannot be appended while the server is down; it can only be kept for later.
    QVERIFY(!journal.append(morning, &why));
    // Two cheques printed without the server: kept in the pending file of the program folder.
    JournalRecord noon =
        test::SampleRecord(QStringLiteral("中午"), 200, QStringLiteral("2026-12-05 12:00:00"));
    JournalRecord afternoon =
        test::SampleRecord(QStringLiteral("下午"), 300, QStringLiteral("2026-12-05 14:00:00"));
    QVERIFY2(journal.keepForLater(noon, &why), qPrintable(why));
    QVERIFY2(journal.keepForLater(afternoon, &why), qPrintable(why));
    // Both records wait in one pending file, placed directly in the journal's program folder.
    QCOMPARE(journal.pendingCount(), 2);
    QVERIFY(QFileInfo(journal.pendingPath()).isFile());
    QCOMPARE(QFileInfo(journal.pendingPath()).dir().path(), folder.path());

    QVERIFY(test::ServerCommand(*m_server, QStringLiteral("resume")));
    // canRecord, once it succeeds, sends the pending records and deletes the file.
    QVERIFY2(journal.canRecord(&why), qPrintable(why));
    QCOMPARE(journal.pendingCount(), 0);
    QVERIFY(!QFileInfo::exists(journal.pendingPath()));
    QStringList payees;
    for (const JournalRecord &r : journal.records())
        payees << r.payee;
    // Records come back newest first, and the kept ones keep their print times rather than the
    // time they were sent. The afternoon record, kept last, is at the front.
    QCOMPARE(payees, (QStringList{QStringLiteral("下午"), QStringLiteral("中午"), QStringLiteral("上午")}));
    QCOMPARE(journal.records().front().printedLocal, QStringLiteral("2026-12-05 14:00:00"));

    // A pending file that still holds a record the server has (a program stopped between sending
    // and rewriting the file) gives no second copy.
    QVERIFY(journal.keepForLater(noon, &why));
    JournalRecord evening =
        test::SampleRecord(QStringLiteral("晚上"), 400, QStringLiteral("2026-12-05 18:00:00"));
    QVERIFY(journal.keepForLater(evening, &why));
    // Both pending entries count as handled, yet only one row is added: 3 before plus evening
    // makes 4. The distinct uuid count confirms noon was not stored twice.
    QCOMPARE(journal.sendPending(), 2);
    QCOMPARE(journal.records().size(), 4);
    QCOMPARE(ServerValue(url, QStringLiteral("SELECT count(DISTINCT uuid) FROM cheques")), 4);
}

void TestJournalServer::windowPrintsWhileTheServerIsDown()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    test::WindowHarness h;
    h.journalServer = url;
    int finishedJobs = 0;
    // Each print surface gets the next job number, 501 for the first print, 502 for the second,
    // and so on, and bumps the count of finished jobs.
    h.printers.surfaceFactory = [&](const QString &) -> std::unique_ptr<PrintSurface> {
        auto surface = std::make_unique<test::RecordingSurface>();
        surface->job = 500 + ++finishedJobs;
        return surface;
    };
    // The spooler reports every job as completed, which is what moves a record to Printed.
    h.printers.jobAnswer = SpoolerJobState{SpoolerJobState::Completed, {}};
    Frminput &w = h.startShown();
    JournalRecord typed =
        test::SampleRecord(QStringLiteral("上海某某贸易有限公司"), 0, QStringLiteral("2026-12-05 09:00:00"));
    typed.amount = QStringLiteral("1234.50");
    FillFromJournalRecord(w, typed);
    // The grid cell is set directly, as the form filling leaves it to the test.
    Frminput::SetBoxText(w.gridCell(3, 1), QStringLiteral("100"));
    // A journal separate from the window's, used to read what reached the server.
    PgJournal server(url, h.dir.path());

    w.printButton()->click();
    QCOMPARE(finishedJobs, 1);
    QVERIFY(server.open());
    QCOMPARE(server.records().size(), 1);
    // The state changes only after the spooler's answer, so the test polls for it.
    QTRY_COMPARE(server.records().value(0).state, RecordState::Printed); // the spooler's answer

    // The questions asked since `from` that speak of the server.
    const auto serverQuestions = [&h](qsizetype from) {
        QList<test::ScriptedPrompter::Input> asked;
        for (qsizetype i = from; i < h.prompter.questions.size(); ++i) {
            if (h.prompter.questions[i].prompt.contains(QStringLiteral("打印记录服务器没有应答：")))
                asked << h.prompter.questions[i];
        }
        return asked;
    };
    QVERIFY(test::ServerCommand(*m_server, QStringLiteral("halt")));
    // The first yes answers the repeat-cheque question. The server question then gets no answer,
    // falls to its default, and nothing prints: the job count stays at 1.
    h.prompter.yesNoAnswers = {true}; // the same cheque again; then the question's default: 否
    w.printButton()->click();
    QCOMPARE(finishedJobs, 1);
    QCOMPARE(serverQuestions(0).size(), 1);
    QCOMPARE(serverQuestions(0)[0].defaultText, QStringLiteral("否"));
    // The question names the pending file, so the user knows where the record will wait.
    QVERIFY(serverQuestions(0)[0].prompt.contains(PendingRecordsFileName()));

    // 是: the cheque goes out, and its record waits in the program folder.
    const qsizetype asked = h.prompter.questions.size();
    // Yes to both questions: the cheque prints as job 502 and its record goes to the pending file
    // in the window's folder, with no extra message.
    h.prompter.yesNoAnswers = {true, true};
    w.printButton()->click();
    QCOMPARE(finishedJobs, 2);
    QCOMPARE(serverQuestions(asked).size(), 1);
    QVERIFY(h.prompter.messages.isEmpty());
    QCOMPARE(WindowJournal(w).pendingCount(), 1);
    QVERIFY(QFileInfo::exists(QDir(h.dir.path()).filePath(PendingRecordsFileName())));

    QVERIFY(test::ServerCommand(*m_server, QStringLiteral("resume")));
    h.prompter.yesNoAnswers = {true, true}; // the same cheque a third time
    // With the server back, the third print also sends the pending record, leaving the file empty.
    w.printButton()->click();
    QCOMPARE(finishedJobs, 3);
    QCOMPARE(WindowJournal(w).pendingCount(), 0);
    const QList<JournalRecord> records = server.records();
    QCOMPARE(records.size(), 3);
    QList<int> jobs;
    for (const JournalRecord &r : records)
        jobs << r.jobId;
    // Rows come newest first: 503, then the kept 502, then 501.
    QCOMPARE(jobs, (QList<int>{503, 502, 501}));
    QTRY_COMPARE(server.record(records[0].id)->state, RecordState::Printed);
    // The record kept while the server was down goes in still 正在发送, with its job: the next
    // start asks the spooler how that job ended.
    QCOMPARE(records[1].state, RecordState::Sending);
    QTRY_COMPARE(server.record(records[2].id)->state, RecordState::Printed);
}

void TestJournalServer::pendingRecordWhoseNumberWasTaken()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    test::WindowHarness h;
    h.journalServer = url;
    // An earlier run on this computer printed a leaf while its server did not answer; the record,
    // with the leaf's number, waits in the program folder.
    JournalRecord kept = test::SampleRecord(QStringLiteral("上海某某贸易有限公司"), 123450,
                                            QStringLiteral("2026-12-05 09:00:00"));
    kept.payerAccount = QStringLiteral("6222001");
    kept.chequeNumber = QStringLiteral("00012301");
    kept.hostName = QStringLiteral("pc1");
    QString why;
    // A temporary journal writes the pending file into the folder the window will use, before the
    // window starts.
    QVERIFY2(PgJournal(url, h.dir.path()).keepForLater(kept, &why), qPrintable(why));
    // Meanwhile another computer recorded a cheque of that account under the same number.
    QTemporaryDir elsewhere;
    PgJournal other(url, elsewhere.path());
    JournalRecord taken =
        test::SampleRecord(QStringLiteral("乙公司"), 100, QStringLiteral("2026-12-05 10:00:00"));
    taken.payerAccount = kept.payerAccount;
    taken.chequeNumber = kept.chequeNumber;
    taken.hostName = QStringLiteral("pc2");
    // The test relies on append filling in taken.id, which is read below to find this record.
    QVERIFY2(other.append(taken, &why), qPrintable(why));

    // The window's journal sends it as it opens, a moment after start-up.
    Frminput &w = h.startShown();
    // Sending happens a moment after start-up, hence the wait of up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(WindowJournal(w).pendingCount(), 0, 5000);
    const QList<JournalRecord> records = other.records();
    QCOMPARE(records.size(), 2);
    // Written as it was printed, without the number; the number it was printed with is noted.
    const JournalRecord written = records.front();
    JournalRecord expected = kept;
    expected.id = written.id;
    // The stored record matches the kept one except for its id, a cleared cheque number and the
    // note field.
    expected.chequeNumber.clear();
    expected.additionalInfo = written.additionalInfo;
    QCOMPARE(written, expected);
    // The note starts with the printed number and ends with the kept record's own note text.
    QVERIFY2(written.additionalInfo.contains(kept.chequeNumber) &&
                 written.additionalInfo.endsWith(kept.additionalInfo),
             qPrintable(written.additionalInfo));
    // The record that already held the number keeps it.
    QCOMPARE(other.record(taken.id)->chequeNumber, kept.chequeNumber);

    // Exactly one warning is shown. It names the number, payee and amount, the other host, both
    // record ids, and a request to check the cheque.
    QTRY_COMPARE(h.prompter.messages.size(), 1);
    const test::ScriptedPrompter::Message told = h.prompter.messages[0];
    QCOMPARE(told.icon, MessageIcon::Warning);
    for (const QString &words :
         {QStringLiteral("第 00012301 号支票"), kept.payee, kept.amount, QStringLiteral("pc2"),
          QStringLiteral("记录 %1").arg(taken.id), QStringLiteral("记录 %1").arg(written.id),
          QStringLiteral("没有支票号码，请核对这张支票")})
        QVERIFY2(told.text.contains(words), qPrintable(told.text + u'|' + words));
}

void TestJournalServer::pendingRecordTheServerRefuses()
{
    if (!m_server)
        QSKIP("no private PostgreSQL server");
    const QString url = test::NewDatabase(*m_server);
    QTemporaryDir folder;
    JournalRecord kept =
        test::SampleRecord(QStringLiteral("丙公司"), 5000, QStringLiteral("2026-12-05 09:00:00"));
    {
        PgJournal journal(url, folder.path());
        QVERIFY(journal.open());
        // The record goes to the pending file while the schema still has the current version.
        QVERIFY(journal.keepForLater(kept, nullptr));
    }
    // A newer program took the journal over meanwhile: this one may not write it.
    QCOMPARE(ServerValue(url, QStringLiteral("UPDATE schema_version SET version = 99 RETURNING version")),
             99);
    PgJournal journal(url, folder.path());
    QStringList told;
    // Notices are collected here instead of being shown.
    journal.setNotice([&told](const QString &text) { told << text; });
    // Opening tries to send the pending record. The refusal keeps it in the file and produces one
    // notice naming the record, the newer version and the pending file.
    QVERIFY(journal.open());
    QCOMPARE(journal.pendingCount(), 1);
    QCOMPARE(told.size(), 1);
    for (const QString &words :
         {kept.payee, kept.amount, QStringLiteral("较新版本"), PendingRecordsFileName()})
        QVERIFY2(told[0].contains(words), qPrintable(told[0] + u'|' + words));
    // Told once, not at every try.
    QCOMPARE(journal.sendPending(), 0);
    QCOMPARE(told.size(), 1);
    QCOMPARE(journal.pendingCount(), 1);
}

QTEST_MAIN(TestJournalServer)
#include "tst_journal_server.moc"
