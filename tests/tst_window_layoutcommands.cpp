// Saving the grid and the offsets, the nudge buttons and the start-up default, driven through
// the window's own buttons on a real settings file.

#include "cheque/PrintField.h"
#include "config/IniValueCodec.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "printing/PrintEngine.h"
#include "support/Files.h"
#include "support/SampleCheque.h"
#include "support/WindowHarness.h"
#include "text/NumericText.h"
#include "window/PrintCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace vozaroz;
using test::WindowHarness;

namespace {

// The file split into its sections, each with its text, in file order.
QList<QPair<QString, QString>> sections(const QByteArray &file)
{
    QList<QPair<QString, QString>> out;
    const QString text = FromGbk(file);
    // The pattern is compiled once and reused, and MultilineOption lets ^ match at every line
    // start, so each "[name]" that begins a line opens a section; group 1 is the name, which may
    // be empty.
    static const QRegularExpression header(QStringLiteral("^\\[([^\\]]*)\\]"),
                                           QRegularExpression::MultilineOption);
    auto it = header.globalMatch(text);
    QList<qsizetype> starts;
    QStringList names;
    while (it.hasNext()) {
        const auto m = it.next();
        starts.append(m.capturedStart());
        names.append(m.captured(1));
    }
    // Text before the first header belongs to no section and is dropped, and a file with no header
    // gives an empty list.
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // Each section runs from its own header up to the next header, or to the end of the text
        // for the last one. For example, headers at 0 and 12 in a 20-character text give slices
        // (0, 12) and (12, 8).
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        out.append({names[i], text.mid(starts[i], end - starts[i])});
    }
    return out;
}

// Writes "section|key|value" entries; layout values (all but the start-up default) are encoded
// as the program stores them.
void writeEntries(const QString &path, const QStringList &entries)
{
    // Each entry needs at least three bar-separated parts: the section in f[0], the key in f[1]
    // and the value in f[2].
    for (const QString &e : entries) {
        const QStringList f = e.split(u'|');
        // The start-up default section is written raw, as the window's own SetDefault writes Bank
        // and Chaquetype in plain text. Every other value goes through EncodeValue so the window
        // can decode it on load.
        const bool plain = f[0] == DefaultSection;
        QVERIFY(WriteIniValue(path, f[0], f[1], plain ? f[2] : *EncodeValue(f[2])));
    }
}

// Finds the button by its object name and clicks it, so the window's slot runs before this
// returns.
void click(Frminput &w, QAnyStringView name)
{
    w.button(name)->click();
}

// Clicks the bank first, then the type. The checks make sure the store followed both clicks, which
// later steps rely on, because they assume this exact pair is the one loaded.
void choose(Frminput &w, int bank, int type)
{
    w.bankButton(bank)->click();
    w.typeButton(type)->click();
    QCOMPARE(w.layoutStore().bankIndex(), bank);
    QCOMPARE(w.layoutStore().chequeType(), type);
}

} // namespace

// QTest runs each private slot as a test in declaration order. A slot ending in _data supplies the
// rows for the slot of the same name, matched by name and not by position.
class TestWindowLayoutCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveWritesOnlyTheSelectedPair();
    void saveThenReloadGivesBackTheGrid();
    void nudgeButtons_data();
    void nudgeButtons();
    void upThreeTimesSavedAndReloaded();
    void offsetSavedIsWhatPrintsAfterARestart_data();
    void settingsFilesDifferingInCaseAreTold_data();
    void settingsFilesDifferingInCaseAreTold();
    void offsetSavedIsWhatPrintsAfterARestart();
    void startupDefaultAppliesAtTheNextStart();
    void readOnlySettingsFileIsReported();
    void saveNeverOverwritesWhatWasNotLoaded_data();
    void saveNeverOverwritesWhatWasNotLoaded();
    void mendedFileSavesAfterChoosingAgain();
    void aSeventeenthBankGetsItsOwnButtonAndLayout();
    void everyPrintedFieldReachesTheGridTheSaveAndThePrint();
};

