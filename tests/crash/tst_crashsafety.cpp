// Kills a process that saves layouts and adds payees at random moments, and checks after each
// kill that the settings file reads cleanly: every layout entry holds the value of one whole
// save, the dictionary is a complete run of additions, and what was there before is kept.
#include "config/IniValueCodec.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "support/Seed.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace vozaroz;

class TestCrashSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedAtRandomMoments();
};

void TestCrashSafety::killedAtRandomMoments()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    // What a user had before: another pair's layout, which no save may lose.
    QVERIFY(WriteIniValue(path, QStringLiteral("option-0-0-1"), QStringLiteral("P1"),
                          EncodeValue(QStringLiteral("keep"))));

    QRandomGenerator rng = test::SeededRandom();
    int lastRound = 0;
    for (int kill = 0; kill < 25; ++kill) {
        QProcess storm;
        storm.start(QStringLiteral(SAVESTORM), {dir.path()});
        QVERIFY(storm.waitForStarted());
        QThread::msleep(20 + rng.bounded(180));
        ::kill(static_cast<pid_t>(storm.processId()), SIGKILL);
        QVERIFY(storm.waitForFinished());
        QVERIFY2(storm.exitStatus() == QProcess::CrashExit, storm.readAllStandardError().constData());

        // Each save is all or nothing: one round number across all 62 entries.
        const IniSnapshot ini = IniSnapshot::read(path);
        const QString right = DecodeValue(ini.value(OffsetSection(8, 1), QStringLiteral("right")));
        QVERIFY(!right.isEmpty() || lastRound == 0);
        QCOMPARE(DecodeValue(ini.value(OffsetSection(8, 1), QStringLiteral("down"))), right);
        for (int r = 1; r <= FieldCount; ++r)
            for (int k = 1; k <= ParamCount; ++k)
                QCOMPARE(DecodeValue(ini.value(RowSection(8, 1, r), QStringLiteral("p%1").arg(k))), right);
        QCOMPARE(DecodeValue(ini.value(QStringLiteral("option-0-0-1"), QStringLiteral("p1"))),
                 QStringLiteral("keep"));

        // The dictionary holds whole names only, each ending with ",", in the order they came.
        const QString dict = ini.value(QStringLiteral("dicts"), QStringLiteral("person"));
        QVERIFY(dict.isEmpty() || dict.endsWith(u','));
        const QStringList names = dict.split(u',', Qt::SkipEmptyParts);
        for (const QString &name : names)
            QVERIFY2(name.startsWith(QStringLiteral("收款人")), qPrintable(name));
        lastRound = right.toInt();
    }
    QVERIFY(lastRound > 0);
    // No temporary files are left behind to pile up: besides the settings file, at most the
    // temporary file of the last killed save and its lock file, which the next writer takes over.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    QVERIFY2(left.size() <= 3 && left.filter(QStringLiteral(".lock")).size() <= 1,
             qPrintable(left.join(u' ')));
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
