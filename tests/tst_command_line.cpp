// The program's command line as a user meets it: each row starts the real program with its
// arguments and environment and reads the exit status and what it wrote. "%DIR%" in an argument
// stands for a fresh temporary folder.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How the program reaches a display in a row.
enum class Screen
{
    Offscreen,   // QT_QPA_PLATFORM=offscreen
    None,        // neither DISPLAY nor WAYLAND_DISPLAY, no platform named
    Unreachable, // the X platform named, DISPLAY set to a display nobody serves
};

// exitCode stays -1 when the program did not finish in time, which matches no expected status, so
// such a row fails.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QStringList &args, Screen display)
{
    // The display variables and XAUTHORITY are removed first, so the desktop session running the
    // tests cannot reach the program. Each Screen case then adds back only what it names.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
        env.remove(QString::fromLatin1(name));
    // A fixed UTF-8 locale makes the program's Chinese messages arrive as UTF-8, which is how out
    // and err are decoded below.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (display == Screen::Offscreen)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (display == Screen::Unreachable) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The X platform is named with a display number nobody serves, so connecting fails and
        // does not fall back to another platform.
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VOZAROZ_PROGRAM), args);
    Run run;
    // A hung program is killed after 30 s and waited for, so no child process outlives the row.
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    // A crashed run is offset by 128, so it does not read as one of the small statuses (0, 1, 2)
    // the rows expect.
    run.exitCode =
        program.exitStatus() == QProcess::NormalExit ? program.exitCode() : 128 + program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void exitStatusAndMessage_data();
    void exitStatusAndMessage();
    void createMakesTheFolder();
};

// Each row gives the arguments, the Screen case as an int, the expected exit status and text that
// must appear in each output stream. Status 2 is a wrong command line or folder, 1 a start-up
// failure, 0 success.
void TestCommandLine::exitStatusAndMessage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // a part of the error output ("" → the error output is empty)
    QTest::addColumn<QString>("out"); // a part of the standard output

    const auto offscreen = int(Screen::Offscreen);
    const QString usage = QStringLiteral("用法：vozaroz");
    // Option names are matched exactly: a capital letter or a single dash makes the option
    // unknown. These are status 2, not a Qt option.
    QTest::newRow("--Folder, wrong case") << QStringList{"--Folder", "%DIR%"} << offscreen << 2
                                          << QStringLiteral("未知的选项 --Folder") << QString();
    QTest::newRow("-folder, one dash") << QStringList{"-folder", "%DIR%"} << offscreen << 2
                                       << QStringLiteral("未知的选项 -folder") << QString();
    QTest::newRow("--bogus") << QStringList{"--bogus"} << offscreen << 2 << usage << QString();
    QTest::newRow("a stray word") << QStringList{"%DIR%"} << offscreen << 2 << QStringLiteral("多余的参数")
                                  << QString();
    QTest::newRow("--folder without a value")
        << QStringList{"--folder"} << offscreen << 2 << QStringLiteral("选项 --folder 缺少值") << QString();
    // A following word that starts with "--" is not taken as the option's value, so --folder
    // reports its missing value.
    QTest::newRow("--folder followed by an option") << QStringList{"--folder", "--startup-only"} << offscreen
                                                    << 2 << QStringLiteral("缺少值") << QString();
    QTest::newRow("--folder= empty") << QStringList{"--folder="} << offscreen << 2 << QStringLiteral("值为空")
                                     << QString();
    QTest::newRow("--help with a value")
        << QStringList{"--help=1"} << offscreen << 2 << QStringLiteral("不带值") << QString();
    // A missing folder is refused with a hint to add --create, and nothing is created; the check
    // at the end of exitStatusAndMessage confirms that "share" does not exist.
    QTest::newRow("--folder on a missing folder")
        << QStringList{"--startup-only", "--folder", "%DIR%/share"} << offscreen << 2
        << QStringLiteral("不存在（未挂载的共享盘？）；要新建它，请加上 --create") << QString();
    QTest::newRow("--folder on a file") << QStringList{"--startup-only", "--folder=%DIR%/file"} << offscreen
                                        << 2 << QStringLiteral("不是文件夹") << QString();
    QTest::newRow("-h lists -h and -v")
        << QStringList{"-h"} << offscreen << 0 << QString() << QStringLiteral("-v, --version");
    QTest::newRow("--help lists --create")
        << QStringList{"--help"} << offscreen << 0 << QString() << QStringLiteral("--create");
    QTest::newRow("--help lists --journal")
        << QStringList{"--help"} << offscreen << 0 << QString() << QStringLiteral("--journal");
    QTest::newRow("--journal without a value")
        << QStringList{"--journal"} << offscreen << 2 << QStringLiteral("选项 --journal 缺少值") << QString();
    QTest::newRow("-v") << QStringList{"-v"} << offscreen << 0 << QString() << QStringLiteral("vozaroz ");
    // --startup-only runs the start-up on the folder and exits 0, and its standard output names
    // the settings file.
    QTest::newRow("--startup-only on a folder")
        << QStringList{"--startup-only", "--folder", "%DIR%"} << offscreen << 0 << QString()
        << QStringLiteral("chaqueconfig.ini");
    // Qt's own -platform option with no display in the environment: the program passes it on to Qt
    // rather than rejecting it, and the start-up succeeds offscreen.
    QTest::newRow("Qt's own option is passed on")
        << QStringList{"-platform", "offscreen", "--startup-only", "--folder", "%DIR%"} << int(Screen::None)
        << 0 << QString() << QStringLiteral("chaqueconfig.ini");
    // "unreadable" holds a folder named like the settings file, built in exitStatusAndMessage, so
    // reading the settings fails with status 1.
    QTest::newRow("a start-up that fails")
        << QStringList{"--startup-only", "--folder", "%DIR%/unreadable"} << offscreen << 1
        << QStringLiteral("系统配置文件有错误") << QString();
    // With no display reachable, and without --startup-only, the program ends with status 1 and
    // one Chinese line instead of starting the window.
    QTest::newRow("no display") << QStringList{"--folder", "%DIR%"} << int(Screen::None) << 1
                                << QStringLiteral("没有可用的图形显示") << QString();
    QTest::newRow("a display nobody serves") << QStringList{"--folder", "%DIR%"} << int(Screen::Unreachable)
                                             << 1 << QStringLiteral("没有可用的图形显示") << QString();
}

