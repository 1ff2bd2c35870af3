/*
 * Tests for saving and reloading a cheque layout profile in an INI file, covering SaveLayout,
 * NudgedOffset and SaveStartupDefault. Before each test, init builds a fresh temporary file that
 * already holds a startup default and one section of the layout being saved. Each test then saves
 * a grid and checks the result in one of two ways: it reads the raw bytes to check section order
 * and key spelling, or it reloads the file through LayoutStore and compares the values. The
 * failure tests also check that the file bytes stay exactly as they were and that the error text
 * names the cause.
 */
#include "config/IniValueCodec.h"
#include "config/LayoutSaver.h"
#include "config/ProfileFile.h"
#include "support/Files.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vozaroz;

namespace {

// Builds a grid where every cell is distinct, computed as 10*(r+1)+k+1, so row 0 key 0 gives "11"
// and row 1 key 2 gives "23" before the overrides. The right offset is fractional and the down
// offset is not numeric.
GridValues sampleGrid()
{
    GridValues g;
    g.right = QStringLiteral("1.5");
    g.down = QStringLiteral("abc");
    for (int r = 0; r < FieldCount; ++r)
        for (int k = 0; k < ParamCount; ++k)
            g.cells[r][k] = QString::number(10 * (r + 1) + k + 1);
    // This cell holds non-ASCII text with leading and trailing spaces, and the next cell holds a
    // 30-character value, so a round trip must keep the padding and the full length.
    g.cells[1][2] = QStringLiteral(" 中国建设银行 北京分行 ");
    g.cells[3][2] = QString(30, u'9');
    g.cells[6][4] = QString(); // an empty cell removes its key
    return g;
}

// Returns the section names in the order they appear in the file. The bytes are decoded with
// FromGbk first, and MultilineOption lets ^ match at the start of every line, not only the first.
QStringList sectionsOf(const QByteArray &file)
{
    QStringList names;
    const auto it =
        QRegularExpression(QStringLiteral("^\\[([^\\]]*)\\]"), QRegularExpression::MultilineOption)
            .globalMatch(FromGbk(file));
    for (auto i = it; i.hasNext();)
        names.append(i.next().captured(1));
    return names;
}

} // namespace

class TestLayoutSaver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writesOnlyTheCurrentPair();
    void saveThenLoadGivesBackEveryCell();
    void nudges_data();
    void nudges();
    void nudgedThreeTimesSavesAndReloads();
    void unrepresentableCellWritesNothing();
    void offsetOutOfRangeWritesNothing();
    void readOnlyFileFailsAndKeepsTheFile();
    void startupDefaultIsPlainText();

private:
    // Recreated in every init, so each test gets its own empty directory. Reassigning it deletes
    // the previous test's directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    test::ScriptedPrompter m_prompter;
};

void TestLayoutSaver::init()
{
    // QTest runs init before every test function, so every test starts from the same seeded file.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("ChaqueConfig.INI"));
    // Another pair's layout and the default, which the save must leave alone.
    QVERIFY(WriteIniValues(
        m_path,
        {{QStringLiteral("defaultload"), QStringLiteral("Bank"), QStringLiteral("3")},
         {QStringLiteral("option-8-0-1"), QStringLiteral("P1"), EncodeValue(QStringLiteral("7"))},
         {QStringLiteral("option-8-1-7"), QStringLiteral("P5"), EncodeValue(QStringLiteral("old"))}}));
}

void TestLayoutSaver::writesOnlyTheCurrentPair()
{
    const QByteArray before = test::ReadFileBytes(m_path);
    QString error;
    QVERIFY2(SaveLayout(m_path, 8, 1, sampleGrid(), &error), qPrintable(error));
    const QByteArray after = test::ReadFileBytes(m_path);

    QStringList expected{QStringLiteral("defaultload"), QStringLiteral("option-8-0-1"),
                         QStringLiteral("option-8-1-7"), QStringLiteral("printchange-8-1-all")};
    // Row 7 is not added here because the seeded option-8-1-7 section already appears earlier in
    // the list.
    for (int r = 1; r <= FieldCount; ++r)
        if (r != 7)
            expected.append(RowSection(8, 1, r));
    QCOMPARE(sectionsOf(after), expected);
    // Everything before the saved pair's first section is untouched, byte for byte.
    const qsizetype keep = before.indexOf("[option-8-1-7]");
    QCOMPARE(after.left(keep), before.left(keep));
    // Row 7's fifth cell is empty in the sample grid, so the seeded P5 key must be gone from that
    // section.
    QVERIFY(!after.contains("option-8-1-7]\r\nP5="));
    // The keys in the spelling files already hold: right, down, P1..P5.
    QVERIFY(after.contains("[printchange-8-1-all]\r\nright="));
    QVERIFY(after.contains("\r\ndown="));
    for (const char *key : {"\r\nP1=", "\r\nP2=", "\r\nP3=", "\r\nP4=", "\r\nP5="})
        QVERIFY2(after.contains(key), key);
    QVERIFY(!after.contains("\r\np1="));
}

