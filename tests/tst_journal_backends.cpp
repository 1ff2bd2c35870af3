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

// Lets JournalFilter be a QTest data column, as the "filter" column of registerFilters_data needs.
Q_DECLARE_METATYPE(vozaroz::JournalFilter)

class TestJournalBackends : public QObject
{
    Q_OBJECT

private:
    // A new, empty journal of the row's kind; nullptr after QSKIP.
    std::unique_ptr<JournalStore> newJournal();
    // Another program's journal on the last one newJournal made.
    std::unique_ptr<JournalStore> sameJournal() const;
    // Base folder passed to the PostgreSQL store together with the server URL; it lives as long as
    // the test object.
    QTemporaryDir m_folder;
    // Held by pointer so that each newJournal call can replace it: assigning a new QTemporaryDir
    // removes the previous SQLite folder, and the folder kept is the one sameJournal reopens.
    std::unique_ptr<QTemporaryDir> m_sqliteFolder;
    QString m_url; // the server database newJournal made last

private slots:
    // Declares one global column, "backend", so every test below runs once per row: first on
    // SQLite, then on PostgreSQL.
    void initTestCase_data();
    void everyFieldRoundTrips();
    void filtersAndTotals_data();
    void filtersAndTotals();
    void pagesNewestFirst();
    void recentPrintOfTheSameCheque();
    void voidAndJobState();
    void aRecordIsKeptOnceByItsUuid();
    void exportHasEveryRecord();
    void registerFilters_data();
    void registerFilters();
    void chequeNumberIsUniquePerAccount();
    void statesAndChequeBooks();
    void chequeBookOfAnotherProgramIsNoticed();
};

// For SQLite a fresh temporary folder is made; for PostgreSQL a new database is made on the
// private server and its URL is kept in m_url. Returning nullptr when there is no server, or when
// no database could be made, is what NEW_JOURNAL turns into QSKIP, so a missing server skips the
// test rather than failing it.
std::unique_ptr<JournalStore> TestJournalBackends::newJournal()
{
    // Reads the current row of initTestCase_data, i.e. "sqlite" or "postgresql".
    QFETCH_GLOBAL(QString, backend);
    if (backend == QLatin1String("sqlite")) {
        m_sqliteFolder = std::make_unique<QTemporaryDir>();
        return MakeJournalStore(m_sqliteFolder->path(), QString());
    }
    const std::optional<test::PgTestServer> server = test::PrivateServer();
    if (!server)
        return nullptr;
    m_url = test::NewDatabase(*server);
    if (m_url.isEmpty())
        return nullptr;
    // The server journal is built through sameJournal, so the first store and any later one come
    // from the same m_url.
    return sameJournal();
}

// Must follow newJournal: for SQLite it dereferences m_sqliteFolder, and for PostgreSQL it needs
// m_url. The store it returns is a separate object that is not yet open.
std::unique_ptr<JournalStore> TestJournalBackends::sameJournal() const
{
    QFETCH_GLOBAL(QString, backend);
    if (backend == QLatin1String("sqlite"))
        return MakeJournalStore(m_sqliteFolder->path(), QString());
    return MakeJournalStore(m_folder.path(), m_url);
}

// Declares both `name` and `openError` in the caller's scope, so it can appear only once per test
// function. The store must open, and its own error text is the failure message.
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

// The payee mixes CJK text with quotes and a comma, and the print time is the last second of a
// year, so quoting and time handling both have to round-trip.
void TestJournalBackends::everyFieldRoundTrips()
{
    NEW_JOURNAL(journal);
    JournalRecord r = test::SampleRecord(QStringLiteral("上海某某 \"有限\", 公司"), 123450,
                                         QStringLiteral("2026-12-31 23:59:59"));
    r.jobState = QStringLiteral("已打印");
    QString error;
    QVERIFY2(journal->append(r, &error), qPrintable(error));
    // append writes the new id and uuid back into r, which is why the comparisons below can use r
    // itself.
    QVERIFY(r.id > 0);
    QVERIFY(!r.uuid.isEmpty());
    const std::optional<JournalRecord> back = journal->record(r.id);
    QVERIFY(back);
    QCOMPARE(*back, r);
    QCOMPARE(journal->records(), QList<JournalRecord>{r});
}