void TestWindowLayoutCommands::saveWritesOnlyTheSelectedPair()
{
    // The harness gives a fresh folder with its own settings file and a prompter that records
    // every message instead of showing it.
    WindowHarness h;
    // A layout of another pair and a dictionary that the save must leave alone.
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("option-8-0-3"), QStringLiteral("P1"),
                          EncodeValue(QStringLiteral("42"))));
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("dicts"), QStringLiteral("person"),
                          QStringLiteral("张三,")));
    // The foreign pair's layout and the dictionary entry are written before the window starts, so
    // they sit in the file as earlier sections.
    Frminput &w = h.start();
    choose(w, 8, 1);
    // Every cell gets a distinct value r*10+k; for example, row 3, column 2 holds "32". This way a
    // misplaced cell would show up in the saved rows.
    for (int r = 1; r <= FieldCount; ++r)
        for (int k = 1; k <= ParamCount; ++k)
            w.gridCell(r, k)->setText(QString::number(r * 10 + k));
    // Taken after typing into the grid, so it also shows that editing cells writes nothing to the
    // file before the save.
    const auto before = sections(test::ReadFileBytes(h.settingsPath()));

    click(w, ControlName::SaveButton);
    // One save raises exactly one message: the success text, with an information icon.
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].text, QStringLiteral("保存成功!"));
    QCOMPARE(h.prompter.messages[0].title, QStringLiteral("提示："));
    QCOMPARE(h.prompter.messages[0].icon, MessageIcon::Information);

    const auto after = sections(test::ReadFileBytes(h.settingsPath()));
    // The pairs compare both name and full text, so any earlier section that was moved, reordered
    // or rewritten fails here.
    QCOMPARE(after.mid(0, before.size()), before); // every earlier section unchanged, in place
    QStringList added;
    for (const auto &s : after.mid(before.size()))
        added.append(s.first);
    // The save appends the pair's offset section first, then one row section per field in row
    // order.
    QStringList expected{QStringLiteral("printchange-8-1-all")};
    for (int r = 1; r <= FieldCount; ++r)
        expected.append(RowSection(8, 1, r));
    QCOMPARE(added, expected);
}

void TestWindowLayoutCommands::saveThenReloadGivesBackTheGrid()
{
    WindowHarness h;
    Frminput &w = h.start();
    choose(w, 8, 1);
    QStringList typed;
    for (int r = 1; r <= FieldCount; ++r)
        for (int k = 1; k <= ParamCount; ++k) {
            // Values like "3-2" make each cell's position readable in a failing comparison.
            const QString text = QStringLiteral("%1-%2").arg(r).arg(k);
            w.gridCell(r, k)->setText(text);
            typed.append(text);
        }
    const QString spaced = QStringLiteral("  中国建设银行 北京分行 ");
    const QString thirty = QString(30, u'8');
    // These two values go through SetBoxText rather than setText. Leading, trailing and inner
    // spaces, and a 30-character number, must come back exactly as set.
    Frminput::SetBoxText(w.gridCell(2, 3), spaced);
    Frminput::SetBoxText(w.gridCell(4, 3), thirty);
    // Cell (r, k) sits at index (r-1)*ParamCount + (k-1) in typed; for example, cell (2, 3) is at
    // 1*ParamCount + 2.
    typed[1 * ParamCount + 2] = spaced;
    typed[3 * ParamCount + 2] = thirty;
    // An emptied cell must also come back empty, not filled with a default.
    w.gridCell(7, 5)->clear();
    typed[6 * ParamCount + 4].clear();
    // The offsets are not typed back as entered. After the reload, "1.5" shows as "2" and "abc"
    // shows as "0".
    w.rightOffsetBox()->setText(QStringLiteral("1.5"));
    w.downOffsetBox()->setText(QStringLiteral("abc"));
    click(w, ControlName::SaveButton);

    // Choosing another pair and then returning makes the window load bank 8, type 1 from the file
    // again, so what is shown comes from the save and not from the widgets' earlier text.
    choose(w, 0, 1); // away and back: the grid comes from the file again
    choose(w, 8, 1);
    QStringList shown;
    for (int r = 1; r <= FieldCount; ++r)
        for (int k = 1; k <= ParamCount; ++k)
            shown.append(w.gridCell(r, k)->text());
    QCOMPARE(shown, typed);
    QCOMPARE(w.rightOffsetBox()->text(), QStringLiteral("2"));
    QCOMPARE(w.downOffsetBox()->text(), QStringLiteral("0"));
}

void TestWindowLayoutCommands::nudgeButtons_data()
{
    // Each row gives a button, the box it moves, the box's text before the click and the text
    // expected after it.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    using namespace ControlName;
    // Up lowers the down offset by one and Down raises it. Left lowers the right offset and Right
    // raises it. A fraction is kept (2.5 → 3.5), and text without a number counts as 0 (abc → 1 or
    // -1).
    QTest::newRow("向上 5") << UpButton.toString() << DownOffsetBox.toString() << "5"
                            << "4";
    QTest::newRow("向下 0") << DownButton.toString() << DownOffsetBox.toString() << "0"
                            << "1";
    QTest::newRow("向左 0") << LeftButton.toString() << RightOffsetBox.toString() << "0"
                            << "-1";
    QTest::newRow("向右 2.5") << RightButton.toString() << RightOffsetBox.toString() << "2.5"
                              << "3.5";
    QTest::newRow("向右 abc") << RightButton.toString() << RightOffsetBox.toString() << "abc"
                              << "1";
    QTest::newRow("向上 abc") << UpButton.toString() << DownOffsetBox.toString() << "abc"
                              << "-1";
}

