// Which folder the program keeps its settings in, and that a folder whose name is not valid in
// the locale's encoding is still the one read and written.
#include "config/LayoutSaver.h"
#include "config/LayoutStore.h"
#include "config/ProgramFolder.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vozaroz;

namespace {

// The GB18030 bytes of 财务支票: not valid UTF-8.
const QByteArray GbFolderName("\xb2\xc6\xce\xf1\xd6\xa7\xc6\xb1");

// Uses stat on the raw bytes, without QString decoding, so a name that does not round-trip through
// the locale is still found.
bool rawExists(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0;
}

// Reads the whole file through stdio using the byte path. A failed open returns an empty array,
// the same result as an empty file.
QByteArray rawRead(const QByteArray &path)
{
    FILE *f = std::fopen(path.constData(), "rb");
    if (!f)
        return {};
    QByteArray data;
    char buffer[4096];
    // Reads 4096-byte chunks until fread returns 0, at end of file or on error.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        data.append(buffer, qsizetype(n));
    std::fclose(f);
    return data;
}

} // namespace

class TstProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choice_data();
    void choice();
    void helpOnlyCreatesNothing();
    void undecodableFolderIsReached();
    void undecodableFolderIsUsedForSettings();
    void missingExecutableFolderFallsBackToConfig();
    void configFolderFollowsXdgRules_data();
    void configFolderFollowsXdgRules();

private:
    // One temporary folder shared by every test function, so undecodable folders get distinct
    // names ("settings-" prefix), and the mkdir below accepts EEXIST.
    QTemporaryDir m_dir;
};

void TstProgramFolder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The GB bytes are undecodable only under a UTF-8 codeset; under another one these tests would
    // not cover the case they guard.
    QCOMPARE(QByteArray(nl_langinfo(CODESET)), QByteArray("UTF-8")); // the desktop's usual locale
}

void TstProgramFolder::choice_data()
{
    QTest::addColumn<QString>("settingsName"); // "" → no settings file beside the executable
    QTest::addColumn<bool>("installed");       // the installed program's marker is present
    QTest::addColumn<bool>("option");          // --folder given
    QTest::addColumn<int>("reason");

    // Rows show the order: --folder first, then a settings file beside the executable (in any
    // case, even when installed), then the executable folder if it is writable and not installed,
    // and the config folder otherwise.
    QTest::newRow("folder option wins")
        << "ChaqueConfig.INI" << false << true << int(FolderReason::CommandLine);
    QTest::newRow("settings from Windows")
        << "ChaqueConfig.INI" << false << false << int(FolderReason::ExecutableHasSettings);
    QTest::newRow("settings beside installed program")
        << "chaqueconfig.ini" << true << false << int(FolderReason::ExecutableHasSettings);
    QTest::newRow("writable folder") << "" << false << false << int(FolderReason::ExecutableWritable);
    QTest::newRow("installed program") << "" << true << false << int(FolderReason::ConfigFolder);
}

void TstProgramFolder::choice()
{
    QFETCH(QString, settingsName);
    QFETCH(bool, installed);
    QFETCH(bool, option);
    QFETCH(int, reason);

    QTemporaryDir root;
    const QString exeFolder = root.filePath(QStringLiteral("prefix/bin"));
    QVERIFY(QDir().mkpath(exeFolder));
    if (!settingsName.isEmpty())
        QVERIFY(QFile(exeFolder + u'/' + settingsName).open(QIODevice::WriteOnly));
    if (installed) {
        // The marker sits where installMarker points from the executable folder:
        // prefix/bin/../share/applications/vozaroz.desktop.
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("prefix/share/applications"))));
        QVERIFY(QFile(root.filePath(QStringLiteral("prefix/share/applications/vozaroz.desktop")))
                    .open(QIODevice::WriteOnly));
    }
    FolderInputs inputs;
    const QString optionFolder = root.filePath(QStringLiteral("shared/drive")); // created on use
    if (option)
        inputs.folderOption = QFile::encodeName(optionFolder);
    inputs.executableFolder = QFile::encodeName(exeFolder);
    inputs.configFolder = root.filePath(QStringLiteral("home/.config/vozaroz"));
    inputs.installMarker = QStringLiteral("../share/applications/vozaroz.desktop");

    const ProgramFolder chosen = ChooseProgramFolder(inputs);
    QCOMPARE(int(chosen.reason), reason);
    QVERIFY2(chosen.problem.isEmpty(), qPrintable(chosen.problem));
    // The expected path depends on the reason: the option folder, the config folder, or the
    // executable folder.
    const QString expected = reason == int(FolderReason::CommandLine)    ? optionFolder
                             : reason == int(FolderReason::ConfigFolder) ? inputs.configFolder
                                                                         : exeFolder;
    QCOMPARE(chosen.path, expected);
    // Checking isDir shows the chosen folder exists afterwards, including the option folder that
    // was not created beforehand.
    QVERIFY(QFileInfo(chosen.path).isDir());
    QVERIFY(DescribeProgramFolder(chosen).contains(expected));
}

