// A program folder the program cannot write (read-only, a full disk) or a settings file it cannot
// read (a FIFO, a device, a link, a file too large). The program starts, tells the user once,
// loses nothing that was stored, writes nothing through a link and prints no cheque without a
// layout.

#include "config/IniValueCodec.h"
#include "config/ProfileFile.h"
#include "config/Version.h"
#include "support/Files.h"
#include "support/WindowHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vozaroz;
using test::WindowHarness;

namespace {

// Settings file copied into each test folder. The rows that expect grid cell (2, 3) to show a
// payer bank after bank 8 and cheque type 1 are chosen depend on what this file stores.
const QString Fixture = QStringLiteral(TEST_DATA_DIR "/e2e-settings.ini");

// Starts the command and waits up to 10 s. It returns true only for a normal exit with code 0, so
// a timeout, a crash and a nonzero code all count as failure. The callers use it for mount and
// umount and skip the test when mounting fails.
bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Reads the current bits, then either adds owner and user write or clears every write bit (owner,
// user, group, other); read and execute stay as they were. Making a folder writable again gives
// back owner write only, not any group or other write cleared before.
void setWritable(const QString &path, bool writable)
{
    auto perms = QFile::permissions(path);
    const auto write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    QFile::setPermissions(path, writable ? perms | QFile::WriteOwner | QFile::WriteUser : perms & ~write);
}

} // namespace

// Each slot builds its own folder, through WindowHarness or a temporary directory, so no state
// passes from one slot to the next. Each _data slot feeds its rows to the slot of the same name.
class TestHostileStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readOnlyFolderWithoutSettingsFile();
    void readOnlyFolderWithSettingsFile();
    void fullDisk();
    void unreadableSettingsFile_data();
    void unreadableSettingsFile();
    void noPrintWithoutLayout_data();
    void noPrintWithoutLayout();
    void loadErrorToldOnce_data();
    void loadErrorToldOnce();
    void settingsFileNotAPlainFile_data();
    void settingsFileNotAPlainFile();
    void settingsFileLinkedOutside_data();
    void settingsFileLinkedOutside();
};

void TestHostileStorage::readOnlyFolderWithoutSettingsFile()
{
    WindowHarness h;
    setWritable(h.dir.path(), false);
    Frminput &w = h.start();
    // Write permission comes back right after the start and before any check. A failing QVERIFY
    // returns early, and the temporary folder still has to be deletable.
    setWritable(h.dir.path(), true);
    QVERIFY(w.startupDone());
    // The start must not have created a settings file in the folder it could not write. It must
    // still report the problem and show the version in the title.
    QVERIFY(!QFile::exists(h.settingsPath()));
    QVERIFY(!h.prompter.messages.isEmpty());
    QCOMPARE(h.prompter.messages[0].title, QStringLiteral("系统配置文件有错误"));
    QVERIFY(w.windowTitle().endsWith(QStringLiteral("Ver:") + QLatin1StringView(VersionText)));
}

void TestHostileStorage::readOnlyFolderWithSettingsFile()
{
    WindowHarness h;
    QVERIFY(QFile::copy(Fixture, h.settingsPath()));
    // Bank 8 and cheque type 1 are made the default while the folder is still writable. The start
    // then loads that pair, and cell (2, 3) shows its payer bank without any write.
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("defaultload"), QStringLiteral("Bank"),
                          QStringLiteral("8")));
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("defaultload"), QStringLiteral("Chaquetype"),
                          QStringLiteral("1")));
    // Bytes captured before locking, to show that the failed writes below changed nothing.
    const QByteArray stored = test::ReadFileBytes(h.settingsPath());
    setWritable(h.dir.path(), false);
    Frminput &w = h.start();
    QVERIFY(h.prompter.messages.isEmpty()); // reading needs no write
    QCOMPARE(w.gridCell(2, 3)->text(), QStringLiteral("招商银行北京分行"));

    // Changing a cell gives the save something to write. Save and SetDefault each then try to
    // write into the locked folder.
    w.gridCell(1, 1)->setText(QStringLiteral("151"));
    w.button(ControlName::SaveButton)->click();
    w.button(ControlName::SetDefaultButton)->click();
    setWritable(h.dir.path(), true);
    // Each failed write gives exactly one critical message, two in all, and the settings file
    // keeps the bytes it had before the start.
    QCOMPARE(h.prompter.messages.size(), 2);
    for (const auto &m : h.prompter.messages)
        QCOMPARE(m.icon, MessageIcon::Critical);
    QCOMPARE(test::ReadFileBytes(h.settingsPath()), stored);
}