void TestWindowLayoutCommands::nudgeButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, after);
    WindowHarness h;
    Frminput &w = h.start();
    // The box the row does not target; it is set to "7" to show that a nudge changes only its own
    // box.
    const QString other = box == ControlName::DownOffsetBox ? ControlName::RightOffsetBox.toString()
                                                            : ControlName::DownOffsetBox.toString();
    w.textBox(box)->setText(before);
    w.textBox(other)->setText(QStringLiteral("7"));
    const QByteArray file = test::ReadFileBytes(h.settingsPath());
    w.button(button)->click();
    QCOMPARE(w.textBox(box)->text(), after);
    QCOMPARE(w.textBox(other)->text(), QStringLiteral("7"));
    // The file stays byte for byte as it was, and the store's profile still holds 0. A nudge only
    // changes the text in the box until a save.
    QCOMPARE(test::ReadFileBytes(h.settingsPath()), file); // a nudge writes nothing
    QCOMPARE(w.layoutStore().profile.offsetDown, 0);
}

void TestWindowLayoutCommands::upThreeTimesSavedAndReloaded()
{
    WindowHarness h;
    Frminput &w = h.start();
    // Starting from the start-up value of 0, three Up clicks give -3.
    for (int i = 0; i < 3; ++i)
        click(w, ControlName::UpButton);
    QCOMPARE(w.downOffsetBox()->text(), QStringLiteral("-3"));
    click(w, ControlName::SaveButton);

    WindowHarness second;
    // Copying the saved file into a second harness's folder and starting a new window there stands
    // in for a restart.
    QVERIFY(QFile::copy(h.settingsPath(), second.settingsPath()));
    Frminput &w2 = second.start();
    QCOMPARE(w2.downOffsetBox()->text(), QStringLiteral("-3"));
}

// An offset typed with a fraction is saved as the whole number the next start loads, and the box
// shows that number at once with a word of it; a whole number (or a text without one) is stored as
// typed, byte for byte. Either way the offset that prints after a restart is the one that printed
// right after the save.
void TestWindowLayoutCommands::offsetSavedIsWhatPrintsAfterARestart_data()
{
    // Columns: the box to type into, the text typed, what the box and file hold after the save,
    // and the full save message.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("message");
    const QString down = ControlName::DownOffsetBox.toString();
    const QString right = ControlName::RightOffsetBox.toString();
    const QString ok = QStringLiteral("保存成功!");
    // A fraction adds a second line to the success message naming the box, the typed value and the
    // whole number stored.
    const QString whole = ok + QStringLiteral("\n整体微调按整毫米保存：");
    // -1.5 gives -2 and 2.5 gives 2, so halves go to the even neighbour; -0.4 gives 0.
    QTest::newRow("下移 -1.5") << down << "-1.5"
                               << "-2" << whole + QStringLiteral("下移 -1.5 → -2");
    QTest::newRow("右移 2.5, halves to even") << right << "2.5"
                                              << "2" << whole + QStringLiteral("右移 2.5 → 2");
    QTest::newRow("右移 -0.4") << right << "-0.4"
                               << "0" << whole + QStringLiteral("右移 -0.4 → 0");
    QTest::newRow("下移 -3 as typed") << down << "-3"
                                      << "-3" << ok;
    // "4.0" has no fractional part, so it is kept as typed, with no rounding line in the message.
    QTest::newRow("下移 4.0 as typed") << down << "4.0"
                                       << "4.0" << ok;
    QTest::newRow("右移 without a number as typed") << right << "x"
                                                    << "x" << ok;
}

