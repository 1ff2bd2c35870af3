// Kills a process that writes journal records at random moments, and checks after each kill that
// the journal opens, passes SQLite's integrity check and holds whole records only, numbered
// without a gap, none lost that an earlier run had written.
#include "journal/ChequeJournal.h"
#include "support/JournalFixtures.h"
#include "support/Seed.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace vozaroz;

class TestJournalCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedAtRandomMoments();
};

void TestJournalCrash::killedAtRandomMoments()
{
    QTemporaryDir dir;
    const QString path = JournalFilePath(dir.path());
    QRandomGenerator rng = test::SeededRandom();
    // Record count after the previous kill; each later run must keep at least that many.
    qint64 lastCount = 0;
    for (int kill = 0; kill < 20; ++kill) {
        QProcess storm;
        storm.start(QStringLiteral(JOURNALSTORM), {dir.path()});
        QVERIFY(storm.waitForStarted());
        // Waits 30 to 229 ms, so each kill lands at a different point in a write.
        QThread::msleep(30 + rng.bounded(200));
        ::kill(static_cast<pid_t>(storm.processId()), SIGKILL);
        QVERIFY(storm.waitForFinished());
        // CrashExit shows the kill ended the writer, not its own failure; otherwise its error text
        // explains why.
        QVERIFY2(storm.exitStatus() == QProcess::CrashExit, storm.readAllStandardError().constData());

        QCOMPARE(test::PragmaOf(path, QStringLiteral("integrity_check")), QStringLiteral("ok"));
        ChequeJournal journal(path);
        QString error;
        QVERIFY2(journal.open(&error), qPrintable(error));
        QVERIFY(journal.setAsidePath().isEmpty());
        const QList<JournalRecord> records = journal.records();
        // No record an earlier run wrote may be lost.
        QVERIFY(records.size() >= lastCount);
        for (qsizetype i = 0; i < records.size(); ++i) {
            const JournalRecord &r = records[i];
            // Records come newest first, so with 3 records index 0 must be id 3 and index 2 id 1,
            // leaving no gap.
            const qint64 n = records.size() - i;
            // The writer stores n in every field, so a half-written row would show as a mismatch
            // here.
            QCOMPARE(r.id, n);
            QCOMPARE(r.amountFen, n);
            QCOMPARE(r.jobId, n);
            QCOMPARE(r.payee, QStringLiteral("收款人%1").arg(n));
            QCOMPARE(r.amount, FenToText(n));
            QCOMPARE(r.purpose, QString::number(n));
            QCOMPARE(r.additionalInfo, QString::number(n));
            QVERIFY(r.printedUtc.isValid());
        }
        lastCount = records.size();
    }
    QVERIFY(lastCount > 0);
}

QTEST_GUILESS_MAIN(TestJournalCrash)
#include "tst_journal_crash.moc"
