// A program folder shared by two real users of one group (a setgid group folder, a folder with a
// default ACL): every user's prints are recorded, and what one user plants in the folder (a link
// into the other's home under a name the program writes) makes the program write nothing there.
// The users are made here (useradd); the test needs root and exits with 77 without it.

#include "config/ProfileFile.h"
#include "entry/PayeeDictionary.h"
#include "journal/ChequeJournal.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace vozaroz;

namespace {

const QString Group = QStringLiteral("vozaroz-share");
const QString Alice = QStringLiteral("vozaroz-a"); // the one who plants links
const QString Bob = QStringLiteral("vozaroz-b");   // the one who prints and saves

struct Ran
{
    bool finished = false;
    int exitCode = -1;
    QString out;
};

// Runs a program, as `user` when given, and kills it after 30 s.
Ran run(const QString &user, const QString &program, const QStringList &args)
{
    QProcess p;
    if (user.isEmpty())
        p.start(program, args);
    else
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), user, QStringLiteral("--"), program} + args);
    Ran ran;
    ran.finished = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
    if (!ran.finished) {
        p.kill();
        p.waitForFinished();
    }
    ran.exitCode = p.exitCode();
    ran.out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return ran;
}

bool ok(const Ran &r)
{
    return r.finished && r.exitCode == 0;
}

