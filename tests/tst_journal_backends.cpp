// The journal's behaviour, the same on every kind of journal: each test runs on the SQLite file
// and on the private PostgreSQL server (skipped where there is none).
#include "journal/ChequeJournal.h"
#include "journal/JournalColumns.h"
#include "support/JournalFixtures.h"
#include "support/PgTestServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vozaroz;

class TestJournalBackends : public QObject
{
    Q_OBJECT

private:
    // A new, empty journal of the row's kind; nullptr after QSKIP.
    std::unique_ptr<JournalStore> newJournal();
    QTemporaryDir m_folder;
    std::unique_ptr<QTemporaryDir> m_sqliteFolder;

private slots:
    void initTestCase_data();
    void everyFieldRoundTrips();
    void filtersAndTotals_data();
    void filtersAndTotals();
    void pagesNewestFirst();
    void recentPrintOfTheSameCheque();
    void voidAndJobState();
    void aRecordIsKeptOnceByItsUuid();
    void exportHasEveryRecord();
};

std::unique_ptr<JournalStore> TestJournalBackends::newJournal()
{
    QFETCH_GLOBAL(QString, backend);
    if (backend == QLatin1String("sqlite")) {
        m_sqliteFolder = std::make_unique<QTemporaryDir>();
        return MakeJournalStore(m_sqliteFolder->path(), QString());
    }
    const std::optional<test::PgTestServer> server = test::PrivateServer();
    if (!server)
        return nullptr;
    const QString url = test::NewDatabase(*server);
    if (url.isEmpty())
        return nullptr;
    return MakeJournalStore(m_folder.path(), url);
}

#define NEW_JOURNAL(name)                                                                                    \
    const std::unique_ptr<JournalStore> name = newJournal();                                                 \
    if (!name)                                                                                               \
        QSKIP("no private PostgreSQL server (the fixture postgres_server starts one as root)");              \
    QString openError;                                                                                       \
    QVERIFY2(name->open(&openError), qPrintable(openError));

void TestJournalBackends::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TestJournalBackends::everyFieldRoundTrips()
{
    NEW_JOURNAL(journal);
    JournalRecord r = test::SampleRecord(QStringLiteral("上海某某 \"有限\", 公司"), 123450,
                                         QStringLiteral("2026-12-31 23:59:59"));
    r.jobState = QStringLiteral("已打印");
    QString error;
    QVERIFY2(journal->append(r, &error), qPrintable(error));
    QVERIFY(r.id > 0);
    QVERIFY(!r.uuid.isEmpty());
    const std::optional<JournalRecord> back = journal->record(r.id);
    QVERIFY(back);
    QCOMPARE(*back, r);
    QCOMPARE(journal->records(), QList<JournalRecord>{r});
}

void TestJournalBackends::filtersAndTotals_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<qint64>("minFen");
    QTest::addColumn<qint64>("maxFen");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<qint64>("sumFen");
    QTest::newRow("everything, the void one not summed")
        << QDate() << QDate() << QString() << qint64(-1) << qint64(-1) << QList<qint64>{5, 4, 3, 2, 1}
        << qint64(135051);
    QTest::newRow("one day, both ends of it")
        << QDate(2026, 12, 3) << QDate(2026, 12, 3) << QString() << qint64(-1) << qint64(-1)
        << QList<qint64>{4, 3} << qint64(100000);
    QTest::newRow("payee contains 甲") << QDate() << QDate() << QStringLiteral("甲") << qint64(-1)
                                       << qint64(-1) << QList<qint64>{4, 3, 1} << qint64(110000);
    QTest::newRow("amount range, both ends") << QDate() << QDate() << QString() << qint64(9999)
                                             << qint64(25050) << QList<qint64>{3, 2, 1} << qint64(35050);
    QTest::newRow("a day before midnight") << QDate(2026, 12, 1) << QDate(2026, 12, 1) << QString()
                                           << qint64(-1) << qint64(-1) << QList<qint64>{1} << qint64(10000);
}

void TestJournalBackends::filtersAndTotals()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, payee);
    QFETCH(qint64, minFen);
    QFETCH(qint64, maxFen);
    QFETCH(QList<qint64>, ids);
    QFETCH(qint64, sumFen);
    NEW_JOURNAL(journal);
    QVERIFY(test::AppendFiveCheques(*journal));
    JournalFilter filter{from, to, payee, std::nullopt, std::nullopt};
    if (minFen >= 0)
        filter.minFen = minFen;
    if (maxFen >= 0)
        filter.maxFen = maxFen;
    QList<qint64> found;
    for (const JournalRecord &r : journal->records(filter))
        found << r.id;
    QCOMPARE(found, ids);
    const qint64 countedNonVoid = ids.size() - (ids.contains(3) ? 1 : 0);
    QCOMPARE(journal->totals(filter), (JournalTotals{countedNonVoid, sumFen}));
}

