// Two programs on one settings file: a payee addition extends what the file holds, and the
// rewrites of two real processes never undo each other.

#include "config/IniValueCodec.h"
#include "config/LayoutSaver.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "entry/PayeeDictionary.h"
#include "support/Files.h"
#include "support/KeyInput.h"
#include "support/WindowHarness.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace vozaroz;
using test::WindowHarness;

namespace {

const QString Writer = QStringLiteral(SETTINGSWRITER);

QStringList listEntries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Reads the payee dictionary straight from the file on disk, not from the window, so a check sees
// what a save really left there.
QStringList storedNames(const QString &path)
{
    return PayeeDictionary::Parse(ReadIniValue(path, PayeeDictionary::Section(), PayeeDictionary::Key()));
}

// Types a payee into the real window and confirms the offer to store it.
void addPayee(Frminput &w, const QString &name)
{
    // test::type takes no widget, so the box is focused first for the typed keys to land in it,
    // and cleared so no earlier text is kept in front of the name.
    QLineEdit *payee = w.payeeBox();
    payee->setFocus();
    payee->clear();
    test::type(name);
    // Return makes the window offer to store the name; the harness prompter answers that offer,
    // and the payee test counts it as its one input.
    test::press(Qt::Key_Return);
}

// Uses stat, which follows a link, so the ids, mode, inode and link count are those of the
// settings file itself.
struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Returns an empty string on success; on a timeout after 60 s, an abnormal end or a nonzero exit,
// it returns the program's name with its standard error, so callers can use the text as a skip or
// failure message.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString();
}

// Without the header the output no longer names the file, and numeric ids keep it independent of
// name lookup, so the text taken before a save compares directly with the text taken after it.
QString getfacl(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--numeric"), path});
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

class TestSharedSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void payeeAdditionKeepsWhatAnotherProgramStored_data();
    void payeeAdditionKeepsWhatAnotherProgramStored();
    void twoProcessesLoseNothing();
    void lockHeldElsewhereWritesNothing();
    void lockOfAKilledProgramIsTakenOver();
    void lockNameNotAPlainFile_data();
    void lockNameNotAPlainFile();
    void savedFileStaysShared_data();
    void savedFileStaysShared();
};

void TestSharedSettings::payeeAdditionKeepsWhatAnotherProgramStored_data()
{
    QTest::addColumn<QString>("atStart");         // the dictionary when the window starts
    QTest::addColumn<QString>("storedMeanwhile"); // what another program stored since
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // The window started with 甲 only, while the file now holds 甲,乙; typing 丙 must extend the
    // file's current list to 甲,乙,丙 and not write back the window's older 甲,丙.
    QTest::newRow("other added one") << "甲,"
                                     << "甲,乙,"
                                     << "丙"
                                     << "甲,乙,丙,";
    // 丙 is already stored by the other program, so the addition leaves the list as 甲,丙 with no
    // second copy.
    QTest::newRow("other added the same name") << "甲,"
                                               << "甲,丙,"
                                               << "丙"
                                               << "甲,丙,";
    // The file already holds 100 names; the addition of 丙 changes nothing, and no message is shown
    // for it.
    QTest::newRow("other filled the list")
        << QString() << PayeeDictionary::Compose(QStringList(100, QStringLiteral("名"))) << "丙"
        << PayeeDictionary::Compose(QStringList(100, QStringLiteral("名")));
    // The other program emptied the list, so the result is 丙 alone and 甲 and 乙 from the window's
    // start-up do not come back.
    QTest::newRow("other emptied the list") << "甲,乙,"
                                            << ""
                                            << "丙"
                                            << "丙,";
}