// Makes the two users and their shared group where missing; what it made goes to *made (users
// first, the group last), for the test to remove again.
bool ensureUsers(QStringList *made)
{
    if (!ok(run({}, QStringLiteral("getent"), {QStringLiteral("group"), Group}))) {
        if (!ok(run({}, QStringLiteral("groupadd"), {Group})))
            return false;
        made->append(Group);
    }
    for (const QString &user : {Alice, Bob}) {
        // Each user has a group of its own as the primary group and the shared group besides, so
        // that only the folder's setgid bit or its ACL makes a file the group's.
        if (ok(run({}, QStringLiteral("id"), {user})))
            continue;
        if (!ok(run({}, QStringLiteral("useradd"),
                    {QStringLiteral("-M"), QStringLiteral("-U"), QStringLiteral("-G"), Group,
                     QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin"), user})))
            return false;
        made->prepend(user);
    }
    return true;
}

QString chown(const QString &owner, const QString &path)
{
    const Ran r = run({}, QStringLiteral("chown"), {owner, path});
    return ok(r) ? QString() : r.out;
}

struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class TestSharedFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void twoUsersPrintAlternately_data();
    void twoUsersPrintAlternately();
    void olderJournalIsSharedByItsOwner();
    void plantedLinkWritesNothing_data();
    void plantedLinkWritesNothing();

private:
    // A shared folder inside m_root: setgid and group-owned, or with a default ACL for the group.
    QString makeSharedFolder(bool byAcl);

    QTemporaryDir m_root;
    QStringList m_made; // the users and the group this test made
};

void TestSharedFolder::initTestCase()
{
    QVERIFY(ensureUsers(&m_made));
    ::umask(022); // as most users have it: the folder's rules, not the umask, make files shared
}

void TestSharedFolder::cleanupTestCase()
{
    // The machine keeps no users of the test (userdel takes each one's own group with it).
    for (const QString &name : std::as_const(m_made))
        run({}, name == Group ? QStringLiteral("groupdel") : QStringLiteral("userdel"), {name});
}

void TestSharedFolder::init()
{
    QVERIFY(::chmod(QFile::encodeName(m_root.path()).constData(), 0755) == 0);
}

QString TestSharedFolder::makeSharedFolder(bool byAcl)
{
    const QString folder =
        QDir(m_root.path()).filePath(QStringLiteral("shared-%1").arg(QTest::currentDataTag()));
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return {};
    const QByteArray name = QFile::encodeName(folder);
    if (byAcl) {
        ::chmod(name.constData(), 0770);
        const QString entries = QStringLiteral("g:%1:rwx,d:g:%1:rwx").arg(Group);
        if (!ok(run({}, QStringLiteral("setfacl"), {QStringLiteral("-m"), entries, folder})))
            return {};
    } else {
        if (!chown(QStringLiteral("root:") + Group, folder).isEmpty())
            return {};
        ::chmod(name.constData(), 02770);
    }
    return folder;
}

void TestSharedFolder::twoUsersPrintAlternately_data()
{
    QTest::addColumn<bool>("byAcl");
    QTest::newRow("setgid group folder") << false;
    QTest::newRow("default ACL") << true;
}

void TestSharedFolder::twoUsersPrintAlternately()
{
    QFETCH(bool, byAcl);
    const QString folder = makeSharedFolder(byAcl);
    if (folder.isEmpty())
        QSKIP("this file system takes no ACL");
    QStringList printed;
    for (int round = 1; round <= 6; ++round) {
        const QString user = round % 2 ? Alice : Bob;
        const QString payee = QStringLiteral("%1-%2").arg(user).arg(round);
        const Ran r = run(user, QStringLiteral(JOURNALWRITER), {QStringLiteral("append"), folder, payee});
        QVERIFY2(ok(r), qPrintable(payee + QStringLiteral(": ") + r.out));
        printed << payee;
    }
    ChequeJournal journal(JournalFilePath(folder));
    QVERIFY(journal.open());
    QStringList recorded;
    for (const JournalRecord &r : journal.records())
        recorded.prepend(r.payee);
    QCOMPARE(recorded, printed);

    const struct stat st = statOf(journal.path());
    QVERIFY2(st.st_mode & S_IWGRP, qPrintable(QString::number(st.st_mode, 8)));
    QVERIFY(!(st.st_mode & S_IWOTH));
}

// A journal an older version left readable only by its owner: another user is told so in words
// before printing, and the owner's next print makes it the group's again.
void TestSharedFolder::olderJournalIsSharedByItsOwner()
{
    const QString folder = makeSharedFolder(false);
    QVERIFY(!folder.isEmpty());
    const QString path = JournalFilePath(folder);
    const auto append = [&](const QString &user, const QString &payee) {
        return run(user, QStringLiteral(JOURNALWRITER), {QStringLiteral("append"), folder, payee});
    };
    QVERIFY(ok(append(Alice, QStringLiteral("a1"))));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);

    const Ran refused = append(Bob, QStringLiteral("b1"));
    QCOMPARE(refused.exitCode, 3);
    QVERIFY2(refused.out.contains(QStringLiteral("没有写入权限")), qPrintable(refused.out));

    QVERIFY(ok(append(Alice, QStringLiteral("a2"))));
    QVERIFY(statOf(path).st_mode & S_IWGRP);
    const Ran again = append(Bob, QStringLiteral("b2"));
    QVERIFY2(ok(again), qPrintable(again.out));

    ChequeJournal journal(path);
    QVERIFY(journal.open());
    QStringList recorded;
    for (const JournalRecord &r : journal.records())
        recorded.prepend(r.payee);
    QCOMPARE(recorded, (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b2")}));
}

void TestSharedFolder::plantedLinkWritesNothing_data()
{
    QTest::addColumn<QString>("name");    // the name in the folder that Alice makes a link
    QTest::addColumn<QString>("program"); // what Bob runs: "save" or "print"
    QTest::addColumn<bool>("targetExists");
    // The settings file is Alice's, so Bob's save cannot give a new file her ownership and writes
    // the file in place, beside a whole copy in the .bak.
    QTest::newRow(".bak to Bob's .bashrc") << "chaqueconfig.ini.bak"
                                           << "save" << true;
    QTest::newRow("settings file to Bob's authorized_keys") << "chaqueconfig.ini"
                                                            << "save" << true;
    QTest::newRow("lock file to Bob's file") << "chaqueconfig.ini.lock"
                                             << "save" << true;
    QTest::newRow("dangling journal link into Bob's home") << "ChequeJournal.sqlite"
                                                           << "print" << false;
}

void TestSharedFolder::plantedLinkWritesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, program);
    QFETCH(bool, targetExists);
    const QString folder = makeSharedFolder(false);
    QVERIFY(!folder.isEmpty());
    const QString settings = SettingsFilePath(folder);
    QVERIFY(
        WriteIniValue(settings, PayeeDictionary::Section(), PayeeDictionary::Key(), QStringLiteral("甲,")));
    QVERIFY(chown(Alice + u':' + Group, settings).isEmpty());
    QVERIFY(::chmod(QFile::encodeName(settings).constData(), 0664) == 0);
    const QByteArray settingsBefore = test::ReadFileBytes(settings);

    const QString home = QDir(m_root.path()).filePath(QStringLiteral("home-%1").arg(QTest::currentDataTag()));
    QDir(home).removeRecursively();
    QVERIFY(QDir().mkpath(home));
    QVERIFY(chown(Bob + u':' + Bob, home).isEmpty());
    const QString target = home + QStringLiteral("/target");
    const QByteArray victim("echo Bob's own line\n");
    if (targetExists) {
        QVERIFY(test::WriteFileBytes(target, victim));
        QVERIFY(chown(Bob + u':' + Bob, target).isEmpty());
    }
    const QString planted = QDir(folder).filePath(name);
    QFile::remove(planted);
    QVERIFY(ok(run(Alice, QStringLiteral("ln"), {QStringLiteral("-s"), target, planted})));

    const Ran r = program == QStringLiteral("save")
                      ? run(Bob, QStringLiteral(SETTINGSWRITER),
                            {folder, QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("5")})
                      : run(Bob, QStringLiteral(JOURNALWRITER),
                            {QStringLiteral("append"), folder, QStringLiteral("丙")});
    QVERIFY2(r.finished && r.exitCode != 0, qPrintable(r.out));
    QVERIFY2(r.out.contains(name) && r.out.contains(QStringLiteral("符号链接")), qPrintable(r.out));
    if (targetExists)
        QCOMPARE(test::ReadFileBytes(target), victim);
    else
        QVERIFY(!QFile::exists(target));
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
             targetExists ? 1 : 0);
    if (name != QStringLiteral("chaqueconfig.ini"))
        QCOMPARE(test::ReadFileBytes(settings), settingsBefore);
    QVERIFY(QFileInfo(planted).isSymLink());
}

int main(int argc, char *argv[])
{
    if (::geteuid() != 0) {
        std::fprintf(stderr, "two users are made for this test: it runs as root only\n");
        return 77;
    }
    QCoreApplication app(argc, argv);
    TestSharedFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shared_folder.moc"
