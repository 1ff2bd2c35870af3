/*
 * Exercises the INI reader and writer (ReadIniValue, WriteIniValue, WriteIniValues, IniSnapshot,
 * SettingsFilePath) against a Windows-style fixture file and against small byte contents built by
 * hand. init runs before every test function and writes the fixture bytes into a fresh temporary
 * folder, so each test starts from the same file and may change it freely. m_fixture keeps the
 * original bytes, and tests build the exact expected file by editing a copy of them. Reads are
 * checked for case-insensitive names, GBK text, trimming and quote stripping. Writes are checked
 * to change only the bytes they must, keep the file's line-end style, and leave the file untouched
 * when refused.
 */
#include "config/ProfileFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vozaroz;

namespace {

// Replaces the file's whole content. A failing QVERIFY here returns only from this helper, so the
// calling test goes on and fails at its later comparisons.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Unwraps ToGbk with value(), so it is used only for strings that have a GBK form. Expected byte
// lines are built with it because the fixture stores its non-ASCII text as GBK, as the containment
// check in replacesInPlaceKeepingEveryOtherByte confirms.
QByteArray gbk(const QString &s)
{
    return ToGbk(s).value();
}

} // namespace

class TestProfileFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readsWindowsFile_data();
    void readsWindowsFile();
    void missingThingsReadEmpty();
    void replacesInPlaceKeepingEveryOtherByte_data();
    void replacesInPlaceKeepingEveryOtherByte();
    void newKeyGoesToTheEndOfItsSection();
    void newSectionGoesToTheEndOfTheFile();
    void lineEndStyleIsKept_data();
    void lineEndStyleIsKept();
    void removesKeys();
    void longValuesReadBackWhole();
    void valuesAreTrimmedOfSpacesAndNul();
    void batchWriteIsOneRewrite();
    void malformedFiles_data();
    void malformedFiles();
    void refusedWritesChangeNothing_data();
    void refusedWritesChangeNothing();
    void readOnlyFileOrFolder_data();
    void readOnlyFileOrFolder();
    void settingsFileFoundWithoutRegardToCase();
    void fileBeyondTheSizeCap();

private:
    // Held by unique_ptr so init can replace it for each test function, which deletes the previous
    // temporary folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Spelled in lower case, the same name SettingsFilePath returns when no settings file exists
    // yet.
    QString m_path;
    // The unchanged fixture bytes, used as the baseline for every byte-exact comparison.
    QByteArray m_fixture;
};

void TestProfileFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("chaqueconfig.ini"));
    // TEST_DATA_DIR is a string literal macro, joined to the file name at compile time.
    m_fixture = test::ReadFileBytes(QStringLiteral(TEST_DATA_DIR "/windows-settings.ini"));
    writeFile(m_path, m_fixture);
}

void TestProfileFile::readsWindowsFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Section and key lookups ignore case: "DEFAULTLOAD" finds the section written defaultload,
    // and "p1" finds a key written P1.
    QTest::newRow("as written") << "defaultload"
                                << "Bank"
                                << "3";
    QTest::newRow("other case") << "DEFAULTLOAD"
                                << "chaquetype"
                                << "1";
    // A 20-digit value comes back as the same text, with no numeric conversion.
    QTest::newRow("P1 read as p1") << "Option-3-1-2"
                                   << "p1"
                                   << "82719015848271900584";
    QTest::newRow("chinese value") << "dicts"
                                   << "person"
                                   << "张三,李四,";
    // Non-ASCII section and key names match only if the query is encoded the same way as the
    // file's bytes.
    QTest::newRow("chinese section and key") << "其他设置"
                                             << "名称"
                                             << "中国建设银行";
}

void TestProfileFile::readsWindowsFile()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(ReadIniValue(m_path, section, key), value);
}

void TestProfileFile::missingThingsReadEmpty()
{
    // A missing key, a missing section and a missing file all read as a null QString.
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("defaultload"), QStringLiteral("nokey")), QString());
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("nosection"), QStringLiteral("bank")), QString());
    const QString missing = m_dir->filePath(QStringLiteral("missing.ini"));
    QCOMPARE(ReadIniValue(missing, QStringLiteral("a"), QStringLiteral("b")), QString());
    // A read must not create the file it looks for.
    QVERIFY(!QFile::exists(missing));
}