void TestSharedSettings::payeeAdditionKeepsWhatAnotherProgramStored()
{
    QFETCH(QString, atStart);
    QFETCH(QString, storedMeanwhile);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    WindowHarness h;
    // Written before the window starts, so it is what the window loads.
    QVERIFY(WriteIniValue(h.settingsPath(), PayeeDictionary::Section(), PayeeDictionary::Key(), atStart));
    Frminput &w = h.startShown();
    w.checkBox(ControlName::StorePayeeCheck)->setChecked(true);
    // Written after start-up, as another program would, so the window's loaded list is now out of
    // date.
    QVERIFY(
        WriteIniValue(h.settingsPath(), PayeeDictionary::Section(), PayeeDictionary::Key(), storedMeanwhile));

    addPayee(w, typed);
    QCOMPARE(h.prompter.inputs.size(), 1);
    QVERIFY(h.prompter.messages.isEmpty());
    const QStringList names = PayeeDictionary::Parse(expected);
    QCOMPARE(storedNames(h.settingsPath()), names);
    QCOMPARE(listEntries(w.payeeList()), names);
    // The number column is rebuilt to match the merged list's length.
    QCOMPARE(listEntries(w.listBox(ControlName::PayeeNumberList)), PayeeDictionary::Numbers(names.size()));
}

