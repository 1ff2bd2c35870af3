/*
 * Exercises LayoutStore against a settings file built in a temporary folder. Each test writes
 * sections and keys with WriteIniValue, often passing values through EncodeValue first, then
 * builds a store on the folder with a scripted prompter and calls LoadLayoutProfile. The checks
 * cover which bank and cheque-type pair the default section gives, how offsets are rounded or
 * rejected, which option rows belong to the current pair, how failures reach the prompter, and
 * that section and key names match in any letter case. Tests that expect a given number of
 * messages build their own ScriptedPrompter rather than sharing m_prompter.
 */
#include "config/IniValueCodec.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vozaroz;

namespace {

// Stores plain in the encoded form in which the store reads offset and row values. QVERIFY inside
// this void helper only returns from the helper, so a failed write is recorded but the calling
// test carries on.
void writeEncoded(const QString &path, const QString &section, const QString &key, const QString &plain)
{
    QVERIFY(WriteIniValue(path, section, key, EncodeValue(plain)));
}

} // namespace

class TestLayoutStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingFileIsCreatedEmpty();
    void readsSectionsOfTheCurrentPair();
    void offsetsAreRounded_data();
    void offsetsAreRounded();
    void offsetOutOfRangeFailsAndKeepsRows();
    void defaultIsReadOnlyBeforeTheFirstSelection();
    void defaultOutsideTheButtonsIsReplaced_data();
    void defaultOutsideTheButtonsIsReplaced();
    void folderThatCannotHoldTheFile();
    void selectionCountSaturates();
    void sectionNames();
    void keysReadInAnyCase_data();
    void keysReadInAnyCase();

private:
    // Messages gathered here are never cleared, so the tests using it either check that it is
    // still empty or never look at it.
    test::ScriptedPrompter m_prompter;
};

// With no settings file in the folder, loading succeeds and creates an empty file. The pair stays
// at 0,0, the profile stays default-constructed, and no message is shown.
void TestLayoutStore::missingFileIsCreatedEmpty()
{
    QTemporaryDir dir;
    LayoutStore store(dir.path(), m_prompter);
    QVERIFY(store.LoadLayoutProfile());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("chaqueconfig.ini"))));
    QCOMPARE(QFile(dir.filePath(QStringLiteral("chaqueconfig.ini"))).size(), 0);
    QCOMPARE(store.bankIndex(), 0);
    QCOMPARE(store.chequeType(), 0);
    QCOMPARE(store.profile, LayoutProfile{});
    QVERIFY(m_prompter.messages.isEmpty());
}