void TestProfileFile::replacesInPlaceKeepingEveryOtherByte_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("oldLine");
    QTest::addColumn<QByteArray>("newLine");
    // The key is queried as BANK in section defaultLoad, yet the rewritten line keeps the file's
    // spelling "Bank" and its CRLF ending.
    QTest::newRow("shorter") << "defaultLoad"
                             << "BANK"
                             << "15" << QByteArray("Bank=3\r\n") << QByteArray("Bank=15\r\n");
    QTest::newRow("chinese") << "dicts"
                             << "Person"
                             << "王五," << gbk(QStringLiteral("person=张三,李四,\r\n"))
                             << gbk(QStringLiteral("person=王五,\r\n"));
}

void TestProfileFile::replacesInPlaceKeepingEveryOtherByte()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, oldLine);
    QFETCH(QByteArray, newLine);
    QVERIFY(WriteIniValue(m_path, section, key, value));
    // Only the old line is replaced in a copy of the fixture. Any other change, such as reordered
    // lines, altered line ends or re-encoded text, fails the byte comparison.
    QByteArray expected = m_fixture;
    // Guards the data row itself, so that the replacement below really happens.
    QVERIFY(expected.contains(oldLine));
    expected.replace(oldLine, newLine);
    QCOMPARE(test::ReadFileBytes(m_path), expected);
    QCOMPARE(ReadIniValue(m_path, section, key), value);
}

void TestProfileFile::newKeyGoesToTheEndOfItsSection()
{
    QVERIFY(WriteIniValue(m_path, QStringLiteral("printchange-3-1-all"), QStringLiteral("extra"),
                          QStringLiteral("9")));
    QByteArray expected = m_fixture;
    // The expected file is built around the first "down=" line in the fixture. The anchor runs
    // from "down=" through its CRLF (end index + 2 - start), and "extra=9\r\n" must follow it
    // directly. The new key therefore goes after the section's last line, not before the next
    // section header.
    const qsizetype down = expected.indexOf("down=");
    const QByteArray anchor = expected.mid(down, expected.indexOf("\r\n", down) + 2 - down);
    expected.replace(anchor, anchor + "extra=9\r\n");
    QCOMPARE(test::ReadFileBytes(m_path), expected);
}

void TestProfileFile::newSectionGoesToTheEndOfTheFile()
{
    QVERIFY(
        WriteIniValue(m_path, QStringLiteral("option-8-1-12"), QStringLiteral("P5"), QStringLiteral("1")));
    // The new section is appended using the fixture's CRLF line end. The read that follows uses a
    // different case for both names.
    QCOMPARE(test::ReadFileBytes(m_path), m_fixture + "[option-8-1-12]\r\nP5=1\r\n");
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("OPTION-8-1-12"), QStringLiteral("p5")),
             QStringLiteral("1"));
}

void TestProfileFile::lineEndStyleIsKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");
    // In each row, y=2 goes into the existing [a] and z=3 into a new [b], and both must use the
    // file's own line end.
    QTest::newRow("LF") << QByteArray("[a]\nx=1\n") << QByteArray("[a]\nx=1\ny=2\n[b]\nz=3\n");
    QTest::newRow("CR alone") << QByteArray("[a]\rx=1\r") << QByteArray("[a]\rx=1\ry=2\r[b]\rz=3\r");
    // With no final line end, the writer first ends "x=1" with a CR, so the result equals the
    // previous row's.
    QTest::newRow("CR alone, no final line end")
        << QByteArray("[a]\rx=1") << QByteArray("[a]\rx=1\ry=2\r[b]\rz=3\r");
    QTest::newRow("CRLF") << QByteArray("[a]\r\nx=1\r\n")
                          << QByteArray("[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n");
}

void TestProfileFile::lineEndStyleIsKept()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    writeFile(m_path, content);
    QVERIFY(WriteIniValue(m_path, QStringLiteral("a"), QStringLiteral("y"), QStringLiteral("2")));
    QVERIFY(WriteIniValue(m_path, QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("3")));
    QCOMPARE(test::ReadFileBytes(m_path), expected);
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("a"), QStringLiteral("y")), QStringLiteral("2"));

    const QString fresh = m_dir->filePath(QStringLiteral("new.ini"));
    // A new file has no line-end style to follow, so it gets CRLF, and its value is stored as GBK.
    QVERIFY(WriteIniValue(fresh, QStringLiteral("dicts"), QStringLiteral("person"), QStringLiteral("甲,")));
    QCOMPARE(test::ReadFileBytes(fresh), gbk(QStringLiteral("[dicts]\r\nperson=甲,\r\n")));
}

