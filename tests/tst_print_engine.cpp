/*
 * Checks the cheque print engine by rendering onto a RecordingSurface, which logs every step
 * (font, scale, position, print, end of job) as a text line that can be compared as a whole or
 * searched. RenderCheque draws a ChequeSnapshot: a grid of per-field parameters, the right and
 * down offsets, the field texts and the digit cells. Each test changes one grid cell, offset or
 * text and checks where the texts land. Injected step failures check that a failed step is skipped
 * and the run still reaches EndDoc. PrintCheque is driven through FakePrinterService and
 * ScriptedPrompter to check the amount guards, printer errors, printer choice and the
 * printable-area message.
 */
#include "cheque/ChequeAmount.h"
#include "config/Prompter.h"
#include "printing/PrintEngine.h"
#include "printing/PrintableArea.h"
#include "support/FakePrinterService.h"
#include "support/RecordingSurface.h"
#include "support/SampleCheque.h"
#include "support/ScriptedPrompter.h"

#include <QtTest>

using namespace vozaroz;
using vozaroz::test::digitCells;
using vozaroz::test::FakePrinterService;
using vozaroz::test::RecordingSurface;
using vozaroz::test::sampleCheque;
using vozaroz::test::ScriptedPrompter;
using Op = RecordingSurface::Op;

namespace {

// Returns the nth printed record (counting from 0) whose text matches exactly; nth is decremented
// only on a match because && short-circuits, so nth = 1 finds the second copy, which is how the
// stub's payee and purpose are reached. Yields nullopt when there are fewer matches.
std::optional<RecordingSurface::Printed> printedText(const RecordingSurface &s, const QString &text,
                                                     int nth = 0)
{
    for (const auto &p : s.printed) {
        if (p.text == text && nth-- == 0)
            return p;
    }
    return std::nullopt;
}

// One printed text with its final position, without the rest of the record.
struct Placed
{
    QString text;
    double x;
    double y;
};

// Lists every printed text in the order it was sent, so callers can filter by position.
QList<Placed> placed(const RecordingSurface &s)
{
    QList<Placed> list;
    for (const auto &p : s.printed)
        list.append({p.text, p.x, p.y});
    return list;
}

} // namespace

// Lets ChequeSnapshot travel in a QTest data column, as consistency_data needs.
Q_DECLARE_METATYPE(ChequeSnapshot)

class TestPrintEngine final : public QObject
{
    Q_OBJECT

private slots:
    void fullChequeSequence();
    void digitGrid_data();
    void digitGrid();
    void switchedFields_data();
    void switchedFields();
    void failedPositions_data();
    void failedPositions();
    void offsets_data();
    void offsets();
    void cellsPrintingIgnores();
    void longTextsPrintWhole();
    void skipRule_data();
    void skipRule();
    void setupStopsAtFirstFailure();
    void amountGuard_data();
    void amountGuard();
    void consistency_data();
    void consistency();
    void printerFailures();
    void printsOnCurrentPrinter();
    void printableAreaMessage_data();
    void printableAreaMessage();
};

// Pins the complete step log for the sample cheque, so any change in order or in values shows up.
// With the sample's offsets R = 2 and D = -1, the capital year's layout position 110, 6 becomes X
// 112, Y 5; the five leading settings come before page setup.
void TestPrintEngine::fullChequeSequence()
{
    RecordingSurface surface;
    QVERIFY(RenderCheque(surface, sampleCheque()));
    // clang-format off
    const QStringList expected = {
        "ScaleMode 6", "FontName 宋体", "FontSize 10", "FontBold 0", "FontItalic 0",
        // SetupPrinterPage
        "Orientation 1", "ScaleMode 6", "PaperSize 8", "ScaleLeft 0", "ScaleTop 0", "ScaleHeight 65",
        "ScaleWidth 297",
        // capital date
        "FontSize 11", "X 112", "Y 5", "Print 贰零贰肆",
        "FontSize 11", "X 142", "Y 5", "Print 零叁",
        "FontSize 11", "X 162", "Y 5", "Print 壹拾伍",
        // payer bank, payee, account, amount in words
        "FontSize 10", "X 212", "Y 13", "Print 中国工商银行北京分行",
        "FontSize 11", "X 102", "Y 13", "Print 上海某某贸易有限公司",
        "FontSize 10", "X 212", "Y 19", "Print 0200001234567890",
        "FontSize 12", "X 107", "Y 26", "Print 壹仟贰佰叁拾肆元伍角",
        // digit grid, 亿 column at 222, 5.3 apart; places 6 to 0
        "FontSize 10",
        "X 243.2", "Y 26", "Print ￥",
        "X 248.5", "Y 26", "Print 1",
        "X 253.8", "Y 26", "Print 2",
        "X 259.1", "Y 26", "Print 3",
        "X 264.4", "Y 26", "Print 4",
        "X 269.7", "Y 26", "Print 5",
        "X 275", "Y 26", "Print 0",
        // purpose, then the stub
        "X 102", "Y 39", "Print 货款",
        "X 14", "Y 19", "Print 2024",
        "X 27", "Y 19", "Print 03",
        "X 35", "Y 19", "Print 15",
        "X 14", "Y 27", "Print 上海某某贸易有限公司",
        "X 14", "Y 35", "Print 1234.50",
        "X 14", "Y 43", "Print 货款",
        "EndDoc",
    };
    // clang-format on
    QCOMPARE(surface.log(), expected);
    // Besides the EndDoc line in the log, the surface's own flag must show the job was ended.
    QVERIFY(surface.ended);
}