void TestHostileStorage::fullDisk()
{
    // Mounting a tmpfs needs root. Both a non-root run and a failed mount skip the test rather
    // than fail it.
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    QTemporaryDir mountPoint;
    if (!run(QStringLiteral("mount"),
             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
              QStringLiteral("size=256k"), QStringLiteral("tmpfs"), mountPoint.path()}))
        QSKIP("cannot mount a tmpfs here, so a full disk cannot be made");
    // The guard unmounts on every way out of the slot, early QVERIFY returns included. It is
    // declared after mountPoint, so it runs before the temporary directory is removed.
    const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {mountPoint.path()}); });

    // The program folder is a subfolder of the mount, so the filler file sits beside it. The
    // listing at the end of the slot then sees only the settings file.
    const QString folder = mountPoint.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(folder));
    const QString settings = folder + QStringLiteral("/chaqueconfig.ini");
    QVERIFY(QFile::copy(Fixture, settings));
    const QByteArray stored = test::ReadFileBytes(settings);
    // Fill the disk to the last block.
    QFile filler(mountPoint.filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Writes 4096-byte blocks until a write comes back short or a flush fails. On a 256k tmpfs
    // that happens once its blocks are used up. The loop body is empty because the condition does
    // all the work.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    test::ScriptedPrompter prompter;
    test::FakePrinterService printers;
    // Built directly rather than through WindowHarness, so its folder is the one on the full
    // tmpfs.
    FrminputOptions options(folder);
    Frminput w(prompter, printers, options);
    w.runStartup();
    QVERIFY(w.startupDone());
    w.bankButton(8)->click();
    w.typeButton(1)->click();
    QCOMPARE(w.gridCell(2, 3)->text(), QStringLiteral("招商银行北京分行"));
    // Every cell of every field row gets 20 wide characters. The file to be saved is then much
    // larger than the stored one and needs blocks the disk no longer has.
    for (int r = 1; r <= FieldCount; ++r)
        for (int k = 1; k <= ParamCount; ++k)
            w.gridCell(r, k)->setText(QString(20, u'长'));
    // Counted first, so that only the messages caused by the save are checked.
    const int before = prompter.messages.size();
    w.button(ControlName::SaveButton)->click();
    QCOMPARE(prompter.messages.size(), before + 1);
    QCOMPARE(prompter.messages.last().icon, MessageIcon::Critical);
    QVERIFY2(prompter.messages.last().text.startsWith(QStringLiteral("保存失败：")),
             qPrintable(prompter.messages.last().text));
    // The settings file keeps its old bytes, and the folder holds no second file. The failed save
    // left neither a partly written file nor a temporary copy.
    QCOMPARE(test::ReadFileBytes(settings), stored);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("chaqueconfig.ini")});
}

void TestHostileStorage::unreadableSettingsFile_data()
{
    // The folder row gives a name that cannot be read as a file even when permissions allow it.
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("file another user owns, mode 0600") << false;
    QTest::newRow("a folder by that name") << true;
}