void TestLayoutStore::readsSectionsOfTheCurrentPair()
{
    QTemporaryDir dir;
    // The file is written under a different letter case than the name the store creates. The last
    // check shows that the store found this file instead of making a lower-case one beside it.
    const QString path = dir.filePath(QStringLiteral("ChaqueConfig.INI"));
    // Default-section values are written raw, while offset and row values go through writeEncoded.
    QVERIFY(WriteIniValue(path, QStringLiteral("defaultload"), QStringLiteral("Bank"), QStringLiteral("10")));
    QVERIFY(WriteIniValue(path, QStringLiteral("defaultload"), QStringLiteral("Chaquetype"),
                          QStringLiteral("1")));
    writeEncoded(path, QStringLiteral("printchange-10-1-all"), QStringLiteral("right"), QStringLiteral("-3"));
    writeEncoded(path, QStringLiteral("printchange-10-1-all"), QStringLiteral("down"), QStringLiteral("4"));
    // Row sections are named option-bank-type-row, and key Pn lands in p[n-1]. Row 12 is read as
    // StubPurpose, row 2 as PayerBankName and row 1 as CapitalDate.
    writeEncoded(path, QStringLiteral("option-10-1-12"), QStringLiteral("P5"),
                 QStringLiteral("stub purpose"));
    // The leading and trailing spaces must come back intact, so loading does not trim values.
    writeEncoded(path, QStringLiteral("option-10-1-2"), QStringLiteral("P3"),
                 QStringLiteral(" 中国建设银行北京分行 "));
    // A 30-character value must be read back whole.
    writeEncoded(path, QStringLiteral("option-10-1-1"), QStringLiteral("P1"), QString(30, u'长'));
    // Neighbours that must not be read.
    writeEncoded(path, QStringLiteral("option-10-0-12"), QStringLiteral("P5"), QStringLiteral("wrong type"));
    writeEncoded(path, QStringLiteral("option-1-1-12"), QStringLiteral("P5"), QStringLiteral("wrong bank"));

    LayoutStore store(dir.path(), m_prompter);
    QVERIFY(store.LoadLayoutProfile());
    QCOMPARE(store.bankIndex(), 10);
    QCOMPARE(store.chequeType(), 1);
    QCOMPARE(store.profile.offsetRight, -3);
    QCOMPARE(store.profile.offsetDown, 4);
    QCOMPARE(store.profile.row(PrintField::StubPurpose).p[4], QStringLiteral("stub purpose"));
    QCOMPARE(store.profile.row(PrintField::PayerBankName).p[2], QStringLiteral(" 中国建设银行北京分行 "));
    QCOMPARE(store.profile.row(PrintField::CapitalDate).p[0], QString(30, u'长'));
    // No section exists for row 3 of pair 10-1, so the first parameter of Payee stays empty.
    QCOMPARE(store.profile.row(PrintField::Payee).p[0], QString());
    QVERIFY(
        !QFile::exists(dir.filePath(QStringLiteral("chaqueconfig.ini")))); // the same file, not a second one
}

void TestLayoutStore::offsetsAreRounded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("loaded");
    // Together, 1.5→2, 2.5→2 and -0.5→0 show rounding of halves to even. Unreadable text loads as
    // 0, and -32768 must load unchanged.
    QTest::newRow("1.5") << "1.5" << 2;
    QTest::newRow("2.5") << "2.5" << 2;
    QTest::newRow("-0.5") << "-0.5" << 0;
    QTest::newRow("abc") << "abc" << 0;
    QTest::newRow("-32768") << "-32768" << -32768;
}

void TestLayoutStore::offsetsAreRounded()
{
    QFETCH(QString, stored);
    QFETCH(int, loaded);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    // The keys are capitalised here, while other tests write them in lower case.
    writeEncoded(path, QStringLiteral("printchange-0-0-all"), QStringLiteral("Right"), stored);
    writeEncoded(path, QStringLiteral("printchange-0-0-all"), QStringLiteral("Down"), stored);
    LayoutStore store(dir.path(), m_prompter);
    QVERIFY(store.LoadLayoutProfile());
    QCOMPARE(int(store.profile.offsetRight), loaded);
    QCOMPARE(int(store.profile.offsetDown), loaded);
}

void TestLayoutStore::offsetOutOfRangeFailsAndKeepsRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    // The first load has no default section, so it uses pair 0,0 and reads "first" into Payee.
    // After select(…, 1), the second load reads right=7 and then fails on down=40000, before it
    // reaches the 0-1 rows holding "second".
    writeEncoded(path, QStringLiteral("option-0-0-3"), QStringLiteral("P1"), QStringLiteral("first"));
    writeEncoded(path, QStringLiteral("printchange-0-1-all"), QStringLiteral("right"), QStringLiteral("7"));
    writeEncoded(path, QStringLiteral("printchange-0-1-all"), QStringLiteral("down"),
                 QStringLiteral("40000"));
    writeEncoded(path, QStringLiteral("option-0-1-3"), QStringLiteral("P1"), QStringLiteral("second"));

    test::ScriptedPrompter prompter;
    LayoutStore store(dir.path(), prompter);
    QVERIFY(store.LoadLayoutProfile());
    // Changes only the cheque type, so the next load reads the 0-1 sections.
    store.select(store.bankIndex(), 1);
    QVERIFY(!store.LoadLayoutProfile());
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY(prompter.messages[0].text.startsWith(QStringLiteral("描述:")));
    QVERIFY(prompter.messages[0].text.contains(QStringLiteral("40000")));
    QCOMPARE(prompter.messages[0].title, QStringLiteral("系统配置文件有错误"));
    QCOMPARE(prompter.messages[0].icon, MessageIcon::Critical);
    QCOMPARE(store.profile.offsetRight, 7);                                       // read before the failure
    QCOMPARE(store.profile.offsetDown, 0);                                        // kept
    QCOMPARE(store.profile.row(PrintField::Payee).p[0], QStringLiteral("first")); // rows not read
}