// Columns are the amount text, P1 and P3 of the figures row, and the expected digit-grid texts and
// X positions.
void TestPrintEngine::digitGrid_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("p1");
    QTest::addColumn<QString>("p3");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("xs");

    // With P1 = 220, P3 = 5.3 and R = 2, column c (0 = 亿) lies at 222 + 5.3 c.
    QTest::newRow("1234.50: seven texts, ￥ in column 4, 0 in column 10")
        << "1234.50"
        << "220"
        << "5.3" << QStringList{"￥", "1", "2", "3", "4", "5", "0"}
        << QList<double>{243.2, 248.5, 253.8, 259.1, 264.4, 269.7, 275};
    // Eleven digits fill columns 0 to 10, so the last lands at 222 + 10 × 5.3 = 275 and there is
    // no free column for the ￥.
    QTest::newRow("eleven digits, no ￥")
        << "123456789.01"
        << "220"
        << "5.3" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1"}
        << QList<double>{222, 227.3, 232.6, 237.9, 243.2, 248.5, 253.8, 259.1, 264.4, 269.7, 275};
    // The ￥ goes in column 7 here: 222 + 7 × 5.3 = 259.1.
    QTest::newRow("0.05 keeps its leading zero")
        << "0.05"
        << "220"
        << "5.3" << QStringList{"￥", "0", "0", "5"} << QList<double>{259.1, 264.4, 269.7, 275};
    // An empty P3 gives a spacing of 0, so every column collapses onto 222.
    QTest::newRow("P3 empty: every digit in the 亿 column")
        << "12.00"
        << "220"
        << "" << QStringList{"￥", "1", "2", "0", "0"} << QList<double>{222, 222, 222, 222, 222};
    // The ￥ of 12.00 sits in column 6: 222 + 6 × 5.3 = 253.8.
    QTest::newRow("P3 read leniently: 5.3mm is 5.3")
        << "12.00"
        << "220"
        << "5.3mm" << QStringList{"￥", "1", "2", "0", "0"} << QList<double>{253.8, 259.1, 264.4, 269.7, 275};
    // With spacing -2 the ￥ in column 6 lands at 222 - 12 = 210, and each later column moves 2 to
    // the left, down to 202, still inside the X ≥ 200 filter below.
    QTest::newRow("negative spacing runs to the left")
        << "12.00"
        << "220"
        << "-2" << QStringList{"￥", "1", "2", "0", "0"} << QList<double>{210, 208, 206, 204, 202};
}

