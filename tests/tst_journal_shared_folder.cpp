// The SQLite journal in a shared folder, modelled as two computers see one: two FUSE mounts
// (bindfs) of one folder, each with its own cache and its own locks. No WAL there, a note at
// start-up that a shared register belongs on a server, and two programs appending through the two
// mounts lose nothing: every record is in the file, or its program was told it was not written.
#include "journal/ChequeJournal.h"
#include "journal/SharedFolderJournal.h"
#include "support/FakePrinterService.h"
#include "support/FixedClock.h"
#include "support/JournalFixtures.h"
#include "support/ScriptedPrompter.h"
#include "window/Frminput.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace vozaroz;

class TestJournalSharedFolder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_shared; // the folder itself
    QStringList m_mounts;
    bool mount(const QString &at);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void rollbackJournalAndTheNote();
    void windowSaysItOnceAtStartup();
    void twoComputersAppendAndNothingIsLost();
};

bool TestJournalSharedFolder::mount(const QString &at)
{
    if (!QDir().mkpath(at) || QProcess::execute(QStringLiteral("bindfs"), {m_shared, at}) != 0)
        return false;
    m_mounts << at;
    return true;
}

void TestJournalSharedFolder::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("mounting needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty() || !QFileInfo::exists("/dev/fuse"))
        QSKIP("bindfs or /dev/fuse is missing (scripts/install-deps.sh)");
    m_shared = m_root.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(m_shared));
    QVERIFY(mount(m_root.filePath(QStringLiteral("pc1"))));
    QVERIFY(mount(m_root.filePath(QStringLiteral("pc2"))));
    QCOMPARE(KindOfFolder(m_mounts[0]), FolderKind::Fuse);
}

void TestJournalSharedFolder::cleanupTestCase()
{
    for (const QString &at : m_mounts) {
        if (QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), at}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), at});
    }
}

void TestJournalSharedFolder::init()
{
    // Each test starts on a folder without a journal.
    for (const QString &name : QDir(m_shared).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(m_shared).filePath(name));
}

void TestJournalSharedFolder::rollbackJournalAndTheNote()
{
    const QString notice = JournalStartupNotice(m_mounts[0], QString());
    QVERIFY2(notice.contains(QStringLiteral("FUSE")), qPrintable(notice));
    QVERIFY(notice.contains(QStringLiteral("vozaroz --journal postgresql://")));
    QVERIFY(JournalStartupNotice(m_root.path(), QString()).isEmpty()); // a local folder
    QVERIFY(JournalStartupNotice(m_mounts[0], QStringLiteral("postgresql://db/cheques")).isEmpty());
    const std::unique_ptr<JournalStore> journal = MakeJournalStore(m_mounts[0], QString());
    QVERIFY(dynamic_cast<SharedFolderJournal *>(journal.get()));
    JournalRecord r = test::SampleRecord(QStringLiteral("甲"), 100, QStringLiteral("2026-12-05 09:00:00"));
    QString error;
    QVERIFY2(journal->canRecord(&error), qPrintable(error));
    QVERIFY2(journal->append(r, &error), qPrintable(error));
    const QString file = JournalFilePath(m_shared);
    QCOMPARE(test::PragmaOf(file, QStringLiteral("journal_mode")), QStringLiteral("delete"));
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-wal")));
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".writing"))); // the lock file is gone
    // The other computer reads it.
    const std::unique_ptr<JournalStore> other = MakeJournalStore(m_mounts[1], QString());
    QVERIFY(other->open());
    QCOMPARE(other->records().size(), 1);
    // A write of the other computer changes the stamp this one reads.
    const qint64 stamp = journal->changeStamp();
    JournalRecord second =
        test::SampleRecord(QStringLiteral("乙"), 200, QStringLiteral("2026-12-05 09:01:00"));
    QVERIFY(other->append(second, &error));
    QTRY_VERIFY_WITH_TIMEOUT(journal->changeStamp() != stamp, 2000);
    QCOMPARE(journal->records().size(), 2);
}

void TestJournalSharedFolder::windowSaysItOnceAtStartup()
{
    test::ScriptedPrompter prompter;
    test::FakePrinterService printers;
    printers.names = {QStringLiteral("PDF")};
    printers.defaultName = QStringLiteral("PDF");
    FrminputOptions options(m_mounts[0]);
    test::FixedClock clock;
    options.clock = &clock;
    Frminput window(prompter, printers, options);
    window.runStartup();
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!prompter.messages.isEmpty(), 5000);
    QTest::qWait(1500);
    QStringList notes;
    for (const auto &message : prompter.messages) {
        if (message.text.contains(QStringLiteral("PostgreSQL")))
            notes << message.text;
    }
    QCOMPARE(notes.size(), 1);
    QVERIFY(notes[0].contains(QStringLiteral("vozaroz --journal postgresql://")));
}

void TestJournalSharedFolder::twoComputersAppendAndNothingIsLost()
{
    constexpr int Each = 200;
    QProcess pc1;
    QProcess pc2;
    pc1.start(QStringLiteral(REGISTERWRITER),
              {QStringLiteral("-"), m_mounts[0], QStringLiteral("pc1"), QString::number(Each)});
    pc2.start(QStringLiteral(REGISTERWRITER),
              {QStringLiteral("-"), m_mounts[1], QStringLiteral("pc2"), QString::number(Each)});
    QVERIFY(pc1.waitForFinished(240000));
    QVERIFY(pc2.waitForFinished(240000));
    const QString told1 = QString::fromLocal8Bit(pc1.readAllStandardError());
    const QString told2 = QString::fromLocal8Bit(pc2.readAllStandardError());
    // A writer stops at the first record it could not write, and says why.
    QVERIFY2(pc1.exitCode() == 0 || (pc1.exitCode() == 3 && !told1.isEmpty()), qPrintable(told1));
    QVERIFY2(pc2.exitCode() == 0 || (pc2.exitCode() == 3 && !told2.isEmpty()), qPrintable(told2));

    const QString file = JournalFilePath(m_shared);
    QCOMPARE(test::PragmaOf(file, QStringLiteral("integrity_check")), QStringLiteral("ok"));
    ChequeJournal journal(file);
    QVERIFY(journal.open());
    QSet<QString> payees;
    for (const JournalRecord &r : journal.records())
        payees << r.payee;
    auto written = [&](const QString &pc) {
        int n = 0;
        while (payees.contains(QStringLiteral("%1-%2").arg(pc).arg(n + 1)))
            ++n;
        return n;
    };
    // Every record its writer was told was written is there, in an unbroken run.
    QCOMPARE(payees.size(), journal.records().size());
    QCOMPARE(written(QStringLiteral("pc1")) + written(QStringLiteral("pc2")), payees.size());
    if (pc1.exitCode() == 0)
        QCOMPARE(written(QStringLiteral("pc1")), Each);
    if (pc2.exitCode() == 0)
        QCOMPARE(written(QStringLiteral("pc2")), Each);
    qInfo("%lld records from two mounts (%s / %s)", static_cast<long long>(payees.size()),
          pc1.exitCode() == 0 ? "all" : "refused", pc2.exitCode() == 0 ? "all" : "refused");
}

QTEST_MAIN(TestJournalSharedFolder)
#include "tst_journal_shared_folder.moc"