void TestProfileFile::removesKeys()
{
    // std::nullopt as the value removes the key. The lookup ignores case, so DEFAULTLOAD/bank
    // matches the line written Bank=3.
    QVERIFY(WriteIniValue(m_path, QStringLiteral("DEFAULTLOAD"), QStringLiteral("bank"), std::nullopt));
    QByteArray expected = m_fixture;
    // Only that line disappears; every other byte stays.
    expected.replace("Bank=3\r\n", "");
    QCOMPARE(test::ReadFileBytes(m_path), expected);
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("defaultload"), QStringLiteral("bank")), QString());
    // A key written twice by hand is gone after one deletion.
    QFile::remove(m_path);
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/windows-settings.ini"), m_path));
    // Makes the copy writable for its owner so the Append open below succeeds.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("[twice]\r\nk=1\r\nk=2\r\n");
    }
    // Both k lines go in one call, which leaves the section header as the file's last line.
    QVERIFY(WriteIniValue(m_path, QStringLiteral("twice"), QStringLiteral("K"), std::nullopt));
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("twice"), QStringLiteral("k")), QString());
    QVERIFY(test::ReadFileBytes(m_path).endsWith("[twice]\r\n"));
    // The state after the removal becomes the baseline for the no-op check.
    expected = test::ReadFileBytes(m_path);

    // Removing what is not there writes nothing.
    QVERIFY(WriteIniValue(m_path, QStringLiteral("nosection"), QStringLiteral("k"), std::nullopt));
    QCOMPARE(test::ReadFileBytes(m_path), expected);
}

void TestProfileFile::longValuesReadBackWhole()
{
    // 300 ASCII digits plus 100 CJK characters make 400 characters. At two GBK bytes per CJK
    // character that is 500 bytes, and all of it must come back.
    const QString longValue = QString(300, u'8') + QString(100, u'名');
    QVERIFY(WriteIniValue(m_path, QStringLiteral("long"), QStringLiteral("v"), longValue));
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("long"), QStringLiteral("v")), longValue);
}

void TestProfileFile::valuesAreTrimmedOfSpacesAndNul()
{
    // The explicit length keeps the bytes after the embedded NUL. 22 bytes stop right after the
    // "2", so the last line has no line end. Spaces around the key and around the value are
    // trimmed, and the NUL inside "1\0002" is dropped, giving "12".
    writeFile(m_path, QByteArray("[s]\r\na =  x y  \r\nb=1\0002\r\n", 22));
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("s"), QStringLiteral("a")), QStringLiteral("x y"));
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("s"), QStringLiteral("b")), QStringLiteral("12"));
}

void TestProfileFile::batchWriteIsOneRewrite()
{
    // Each IniWrite is {section, key, value}. The nullopt removes P3, and "new" is a section that
    // does not exist yet.
    QList<IniWrite> writes{{QStringLiteral("defaultload"), QStringLiteral("Bank"), QStringLiteral("8")},
                           {QStringLiteral("option-3-1-2"), QStringLiteral("P3"), std::nullopt},
                           {QStringLiteral("new"), QStringLiteral("k"), QStringLiteral("v")}};
    QVERIFY(WriteIniValues(m_path, writes));
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("defaultload"), QStringLiteral("bank")),
             QStringLiteral("8"));
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("option-3-1-2"), QStringLiteral("p3")), QString());
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("new"), QStringLiteral("k")), QStringLiteral("v"));

    // One refused value refuses the whole batch.
    const QByteArray before = test::ReadFileBytes(m_path);
    // The first entry is acceptable and the second holds an emoji, which WriteIniValue also
    // refuses (see refusedWritesChangeNothing). Bank=9 must not land either, and the error names
    // the refused character.
    writes = {{QStringLiteral("defaultload"), QStringLiteral("Bank"), QStringLiteral("9")},
              {QStringLiteral("dicts"), QStringLiteral("person"), QStringLiteral("😀,")}};
    QString error;
    QVERIFY(!WriteIniValues(m_path, writes, &error));
    QVERIFY(error.contains(QStringLiteral("😀")));
    QCOMPARE(test::ReadFileBytes(m_path), before);
}