void TestJournalBackends::pagesNewestFirst()
{
    NEW_JOURNAL(journal);
    QVERIFY(test::AppendFiveCheques(*journal));
    auto ids = [&](qint64 before, int limit) {
        QList<qint64> found;
        for (const JournalRecord &r : journal->page({}, before, limit))
            found << r.id;
        return found;
    };
    QCOMPARE(ids(0, 2), (QList<qint64>{5, 4}));
    QCOMPARE(ids(4, 2), (QList<qint64>{3, 2}));
    QCOMPARE(ids(2, 10), (QList<qint64>{1}));
    QCOMPARE(ids(0, 0), QList<qint64>{});
    JournalFilter payee;
    payee.payee = QStringLiteral("乙公司");
    QCOMPARE(journal->page(payee, 5, 10).size(), 1);
}

void TestJournalBackends::recentPrintOfTheSameCheque()
{
    NEW_JOURNAL(journal);
    JournalRecord r =
        test::SampleRecord(QStringLiteral("甲公司"), 10000, QStringLiteral("2026-12-05 10:00:00"));
    QVERIFY(journal->append(r, nullptr));
    const std::array<QString, 3> padded{QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("05")};
    const QDateTime before = r.printedUtc.addSecs(-60);
    const std::optional<JournalRecord> found =
        journal->recentPrint(8, QStringLiteral("甲公司"), 10000, padded, before);
    QVERIFY(found);
    QCOMPARE(found->id, r.id);
    QVERIFY(!journal->recentPrint(8, QStringLiteral("甲公司"), 10001, padded, before));
    QVERIFY(!journal->recentPrint(8, QStringLiteral("甲"), 10000, padded, before));
    QVERIFY(!journal->recentPrint(8, QStringLiteral("甲公司"), 10000, padded, r.printedUtc.addSecs(1)));
    QVERIFY(journal->voidRecord(r.id, QStringLiteral("打错"), nullptr));
    QVERIFY(!journal->recentPrint(8, QStringLiteral("甲公司"), 10000, padded, before));
}

void TestJournalBackends::voidAndJobState()
{
    NEW_JOURNAL(journal);
    JournalRecord r =
        test::SampleRecord(QStringLiteral("乙公司"), 500, QStringLiteral("2026-12-05 10:00:00"));
    QVERIFY(journal->append(r, nullptr));
    QString error;
    QVERIFY2(journal->setJobState(r.id, QStringLiteral("已打印（作业 12）"), &error), qPrintable(error));
    QVERIFY2(journal->voidRecord(r.id, QStringLiteral("金额写错"), &error), qPrintable(error));
    QVERIFY(!journal->voidRecord(r.id, QStringLiteral("again"), &error));
    QCOMPARE(error, QStringLiteral("这张支票已经作废，或不在打印记录中。"));
    QVERIFY(!journal->voidRecord(r.id + 100, QStringLiteral("none"), &error));
    const JournalRecord back = *journal->record(r.id);
    QVERIFY(back.isVoid);
    QCOMPARE(back.voidReason, QStringLiteral("金额写错"));
    QVERIFY(back.voidedUtc.isValid());
    QCOMPARE(back.jobState, QStringLiteral("已打印（作业 12）"));
    QCOMPARE(journal->totals(), (JournalTotals{0, 0}));
}

void TestJournalBackends::aRecordIsKeptOnceByItsUuid()
{
    NEW_JOURNAL(journal);
    JournalRecord r = test::SampleRecord(QStringLiteral("丙"), 700, QStringLiteral("2026-12-05 10:00:00"));
    QVERIFY(journal->append(r, nullptr));
    JournalRecord again = r;
    again.id = 0;
    journal->append(again, nullptr); // refused, or the record already there
    const QList<JournalRecord> all = journal->records();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.front().uuid, r.uuid);
    JournalRecord other =
        test::SampleRecord(QStringLiteral("丙"), 700, QStringLiteral("2026-12-05 10:00:00"));
    QVERIFY(journal->append(other, nullptr));
    QVERIFY(other.uuid != r.uuid);
    QCOMPARE(journal->records().size(), 2);
}

void TestJournalBackends::exportHasEveryRecord()
{
    NEW_JOURNAL(journal);
    QVERIFY(test::AppendFiveCheques(*journal));
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("导出.csv"));
    QString error;
    QVERIFY2(journal->exportCsv({}, file, &error), qPrintable(error));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), JournalCsv(journal->records()));
    QCOMPARE(test::ParseCsv(QString::fromUtf8(JournalCsv(journal->records()).mid(3))).size(), 6);
}

QTEST_GUILESS_MAIN(TestJournalBackends)
#include "tst_journal_backends.moc"