// The rows' expectations fix the five cheques: record 1 is 10000 fen on 2026-12-01, record 2 is
// 25050, records 3 and 4 are on 2026-12-03, record 3 is 9999 and void, record 4 is 100000, and
// record 5 is 1 fen. A bound of -1 means no bound, so "everything" sums 10000 + 25050 + 100000 + 1
// = 135051.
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
    // Both bounds equal real amounts (record 3 at 9999, record 2 at 25050), so they must be
    // inclusive; the sum is 25050 + 10000, with void record 3 left out.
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
    const JournalFilter filter = test::DayPayeeAmountFilter(from, to, payee, minFen, maxFen);
    QList<qint64> found;
    for (const JournalRecord &r : journal->records(filter))
        found << r.id;
    QCOMPARE(found, ids);
    // Record 3 is the only void record among the five, so the expected count is the number of ids
    // found, less one when 3 is among them; e.g. 5 - 1 = 4 for the unfiltered row.
    const qint64 countedNonVoid = ids.size() - (ids.contains(3) ? 1 : 0);
    QCOMPARE(journal->totals(filter), (JournalTotals{countedNonVoid, sumFen}));
}

// page(filter, before, limit) returns at most limit records whose id is below before, newest
// first; before 0 starts at the newest record.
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
    // The bound is exclusive: before 4 starts at record 3.
    QCOMPARE(ids(4, 2), (QList<qint64>{3, 2}));
    QCOMPARE(ids(2, 10), (QList<qint64>{1}));
    // A zero limit yields no rows, not all of them.
    QCOMPARE(ids(0, 0), QList<qint64>{});
    JournalFilter payee;
    payee.payee = QStringLiteral("乙公司");
    // Record 5 is itself 乙公司 but sits on the exclusive bound, so exactly one earlier 乙公司 record is
    // expected.
    QCOMPARE(journal->page(payee, 5, 10).size(), 1);
}

// recentPrint finds a record only when the payee matches exactly (甲 is not enough), the amount is
// the same number of fen, the print is later than the cut-off, and the record is not void.
void TestJournalBackends::recentPrintOfTheSameCheque()
{
    NEW_JOURNAL(journal);
    JournalRecord r =
        test::SampleRecord(QStringLiteral("甲公司"), 10000, QStringLiteral("2026-12-05 10:00:00"));
    QVERIFY(journal->append(r, nullptr));
    const std::array<QString, 3> padded{QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("05")};
    const QDateTime before = r.printedUtc.addSecs(-60);
    // A cut-off a minute before the print time still finds the record.
    const std::optional<JournalRecord> found =
        journal->recentPrint(8, QStringLiteral("甲公司"), 10000, padded, before);
    QVERIFY(found);
    QCOMPARE(found->id, r.id);
    QVERIFY(!journal->recentPrint(8, QStringLiteral("甲公司"), 10001, padded, before));
    QVERIFY(!journal->recentPrint(8, QStringLiteral("甲"), 10000, padded, before));
    // A cut-off one second after the print time excludes the record.
    QVERIFY(!journal->recentPrint(8, QStringLiteral("甲公司"), 10000, padded, r.printedUtc.addSecs(1)));
    QVERIFY(journal->voidRecord(r.id, QStringLiteral("打错"), nullptr));
    QVERIFY(!journal->recentPrint(8, QStringLiteral("甲公司"), 10000, padded, before));
}

// The job state set before voiding survives the void. A second void of the same record fails with
// the message below, and so does voiding an id that does not exist.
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
    // The only record is void, so it adds nothing to either the count or the sum.
    QCOMPARE(journal->totals(), (JournalTotals{0, 0}));
}

// Appending the same uuid again with the id reset to 0 may either fail or return the stored
// record; the test only requires one row at the end, so the result is ignored. Two samples with
// the same payee, amount and time are still two records, because each gets its own uuid.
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

// The exported file must match JournalCsv for all records byte for byte; mid(3) skips the
// three-byte UTF-8 byte order mark before parsing, which leaves a header plus five rows.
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