void TestSharedSettings::twoProcessesLoseNothing()
{
    QTemporaryDir dir;
    const QString path = SettingsFilePath(dir.path());
    QVERIFY(WriteIniValue(path, PayeeDictionary::Section(), PayeeDictionary::Key(), QStringLiteral("原有,")));
    const int rounds = 45;
    QProcess a;
    QProcess b;
    // Both writers run at once on one file, each with its own name tag and its own bank (3 and 8),
    // so any save that undoes the other's shows up as a missing name or layout.
    a.start(Writer, {dir.path(), QStringLiteral("甲"), QString::number(rounds), QStringLiteral("3")});
    b.start(Writer, {dir.path(), QStringLiteral("乙"), QString::number(rounds), QStringLiteral("8")});
    for (QProcess *p : {&a, &b}) {
        QVERIFY(p->waitForFinished(60000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                 p->readAllStandardError().constData());
    }

    const QStringList names = storedNames(path);
    // One original name plus 45 from each process: 1 + 2 × 45 = 91.
    QCOMPARE(names.size(), 1 + 2 * rounds);
    QCOMPARE(names.first(), QStringLiteral("原有"));
    for (int r = 1; r <= rounds; ++r) {
        for (const QString &tag : {QStringLiteral("甲"), QStringLiteral("乙")})
            QVERIFY2(names.contains(tag + QString::number(r)), qPrintable(tag + QString::number(r)));
    }
    // Each process's last save of each pair: type 1 at round 45, type 0 at round 44.
    test::ScriptedPrompter prompter;
    LayoutStore store(dir.path(), prompter);
    for (int bank : {3, 8}) {
        for (int type : {0, 1}) {
            const QString round = QString::number(type == 1 ? rounds : rounds - 1);
            store.select(bank, type);
            QVERIFY(store.LoadLayoutProfile());
            // Each writer stores the round number as the right offset and in every cell, so the
            // offset read back names the round of the last save of that pair.
            QCOMPARE(store.profile.offsetRight, round.toInt());
            for (const FieldLayout &row : store.profile.rows)
                QCOMPARE(row.p, (std::array<QString, ParamCount>{round, round, round, round, round}));
        }
    }
    QVERIFY(prompter.messages.isEmpty());
    // Once both writers are done, no lock file is left behind.
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void TestSharedSettings::lockHeldElsewhereWritesNothing()
{
    WindowHarness h;
    Frminput &w = h.startShown();
    w.checkBox(ControlName::StorePayeeCheck)->setChecked(true);
    // An edited cell gives the save button something to write.
    w.gridCell(1, 1)->setText(QStringLiteral("9"));
    const QByteArray before = test::ReadFileBytes(h.settingsPath());
    QProcess holder;
    holder.start(Writer, {QStringLiteral("hold"), h.dir.path(), QStringLiteral("30")});
    // Waiting for the holder's "locked" line makes sure the lock is taken before any of the
    // window's three actions starts.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    QElapsedTimer waited;
    waited.start();
    w.button(ControlName::SaveButton)->click();
    addPayee(w, QStringLiteral("丙"));
    w.button(ControlName::SetDefaultButton)->click();
    // The holder keeps the lock for 30 s, so finishing within 25 s shows that each action gave up
    // instead of waiting for the lock to be released.
    QVERIFY(waited.elapsed() < 25000);
    holder.kill();
    holder.waitForFinished();

    // One critical message for each of the save, the payee addition and the set-default action,
    // each naming another program as the holder.
    QCOMPARE(h.prompter.messages.size(), 3);
    for (const auto &m : h.prompter.messages) {
        QCOMPARE(m.icon, MessageIcon::Critical);
        QVERIFY2(m.text.contains(QStringLiteral("另一个程序")), qPrintable(m.text));
    }
    QCOMPARE(test::ReadFileBytes(h.settingsPath()), before);
    // The refused addition is not shown in the list either.
    QCOMPARE(w.payeeList()->count(), 0);
}

void TestSharedSettings::lockOfAKilledProgramIsTakenOver()
{
    QTemporaryDir dir;
    const QString path = SettingsFilePath(dir.path());
    QProcess holder;
    holder.start(Writer, {QStringLiteral("hold"), dir.path(), QStringLiteral("30")});
    QVERIFY(holder.waitForReadyRead(10000));
    holder.kill(); // no chance to remove its lock file
    QVERIFY(holder.waitForFinished());
    // The killed holder's lock file is still there, yet the store below must succeed: a lock file
    // left by a program that has ended does not block a save.
    QVERIFY(QFile::exists(path + QStringLiteral(".lock")));

    QStringList stored;
    QString error;
    QVERIFY2(PayeeDictionary::StoreName(path, QStringLiteral("甲"), &stored, &error), qPrintable(error));
    QCOMPARE(storedNames(path), QStringList{QStringLiteral("甲")});
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void TestSharedSettings::lockNameNotAPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("FIFO") << "fifo"
                          << "命名管道";
    QTest::newRow("folder") << "folder"
                            << "文件夹";
    QTest::newRow("dangling link") << "link"
                                   << "符号链接";
}

// A save with the lock file's name taken by something else, in a second program with a deadline:
// a FIFO there once froze every save for good.
void TestSharedSettings::lockNameNotAPlainFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString path = SettingsFilePath(dir.path());
    QVERIFY(WriteIniValue(path, PayeeDictionary::Section(), PayeeDictionary::Key(), QStringLiteral("甲,")));
    const QByteArray stored = test::ReadFileBytes(path);
    const QString lock = path + QStringLiteral(".lock");
    if (kind == QStringLiteral("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0666) == 0);
    else if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(lock));
    else
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("lock")), lock));

    QProcess writer;
    writer.start(Writer, {dir.path(), QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("5")});
    // The writer runs as a separate process with a 20 s deadline and is killed if it is still
    // running, so a save that blocks on the lock name fails the test instead of hanging it.
    const bool finished = writer.waitForFinished(20000);
    if (!finished) {
        writer.kill();
        writer.waitForFinished();
    }
    QVERIFY2(finished, "the save did not end within 20 s");
    QCOMPARE(writer.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(writer.readAllStandardError());
    // The error must name both the lock path and the kind of thing found there, for example 命名管道
    // for the FIFO.
    QVERIFY2(err.contains(lock) && err.contains(told), qPrintable(err));
    // The settings file keeps its exact bytes, and the dangling link's target is never created.
    QCOMPARE(test::ReadFileBytes(path), stored);
    QVERIFY(QDir(outside.path()).isEmpty());
}