void TestWindowLayoutCommands::offsetSavedIsWhatPrintsAfterARestart()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, message);
    WindowHarness h;
    // The window must be shown so that focus and simulated keys reach the line edit.
    Frminput &w = h.startShown();
    QLineEdit *offset = w.textBox(box);
    offset->setFocus();
    // Ctrl+A selects whatever the box held, so the typed keys replace it rather than add to it.
    QTest::keyClick(offset, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(offset, typed);
    QCOMPARE(offset->text(), typed);
    QTest::mouseClick(w.button(ControlName::SaveButton), Qt::LeftButton);
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].text, message);
    // The box already shows the stored whole number after the save, and the layout no longer
    // counts as edited.
    QCOMPARE(offset->text(), saved);
    QVERIFY(!w.layoutEdited());
    const QString key = box == ControlName::DownOffsetBox ? QStringLiteral("down") : QStringLiteral("right");
    // The file holds the encoded saved value under the start-up pair's offset section,
    // OffsetSection(0, 0), keyed "down" or "right".
    QCOMPARE(ReadIniValue(h.settingsPath(), OffsetSection(0, 0), key), *EncodeValue(saved));
    const ChequeSnapshot beforeRestart = TakeChequeSnapshot(w);

    WindowHarness second;
    QVERIFY(QFile::copy(h.settingsPath(), second.settingsPath()));
    Frminput &w2 = second.start();
    const ChequeSnapshot afterRestart = TakeChequeSnapshot(w2);
    // Values are compared through NumericValue, so the offset that prints after the restart is
    // checked against the one printed right after the save, whatever the box's text looks like.
    QCOMPARE(NumericValue(afterRestart.offsetRight), NumericValue(beforeRestart.offsetRight));
    QCOMPARE(NumericValue(afterRestart.offsetDown), NumericValue(beforeRestart.offsetDown));
}

// chaqueconfig.ini made at the first start and ChaqueConfig.INI copied in from Windows: the start
// names both, with size and time, and the window works on the one holding layouts (of two, the
// one changed last). The save goes into that file; the other is left byte for byte.
void TestWindowLayoutCommands::settingsFilesDifferingInCaseAreTold_data()
{
    // An empty string means the file is left empty, with no layout in it.
    QTest::addColumn<QString>("lowerRight"); // the right offset stored in chaqueconfig.ini; "" no layout
    QTest::addColumn<QString>("upperRight"); // ... in ChaqueConfig.INI
    QTest::addColumn<bool>("upperNewer");
    QTest::addColumn<QString>("used");
    const QString lower = QStringLiteral("chaqueconfig.ini");
    const QString upper = QStringLiteral("ChaqueConfig.INI");
    // Rule shown by the rows: use the only file with layouts; if both have layouts, use the newer
    // one; if neither does, use the lower-case name.
    QTest::newRow("a Windows file beside the empty one") << ""
                                                         << "7" << true << upper;
    QTest::newRow("layouts only in the lower-case one") << "3"
                                                        << "" << true << lower;
    QTest::newRow("both with layouts, the copy newer") << "3"
                                                       << "7" << true << upper;
    QTest::newRow("both with layouts, the lower-case one newer") << "3"
                                                                 << "7" << false << lower;
    QTest::newRow("neither with layouts") << ""
                                          << "" << true << lower;
}