namespace {

// Four cheques of the register: two accounts, four states, three issue dates.
bool AppendRegister(JournalStore &journal)
{
    // The records get ids 1 to 4 in this order. Only rows 1 and 3 are Printed, so printed sums
    // count at most 10000 + 30000 = 40000. The issue dates mix padded and unpadded month and day
    // text, and row 4 has no cheque number.
    const struct
    {
        const char *account;
        const char *number;
        RecordState state;
        const char *issue[3];
        qint64 fen;
    } rows[] = {{"6222001", "00012301", RecordState::Printed, {"2026", "1", "5"}, 10000},
                {"6222001", "00012302", RecordState::Failed, {"2026", "01", "31"}, 20000},
                {"6222002", "00012301", RecordState::Printed, {"2026", "2", "1"}, 30000},
                {"6222002", "", RecordState::Sending, {"2025", "12", "31"}, 40000}};
    for (const auto &row : rows) {
        JournalRecord r =
            test::SampleRecord(QStringLiteral("甲公司"), row.fen, QStringLiteral("2026-12-05 10:00:00"));
        r.payerAccount = QString::fromLatin1(row.account);
        r.chequeNumber = QString::fromLatin1(row.number);
        r.state = row.state;
        r.issueDate = {QString::fromLatin1(row.issue[0]), QString::fromLatin1(row.issue[1]),
                       QString::fromLatin1(row.issue[2])};
        // Stops at the first refusal, so the caller's QVERIFY fails instead of testing a partial
        // register.
        if (!journal.append(r, nullptr))
            return false;
    }
    return true;
}

} // namespace

void TestJournalBackends::registerFilters_data()
{
    QTest::addColumn<JournalFilter>("filter");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<qint64>("printedFen");
    JournalFilter all;
    // The Failed and Sending rows are listed, but their amounts are not in the printed sum.
    QTest::newRow("all; only 已打印 counts") << all << QList<qint64>{4, 3, 2, 1} << qint64(40000);
    JournalFilter failed;
    failed.state = RecordState::Failed;
    QTest::newRow("打印失败") << failed << QList<qint64>{2} << qint64(0);
    JournalFilter number;
    number.chequeNumber = QStringLiteral("123");
    // A substring match: "123" occurs in 00012301 and in 00012302, on both accounts; row 4's empty
    // number has no match.
    QTest::newRow("cheque number contains") << number << QList<qint64>{3, 2, 1} << qint64(40000);
    JournalFilter account;
    account.account = QStringLiteral("002");
    // "002" occurs in 6222002 but not in 6222001, so only rows 3 and 4 match; only row 3 is
    // Printed, which gives 30000.
    QTest::newRow("account contains") << account << QList<qint64>{4, 3} << qint64(30000);
    JournalFilter january;
    january.issueFrom = QDate(2026, 1, 1);
    january.issueTo = QDate(2026, 1, 31);
    // Row 1 is stored as "1"/"5" and row 2 as "01"/"31", and both must count as January dates; row
    // 4 (2025-12-31) falls outside. Only row 1 is Printed, so the sum is 10000.
    QTest::newRow("issue date, unpadded and padded") << january << QList<qint64>{2, 1} << qint64(10000);
    JournalFilter since;
    since.issueFrom = QDate(2026, 1, 6);
    // The upper end is open: 2026-01-31 and 2026-02-01 are on or after 2026-01-06, while
    // 2026-01-05 is not. Row 2 failed, so only row 3's 30000 is summed.
    QTest::newRow("issue date from") << since << QList<qint64>{3, 2} << qint64(30000);
}

void TestJournalBackends::registerFilters()
{
    QFETCH(JournalFilter, filter);
    QFETCH(QList<qint64>, ids);
    QFETCH(qint64, printedFen);
    NEW_JOURNAL(journal);
    QVERIFY(AppendRegister(*journal));
    QList<qint64> found;
    for (const JournalRecord &r : journal->records(filter))
        found << r.id;
    QCOMPARE(found, ids);
    // rowCount must equal the number of records listed for the same filter.
    QCOMPARE(journal->rowCount(filter), qint64(ids.size()));
    QCOMPARE(journal->totals(filter).sumFen, printedFen);
}