// The default section decides the pair only until select is first called. After that, rewriting
// the default bank to 9 and selecting 5 still loads bank 5.
void TestLayoutStore::defaultIsReadOnlyBeforeTheFirstSelection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    QVERIFY(
        WriteIniValue(path, QStringLiteral("defaultload"), QStringLiteral("bank"), QStringLiteral("2.5")));
    LayoutStore store(dir.path(), m_prompter);
    QVERIFY(store.LoadLayoutProfile());
    QCOMPARE(store.bankIndex(), 2); // halves to even

    QVERIFY(WriteIniValue(path, QStringLiteral("defaultload"), QStringLiteral("bank"), QStringLiteral("9")));
    store.select(5, store.chequeType());
    QVERIFY(store.LoadLayoutProfile());
    QCOMPARE(store.bankIndex(), 5);
}

void TestLayoutStore::defaultOutsideTheButtonsIsReplaced_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("expectedBank");
    QTest::addColumn<int>("expectedType");
    // Each bank outside the accepted range (16, -1, 99) is replaced by 0, and so is each type
    // outside it (2, -5). Every replaced value adds one message, while a valid value such as bank
    // 3 is kept.
    QTest::newRow("bank 16") << "16"
                             << "1" << 1 << 0 << 1;
    QTest::newRow("bank -1") << "-1"
                             << "0" << 1 << 0 << 0;
    QTest::newRow("type 2") << "3"
                            << "2" << 1 << 3 << 0;
    QTest::newRow("both") << "99"
                          << "-5" << 2 << 0 << 0;
    // Each default is checked on its own, also when the other cannot be read at all.
    QTest::newRow("bank 20, type 40000") << "20"
                                         << "40000" << 2 << 0 << 0;
    QTest::newRow("bank 3, type 40000") << "3"
                                        << "40000" << 1 << 3 << 0;
    QTest::newRow("bank 70000, type 1") << "70000"
                                        << "1" << 1 << 0 << 1;
    // Surrounding double or single quotes are removed before the number is read, with no message.
    QTest::newRow("quoted") << "\"3\""
                            << "'1'" << 0 << 3 << 1;
}

void TestLayoutStore::defaultOutsideTheButtonsIsReplaced()
{
    QFETCH(QString, bank);
    QFETCH(QString, type);
    QFETCH(int, messages);
    QFETCH(int, expectedBank);
    QFETCH(int, expectedType);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    // Keys are written with the same spelling as in readsSectionsOfTheCurrentPair, raw rather than
    // encoded.
    QVERIFY(WriteIniValue(path, QStringLiteral("defaultload"), QStringLiteral("Bank"), bank));
    QVERIFY(WriteIniValue(path, QStringLiteral("defaultload"), QStringLiteral("Chaquetype"), type));
    test::ScriptedPrompter prompter;
    LayoutStore store(dir.path(), prompter);
    QVERIFY(store.LoadLayoutProfile());
    QCOMPARE(store.bankIndex(), expectedBank);
    QCOMPARE(store.chequeType(), expectedType);
    QCOMPARE(prompter.messages.size(), messages);
}