void TestHostileStorage::unreadableSettingsFile()
{
    QFETCH(bool, folderInItsPlace);
    WindowHarness h;
    // The folder is opened to everyone with mode 0755. As root, a different effective user can
    // then still reach the name inside it.
    QVERIFY(::chmod(QFile::encodeName(h.dir.path()).constData(), 0755) == 0);
    const QByteArray path = QFile::encodeName(h.settingsPath());
    if (folderInItsPlace) {
        QVERIFY(QDir().mkdir(h.settingsPath()));
    } else {
        QVERIFY(QFile::copy(Fixture, h.settingsPath()));
        // Mode 0600 leaves the file readable only by its owner, the user running the test.
        QVERIFY(::chmod(path.constData(), 0600) == 0);
    }
    // Root reads every file, so the window starts as another user; anyone else simply loses the
    // read permission of the file.
    const bool asRoot = ::geteuid() == 0;
    // Without root, mode 0 takes away the owner's own read permission. Root ignores permission
    // bits, so the root run takes the other path.
    if (!folderInItsPlace && !asRoot)
        QVERIFY(::chmod(path.constData(), 0) == 0);
    // As root, the effective user changes only around the start and changes back before any check
    // can return early.
    if (asRoot && !folderInItsPlace)
        QVERIFY(::seteuid(65534) == 0);
    h.start();
    if (asRoot && !folderInItsPlace)
        QVERIFY(::seteuid(0) == 0);
    ::chmod(path.constData(), folderInItsPlace ? 0755 : 0600);

    QVERIFY(!h.prompter.messages.isEmpty());
    const auto &m = h.prompter.messages[0];
    QCOMPARE(m.title, QStringLiteral("系统配置文件有错误"));
    QVERIFY2(m.text.contains(h.settingsPath()), qPrintable(m.text));
    // For the folder row the reason is a null QString, and every string contains an empty one, so
    // that row checks only the title and the path. The file row must also carry the system's
    // "Permission denied" text.
    const QString reason = folderInItsPlace ? QString() : QStringLiteral("Permission denied");
    QVERIFY2(m.text.contains(reason), qPrintable(m.text));
}

void TestHostileStorage::noPrintWithoutLayout_data()
{
    QTest::addColumn<bool>("fixture"); // the settings file with bank 8's transfer cheque laid out
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("typedGrid"); // every position cell set to this, unless null
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refused");
    // Rows without a settings file use bank 0. The "pair never laid out" row uses bank 3 with the
    // fixture, in which only bank 8's transfer cheque has a layout.
    QTest::newRow("no settings file, print")
        << false << 0 << QString() << ControlName::PrintButton.toString() << true;
    QTest::newRow("no settings file, preview")
        << false << 0 << QString() << ControlName::PreviewButton.toString() << true;
    QTest::newRow("pair never laid out")
        << true << 3 << QString() << ControlName::PrintButton.toString() << true;
    // "0" and "" both count as no layout. The "" row is a non-null empty string, so the loop below
    // does clear the cells, while rows with a null QString leave the fixture's values.
    QTest::newRow("every position typed as 0")
        << true << 8 << "0" << ControlName::PrintButton.toString() << true;
    QTest::newRow("every position cleared")
        << true << 8 << "" << ControlName::PreviewButton.toString() << true;
    QTest::newRow("laid-out pair prints")
        << true << 8 << QString() << ControlName::PrintButton.toString() << false;
}

void TestHostileStorage::noPrintWithoutLayout()
{
    QFETCH(bool, fixture);
    QFETCH(int, bank);
    QFETCH(QString, typedGrid);
    QFETCH(QString, button);
    QFETCH(bool, refused);
    WindowHarness h;
    if (fixture)
        QVERIFY(QFile::copy(Fixture, h.settingsPath()));
    Frminput &w = h.start();
    w.bankButton(bank)->click();
    w.typeButton(1)->click();
    // Only columns 1 and 2 of each field row are set, the cells holding positions.
    if (!typedGrid.isNull()) {
        for (int r = 1; r <= FieldCount; ++r) {
            w.gridCell(r, 1)->setText(typedGrid);
            w.gridCell(r, 2)->setText(typedGrid);
        }
    }
    w.amountBox()->setText(QStringLiteral("500"));
    // Messages from the start and from the typing are dropped, so only those caused by the click
    // are looked at.
    h.prompter.messages.clear();
    w.button(button)->click();
    // The refusal must begin with the bank's name followed by the fixed text, and must name both
    // buttons. told is ORed over all messages, so one matching message is enough.
    const QString expected = BankNames()[bank] + QStringLiteral("的转帐支票还没有版式");
    bool told = false;
    for (const auto &m : h.prompter.messages)
        told |= m.text.startsWith(expected) && m.text.contains(QStringLiteral("“参数”")) &&
                m.text.contains(QStringLiteral("“微调和参数保存”"));
    QCOMPARE(told, refused);
    // A refusal must be the only message and must open no printer. For the row that prints, only
    // the absence of the refusal is checked.
    if (refused) {
        QCOMPARE(h.prompter.messages.size(), 1);
        QCOMPARE(h.printers.openCount, 0);
    }
}