// Sets the amount and its digit cells together, then overrides P1 and P3 of the figures row before
// rendering.
void TestPrintEngine::digitGrid()
{
    QFETCH(QString, amount);
    QFETCH(QString, p1);
    QFETCH(QString, p3);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, xs);

    ChequeSnapshot c = sampleCheque();
    c.amount = ChequeAmount(amount);
    c.digits = digitCells(amount);
    c.cell(PrintField::AmountInFigures, 1) = p1;
    c.cell(PrintField::AmountInFigures, 3) = p3;
    RecordingSurface surface;
    RenderCheque(surface, c);

    // The grid shares Y 26 with the amount in words at X 107; keeping only X ≥ 200 separates the
    // two.
    QList<Placed> digits;
    for (const Placed &p : placed(surface)) {
        if (p.y == 26 && p.x >= 200)
            digits.append(p);
    }
    QStringList got;
    for (const Placed &p : digits)
        got.append(p.text);
    QCOMPARE(got, texts);
    // Positions are sums of a fractional spacing, so they are compared within 1e-9 instead of
    // exactly.
    for (int i = 0; i < xs.size(); ++i) {
        QVERIFY2(
            qAbs(digits[i].x - xs[i]) < 1e-9,
            qPrintable(
                QStringLiteral("%1 at %2, expected %3").arg(digits[i].text).arg(digits[i].x).arg(xs[i])));
    }
    // The font size is set once for the whole grid.
    const QStringList log = surface.log();
    // The first digit's log lines are X, Y and Print, so the font size must be the third line
    // before the Print.
    const auto firstDigit = log.indexOf(QStringLiteral("Print ") + texts.first());
    QCOMPARE(log.at(firstDigit - 3), QStringLiteral("FontSize 10"));
}

// P5 (column 5) of a row switches that field on or off, and is read as a leading number: nonzero
// prints, while empty or unreadable text counts as 0; a value too large for a double still prints.
void TestPrintEngine::switchedFields_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("p5");
    QTest::addColumn<bool>("printed");

    // Row numbers as the grid counts them from 1: 2 is the payer bank, 4 the account.
    const int bank = 2, account = 4;
    for (int row : {bank, account}) {
        const char *name = row == bank ? "payer bank" : "account";
        QTest::addRow("%s P5 1", name) << row << "1" << true;
        QTest::addRow("%s P5 0", name) << row << "0" << false;
        QTest::addRow("%s P5 empty", name) << row << "" << false;
        QTest::addRow("%s P5 x", name) << row << "x" << false;
        QTest::addRow("%s P5 -1", name) << row << "-1" << true;
        QTest::addRow("%s P5 0.0 with blanks", name) << row << " 0.0 " << false;
        QTest::addRow("%s P5 2abc (leading number)", name) << row << "2abc" << true;
        QTest::addRow("%s P5 too large to read: the failed test prints", name) << row << "1e999" << true;
    }
    // Only the payer bank and account rows obey P5; the payee and purpose print whatever it holds.
    QTest::newRow("payee P5 0 still prints") << 3 << "0" << true;
    QTest::newRow("purpose P5 0 still prints") << 7 << "0" << true;
}

// The grid is indexed from 0, so row r and parameter 5 live at grid[r - 1][4].
void TestPrintEngine::switchedFields()
{
    QFETCH(int, row);
    QFETCH(QString, p5);
    QFETCH(bool, printed);

    ChequeSnapshot c = sampleCheque();
    c.grid[row - 1][4] = p5;
    RecordingSurface surface;
    RenderCheque(surface, c);

    // Maps the row to the text that row prints; any row that is not 2, 3 or 4 is taken as the
    // purpose.
    const QString text = row == 2 ? c.payerBank : row == 4 ? c.drawerAccount : row == 3 ? c.payee : c.purpose;
    QCOMPARE(printedText(surface, text).has_value(), printed);
    // A field switched off sets nothing either: the font size of its line goes with it. The
    // sample cheque sets the font size 9 times (start, 3 date parts, 4 fields, digit grid).
    const bool switchedOff = (row == 2 || row == 4) && !printed;
    const int expectedSizes = switchedOff ? 8 : 9;
    int sizes = 0;
    for (const auto &s : surface.steps)
        sizes += s.op == Op::FontSize;
    QCOMPARE(sizes, expectedSizes);
}