void TestProfileFile::malformedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("readSection");
    QTest::addColumn<QString>("readKey");
    QTest::addColumn<QString>("expected");
    // The UTF-8 BOM before the first header does not stop [a] from being found.
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF[a]\r\nk=1\r\n") << "a"
                               << "k"
                               << "1";
    // The explicit length keeps the bytes after the embedded NULs, so the junk line and k=2 are
    // really in the file.
    QTest::newRow("nul bytes") << QByteArray("[a]\r\n\0\0junk\r\nk=2\r\n", 19) << "a"
                               << "k"
                               << "2";
    QTest::newRow("lines without =") << QByteArray("garbage\r\n[a]\r\nnot a pair\r\nk=3\r\n") << "a"
                                     << "k"
                                     << "3";
    QTest::newRow("no final line end") << QByteArray("[a]\r\nk=4") << "a"
                                       << "k"
                                       << "4";
    QTest::newRow("unclosed section") << QByteArray("[a\r\nk=5\r\n") << "a"
                                      << "k"
                                      << "5";
    // \xFF\xFF is not valid GBK; a bad value on another key must not hide k.
    QTest::newRow("bad gbk bytes") << QByteArray("[a]\r\nj=\xFF\xFF\r\nk=6\r\n") << "a"
                                   << "k"
                                   << "6";
    // A line of 1 << 20 = 1048576 bytes comes before k.
    QTest::newRow("1 MB line") << (QByteArray("[a]\r\nlong=") + QByteArray(1 << 20, 'x') + "\r\nk=7\r\n")
                               << "a"
                               << "k"
                               << "7";
    // k=0 sits before any header, belongs to no section, and so is not returned for [a].
    QTest::newRow("entries before any section") << QByteArray("k=0\r\n[a]\r\nk=8\r\n") << "a"
                                                << "k"
                                                << "8";
    // Matching quotes of one kind around a value are removed.
    QTest::newRow("double quotes") << QByteArray("[a]\r\nk=\"3\"\r\n") << "a"
                                   << "k"
                                   << "3";
    QTest::newRow("single quotes, chinese")
        << gbk(QStringLiteral("[dicts]\r\nperson='甲,乙,'\r\n")) << "dicts"
        << "person"
        << "甲,乙,";
    // Spaces outside the quotes are trimmed first, then the quotes come off, and the spaces inside
    // stay.
    QTest::newRow("quotes keep the spaces inside") << QByteArray("[a]\r\nk = \" x \" \r\n") << "a"
                                                   << "k"
                                                   << " x ";
    QTest::newRow("empty quotes") << QByteArray("[a]\r\nk=''\r\n") << "a"
                                  << "k"
                                  << "";
    // A lone quote, a mismatched pair, or a single quote character is kept as written.
    QTest::newRow("unmatched quote") << QByteArray("[a]\r\nk=\"3\r\n") << "a"
                                     << "k"
                                     << "\"3";
    QTest::newRow("different quotes") << QByteArray("[a]\r\nk=\"3'\r\n") << "a"
                                      << "k"
                                      << "\"3'";
    QTest::newRow("one quote") << QByteArray("[a]\r\nk='\r\n") << "a"
                               << "k"
                               << "'";
    // [A] matches [a] without regard to case, and the first section found wins.
    QTest::newRow("duplicate section, first wins")
        << QByteArray("[a]\r\nk=9\r\n[b]\r\n[A]\r\nk=10\r\n") << "a"
        << "k"
        << "9";
}

void TestProfileFile::malformedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, readSection);
    QFETCH(QString, readKey);
    QFETCH(QString, expected);
    writeFile(m_path, content);
    QCOMPARE(ReadIniValue(m_path, readSection, readKey), expected);

    // A write keeps what it does not understand, byte for byte.
    QVERIFY(WriteIniValue(m_path, QStringLiteral("zz"), QStringLiteral("n"), QStringLiteral("1")));
    const QByteArray after = test::ReadFileBytes(m_path);
    QVERIFY(after.startsWith(content));
    QCOMPARE(ReadIniValue(m_path, QStringLiteral("zz"), QStringLiteral("n")), QStringLiteral("1"));
    QCOMPARE(ReadIniValue(m_path, readSection, readKey), expected);
}