void TestWindowLayoutCommands::settingsFilesDifferingInCaseAreTold()
{
    QFETCH(QString, lowerRight);
    QFETCH(QString, upperRight);
    QFETCH(bool, upperNewer);
    QFETCH(QString, used);
    WindowHarness h;
    const QDir dir(h.dir.path());
    const QString lowerPath = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    const QString upperPath = dir.filePath(QStringLiteral("ChaqueConfig.INI"));
    // Both files are created empty first, and then only those with a value get a right offset
    // written.
    for (const auto &[path, right] : {std::pair{lowerPath, lowerRight}, std::pair{upperPath, upperRight}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (!right.isEmpty())
            writeEntries(path, {OffsetSection(0, 0) + QStringLiteral("|right|") + right});
    }
    // Setting the older file's modification time an hour back makes the newer file clear, whatever
    // order the two were written in.
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    QFile older(upperNewer ? lowerPath : upperPath);
    QVERIFY(older.open(QIODevice::ReadWrite));
    QVERIFY(older.setFileTime(earlier, QFileDevice::FileModificationTime));
    older.close();

    Frminput &w = h.start();
    // Finding two files that differ only in case raises exactly one message at start-up.
    QCOMPARE(h.prompter.messages.size(), 1);
    const QString note = h.prompter.messages[0].text;
    for (const QString &path : {lowerPath, upperPath}) {
        const QFileInfo info(path);
        // The note must name each file with its size in bytes and its modification time to the
        // minute.
        QVERIFY2(note.contains(QStringLiteral("%1（%2 字节，%3")
                                   .arg(info.fileName())
                                   .arg(info.size())
                                   .arg(info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")))),
                 qPrintable(note));
    }
    QVERIFY2(note.contains(QStringLiteral("本程序使用 ") + used), qPrintable(note));
    QCOMPARE(QFileInfo(w.layoutStore().settingsPath()).fileName(), used);
    // The box shows the right offset of the file in use, or "0" when that file holds none.
    const QString usedRight = used == QStringLiteral("chaqueconfig.ini") ? lowerRight : upperRight;
    QCOMPARE(w.rightOffsetBox()->text(), usedRight.isEmpty() ? QStringLiteral("0") : usedRight);

    // The save writes the file in use; the other stays as it was, and both stay.
    const QString otherPath = used == QStringLiteral("chaqueconfig.ini") ? upperPath : lowerPath;
    // The other file's bytes are captured before the save, so it can be shown to be untouched
    // afterwards.
    const QByteArray other = test::ReadFileBytes(otherPath);
    w.rightOffsetBox()->setText(QStringLiteral("5"));
    click(w, ControlName::SaveButton);
    QCOMPARE(h.prompter.messages.last().text, QStringLiteral("保存成功!"));
    QCOMPARE(test::ReadFileBytes(otherPath), other);
    QCOMPARE(DecodeValue(ReadIniValue(dir.filePath(used), OffsetSection(0, 0), QStringLiteral("right"))),
             QStringLiteral("5"));
    QVERIFY(QFileInfo::exists(lowerPath) && QFileInfo::exists(upperPath));

    // The next start uses the same file.
    WindowHarness second;
    // Both files are copied into a second folder, and each copy's modification time is set to its
    // source's. This way the second start picks the file by the same newer-file rule.
    for (const QString &path : {lowerPath, upperPath}) {
        QVERIFY(QFile::copy(path, QDir(second.dir.path()).filePath(QFileInfo(path).fileName())));
        QFile copy(QDir(second.dir.path()).filePath(QFileInfo(path).fileName()));
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(QFileInfo(path).lastModified(), QFileDevice::FileModificationTime));
    }
    // The second start loads the file just saved, so the saved offset of 5 shows.
    QCOMPARE(second.start().rightOffsetBox()->text(), QStringLiteral("5"));
}

void TestWindowLayoutCommands::startupDefaultAppliesAtTheNextStart()
{
    WindowHarness h;
    Frminput &w = h.start();
    // Bank 15, type 1 becomes the selection that SetDefault stores.
    choose(w, 15, 1);
    // After a choice the bank panel is hidden; SetDefault brings the bank and type panels back
    // into view.
    QVERIFY(!w.control(ControlName::BankPanel)->isVisibleTo(&w));
    click(w, ControlName::SetDefaultButton);
    QVERIFY(w.control(ControlName::BankPanel)->isVisibleTo(&w));
    QVERIFY(w.control(ControlName::ChequeTypePanel)->isVisibleTo(&w));
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].text, QStringLiteral("下次启动的默认为:中国光大银行的转帐支票"));
    QCOMPARE(h.prompter.messages[0].title, QStringLiteral("提示您:"));
    QCOMPARE(h.prompter.messages[0].icon, MessageIcon::Information);
    const QByteArray file = test::ReadFileBytes(h.settingsPath());
    // The default is written plain, as a [defaultload] section with CRLF line ends, holding the
    // bank index and type.
    QVERIFY(file.contains("[defaultload]\r\nBank=15\r\nChaquetype=1\r\n"));

    // Within this run a later choice keeps what the user chose.
    choose(w, 2, 0);
    // Reloading the profile within the same run keeps the user's later choice of bank 2. The
    // stored default is applied only when a window starts.
    QVERIFY(w.layoutStore().LoadLayoutProfile());
    QCOMPARE(w.layoutStore().bankIndex(), 2);

    // A second window on the same folder starts with the stored default.
    h.window.reset();
    Frminput &next = h.start();
    QCOMPARE(next.layoutStore().bankIndex(), 15);
    QCOMPARE(next.layoutStore().chequeType(), 1);
    QVERIFY(next.bankButton(15)->isChecked());
    QVERIFY(next.typeButton(1)->isChecked());
}