void TestLayoutSaver::saveThenLoadGivesBackEveryCell()
{
    const GridValues grid = sampleGrid();
    QString error;
    QVERIFY(SaveLayout(m_path, 8, 1, grid, &error));
    LayoutStore store(m_dir->path(), m_prompter);
    store.select(8, 1);
    // select was called before loading, so the values are read from the pair (8, 1) that was just
    // saved.
    QVERIFY(store.LoadLayoutProfile());
    for (int r = 0; r < FieldCount; ++r)
        for (int k = 0; k < ParamCount; ++k)
            QCOMPARE(store.profile.rows[r].p[k], grid.cells[r][k]);
    QCOMPARE(store.profile.offsetRight, 2); // 1.5 comes back whole
    QCOMPARE(store.profile.offsetDown, 0);  // abc has no number
}

void TestLayoutSaver::nudges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("delta");
    QTest::addColumn<QString>("result");
    // In the rows below, non-numeric or empty text counts as 0 before the delta is added, so "abc"
    // with -1 gives "-1".
    QTest::newRow("5 - 1") << "5" << -1.0 << "4";
    QTest::newRow("0 - 1") << "0" << -1.0 << "-1";
    QTest::newRow("2.5 + 1") << "2.5" << 1.0 << "3.5";
    QTest::newRow("abc + 1") << "abc" << 1.0 << "1";
    QTest::newRow("abc - 1") << "abc" << -1.0 << "-1";
    QTest::newRow("empty + 1") << "" << 1.0 << "1";
    QTest::newRow("-1 + 1") << "-1" << 1.0 << "0";
    QTest::newRow("0.1 + 1") << "0.1" << 1.0 << "1.1";
}

void TestLayoutSaver::nudges()
{
    QFETCH(QString, text);
    QFETCH(double, delta);
    QFETCH(QString, result);
    QCOMPARE(NudgedOffset(text, delta), result);
}

void TestLayoutSaver::nudgedThreeTimesSavesAndReloads()
{
    GridValues grid;
    grid.right = QStringLiteral("0");
    grid.down = QStringLiteral("0");
    // Three nudges of -1 from "0" give "-1", then "-2", then "-3". Reloading proves a negative
    // offset survives the save.
    for (int i = 0; i < 3; ++i)
        grid.down = NudgedOffset(grid.down, -1);
    QCOMPARE(grid.down, QStringLiteral("-3"));
    QString error;
    QVERIFY(SaveLayout(m_path, 0, 0, grid, &error));
    LayoutStore store(m_dir->path(), m_prompter);
    store.select(0, 0);
    QVERIFY(store.LoadLayoutProfile());
    QCOMPARE(store.profile.offsetDown, -3);
}

void TestLayoutSaver::unrepresentableCellWritesNothing()
{
    const QByteArray before = test::ReadFileBytes(m_path);
    GridValues grid = sampleGrid();
    // cells[9] is the tenth row, so the error must name row 10 (1-based) and quote the character
    // that could not be written.
    grid.cells[9][0] = QStringLiteral("收款😀");
    QString error;
    QVERIFY(!SaveLayout(m_path, 8, 1, grid, &error));
    QVERIFY2(error.contains(QStringLiteral("第10行")) && error.contains(QStringLiteral("😀")),
             qPrintable(error));
    QCOMPARE(test::ReadFileBytes(m_path), before);
}

void TestLayoutSaver::offsetOutOfRangeWritesNothing()
{
    const QByteArray before = test::ReadFileBytes(m_path);
    GridValues grid = sampleGrid();
    // The error must name the down offset field, and the file must stay untouched.
    grid.down = QStringLiteral("40000");
    QString error;
    QVERIFY(!SaveLayout(m_path, 8, 1, grid, &error));
    QVERIFY2(error.contains(QStringLiteral("下移")), qPrintable(error));
    QCOMPARE(test::ReadFileBytes(m_path), before);
}

void TestLayoutSaver::readOnlyFileFailsAndKeepsTheFile()
{
    const QByteArray before = test::ReadFileBytes(m_path);
    const auto perms = QFile::permissions(m_path);
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QString error;
    const bool saved = SaveLayout(m_path, 8, 1, sampleGrid(), &error);
    const bool defaulted = SaveStartupDefault(m_path, 1, 1, &error);
    // Permissions are restored before any QVERIFY. A failed check returns early, and restoring
    // first keeps the file writable for cleanup.
    QFile::setPermissions(m_path, perms);
    QVERIFY(!saved);
    QVERIFY(!defaulted);
    // Both calls share one error string, so this only proves that at least one of them reported a
    // failure.
    QVERIFY(!error.isEmpty());
    QCOMPARE(test::ReadFileBytes(m_path), before);
}

void TestLayoutSaver::startupDefaultIsPlainText()
{
    QString error;
    // Unlike the layout cells, these values are written as plain text. They replace the Bank=3
    // written in init.
    QVERIFY(SaveStartupDefault(m_path, 15, 1, &error));
    const QByteArray file = test::ReadFileBytes(m_path);
    QVERIFY(file.contains("Bank=15\r\n"));
    QVERIFY(file.contains("Chaquetype=1\r\n"));
    // No select call is made, so the load picks up the startup default that was just saved.
    LayoutStore store(m_dir->path(), m_prompter);
    QVERIFY(store.LoadLayoutProfile());
    QCOMPARE(store.bankIndex(), 15);
    QCOMPARE(store.chequeType(), 1);
}

QTEST_GUILESS_MAIN(TestLayoutSaver)
#include "tst_layoutsaver.moc"