void TestHostileStorage::loadErrorToldOnce_data()
{
    QTest::addColumn<QString>("problem");
    QTest::newRow("read-only folder, no settings file") << "read-only";
    // This row writes 1e308, encoded by EncodeValue, as the "right" value of the section that
    // OffsetSection(0, 0) names. Loading then fails for a reason that has nothing to do with
    // permissions.
    QTest::newRow("offset 1e308") << "1e308";
}

void TestHostileStorage::loadErrorToldOnce()
{
    QFETCH(QString, problem);
    WindowHarness h;
    if (problem == QStringLiteral("read-only"))
        setWritable(h.dir.path(), false);
    else
        QVERIFY(WriteIniValue(h.settingsPath(), OffsetSection(0, 0), QStringLiteral("right"),
                              *EncodeValue(QStringLiteral("1e308"))));
    h.start();
    // Runs for both rows. For the 1e308 row the folder was never locked, and this only adds owner
    // write.
    setWritable(h.dir.path(), true);
    // Either failure gives exactly one message under the config error title, not one per value
    // read.
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].title, QStringLiteral("系统配置文件有错误"));
}

void TestHostileStorage::settingsFileNotAPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told"); // what the message says the file is
    // The second column holds what the message must say about the name. For the 17 MB row that is
    // the size text, not a file kind.
    QTest::newRow("FIFO") << "fifo"
                          << "命名管道";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "符号链接";
    QTest::newRow("character device") << "device"
                                      << "设备文件";
    QTest::newRow("a file of 17 MB") << "large"
                                     << "16 MB";
}

// The real program in a child process with a deadline: a start that waits on a FIFO or reads a
// device until memory runs out would hang or abort it.
void TestHostileStorage::settingsFileNotAPlainFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QTemporaryDir dir;
    // The name the program reads its settings from, inside the temporary folder.
    const QString path = SettingsFilePath(dir.path());
    const QByteArray name = QFile::encodeName(path);
    if (kind == QStringLiteral("fifo")) {
        QVERIFY(::mkfifo(name.constData(), 0666) == 0);
    } else if (kind == QStringLiteral("zero")) {
        // A link to /dev/zero: reading through it never reaches an end.
        QVERIFY(::symlink("/dev/zero", name.constData()) == 0);
    } else if (kind == QStringLiteral("device")) {
        // Creating a device node usually needs root. If mknod fails, the row is skipped.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
            QSKIP("making a device needs root");
    } else {
        QByteArray content = test::ReadFileBytes(Fixture);
        // Pads the fixture with ';' up to exactly 17 * 1024 * 1024 = 17,825,792 bytes, above the
        // 16 MB the message is expected to name.
        content += QByteArray(";").repeated(17 * 1024 * 1024 - content.size());
        QVERIFY(test::WriteFileBytes(path, content));
    }
    struct stat before
    {
    };
    // lstat looks at the name itself. For the link row it records the link's inode, size and time,
    // not those of /dev/zero.
    QVERIFY(::lstat(name.constData(), &before) == 0);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window start without a display. C.UTF-8 lets fromLocal8Bit
    // decode the Chinese text on stderr.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VOZAROZ_PROGRAM),
                  {QStringLiteral("--startup-only"), QStringLiteral("--folder"), dir.path()});
    const bool finished = program.waitForFinished(30000);
    // On timeout the child is killed and reaped so it cannot outlive the test. stderr is read
    // before the check, so the failure message can show it.
    if (!finished) {
        program.kill();
        program.waitForFinished();
    }
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(finished, "the start did not end within 30 s");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1); // the start-up told of a settings file it cannot use
    QVERIFY2(err.contains(QStringLiteral("系统配置文件有错误")) && err.contains(path) && err.contains(told),
             qPrintable(err));
    // The title appears exactly once, so the problem is reported a single time.
    QCOMPARE(err.count(QStringLiteral("系统配置文件有错误")), 1);
    struct stat after
    {
    };
    QVERIFY(::lstat(name.constData(), &after) == 0);
    // The same inode, size and modification time show that the start neither replaced the name nor
    // wrote through it.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_mtime, before.st_mtime);
}