void TestWindowLayoutCommands::readOnlySettingsFileIsReported()
{
    WindowHarness h;
    Frminput &w = h.start();
    w.gridCell(1, 1)->setText(QStringLiteral("9"));
    const QByteArray before = test::ReadFileBytes(h.settingsPath());
    const auto perms = QFile::permissions(h.settingsPath());
    // The file is made read-only for every user class, so both the save and SetDefault fail to
    // write.
    QFile::setPermissions(h.settingsPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    click(w, ControlName::SaveButton);
    click(w, ControlName::SetDefaultButton);
    // Permissions are restored before any check, so a failing comparison does not leave a
    // read-only file in the harness folder.
    QFile::setPermissions(h.settingsPath(), perms);
    // Each of the two commands reports once, with a critical icon, and the file keeps its earlier
    // bytes.
    QCOMPARE(h.prompter.messages.size(), 2);
    for (const auto &m : h.prompter.messages) {
        QVERIFY2(m.text.contains(QStringLiteral("只读")), qPrintable(m.text));
        QCOMPARE(m.icon, MessageIcon::Critical);
    }
    QCOMPARE(test::ReadFileBytes(h.settingsPath()), before);
}

void TestWindowLayoutCommands::saveNeverOverwritesWhatWasNotLoaded_data()
{
    QTest::addColumn<QStringList>("stored");
    // -1 leaves the selection the start-up made; the same applies to chooseType.
    QTest::addColumn<int>("chooseBank"); // -1: keep the start-up selection
    QTest::addColumn<int>("chooseType");
    // The section and key the refusal must name, written as "[section] key"; this is empty when
    // the save should succeed.
    QTest::addColumn<QString>("refusalNames"); // "" when the save goes ahead
    const QString def = DefaultSection.toString();
    // The stored start-up default names bank 20 and type 40000. The test checks only that the
    // buttons and store agree afterwards, and that the save keeps every stored layout value.
    QTest::newRow("bank 20, type 40000, then 转帐支票")
        << QStringList{def + "|Bank|20", def + "|Chaquetype|40000", "option-20-1-1|P1|99",
                       "option-3-1-1|P1|77", "option-0-1-1|P1|11"}
        << -1 << 1 << QString();
    QTest::newRow("bank 3, type 40000")
        << QStringList{def + "|Bank|3", def + "|Chaquetype|40000", "printchange-3-0-all|right|2",
                       "option-3-0-1|P1|33", "option-3-0-12|P5|12"}
        << -1 << -1 << QString();
    // A right offset of 99999 makes the start-up load fail, so the save must refuse and name that
    // section and key.
    QTest::newRow("start-up load fails")
        << QStringList{def + "|Bank|3", def + "|Chaquetype|0", "printchange-3-0-all|right|99999",
                       "option-3-0-1|P1|33"}
        << -1 << -1 << QStringLiteral("[printchange-3-0-all] right");
    // Here the failure comes when bank 5 is chosen after start-up, on its stored down offset of
    // -40000.
    QTest::newRow("load of a chosen bank fails")
        << QStringList{"option-0-0-1|P1|10", "printchange-5-0-all|down|-40000", "option-5-0-1|P1|55"} << 5
        << 0 << QStringLiteral("[printchange-5-0-all] down");
}

void TestWindowLayoutCommands::saveNeverOverwritesWhatWasNotLoaded()
{
    QFETCH(QStringList, stored);
    QFETCH(int, chooseBank);
    QFETCH(int, chooseType);
    QFETCH(QString, refusalNames);
    WindowHarness h;
    writeEntries(h.settingsPath(), stored);
    Frminput &w = h.start();
    if (chooseBank >= 0)
        w.bankButton(chooseBank)->click();
    if (chooseType >= 0)
        w.typeButton(chooseType)->click();
    // The selected buttons and the store name the same pair.
    QRadioButton *bank = w.bankButton(w.layoutStore().bankIndex());
    QRadioButton *type = w.typeButton(w.layoutStore().chequeType());
    QVERIFY(bank && bank->isChecked());
    QVERIFY(type && type->isChecked());
    const QByteArray before = test::ReadFileBytes(h.settingsPath());
    // Messages raised at start-up are dropped, so only the save's message is counted.
    h.prompter.messages.clear();

    click(w, ControlName::SaveButton);
    QCOMPARE(h.prompter.messages.size(), 1);
    if (refusalNames.isEmpty()) {
        QCOMPARE(h.prompter.messages[0].text, QStringLiteral("保存成功!"));
    } else {
        QVERIFY2(h.prompter.messages[0].text.contains(refusalNames), qPrintable(h.prompter.messages[0].text));
        QCOMPARE(h.prompter.messages[0].icon, MessageIcon::Critical);
        // A refused save leaves the file exactly as it was.
        QCOMPARE(test::ReadFileBytes(h.settingsPath()), before);
    }
    // Every stored layout value is still there.
    for (const QString &e : stored) {
        const QStringList f = e.split(u'|');
        if (f[0] == DefaultSection)
            continue;
        QCOMPARE(DecodeValue(ReadIniValue(h.settingsPath(), f[0], f[1])), f[2]);
    }
}

void TestWindowLayoutCommands::mendedFileSavesAfterChoosingAgain()
{
    WindowHarness h;
    // The right offset of 99999 makes the bank 3, type 0 load fail, so the first save must be
    // refused.
    writeEntries(h.settingsPath(),
                 {QStringLiteral("printchange-3-0-all|right|99999"), QStringLiteral("option-3-0-1|P1|33")});
    Frminput &w = h.start();
    choose(w, 3, 0);
    h.prompter.messages.clear();
    click(w, ControlName::SaveButton);
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].icon, MessageIcon::Critical);

    // Correcting the value in the file alone is not enough. The pair is chosen away and back so
    // the window loads it again.
    writeEntries(h.settingsPath(), {QStringLiteral("printchange-3-0-all|right|4")});
    choose(w, 4, 0);
    choose(w, 3, 0);
    // The reload shows the stored row value of 33, so the grid now comes from the corrected file.
    QCOMPARE(w.gridCell(1, 1)->text(), QStringLiteral("33"));
    w.gridCell(1, 2)->setText(QStringLiteral("8"));
    h.prompter.messages.clear();
    click(w, ControlName::SaveButton);
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].text, QStringLiteral("保存成功!"));
    // After a successful save the edited cell and the corrected offset are both in the file.
    QCOMPARE(
        DecodeValue(ReadIniValue(h.settingsPath(), QStringLiteral("option-3-0-1"), QStringLiteral("P2"))),
        QStringLiteral("8"));
    QCOMPARE(DecodeValue(ReadIniValue(h.settingsPath(), QStringLiteral("printchange-3-0-all"),
                                      QStringLiteral("right"))),
             QStringLiteral("4"));
}