void TstProgramFolder::helpOnlyCreatesNothing()
{
    QTemporaryDir root;
    FolderInputs inputs;
    inputs.folderOption = QFile::encodeName(root.filePath(QStringLiteral("nowhere")));
    inputs.configFolder = root.filePath(QStringLiteral("config"));
    inputs.createFolders = false;
    // The first call points --folder at a missing folder, and the second falls to the config
    // folder. With createFolders false, root must stay empty after both calls.
    ChooseProgramFolder(inputs);
    inputs.folderOption.reset();
    const ProgramFolder chosen = ChooseProgramFolder(inputs);
    QCOMPARE(int(chosen.reason), int(FolderReason::ConfigFolder));
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TstProgramFolder::undecodableFolderIsReached()
{
    // The path is built as bytes. Decoding and re-encoding does not give the same bytes back, and
    // the decoded name finds nothing, so a plain QString route fails.
    const QByteArray raw = QFile::encodeName(m_dir.path()) + '/' + GbFolderName;
    QVERIFY(::mkdir(raw.constData(), 0755) == 0 || errno == EEXIST);
    // The name does not survive as text: that is the case this guards.
    QVERIFY(QFile::encodeName(QFile::decodeName(raw)) != raw);
    QVERIFY(!QFileInfo::exists(QFile::decodeName(raw)));

    // ReachFolder returns a QString path that Qt file calls do reach. Creating Para.jpg through it
    // and finding it by raw stat proves this.
    const QString path = ReachFolder(raw);
    QVERIFY(!path.isEmpty());
    QVERIFY(QFile(path + QStringLiteral("/Para.jpg")).open(QIODevice::WriteOnly));
    QVERIFY(rawExists(raw + "/Para.jpg"));

    // A writable undecodable folder is chosen as the executable folder, and the config folder is
    // not created.
    FolderInputs inputs;
    inputs.executableFolder = raw;
    inputs.configFolder = m_dir.filePath(QStringLiteral("config"));
    const ProgramFolder chosen = ChooseProgramFolder(inputs);
    QCOMPARE(int(chosen.reason), int(FolderReason::ExecutableWritable));
    QVERIFY(chosen.problem.isEmpty());
    QVERIFY(!QFileInfo::exists(inputs.configFolder));

    // The same bytes given as --folder take precedence.
    inputs.folderOption = raw;
    QCOMPARE(int(ChooseProgramFolder(inputs).reason), int(FolderReason::CommandLine));
}

// Start-up creates the settings file, saving rewrites it atomically, and both land in the folder
// with the undecodable name; the working directory stays untouched.
void TstProgramFolder::undecodableFolderIsUsedForSettings()
{
    const QByteArray raw = QFile::encodeName(m_dir.path()) + "/settings-" + GbFolderName;
    QVERIFY(::mkdir(raw.constData(), 0755) == 0);
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    // An empty working folder is made current, so any file written relative to it would show up in
    // the check below.
    QVERIFY(QDir::setCurrent(work.path()));

    FolderInputs inputs;
    inputs.executableFolder = raw;
    inputs.configFolder = m_dir.filePath(QStringLiteral("config2"));
    const ProgramFolder chosen = ChooseProgramFolder(inputs);
    test::ScriptedPrompter prompter;
    LayoutStore store(chosen.path, prompter);
    // Loading from a folder with no settings file creates chaqueconfig.ini there without any
    // prompt.
    QVERIFY(store.LoadLayoutProfile());
    QVERIFY(prompter.messages.isEmpty());
    QVERIFY(rawExists(raw + "/chaqueconfig.ini"));

    GridValues values;
    values.right = QStringLiteral("12");
    values.down = QStringLiteral("-3");
    QString error;
    // Indices 0, 0 make SaveLayout write section printchange-0-0-all.
    QVERIFY2(SaveLayout(store.settingsPath(), 0, 0, values, &error), qPrintable(error));
    QVERIFY(rawRead(raw + "/chaqueconfig.ini").contains("[printchange-0-0-all]"));
    // The previous working folder is restored before checking work, and before work is deleted.
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // A fresh store reads right and down back as the qint16 offsets 12 and -3.
    LayoutStore again(chosen.path, prompter);
    QVERIFY(again.LoadLayoutProfile());
    QCOMPARE(again.profile.offsetRight, qint16(12));
    QCOMPARE(again.profile.offsetDown, qint16(-3));
}

void TstProgramFolder::missingExecutableFolderFallsBackToConfig()
{
    FolderInputs inputs;
    // The option names a folder that does not exist under /proc, and executableFolder is left
    // empty, so the choice falls to the config folder, which is created.
    inputs.folderOption = QByteArray("/proc/no-such-folder/") + GbFolderName;
    inputs.configFolder = m_dir.filePath(QStringLiteral("config3"));
    const ProgramFolder chosen = ChooseProgramFolder(inputs);
    QCOMPARE(int(chosen.reason), int(FolderReason::ConfigFolder));
    QCOMPARE(chosen.path, inputs.configFolder);
    QVERIFY(QFileInfo(inputs.configFolder).isDir());
    // Said, with the folder's name, never silent.
    QVERIFY(chosen.problem.contains(QStringLiteral("/proc/no-such-folder/")));
    QVERIFY(chosen.problem.contains(inputs.configFolder));
}

void TstProgramFolder::configFolderFollowsXdgRules_data()
{
    // Rows show that only an absolute XDG_CONFIG_HOME is used; relative values are ignored, as if
    // unset.
    QTest::addColumn<QByteArray>("xdgConfigHome"); // XDG_CONFIG_HOME; empty: not set
    QTest::addColumn<QString>("expected");         // "~" stands for the home folder
    QTest::newRow("absolute") << QByteArray("/srv/cfg") << "/srv/cfg/vozaroz";
    QTest::newRow("relative: ignored") << QByteArray("cfg") << "~/.config/vozaroz";
    QTest::newRow("dot-relative: ignored") << QByteArray("./cfg") << "~/.config/vozaroz";
    QTest::newRow("not set") << QByteArray() << "~/.config/vozaroz";
}

void TstProgramFolder::configFolderFollowsXdgRules()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QString, expected);
    // Both the value and whether the variable was set are saved, so the environment is restored
    // exactly, including the unset case.
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    if (xdgConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    const QString testName = QCoreApplication::applicationName();
    // The application name is vozaroz only while the folder is computed, since the expected paths
    // end in /vozaroz. It is restored before the comparison.
    QCoreApplication::setApplicationName(QStringLiteral("vozaroz"));
    const QString chosen = RunningProgramInputs(std::nullopt).configFolder;
    QCoreApplication::setApplicationName(testName);
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", before);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // replace changes expected in place, turning "~" into the home path.
    QCOMPARE(chosen, expected.replace(QStringLiteral("~"), QDir::homePath()));
}

QTEST_GUILESS_MAIN(TstProgramFolder)
#include "tst_programfolder.moc"