void TestSharedSettings::savedFileStaysShared_data()
{
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("acl");   // setfacl -m entries; "" for none
    QTest::addColumn<bool>("hardLink"); // a second name links to the file
    QTest::addColumn<QString>("saver"); // the user who saves; "" for root, in this process
    // daemon (1), bin (2), group users (100)
    QTest::newRow("root saves another owner's group file") << 2u << 100u << 0660u << "" << false << "";
    QTest::newRow("group member saves the owner's 0660 file") << 2u << 1u << 0660u << "" << false << "daemon";
    QTest::newRow("owner saves a file of a group it is not in")
        << 1u << 100u << 0640u << "" << false << "daemon";
    QTest::newRow("ACL entry, root saves") << 0u << 0u << 0640u << "u:daemon:rw" << false << "";
    QTest::newRow("ACL entry, owner saves") << 1u << 1u << 0600u << "u:bin:rw,g:users:r" << false << "daemon";
    QTest::newRow("hard link, root saves") << 0u << 0u << 0644u << "" << true << "";
    QTest::newRow("hard link, owner saves") << 1u << 1u << 0644u << "" << true << "daemon";
}

void TestSharedSettings::savedFileStaysShared()
{
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(QString, acl);
    QFETCH(bool, hardLink);
    QFETCH(QString, saver);
    if (::geteuid() != 0)
        QSKIP("files of other users and groups are made as root (the test command runs as root)");
    QTemporaryDir dir;
    // An open folder lets a saver running as daemon create files beside the settings file, such as
    // its lock file.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const QString path = SettingsFilePath(dir.path());
    QVERIFY(WriteIniValue(path, PayeeDictionary::Section(), PayeeDictionary::Key(), QStringLiteral("甲,")));
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(::chown(native.constData(), owner, group) == 0);
    QVERIFY(::chmod(native.constData(), mode) == 0);
    if (!acl.isEmpty()) {
        const QString failed = run(QStringLiteral("setfacl"), {QStringLiteral("-m"), acl, path});
        // A file system that rejects setfacl skips the row instead of failing it.
        if (!failed.isEmpty())
            QSKIP(qPrintable(QStringLiteral("this file system takes no ACL: ") + failed));
    }
    const QString other = dir.filePath(QStringLiteral("shared-name.ini"));
    if (hardLink)
        QVERIFY(::link(native.constData(), QFile::encodeName(other).constData()) == 0);
    const struct stat before = statOf(path);
    const QString aclBefore = getfacl(path);

    // Root saves in this process with the same result the writer program gives for tag 乙, one
    // round and bank 5: the name 乙1 and cell P1 of row 1 of pair 5/1 set to 1.
    if (saver.isEmpty()) {
        QStringList stored;
        QString error;
        QVERIFY2(PayeeDictionary::StoreName(path, QStringLiteral("乙1"), &stored, &error), qPrintable(error));
        GridValues grid;
        grid.cells[0][0] = QStringLiteral("1");
        QVERIFY2(SaveLayout(path, 5, 1, grid, &error), qPrintable(error));
    } else {
        const QString failed = run(QStringLiteral("runuser"),
                                   {QStringLiteral("-u"), saver, QStringLiteral("--"), Writer, dir.path(),
                                    QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("5")});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    QCOMPARE(storedNames(path), (QStringList{QStringLiteral("甲"), QStringLiteral("乙1")}));
    QCOMPARE(DecodeValue(ReadIniValue(path, RowSection(5, 1, 1), QStringLiteral("P1"))), QStringLiteral("1"));
    const struct stat after = statOf(path);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(getfacl(path), aclBefore);
    if (hardLink) {
        // The same inode with two links shows the file was rewritten in place; a replacement file
        // would leave the second name pointing at the old contents.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_nlink, nlink_t(2));
        QCOMPARE(test::ReadFileBytes(other), test::ReadFileBytes(path));
    }
    QStringList expected{QFileInfo(path).fileName()};
    if (hardLink)
        expected.append(QFileInfo(other).fileName());
    expected.sort();
    // Only the settings file and its second name remain: the save leaves no lock, temporary or
    // backup file in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// The window tests need a QApplication, which QTEST_MAIN provides because QtWidgets is included.
QTEST_MAIN(TestSharedSettings)
#include "tst_shared_settings.moc"