// Positions fall back in two ways. Payee, amount in words, digit grid and stub use a strict read:
// on failure the X or Y step is skipped, so the pen stays where the last line advance left it,
// without R. The capital date reads leniently: unreadable text counts as 0 and R is still added,
// giving X 2.
void TestPrintEngine::failedPositions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("param");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    // The payer bank (10 pt) is printed just before the payee at Y 13; its line advance leaves
    // X 0, Y 13 + 5.
    QTest::newRow("payee P1 empty: X stays at the left edge, without R")
        << 3 << 1 << ""
        << "上海某某贸易有限公司" << 0.0 << 13.0;
    // The strict read fails on trailing text, so 12abc moves nothing.
    QTest::newRow("payee P1 12abc is no number for the strict reading")
        << 3 << 1 << "12abc"
        << "上海某某贸易有限公司" << 0.0 << 13.0;
    // Blanks around a number are accepted: 100 + R 2 = 102.
    QTest::newRow("payee P1 with blanks around is still a number") << 3 << 1 << " 100 "
                                                                   << "上海某某贸易有限公司" << 102.0 << 13.0;
    QTest::newRow("payee P2 empty: one line below the payer bank") << 3 << 2 << ""
                                                                   << "上海某某贸易有限公司" << 102.0 << 18.0;
    QTest::newRow("capital year P1 empty: X = R") << 1 << 1 << ""
                                                  << "贰零贰肆" << 2.0 << 5.0;
    QTest::newRow("capital year P1 abc: X = R") << 1 << 1 << "abc"
                                                << "贰零贰肆" << 2.0 << 5.0;
    // The lenient read takes the leading 110, so X = 110 + 2.
    QTest::newRow("capital year P1 read leniently: 110mm") << 1 << 1 << "110mm"
                                                           << "贰零贰肆" << 112.0 << 5.0;
    QTest::newRow("capital month P3 empty: left edge") << 1 << 3 << ""
                                                       << "零叁" << 0.0 << 5.0;
    // With the first Y skipped, the year prints at Y 0, where page setup left the pen.
    QTest::newRow("capital date P2 empty: the year starts at the top") << 1 << 2 << ""
                                                                       << "贰零贰肆" << 112.0 << 0.0;
    QTest::newRow("amount in words P1 x: left edge") << 5 << 1 << "x"
                                                     << "壹仟贰佰叁拾肆元伍角" << 0.0 << 26.0;
    QTest::newRow("digit grid P1 empty: every digit at the left edge") << 6 << 1 << ""
                                                                       << "￥" << 0.0 << 26.0;
    // A value that overflows a double fails the strict read, so the stub amount keeps X 0 after
    // the previous stub line and prints at its own Y 35.
    QTest::newRow("stub amount P1 too large for a double") << 11 << 1 << "1e999"
                                                           << "1234.50" << 0.0 << 35.0;
}

// Writes one parameter cell, renders, and checks where the first copy of the text landed.
void TestPrintEngine::failedPositions()
{
    QFETCH(int, row);
    QFETCH(int, param);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(double, x);
    QFETCH(double, y);

    ChequeSnapshot c = sampleCheque();
    c.grid[row - 1][param - 1] = value;
    RecordingSurface surface;
    RenderCheque(surface, c);

    const auto p = printedText(surface, text);
    QVERIFY(p);
    QCOMPARE(p->x, x);
    QCOMPARE(p->y, y);
    // The stub's payee uses its own row, so changing row 3 must leave the stub copy at 14, 27.
    if (row == 3) {
        // The stub's payee has its own row.
        const auto stub = printedText(surface, c.payee, 1);
        QVERIFY(stub);
        QCOMPARE(stub->x, 14.0);
        QCOMPARE(stub->y, 27.0);
    }
}

// The offsets are read leniently as a leading number: unreadable or empty text counts as 0, blanks
// may sit between the sign and the digits, and trailing text is ignored.
void TestPrintEngine::offsets_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("down");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("d");

    QTest::newRow("whole numbers") << "2"
                                   << "-1" << 2.0 << -1.0;
    QTest::newRow("right abc counts 0") << "abc"
                                        << "0" << 0.0 << 0.0;
    QTest::newRow("right empty counts 0") << ""
                                          << "" << 0.0 << 0.0;
    QTest::newRow("right 2.5 shifts by 2.5") << "2.5"
                                             << "0.5" << 2.5 << 0.5;
    QTest::newRow("leading number with blanks") << " - 3 mm"
                                                << "4x" << -3.0 << 4.0;
}

// Checks three texts from different parts of the cheque, each shifted by both offsets from its
// layout position.
void TestPrintEngine::offsets()
{
    QFETCH(QString, right);
    QFETCH(QString, down);
    QFETCH(double, r);
    QFETCH(double, d);

    ChequeSnapshot c = sampleCheque();
    c.offsetRight = right;
    c.offsetDown = down;
    RecordingSurface surface;
    RenderCheque(surface, c);

    const auto year = printedText(surface, c.capitalYear);
    // The first print of a lone "0" is the grid's last digit in column 10, since no earlier text
    // is a bare 0.
    const auto zero = printedText(surface, QStringLiteral("0"));
    const auto stubPurpose = printedText(surface, c.purpose, 1);
    QVERIFY(year && zero && stubPurpose);
    QCOMPARE(year->x, 110 + r);
    QCOMPARE(year->y, 6 + d);
    // Layout position of column 10 is 220 + 10 × 5.3, plus R; compared with a tolerance because of
    // the fractional spacing.
    QVERIFY(qAbs(zero->x - (220 + 10 * 5.3 + r)) < 1e-9);
    QCOMPARE(zero->y, 27 + d);
    QCOMPARE(stubPurpose->x, 12 + r);
    QCOMPARE(stubPurpose->y, 44 + d);
}