void TestWindowLayoutCommands::aSeventeenthBankGetsItsOwnButtonAndLayout()
{
    // One more name in the list of banks is all it takes: its own button beside the others, its
    // own sections in the settings file, its own layout on the cheque and the calibration sheet.
    const QString added = QStringLiteral("测试新增银行");
    // The override object adds one name to the bank list for as long as it lives, which is this
    // whole test.
    const BankNamesOverride banks(BankNames() + QStringList{added});
    QCOMPARE(BankCount(), 17);
    WindowHarness h;
    // Bank 15's row is seeded so its layout can be told apart from the new bank's empty one.
    QVERIFY(WriteIniValue(h.settingsPath(), RowSection(15, 1, 1), QStringLiteral("P1"),
                          EncodeValue(QStringLiteral("15"))));
    Frminput &w = h.start();

    const QRect panel = w.control(ControlName::BankPanel)->rect();
    // Each of the 17 buttons shows its bank's name, lies inside the bank panel and overlaps none
    // of the buttons before it; no button exists for index 17.
    for (int i = 0; i < 17; ++i) {
        QRadioButton *button = w.bankButton(i);
        QVERIFY(button);
        QCOMPARE(button->text(), BankNames().at(i));
        QVERIFY2(panel.contains(button->geometry()), qPrintable(button->text()));
        for (int j = 0; j < i; ++j)
            QVERIFY2(!button->geometry().intersects(w.bankButton(j)->geometry()),
                     qPrintable(button->text() + QStringLiteral(" / ") + w.bankButton(j)->text()));
    }
    QVERIFY(!w.bankButton(17));

    choose(w, 15, 1);
    QCOMPARE(w.gridCell(1, 1)->text(), QStringLiteral("15"));
    choose(w, 16, 1); // the new button is live: the window now holds the new bank's (empty) layout
    QCOMPARE(w.label(ControlName::BankTitleLabel)->text(), added);
    QCOMPARE(w.gridCell(1, 1)->text(), QString());
    // The new bank's first column gets 100+r in row r, for example 101 in row 1.
    for (int r = 1; r <= FieldCount; ++r)
        w.gridCell(r, 1)->setText(QString::number(100 + r));
    const auto before = sections(test::ReadFileBytes(h.settingsPath()));
    click(w, ControlName::SaveButton);
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].text, QStringLiteral("保存成功!"));
    const auto after = sections(test::ReadFileBytes(h.settingsPath()));
    // Every earlier section, bank 15's row included, is unchanged and in place. The save appends
    // only bank 16's offset section and its row sections.
    QCOMPARE(after.mid(0, before.size()), before); // bank 15's layout untouched
    QStringList written;
    for (const auto &s : after.mid(before.size()))
        written.append(s.first);
    QStringList expected{QStringLiteral("printchange-16-1-all")};
    for (int r = 1; r <= FieldCount; ++r)
        expected.append(RowSection(16, 1, r));
    QCOMPARE(written, expected);

    // What prints is the new bank's layout, and the calibration sheet names the new bank.
    const ChequeSnapshot cheque = TakeChequeSnapshot(w);
    // grid[r-1][0] in the snapshot is grid cell (r, 1), so the print carries the new bank's typed
    // values.
    for (int r = 1; r <= FieldCount; ++r)
        QCOMPARE(cheque.grid[r - 1][0], QString::number(100 + r));
    QCOMPARE(CalibrationHeadingOf(w).bank, added);

    // As the start-up default it is taken at the next start, with its layout.
    click(w, ControlName::SetDefaultButton);
    h.window.reset();
    Frminput &next = h.start();
    QCOMPARE(next.layoutStore().bankIndex(), 16);
    QVERIFY(next.bankButton(16)->isChecked());
    QCOMPARE(next.label(ControlName::BankTitleLabel)->text(), added);
    QCOMPARE(next.gridCell(FieldCount, 1)->text(), QString::number(100 + FieldCount));
}