void TestJournalBackends::chequeNumberIsUniquePerAccount()
{
    NEW_JOURNAL(journal);
    QVERIFY(AppendRegister(*journal));
    // Row 2's 00012302 is absent because its print failed, and 00012301 on 6222002 (row 3) belongs
    // to the other account.
    QCOMPARE(journal->usedChequeNumbers(QStringLiteral("6222001")), QStringList{QStringLiteral("00012301")});
    JournalRecord again =
        test::SampleRecord(QStringLiteral("乙"), 100, QStringLiteral("2026-12-06 10:00:00"));
    again.payerAccount = QStringLiteral("6222001");
    again.chequeNumber = QStringLiteral("00012301");
    QString error;
    // Row 1 has already printed 00012301 on 6222001, so a second use on that account is refused
    // with this message and nothing is stored; the same number on 6222002 was accepted, so numbers
    // are unique per account only.
    QVERIFY(!journal->append(again, &error));
    QVERIFY2(error.contains(QStringLiteral("支票号码已经登记过")), qPrintable(error));
    QCOMPARE(journal->records().size(), 4);
    // The leaf of a print that failed is still blank: its number can be used again.
    again.uuid.clear();
    // With its uuid cleared, again is appended as a new record and takes 00012302, whose only
    // earlier use failed.
    again.chequeNumber = QStringLiteral("00012302");
    QVERIFY2(journal->append(again, &error), qPrintable(error));
    // Once the first print of a number is cancelled, another may take it.
    QVERIFY(journal->setState(1, RecordState::Cancelled, 0, QString(), &error));
    // The copy carries the id and uuid that the successful append gave to again, so both are reset
    // before it goes in as another record.
    JournalRecord third = again;
    third.id = 0;
    third.uuid.clear();
    third.chequeNumber = QStringLiteral("00012301");
    QVERIFY2(journal->append(third, &error), qPrintable(error));
}

void TestJournalBackends::statesAndChequeBooks()
{
    NEW_JOURNAL(journal);
    QVERIFY(AppendRegister(*journal));
    QString error;
    // A non-zero job id replaces the stored job id, and the text replaces the stored job state.
    QVERIFY2(journal->setState(4, RecordState::Unconfirmed, 77, QStringLiteral("打印系统不再知道这个作业"),
                               &error),
             qPrintable(error));
    const JournalRecord four = *journal->record(4);
    QCOMPARE(four.state, RecordState::Unconfirmed);
    QCOMPARE(four.jobId, 77);
    QCOMPARE(four.jobState, QStringLiteral("打印系统不再知道这个作业"));
    QVERIFY(journal->setState(2, RecordState::Sending, 0, QString(), &error));
    // With 0 as the job id, the id already on record 2 is kept.
    QCOMPARE(journal->record(2)->jobId, 4711); // kept: no job id given
    QList<qint64> unsettled;
    for (const JournalRecord &r : journal->unsettled())
        unsettled << r.id;
    // Here exactly the Sending record 2 and the Unconfirmed record 4 are unsettled, in ascending
    // id order; the Printed records 1 and 3 are not.
    QCOMPARE(unsettled, (QList<qint64>{2, 4}));

    // Cheque books are keyed by account and cheque type; none is stored yet.
    QVERIFY(!journal->chequeBook(QStringLiteral("6222001"), 1));
    const ChequeBook book{QStringLiteral("6222001"), 1, QStringLiteral("00012301"),
                          QStringLiteral("00012325")};
    QVERIFY2(journal->setChequeBook(book, &error), qPrintable(error));
    QCOMPARE(journal->chequeBook(QStringLiteral("6222001"), 1), book);
    const ChequeBook next{QStringLiteral("6222001"), 1, QStringLiteral("00012326"),
                          QStringLiteral("00012350")};
    // Setting a book for the same account and type replaces the earlier range rather than adding a
    // second one.
    QVERIFY2(journal->setChequeBook(next, &error), qPrintable(error));
    QCOMPARE(journal->chequeBook(QStringLiteral("6222001"), 1), next);
    // Type 2 of the same account still has no book.
    QVERIFY(!journal->chequeBook(QStringLiteral("6222001"), 2));
}

// Two stores are open on one journal: a cheque book written through other must change the first
// store's changeStamp within two seconds, and must then be readable through that store.
void TestJournalBackends::chequeBookOfAnotherProgramIsNoticed()
{
    NEW_JOURNAL(journal);
    const std::unique_ptr<JournalStore> other = sameJournal();
    QVERIFY(other->open());
    QTest::qWait(100);
    const qint64 before = journal->changeStamp();
    const ChequeBook book{QStringLiteral("6222001"), 1, QStringLiteral("00012301"),
                          QStringLiteral("00012325")};
    QString error;
    QVERIFY2(other->setChequeBook(book, &error), qPrintable(error));
    // The dialog and the next number offered go by the stamp.
    QTRY_VERIFY_WITH_TIMEOUT(journal->changeStamp() != before, 2000);
    QCOMPARE(journal->chequeBook(book.account, book.chequeType), book);
}

QTEST_GUILESS_MAIN(TestJournalBackends)
#include "tst_journal_backends.moc"