void TestCommandLine::exitStatusAndMessage()
{
    QFETCH(QStringList, args);
    QFETCH(int, display);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QString, out);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty regular file for the "--folder on a file" row, which must be refused as not a
    // folder.
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A settings file the program cannot read: a folder in its place.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("unreadable/chaqueconfig.ini")));
    // %DIR% is replaced inside each argument, including the "--folder=%DIR%/file" form, after the
    // files above exist.
    for (QString &arg : args)
        arg.replace(QStringLiteral("%DIR%"), dir.path());

    const Run run = runProgram(args, static_cast<Screen>(display));
    // The failure message carries the status and the whole error output, so a wrong status can be
    // diagnosed from the test log.
    QVERIFY2(run.exitCode == exitCode,
             qPrintable(QStringLiteral("exit %1, error output:\n%2").arg(run.exitCode).arg(run.err)));
    // When no error text is expected, the error output must be empty unless the run succeeded; a
    // successful run may still print diagnostics there.
    if (err.isEmpty())
        QVERIFY2(run.err.isEmpty() || exitCode == 0, qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QVERIFY2(run.out.contains(out), qPrintable(run.out));
    // Every wrong command line also prints the usage. Rows with --startup-only get status 2 from a
    // bad folder instead and are not held to this.
    if (exitCode == 2 && !args.contains(QStringLiteral("--startup-only")))
        QVERIFY2(run.err.contains(QStringLiteral("用法：vozaroz")), qPrintable(run.err)); // with the usage
    // Without the offscreen platform, a status-1 failure writes exactly one line, so Qt's own
    // multi-line platform messages must not reach the error output.
    if (display != int(Screen::Offscreen) && exitCode == 1)
        QCOMPARE(run.err.count(u'\n'), 1); // one line, not Qt's English lines and an abort
    // A wrong command line and a missing folder create nothing.
    if (exitCode == 2)
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("share"))));
}

void TestCommandLine::createMakesTheFolder()
{
    QTemporaryDir dir;
    // Two levels that do not exist, the last with a Chinese name: --create must make both and
    // write the settings file into them.
    const QString folder = dir.filePath(QStringLiteral("share/财务"));
    const Run run = runProgram(
        {QStringLiteral("--startup-only"), QStringLiteral("--create"), QStringLiteral("--folder"), folder},
        Screen::Offscreen);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The settings file must be a regular file in the new folder, which shows that the start-up
    // ran there after creating it.
    QVERIFY(QFileInfo(folder + QStringLiteral("/chaqueconfig.ini")).isFile());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