// Changes cells that rendering must not use and requires a log identical to the unchanged sample.
void TestPrintEngine::cellsPrintingIgnores()
{
    RecordingSurface reference;
    RenderCheque(reference, sampleCheque());

    ChequeSnapshot c = sampleCheque();
    // Font sizes come from elsewhere, so setting 30 in every row's fourth column must change
    // nothing.
    for (auto &row : c.grid)
        row[3] = QStringLiteral("30"); // the font-size column
    c.cell(PrintField::AdditionalInfo, 1) = QStringLiteral("x");
    c.cell(PrintField::AdditionalInfo, 2) = QStringLiteral("");
    c.cell(PrintField::AdditionalInfo, 3) = QStringLiteral("99");
    c.cell(PrintField::AdditionalInfo, 5) = QStringLiteral("0");
    c.cell(PrintField::Payee, 5) = QStringLiteral("0");
    c.cell(PrintField::Purpose, 5) = QStringLiteral("0");
    // The payer bank's printed text is the box text, not this grid cell.
    c.cell(PrintField::PayerBankName, 3) = QStringLiteral("另一家银行"); // the box is what prints
    RecordingSurface changed;
    RenderCheque(changed, c);
    QCOMPARE(changed.log(), reference.log());
}

// A long payee and a purpose with leading and trailing blanks must each print unchanged on the
// cheque and on the stub, so nothing is cut or trimmed.
void TestPrintEngine::longTextsPrintWhole()
{
    ChequeSnapshot c = sampleCheque();
    c.payee = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    c.purpose = QStringLiteral("  货款 ");
    RecordingSurface surface;
    RenderCheque(surface, c);
    QCOMPARE(surface.printedTexts().count(c.payee), 2);
    QCOMPARE(surface.printedTexts().count(c.purpose), 2);
}

// failingStep names log lines to fail, with the format explained in skipRule; each row gives a
// text, where it must land, and how many texts must print.
void TestPrintEngine::skipRule_data()
{
    QTest::addColumn<QString>("failingStep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("printedCount");

    // Twenty-one texts are printed for the sample cheque.
    QTest::newRow("X of the payee fails: X 0 after the line advance")
        << "X 102"
        << "上海某某贸易有限公司" << 0.0 << 13.0 << 21;
    // The payer bank also sets Y 13, so #2 picks the payee's Y step; after the skip the pen sits
    // one 10 pt line below, at 13 + 5.
    QTest::newRow("Y of the payee fails: one line (10 pt) below the payer bank")
        << "Y 13#2"
        << "上海某某贸易有限公司" << 102.0 << 18.0 << 21;
    // #1 restricts the Y failure to the first Y 5, the year's; the month and day keep theirs.
    QTest::newRow("X and Y of the capital year fail: the top-left corner") << "X 112|Y 5#1"
                                                                           << "贰零贰肆" << 0.0 << 0.0 << 21;
    // The capital amount prints in the font size still set from the field before, at its own
    // position.
    QTest::newRow("font size 12 refused: the capital amount in 10 pt, same place")
        << "FontSize 12"
        << "壹仟贰佰叁拾肆元伍角" << 107.0 << 26.0 << 21;
    // Failing the day's print drops only that text, so 20 of 21 texts arrive and the month before
    // it is untouched.
    QTest::newRow("one print fails: that text only is lost") << "Print 壹拾伍"
                                                             << "零叁" << 142.0 << 5.0 << 20;
    // EndDoc fails after every print went through, so RenderCheque reports false although all 21
    // texts were sent.
    QTest::newRow("EndDoc fails: every text was still sent") << "EndDoc"
                                                             << "货款" << 102.0 << 39.0 << 21;
}

// Fails the listed steps, then checks that everything else still ran and where the affected text
// ended up.
void TestPrintEngine::skipRule()
{
    QFETCH(QString, failingStep);
    QFETCH(QString, text);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, printedCount);

    // "Y 13#2" fails the second "Y 13"; "A|B" fails both.
    RecordingSurface surface;
    QHash<QString, int> seen;
    // Formats the single step through a probe surface so the match uses the same line text as
    // log(), and counts each line seen so #n can pick its nth occurrence.
    surface.failIf = [&](const RecordingSurface::Step &step) {
        RecordingSurface probe;
        probe.steps = {step};
        const QString line = probe.log().first();
        const int count = ++seen[line];
        for (const QString &pattern : failingStep.split(u'|')) {
            const auto parts = pattern.split(u'#');
            if (parts[0] == line && (parts.size() == 1 || parts[1].toInt() == count))
                return true;
        }
        return false;
    };
    const bool handedOver = RenderCheque(surface, sampleCheque());
    // Of these cases only a failing EndDoc makes RenderCheque return false.
    QCOMPARE(handedOver, failingStep != QStringLiteral("EndDoc"));

    const auto p = printedText(surface, text);
    QVERIFY(p);
    QCOMPARE(p->x, x);
    QCOMPARE(p->y, y);
    QCOMPARE(surface.printed.size(), printedCount);
    QCOMPARE(surface.steps.last().op, Op::EndDoc); // the run always reaches EndDoc
}