// The folder's parents do not exist, so the file can be neither found nor created. Loading fails
// with one message under the same title as the bad-offset failure.
void TestLayoutStore::folderThatCannotHoldTheFile()
{
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    LayoutStore store(dir.filePath(QStringLiteral("no/such/folder")), prompter);
    QVERIFY(!store.LoadLayoutProfile());
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].title, QStringLiteral("系统配置文件有错误"));
}

void TestLayoutStore::selectionCountSaturates()
{
    // An empty folder is enough, because select never touches the file.
    LayoutStore store(QString(), m_prompter);
    // This makes 32768 selections, one more than 32767. The counter must stop at 32767, and the
    // last call (i = 32767) still sets the bank.
    for (int i = 0; i < 32768; ++i)
        store.select(i % BankCount(), i % ChequeTypeCount);
    QCOMPARE(store.selectionCount(), 32767);
    QCOMPARE(store.bankIndex(), 32767 % BankCount()); // the choice still counts as made
}

void TestLayoutStore::sectionNames()
{
    // Offsets use one section per pair, and rows use one section per pair and row number.
    QCOMPARE(OffsetSection(10, 1), QStringLiteral("printchange-10-1-all"));
    QCOMPARE(RowSection(10, 1, 12), QStringLiteral("option-10-1-12"));
    QCOMPARE(RowSection(3, 0, 1), QStringLiteral("option-3-0-1"));
}

void TestLayoutStore::keysReadInAnyCase_data()
{
    // Spellings of the same sections and keys: [defaultload] bank, chaquetype;
    // [printchange-…] right, down; [option-…] P1 (row 3).
    QTest::addColumn<QStringList>("names");
    // The library's own constants give the reference spelling, which the lower- and upper-case
    // rows must match.
    QTest::newRow("as written") << QStringList{DefaultSection.toString(),
                                               DefaultBankKey.toString(),
                                               DefaultChequeTypeKey.toString(),
                                               OffsetSection(6, 1),
                                               OffsetRightKey.toString(),
                                               OffsetDownKey.toString(),
                                               RowSection(6, 1, 3),
                                               RowParamKey(1)};
    QTest::newRow("lower case") << QStringList{"defaultload", "bank", "chaquetype",   "printchange-6-1-all",
                                               "right",       "down", "option-6-1-3", "p1"};
    QTest::newRow("upper case") << QStringList{"DEFAULTLOAD", "BANK", "CHAQUETYPE",   "PRINTCHANGE-6-1-ALL",
                                               "RIGHT",       "DOWN", "OPTION-6-1-3", "P1"};
}

// Every spelling must give the same result: pair 6,1, offsets -3 and 4, and row 3 (rows[2])
// holding "117" in its first parameter.
void TestLayoutStore::keysReadInAnyCase()
{
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    QVERIFY(WriteIniValue(path, names[0], names[1], QStringLiteral("6")));
    QVERIFY(WriteIniValue(path, names[0], names[2], QStringLiteral("1")));
    writeEncoded(path, names[3], names[4], QStringLiteral("-3"));
    writeEncoded(path, names[3], names[5], QStringLiteral("4"));
    writeEncoded(path, names[6], names[7], QStringLiteral("117"));
    LayoutStore store(dir.path(), m_prompter);
    QVERIFY(store.LoadLayoutProfile());
    QCOMPARE(store.bankIndex(), 6);
    QCOMPARE(store.chequeType(), 1);
    QCOMPARE(store.profile.offsetRight, -3);
    QCOMPARE(store.profile.offsetDown, 4);
    QCOMPARE(store.profile.rows[2].p[0], QStringLiteral("117"));
    QVERIFY(m_prompter.messages.isEmpty());
}

// A GUI-less main is enough, since the scripted prompter shows no windows.
QTEST_GUILESS_MAIN(TestLayoutStore)
#include "tst_layoutstore.moc"