void TestWindowLayoutCommands::everyPrintedFieldReachesTheGridTheSaveAndThePrint()
{
    // The table of printed fields is the one list the grid, the save and the engine follow: every
    // entry gets a visible grid row of its own under its caption, five saved cells, and its texts
    // on the cheque at its cells' place. A field added to the table is covered here too.
    WindowHarness h;
    Frminput &w = h.start();
    choose(w, 3, 0);

    const QRect panel = w.control(ControlName::ParameterPanel)->rect();
    QRect previousRow;
    for (const PrintedField &field : PrintedFields()) {
        // field.row counts from zero, while grid rows count from 1, with column 0 holding the
        // field's caption.
        const int r = static_cast<int>(field.row) + 1;
        QLineEdit *caption = w.gridCell(r, 0);
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString::fromUtf16(field.caption));
        QRect row = caption->geometry();
        for (int k = 1; k <= ParamCount; ++k) {
            QLineEdit *cell = w.gridCell(r, k);
            QVERIFY(cell);
            // The union of the caption and its cells is the row's area, checked against the panel
            // and the row above.
            row |= cell->geometry();
            // Left edges 10 mm apart per row, the line at r mm, the print switch on.
            cell->setText(k == 1   ? QString::number(10 * r)
                          : k == 2 ? QString::number(r)
                                   : QStringLiteral("1"));
        }
        QVERIFY2(panel.contains(row), qPrintable(RowName(field.row)));
        // previousRow starts as a null rectangle, which intersects nothing, so the first row
        // passes this check.
        QVERIFY2(!row.intersects(previousRow), qPrintable(RowName(field.row)));
        previousRow = row;
    }

    click(w, ControlName::SaveButton);
    QCOMPARE(h.prompter.messages.value(0).text, QStringLiteral("保存成功!"));
    const auto saved = sections(test::ReadFileBytes(h.settingsPath()));
    // Each printed field must have its own row section in the saved file.
    for (const PrintedField &field : PrintedFields()) {
        const QString section = RowSection(3, 0, static_cast<int>(field.row) + 1);
        QVERIFY2(std::any_of(saved.begin(), saved.end(), [&](const auto &s) { return s.first == section; }),
                 qPrintable(section));
    }

    // The sample cheque's values on the window's grid, without offsets.
    ChequeSnapshot cheque = test::sampleCheque();
    // The sample cheque's values are placed by the window's grid, with both offsets at 0, so the
    // positions come from the typed cells alone.
    cheque.grid = TakeChequeSnapshot(w).grid;
    cheque.offsetRight = cheque.offsetDown = QStringLiteral("0");
    const QList<PlacedField> placed = ChequeFields(cheque);
    // For each field, the placed items are grouped by the row they belong to.
    for (const PrintedField &field : PrintedFields()) {
        QList<PlacedField> own;
        for (const PlacedField &p : placed) {
            if (p.row == field.row)
                own.append(p);
        }
        const int r = static_cast<int>(field.row) + 1;
        const QString name = RowName(field.row);
        switch (field.shape) {
        case FieldShape::NotPrinted:
            QVERIFY2(own.isEmpty(), qPrintable(name));
            break;
        case FieldShape::DigitRow:
            // With digit place p, the first digit's x is the row's left edge plus
            // DigitCellCount-1-p. Each higher place sits one unit further left than the place
            // below it.
            QCOMPARE(own.size(), 7); // ￥ and 123450
            QCOMPARE(own.first().x.value_or(-1), 10.0 * r + (DigitCellCount - 1 - own.first().digitPlace));
            break;
        case FieldShape::Text:
        case FieldShape::DateParts:
            QCOMPARE(own.size(), field.shape == FieldShape::Text ? 1 : 3);
            // value_or(-1) turns a missing coordinate into -1, which never matches a typed
            // position, so the check fails.
            QCOMPARE(own.first().x.value_or(-1), 10.0 * r);
            QCOMPARE(own.first().y.value_or(-1), double(r));
            for (qsizetype i = 0; i < own.size(); ++i) {
                QVERIFY2(!own[i].text.isEmpty(), qPrintable(name));
                // The placed texts must match, in order, the field's own texts for the cheque.
                QCOMPARE(own[i].text, field.texts(cheque).value(i));
            }
            break;
        }
    }
}

QTEST_MAIN(TestWindowLayoutCommands)
#include "tst_window_layoutcommands.moc"