// A failed page-setup step ends setup: the scale steps after PaperSize are not tried, and the next
// line is the first field's font size.
void TestPrintEngine::setupStopsAtFirstFailure()
{
    RecordingSurface surface;
    surface.failing = {Op::PaperSize};
    RenderCheque(surface, sampleCheque());
    // Skips the five leading font settings; a failed step is logged with a leading "!".
    const QStringList log = surface.log().mid(5, 4);
    QCOMPARE(log, (QStringList{"Orientation 1", "ScaleMode 6", "!PaperSize 8", "FontSize 11"}));

    // With no printer at all every step fails; the run still ends without a crash.
    RecordingSurface dead;
    // Every step refused, the printer-less case.
    dead.failIf = [](const RecordingSurface::Step &) { return true; };
    QVERIFY(!RenderCheque(dead, sampleCheque()));
    QVERIFY(dead.printed.isEmpty());
    QCOMPARE(dead.steps.last().op, Op::EndDoc);
}

// An amount is printable only when strictly read as a number above zero with at most nine integer
// digits, so 0.01 passes and trailing text does not.
void TestPrintEngine::amountGuard_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("printable");
    QTest::newRow("0") << "0" << false;
    QTest::newRow("0.00") << "0.00" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("-5") << "-5" << false;
    QTest::newRow("abc") << "abc" << false;
    QTest::newRow("0.01") << "0.01" << true;
    QTest::newRow("12abc is not 12") << "12abc" << false;
    QTest::newRow("ten integer digits") << "1234567890.00" << false;
}

// For a refused amount, PrintCheque must stop before opening any printer, ask to focus the amount
// box and show exactly one message built by AmountBoxProblem.
void TestPrintEngine::amountGuard()
{
    QFETCH(QString, amount);
    QFETCH(bool, printable);
    ChequeSnapshot c = sampleCheque();
    c.amount = ChequeAmount(amount);
    QCOMPARE(AmountIsPrintable(c), printable);
    if (printable)
        return;

    FakePrinterService printers;
    printers.names = {QStringLiteral("P1")};
    printers.defaultName = QStringLiteral("P1");
    ScriptedPrompter prompter;
    const PrintOutcome outcome = PrintCheque(c, printers, prompter);
    QCOMPARE(outcome, PrintOutcome::AmountNotPositive);
    QVERIFY(FocusAmountBox(outcome));
    QCOMPARE(printers.openCount, 0);
    // The user is told why nothing printed.
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].text, AmountBoxProblem(amount));
}