void TestProfileFile::refusedWritesChangeNothing_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("emoji") << "😀";
    // 0xD9D9 is a high surrogate with no low surrogate after it.
    QTest::newRow("lone surrogate") << QString(QChar(0xD9D9));
    // A line feed or carriage return in a value would split the line, so it is refused.
    QTest::newRow("line feed") << "a\nb";
    QTest::newRow("carriage return") << "a\rb";
}

void TestProfileFile::refusedWritesChangeNothing()
{
    QFETCH(QString, value);
    QString error;
    QVERIFY(!WriteIniValue(m_path, QStringLiteral("dicts"), QStringLiteral("person"), value, &error));
    QVERIFY(!error.isEmpty());
    // A refused write leaves a non-empty error and the file byte for byte as it was.
    QCOMPARE(test::ReadFileBytes(m_path), m_fixture);
}

void TestProfileFile::readOnlyFileOrFolder_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void TestProfileFile::readOnlyFileOrFolder()
{
    QFETCH(bool, folder);
    // Clears every write permission bit on either the file or its folder.
    const QString target = folder ? m_dir->path() : m_path;
    const auto perms = QFile::permissions(target);
    QVERIFY(QFile::setPermissions(
        target, perms & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther)));
    QString error;
    const bool ok = WriteIniValue(m_path, QStringLiteral("defaultload"), QStringLiteral("Bank"),
                                  QStringLiteral("7"), &error);
    // Permissions are restored before any check, so a failing QVERIFY cannot leave a read-only
    // folder that QTemporaryDir then cannot delete.
    QFile::setPermissions(target, perms);
    QVERIFY(!ok);
    // The error must carry this fixed phrase.
    QVERIFY(error.contains(QStringLiteral("只读")));
    QCOMPARE(test::ReadFileBytes(m_path), m_fixture);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1); // no temporary file left behind
}

void TestProfileFile::settingsFileFoundWithoutRegardToCase()
{
    QTemporaryDir dir;
    // With no settings file present, the lower-case name is returned.
    QCOMPARE(SettingsFilePath(dir.path()), dir.filePath(QStringLiteral("chaqueconfig.ini")));
    writeFile(dir.filePath(QStringLiteral("ChaqueConfig.INI")), "[a]\r\nk=1\r\n");
    // An existing file is returned with its actual spelling, even though its case differs from the
    // default name.
    QCOMPARE(SettingsFilePath(dir.path()), dir.filePath(QStringLiteral("ChaqueConfig.INI")));
}

// A settings file past 16 MB is neither read nor rewritten: each is said, and the file stays.
void TestProfileFile::fileBeyondTheSizeCap()
{
    QByteArray content("[defaultload]\r\nbank=3\r\n");
    // 15 + 8 header bytes plus 16777216 filler bytes make 16777239 bytes, 23 over the cap.
    content += QByteArray(16 * 1024 * 1024, ';');
    writeFile(m_path, content);
    QString error;
    const IniSnapshot snapshot = IniSnapshot::read(m_path, &error);
    // The error names both the path and the limit, and the snapshot then reads as empty.
    QVERIFY2(error.contains(m_path) && error.contains(QStringLiteral("16 MB")), qPrintable(error));
    QCOMPARE(snapshot.value(QStringLiteral("defaultload"), QStringLiteral("bank")), QString());

    error.clear();
    QVERIFY(!WriteIniValue(m_path, QStringLiteral("defaultload"), QStringLiteral("bank"), QStringLiteral("4"),
                           &error));
    QVERIFY2(error.contains(m_path) && error.contains(QStringLiteral("16 MB")), qPrintable(error));
    // A refused rewrite keeps the file's size, and leaves no second file in the folder.
    QCOMPARE(QFileInfo(m_path).size(), content.size());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);

    // Exactly at the cap it is still read.
    content.truncate(16 * 1024 * 1024);
    writeFile(m_path, content);
    error.clear();
    QCOMPARE(IniSnapshot::read(m_path, &error).value(QStringLiteral("defaultload"), QStringLiteral("bank")),
             QStringLiteral("3"));
    QVERIFY(error.isEmpty());
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