void TestHostileStorage::settingsFileLinkedOutside_data()
{
    QTest::addColumn<QString>("link"); // the name in the folder that is a link to a file outside
    // Rows: the settings file itself, its .bak copy and its lock file, each planted as a link
    // pointing outside the folder.
    QTest::newRow("the settings file") << "chaqueconfig.ini";
    QTest::newRow("its copy while written in place") << "chaqueconfig.ini.bak";
    QTest::newRow("its lock file") << "chaqueconfig.ini.lock";
}

// 设默认银行 with a link planted under a name the save writes: the file outside the folder keeps
// its bytes, the user is told the name, and the settings file keeps what it stored.
void TestHostileStorage::settingsFileLinkedOutside()
{
    QFETCH(QString, link);
    WindowHarness h;
    QTemporaryDir outside;
    // An ordinary file in a separate temporary folder. Its bytes must be the same after the save.
    const QString target = outside.filePath(QStringLiteral("authorized_keys"));
    const QByteArray victim("ssh-ed25519 AAAA victim@host\n");
    QVERIFY(test::WriteFileBytes(target, victim));
    QVERIFY(QFile::copy(Fixture, h.settingsPath()));
    // A second name forces the save to write the settings file in place, beside its .bak.
    QVERIFY(::link(QFile::encodeName(h.settingsPath()).constData(),
                   QFile::encodeName(h.dir.filePath(QStringLiteral("second-name.ini"))).constData()) == 0);
    // Read after the hard link is made, so these are the fixture's bytes as the settings file
    // holds them.
    const QByteArray stored = test::ReadFileBytes(h.settingsPath());
    const QString planted = h.dir.filePath(link);
    // For the settings-file row, the real file is removed and a link takes its name. Its content
    // lives on under second-name.ini.
    if (link == QStringLiteral("chaqueconfig.ini"))
        QVERIFY(QFile::remove(planted));
    QVERIFY(QFile::link(target, planted));

    Frminput &w = h.start();
    // Messages from the start are dropped, so the last message is the one from the save.
    h.prompter.messages.clear();
    w.bankButton(8)->click();
    // Bank 8 is chosen and then made the default, which makes the program write its settings.
    w.button(ControlName::SetDefaultButton)->click();
    QCOMPARE(test::ReadFileBytes(target), victim);
    QVERIFY(QFileInfo(planted).isSymLink());
    QVERIFY(!h.prompter.messages.isEmpty());
    const QString told = h.prompter.messages.last().text;
    QVERIFY2(told.contains(planted) && told.contains(QStringLiteral("符号链接")), qPrintable(told));
    // When the settings name itself is the link, reading it would read the outside file. The
    // stored-bytes check is therefore only for the .bak and .lock rows.
    if (link != QStringLiteral("chaqueconfig.ini"))
        QCOMPARE(test::ReadFileBytes(h.settingsPath()), stored);
    // The outside folder still holds only its one file, so nothing was created beside the link's
    // target.
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList{QStringLiteral("authorized_keys")});
}

QTEST_MAIN(TestHostileStorage)
#include "tst_hostile_storage.moc"