// A cheque is consistent only when the amount box text, the digit cells and the capital amount all
// describe the same normalised amount.
void TestPrintEngine::consistency_data()
{
    QTest::addColumn<ChequeSnapshot>("cheque");
    QTest::addColumn<bool>("consistent");

    const ChequeSnapshot base = sampleCheque();
    QTest::newRow("1234.50 as the amount box leaves it") << base << true;
    {
        ChequeSnapshot c = base;
        c.amount = ChequeAmount(QStringLiteral("999999999.99"));
        c.digits = digitCells(c.amount.text());
        c.capitalAmount = QStringLiteral("玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
        QTest::newRow("eleven digits without ￥") << c << true;
    }
    {
        ChequeSnapshot c = base;
        c.amount = ChequeAmount(QStringLiteral("0.05"));
        c.digits = digitCells(c.amount.text());
        c.capitalAmount = QStringLiteral("伍分");
        QTest::newRow("0.05") << c << true;
    }
    {
        ChequeSnapshot c = base;
        c.amount = ChequeAmount(QStringLiteral("1234.60"));
        QTest::newRow("amount box edited after the cells were written") << c << false;
    }
    {
        ChequeSnapshot c = base;
        c.amount = ChequeAmount(QStringLiteral("1234.5"));
        QTest::newRow("amount box not normalised") << c << false;
    }
    {
        ChequeSnapshot c = base;
        // The digit cells are indexed by place from 0 upward; 1234.50 fills places 0 to 5, so
        // place 6 holds the ￥.
        c.digits[6].clear();
        QTest::newRow("no ￥") << c << false;
    }
    {
        ChequeSnapshot c = base;
        c.digits[8] = QStringLiteral("9");
        QTest::newRow("a stray digit above the ￥") << c << false;
    }
    {
        ChequeSnapshot c = base;
        c.digits = {};
        QTest::newRow("empty grid") << c << false;
    }
    {
        ChequeSnapshot c = base;
        c.amount = ChequeAmount(QStringLiteral("1234567890.00"));
        c.digits = digitCells(c.amount.text());
        QTest::newRow("twelve digits do not fit the grid") << c << false;
    }
    {
        ChequeSnapshot c = base;
        c.amount = ChequeAmount(QStringLiteral("12abc"));
        // The cells describe 12.00 but the box text is not a printable amount, which consistency()
        // expects to be refused first.
        c.digits = digitCells(QStringLiteral("12.00"));
        QTest::newRow("box text that is not the normalised amount") << c << false;
    }
    {
        ChequeSnapshot c = base;
        c.capitalAmount.clear();
        QTest::newRow("capital amount empty") << c << false;
    }
    {
        ChequeSnapshot c = base;
        c.capitalAmount = QStringLiteral("壹仟贰佰叁拾伍元伍角"); // one yuan off the box
        QTest::newRow("capital amount of another amount") << c << false;
    }
}

// Checks the consistency problem text, then the whole PrintCheque path: a consistent cheque prints
// once with no message, an inconsistent one never reaches a printer.
void TestPrintEngine::consistency()
{
    QFETCH(ChequeSnapshot, cheque);
    QFETCH(bool, consistent);

    QCOMPARE(AmountConsistencyProblem(cheque).isEmpty(), consistent);

    FakePrinterService printers;
    printers.names = {QStringLiteral("P1")};
    printers.defaultName = QStringLiteral("P1");
    QStringList jobLog;
    // The surface is created and owned inside PrintCheque, so its log reaches the test through the
    // finalLog pointer.
    printers.surfaceFactory = [&jobLog](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        s->finalLog = &jobLog;
        return s;
    };
    ScriptedPrompter prompter;
    const PrintOutcome outcome = PrintCheque(cheque, printers, prompter);
    if (consistent) {
        QCOMPARE(outcome, PrintOutcome::Printed);
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(printers.openCount, 1);
        QVERIFY(jobLog.contains(QStringLiteral("Print ") + cheque.amount.text())); // the stub amount
        QCOMPARE(jobLog.last(), QStringLiteral("EndDoc"));
    } else {
        // A box text that is no printable amount is refused before the mirrors are compared.
        const bool amountRead = AmountIsPrintable(cheque);
        QCOMPARE(outcome, amountRead ? PrintOutcome::AmountsDisagree : PrintOutcome::AmountNotPositive);
        QVERIFY(FocusAmountBox(outcome));
        QCOMPARE(printers.openCount, 0); // nothing reaches the printer
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].text,
                 amountRead ? AmountConsistencyProblem(cheque) : AmountBoxProblem(cheque.amount.text()));
        QCOMPARE(prompter.messages[0].title, QStringLiteral("提示:"));
    }
}

// With no printer names, opening the surface fails and its reason becomes the message text.
void TestPrintEngine::printerFailures()
{
    FakePrinterService printers; // no printer: openSurface fails with a reason
    ScriptedPrompter prompter;
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::PrinterFailed);
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].text, QStringLiteral("no surface"));

    // The spooler refuses the job at EndDoc: the surface's reason is shown.
    printers.names = {QStringLiteral("P1")};
    printers.surfaceFactory = [](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        s->failing = {Op::EndDoc};
        s->error = QStringLiteral("队列拒绝了作业");
        return s;
    };
    // Earlier messages are cleared so the count below covers the second job only.
    prompter.messages.clear();
    const PrintOutcome outcome = PrintCheque(sampleCheque(), printers, prompter);
    QCOMPARE(outcome, PrintOutcome::PrinterFailed);
    QVERIFY(!FocusAmountBox(outcome));
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].text, QStringLiteral("队列拒绝了作业"));
    QCOMPARE(prompter.messages[0].icon, MessageIcon::Warning);
}

// The surface factory records which printer each job opened; the first job takes the default, then
// index 1 is made current and the second job must follow it.
void TestPrintEngine::printsOnCurrentPrinter()
{
    FakePrinterService printers;
    printers.names = {QStringLiteral("P1"), QStringLiteral("P2")};
    printers.defaultName = QStringLiteral("P1");
    QStringList usedPrinters;
    printers.surfaceFactory = [&](const QString &printer) {
        usedPrinters.append(printer);
        return std::make_unique<RecordingSurface>();
    };
    ScriptedPrompter prompter;
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::Printed);
    QVERIFY(printers.makeCurrent(1, nullptr));
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::Printed);
    QCOMPARE(usedPrinters, (QStringList{"P1", "P2"}));
    QVERIFY(prompter.messages.isEmpty());
}

// Each measured text is a field, a digit place (-1 for other fields) and its box in millimetres,
// checked against an area of 197.3 × 284.3.
void TestPrintEngine::printableAreaMessage_data()
{
    using F = PrintField;
    QTest::addColumn<QList<MeasuredText>>("texts");
    QTest::addColumn<QString>("fields"); // "" when everything fits

    const auto box = [](double left, double top, double right, double bottom) {
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    };
    QTest::newRow("inside, edges touched")
        << QList<MeasuredText>{{F::Payee, -1, box(0, 0, 197.3, 284.3)}} << "";
    // Overflows of 0.04 mm on the left and right must still count as fitting.
    QTest::newRow("within the tolerance")
        << QList<MeasuredText>{{F::Payee, -1, box(-0.04, 0, 197.34, 10)}} << "";
    // Place 2 fits; place 1 overflows by 198.5 - 197.3 = 1.2 and place 0 by 203.5 - 197.3 = 6.2,
    // and only the larger overflow is reported for the places together.
    QTest::newRow("two digit places, the larger overflow")
        << QList<MeasuredText>{{F::AmountInFigures, 2, box(190, 20, 192, 24)},
                               {F::AmountInFigures, 1, box(197, 20, 198.5, 24)},
                               {F::AmountInFigures, 0, box(201.7, 20, 203.5, 24)}}
        << "角、分 两位超出右边 6.2 毫米";
    // Input order differs from grid order, yet the capital date is listed first. Its two texts
    // overflow the top by 0.5 and 2, and the larger, 2.0, is reported; the stub purpose overflows
    // left by 1.5 and bottom by 287.3 - 284.3 = 3.0.
    QTest::newRow("rows in grid order, several sides")
        << QList<MeasuredText>{{F::StubPurpose, -1, box(-1.5, 280, 10, 287.3)},
                               {F::CapitalDate, -1, box(100, -0.5, 120, 4)},
                               {F::CapitalDate, -1, box(130, -2, 140, 4)}}
        << "大写日期超出上边 2.0 毫米；存根用途超出左边 1.5 毫米、下边 3.0 毫米";
}

// Fitting texts must yield an empty string; otherwise the message must start with the printer
// name, the area size with one decimal and the field list, and contain two fixed phrases.
void TestPrintEngine::printableAreaMessage()
{
    QFETCH(QList<MeasuredText>, texts);
    QFETCH(QString, fields);
    const QString message = PrintableAreaProblem(texts, QStringLiteral("HP-A4"), QSizeF(197.3, 284.3));
    if (fields.isEmpty()) {
        QCOMPARE(message, QString());
        return;
    }
    QVERIFY2(message.startsWith(QStringLiteral("打印机 HP-A4 的可打印区域为 197.3 × 284.3 毫米；") + fields +
                                u'。'),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("没有打印")) && message.contains(QStringLiteral("偏移")),
             qPrintable(message));
}

// Rendering goes to a recording surface, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPrintEngine)
#include "tst_print_engine.moc"
