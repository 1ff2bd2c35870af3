/*
 * Checks the conversion of amounts to Chinese capital text, the normalising of typed amounts to
 * two decimals, and the splitting of an amount into digit cells, mostly through tables of inputs
 * and expected outputs. Besides the tables, an independent reader turns each capital text back
 * into cents and into a list of digit places and 零 marks. readsBackAsTheAmount compares that
 * reading with what expectedIntegerTokens derives from the decimal digits of the same amount. The
 * two work from opposite ends, so a wrong value or a misplaced 零 shows up as a mismatch over
 * thousands of amounts. Each _data slot feeds the test slot of the same name through QtTest's
 * columns.
 */
#include "capital/CapitalAmount.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <optional>

using namespace vozaroz;

namespace {

// What the reader finds in a capital amount: its value in cents, and the integer part as a list
// of tokens from the left, the place of each written digit (0 for 元 … 8 for 亿) and -1 for
// each "零".
struct ReadAmount
{
    // Holds only the 角 and 分 during the read; the integer part times 100 is added at the very end,
    // so "壹佰元伍角" gives 10050.
    qint64 cents = 0;
    // For "壹仟零壹元整" the tokens are [3, -1, 0].
    QList<int> integerTokens;
};

// An independent reader of capital amounts: the text back into cents, or nullopt when it is not
// well formed. Besides the value it checks what every capital amount must look like: digits
// followed by their unit, "零" neither doubled nor at the start nor in front of a unit or the
// end, no "零" after "元", "元" exactly when there is an integer part, "整" only at the end of a
// whole amount.
std::optional<ReadAmount> readCapital(const QString &text, QString *why)
{
    // A character's index here is its digit value; 零 sits at index 0 but is handled by its own
    // branch, so the digit branch only ever sees 壹 to 玖.
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Stores the reason through why, which must point to a string, and gives the empty result.
    auto fail = [why](const QString &reason) {
        *why = reason;
        return std::optional<ReadAmount>();
    };

    QString body = text;
    // 整 is removed before the loop so the loop never sees it; any 整 still in the body was not the
    // last character.
    const bool whole = body.endsWith(QStringLiteral("整"));
    if (whole)
        body.chop(1);
    if (body.contains(QStringLiteral("整")))
        return fail(QStringLiteral("整 not at the end"));

    ReadAmount read;
    // Their places count within the section until the section word arrives and moves them up.
    QList<qsizetype> sectionTokens; // tokens whose section word has not come yet
    // yi and wan keep the section values read before 亿 and 万, each below 10000 because a section
    // takes units up to 仟 only; integer combines them when 元 arrives.
    qint64 yi = 0, wan = 0, section = 0, integer = 0;
    int pending = -1;       // a digit waiting for its unit
    // Starting at 4 lets 仟 (3) come first; each later unit must be strictly lower, so "壹拾壹佰"
    // fails.
    int lastSmallUnit = 4;  // 拾 1, 佰 2, 仟 3: must fall within a section
    // Also set by 角 and 分, so no integer unit or 零 may follow a decimal.
    bool afterYuan = false; // the integer part is closed
    bool seenYuan = false;
    // 角 must come before 分, and each may appear once.
    int lastDecimal = 0; // 角 1, 分 2
    // Stays null until the first character is read, which is how a leading 零 is caught.
    QChar previous;

    // A section word (亿 8, 万 4, 元 0) closes the section: its pending digit stands on the word's
    // own place, and the places read so far in the section move up by the word's place.
    auto closeSection = [&](int place) {
        // A digit standing right before the word has place 0 within the section: in "壹万", 壹 gets
        // 0, then 0 + 4 = 4.
        if (pending != -1) {
            sectionTokens.append(read.integerTokens.size());
            read.integerTokens.append(0);
        }
        for (qsizetype i : std::as_const(sectionTokens))
            read.integerTokens[i] += place;
        sectionTokens.clear();
        // A pending of -1 counts as 0, so a section ending in a unit, such as "壹拾" before 万, gives
        // 10.
        const qint64 value = section + std::max(pending, 0);
        section = 0;
        pending = -1;
        // Reset so the next section may start again from 仟.
        lastSmallUnit = 4;
        return value;
    };

    for (QChar c : body) {
        const qsizetype digit = digits.indexOf(c);
        // 零 adds no value; it only leaves a -1 token for the comparison with
        // expectedIntegerTokens.
        if (c == u'零') {
            if (previous.isNull() || previous == u'零')
                return fail(QStringLiteral("零 at the start or doubled"));
            // Rejecting 零 after 元 limits the reader to the customary form; the standard form
            // writes "元零贰分".
            if (afterYuan)
                return fail(QStringLiteral("零 after 元"));
            if (pending != -1)
                return fail(QStringLiteral("零 after a digit"));
            read.integerTokens.append(-1);
        } else if (digit > 0) {
            if (pending != -1)
                return fail(QStringLiteral("two digits in a row"));
            pending = int(digit);
        } else {
            const QString units = QStringLiteral("拾佰仟");
            const qsizetype small = units.indexOf(c);
            // Checked before the unit is identified, so 零 directly before any unit word, 元, 角, 分
            // or an unknown character fails here.
            if (previous == u'零')
                return fail(QStringLiteral("零 in front of ") + c);
            if (small >= 0) {
                // small + 1 is the unit's place; 拾, 佰 and 仟 need a digit before them, may not
                // follow 元 or a decimal, and must fall strictly within the section.
                if (pending == -1 || afterYuan || small + 1 >= lastSmallUnit)
                    return fail(QStringLiteral("misplaced ") + c);
                static const qint64 factor[] = {10, 100, 1000};
                // factor follows the order of units: 拾 10, 佰 100, 仟 1000.
                section += pending * factor[small];
                lastSmallUnit = int(small) + 1;
                sectionTokens.append(read.integerTokens.size());
                read.integerTokens.append(lastSmallUnit);
                pending = -1;
            } else if (c == u'亿' || c == u'万') {
                if (afterYuan)
                    return fail(QStringLiteral("misplaced ") + c);
                const qint64 value = closeSection(c == u'亿' ? 8 : 4);
                // Zero means no digit since the last section word, e.g. "壹亿万".
                if (value == 0)
                    return fail(QStringLiteral("bare ") + c);
                if (c == u'亿') {
                    // 亿 must come before any 万 and only once; "壹万壹亿" fails here.
                    if (yi != 0 || wan != 0)
                        return fail(QStringLiteral("亿 after 万"));
                    yi = value;
                } else {
                    if (wan != 0)
                        return fail(QStringLiteral("second 万"));
                    wan = value;
                }
            } else if (c == u'元') {
                if (afterYuan)
                    return fail(QStringLiteral("second 元"));
                // For "壹亿零壹万贰仟叁佰肆拾伍元": 1 × 100000000 + 1 × 10000 + 2345 = 100012345.
                integer = yi * 100000000 + wan * 10000 + closeSection(0);
                if (integer == 0)
                    return fail(QStringLiteral("元 without an integer part"));
                afterYuan = seenYuan = true;
            } else if (c == u'角' || c == u'分') {
                const int place = c == u'角' ? 1 : 2;
                // place <= lastDecimal rejects "分" before "角" and a doubled 角.
                if (pending == -1 || place <= lastDecimal)
                    return fail(QStringLiteral("misplaced ") + c);
                // Below one yuan the text has no 元 ("伍分"), so decimals without 元 are allowed only
                // when no integer value was read before them.
                if (!seenYuan && (yi || wan || section))
                    return fail(QStringLiteral("decimals after an integer part without 元"));
                read.cents += pending * (place == 1 ? 10 : 1);
                lastDecimal = place;
                pending = -1;
                afterYuan = true;
            } else {
                return fail(QStringLiteral("unexpected character ") + c);
            }
        }
        previous = c;
    }
    // e.g. "壹佰元伍" ends with 伍 still pending.
    if (pending != -1)
        return fail(QStringLiteral("digit without a unit at the end"));
    if (previous == u'零')
        return fail(QStringLiteral("零 at the end"));
    if (!seenYuan && (yi || wan || section))
        return fail(QStringLiteral("integer part without 元"));
    // 整 is required when there are no 角 and 分 and forbidden otherwise: "壹拾元整" passes, while "壹拾元"
    // and "壹佰元伍角整" fail.
    if (whole != (read.cents == 0))
        return fail(QStringLiteral("整 present exactly when there are no 角 and 分"));
    // The integer part is added only after all checks pass, so a failed read never returns a
    // value.
    read.cents += integer * 100;
    return read;
}

// The tokens the integer part of an amount must read as: the place of every non-zero digit from
// the highest, and one "零" (-1) for each run of zero places between two non-zero digits, except
// a run that ends just above a written 万 (its 万 section holds a non-zero digit), which the 万
// itself separates. Zeros below the lowest non-zero digit are never marked.
QList<int> expectedIntegerTokens(qint64 integer)
{
    const QString digits = QString::number(integer);
    QList<int> tokens;
    int lastNonZero = -1;
    // integer > 0 keeps the digit "0" of a zero integer part from producing a token, so amounts
    // below one yuan expect no tokens.
    for (qsizetype i = 0; i < digits.size() && integer > 0; ++i) {
        // Places count from the right: in "1001" the first '1' has place 3.
        const int place = int(digits.size() - 1 - i);
        if (digits.at(i) == u'0')
            continue;
        // A gap of more than one place means zeros lie between; for 1001, lastNonZero 3 > 1, so
        // one 零 goes before place 0.
        if (lastNonZero > place + 1) {
            const int lowest = place + 1;
            bool wordWritten = false;
            // Only a run whose lowest zero is place 4 ends just above 万. For 10001000 (places 7
            // and 3), place 7 is non-zero, so the 万 is written and no 零 is expected: "壹仟万壹仟". For
            // 100001000, places 4 to 7 are all zero, giving "壹亿零壹仟".
            if (lowest == 4) {
                // p < digits.size() keeps the index inside the string for integers of fewer than
                // eight digits.
                for (int p = 4; p <= 7 && p < digits.size(); ++p)
                    wordWritten = wordWritten || digits.at(digits.size() - 1 - p) != u'0';
            }
            if (!wordWritten)
                tokens.append(-1);
        }
        tokens.append(place);
        lastNonZero = place;
    }
    return tokens;
}

// Writes cents as yuan with two decimals: 5 gives "0.05" and 1234 gives "12.34"; only non-negative
// cents are passed here.
QString centsText(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

// Each private slot runs as one QtTest test function, and a slot ending in _data supplies the rows
// for the slot of the same name.
class TestCapitalAmount final : public QObject
{
    Q_OBJECT

private slots:
    void amountToCapital_data();
    void amountToCapital();
    void prefix();
    void standardForm_data();
    void standardForm();
    void numberToCapital_data();
    void numberToCapital();
    void eightDigitsNeverWhole_data();
    void eightDigitsNeverWhole();
    void formatAmountText_data();
    void formatAmountText();
    void digitCells_data();
    void digitCells();
    void readsBackAsTheAmount();
};

// clang-format off
void TestCapitalAmount::amountToCapital_data()
{
    // expected is the empty string wherever AmountToCapital must refuse the input.
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");

    // Worked examples.
    QTest::newRow("0.05 below one yuan, 分 only") << "0.05" << "伍分";
    QTest::newRow("0.5 below one yuan, 角 only") << "0.5" << "伍角";
    QTest::newRow("10") << "10" << "壹拾元整";
    QTest::newRow("100.50 角 without 分 is not whole") << "100.50" << "壹佰元伍角";
    QTest::newRow("100.55") << "100.55" << "壹佰元伍角伍分";
    QTest::newRow("12.03 no 零 between 元 and 分") << "12.03" << "壹拾贰元叁分";
    QTest::newRow("1001") << "1001" << "壹仟零壹元整";
    QTest::newRow("1010") << "1010" << "壹仟零壹拾元整";
    QTest::newRow("10000") << "10000" << "壹万元整";
    QTest::newRow("10000000.01") << "10000000.01" << "壹仟万元壹分";
    QTest::newRow("100012345") << "100012345" << "壹亿零壹万贰仟叁佰肆拾伍元整";
    QTest::newRow("123456789.12") << "123456789.12" << "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分";

    // The 零 rules.
    QTest::newRow("101") << "101" << "壹佰零壹元整";
    QTest::newRow("110") << "110" << "壹佰壹拾元整";
    QTest::newRow("10010 zero below 万 unmarked") << "10010" << "壹万零壹拾元整";
    QTest::newRow("100000") << "100000" << "壹拾万元整";
    QTest::newRow("1000001 one 零 for a run") << "1000001" << "壹佰万零壹元整";
    QTest::newRow("1000100") << "1000100" << "壹佰万零壹佰元整";
    QTest::newRow("10000100") << "10000100" << "壹仟万零壹佰元整";
    QTest::newRow("10001000") << "10001000" << "壹仟万壹仟元整";
    QTest::newRow("1.05") << "1.05" << "壹元伍分";

    // The 亿 split.
    QTest::newRow("109999999 万 section 0999") << "109999999" << "壹亿零玖佰玖拾玖万玖仟玖佰玖拾玖元整";
    QTest::newRow("110000000") << "110000000" << "壹亿壹仟万元整";
    QTest::newRow("100000005") << "100000005" << "壹亿零伍元整";
    QTest::newRow("100001000") << "100001000" << "壹亿零壹仟元整";
    QTest::newRow("100010000") << "100010000" << "壹亿零壹万元整";
    QTest::newRow("101000000") << "101000000" << "壹亿零壹佰万元整";
    QTest::newRow("100000000 nothing below 亿") << "100000000" << "壹亿元整";
    QTest::newRow("200000000.5") << "200000000.5" << "贰亿元伍角";
    QTest::newRow("100000000.05") << "100000000.05" << "壹亿元伍分";
    QTest::newRow("999999999.99 largest, 12 characters") << "999999999.99" << "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";

    // The integer part is truncated, never rounded.
    QTest::newRow("99999999.99") << "99999999.99" << "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
    QTest::newRow("99999999.5 stays below 亿") << "99999999.5" << "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元伍角";
    QTest::newRow("199999999.5") << "199999999.5" << "壹亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元伍角";
    QTest::newRow("0.29 no binary noise") << "0.29" << "贰角玖分";
    QTest::newRow("1.1 no binary noise") << "1.1" << "壹元壹角";
    QTest::newRow("4.35") << "4.35" << "肆元叁角伍分";

    // Normalisation to two decimals comes first.
    QTest::newRow("12.345 rounds half up in decimal") << "12.345" << "壹拾贰元叁角伍分";
    QTest::newRow("0.001 becomes 0.00") << "0.001" << "整";
    QTest::newRow("99999999.999 becomes 100000000.00") << "99999999.999" << "壹亿元整";
    // Rounding comes before the length limit, so 999999999.995 becomes 1000000000.00 and is
    // refused like 1000000000.
    QTest::newRow("999999999.995 becomes 13 characters") << "999999999.995" << "";
    QTest::newRow("1000000000 is 13 characters") << "1000000000" << "";
    QTest::newRow("0 gives 整 alone") << "0" << "整";
    QTest::newRow("0.00 gives 整 alone") << "0.00" << "整";
    QTest::newRow("blanks around") << " 10 " << "壹拾元整";
    QTest::newRow("group separators") << "1,234.5" << "壹仟贰佰叁拾肆元伍角";
    QTest::newRow("exponent") << "1e3" << "壹仟元整";

    // Not an amount.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("number then letters") << "12abc" << "";
    QTest::newRow("decimal comma") << "12,5" << "";
    QTest::newRow("negative") << "-5" << "";
    QTest::newRow("negative cents") << "-0.05" << "";
}
// clang-format on

void TestCapitalAmount::amountToCapital()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    // false asks for no "(人民币大写)" prefix.
    QCOMPARE(AmountToCapital(amount, false), expected);

    // The same amount given as a number.
    bool ok = false;
    // Rows whose text converts to a double are checked again through the double overload, so
    // truncation such as 99999999.5 and half-up rounding such as 12.345 must hold there too; rows
    // such as 12abc, which do not convert, are checked as text only.
    const double number = amount.trimmed().toDouble(&ok);
    if (ok)
        QCOMPARE(AmountToCapital(number, false), expected);
}

void TestCapitalAmount::prefix()
{
    QCOMPARE(AmountToCapital(QStringLiteral("10"), true), QStringLiteral("(人民币大写)壹拾元整"));
    QCOMPARE(AmountToCapital(10.0, true), QStringLiteral("(人民币大写)壹拾元整"));
    QCOMPARE(AmountToCapital(QStringLiteral("0.05"), true), QStringLiteral("(人民币大写)伍分"));
    // No prefix on an amount that gives no text.
    QCOMPARE(AmountToCapital(QStringLiteral("1000000000"), true), QString());
    QCOMPARE(AmountToCapital(QStringLiteral("abc"), true), QString());
    QCOMPARE(AmountToCapital(std::nan(""), true), QString());
    QCOMPARE(AmountToCapital(HUGE_VAL, true), QString());
}

// clang-format off
void TestCapitalAmount::standardForm_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("customary");
    QTest::addColumn<QString>("standard");

    // A 角 of 0 before a 分 that is not: "零" after the "元".
    QTest::newRow("16409.02") << "16409.02" << "壹万陆仟肆佰零玖元贰分" << "壹万陆仟肆佰零玖元零贰分";
    QTest::newRow("325.04") << "325.04" << "叁佰贰拾伍元肆分" << "叁佰贰拾伍元零肆分";
    QTest::newRow("1000000.01 after a 万 run") << "1000000.01" << "壹佰万元壹分" << "壹佰万元零壹分";
    QTest::newRow("12.03") << "12.03" << "壹拾贰元叁分" << "壹拾贰元零叁分";
    QTest::newRow("1.05") << "1.05" << "壹元伍分" << "壹元零伍分";
    QTest::newRow("100000000.05 nothing below 亿") << "100000000.05" << "壹亿元伍分" << "壹亿元零伍分";
    QTest::newRow("rounding gives 0 角") << "7.045" << "柒元伍分" << "柒元零伍分";

    // The same in both forms.
    QTest::newRow("6007.14 one 零 inside") << "6007.14" << "陆仟零柒元壹角肆分" << "陆仟零柒元壹角肆分";
    QTest::newRow("1680.32 either form allowed") << "1680.32" << "壹仟陆佰捌拾元叁角贰分" << "壹仟陆佰捌拾元叁角贰分";
    QTest::newRow("107000.53 either form allowed") << "107000.53" << "壹拾万柒仟元伍角叁分" << "壹拾万柒仟元伍角叁分";
    QTest::newRow("0.05 below one yuan") << "0.05" << "伍分" << "伍分";
    QTest::newRow("0.5") << "0.5" << "伍角" << "伍角";
    QTest::newRow("100.50 角 without 分") << "100.50" << "壹佰元伍角" << "壹佰元伍角";
    QTest::newRow("1001 whole") << "1001" << "壹仟零壹元整" << "壹仟零壹元整";
    QTest::newRow("100000000 whole 亿") << "100000000" << "壹亿元整" << "壹亿元整";
    QTest::newRow("not an amount") << "12abc" << "" << "";
    QTest::newRow("too long") << "1000000000.01" << "" << "";
}
// clang-format on

void TestCapitalAmount::standardForm()
{
    QFETCH(QString, amount);
    QFETCH(QString, customary);
    QFETCH(QString, standard);
    QCOMPARE(AmountToCapital(amount, false, CapitalForm::Customary), customary);
    // Without a form argument AmountToCapital must give the customary text.
    QCOMPARE(AmountToCapital(amount, false), customary);
    QCOMPARE(AmountToCapital(amount, false, CapitalForm::Standard), standard);
    // The prefix is checked only on rows with text, because an empty result gets no prefix.
    if (!standard.isEmpty())
        QCOMPARE(AmountToCapital(amount, true, CapitalForm::Standard),
                 QStringLiteral("(人民币大写)") + standard);
}

// clang-format off
void TestCapitalAmount::numberToCapital_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0.0 << "整";
    QTest::newRow("10") << 10.0 << "壹拾元整";
    QTest::newRow("100.5") << 100.5 << "壹佰元伍角";
    QTest::newRow("99999999.5") << 99999999.5 << "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元伍角";
    QTest::newRow("199999999.5") << 199999999.5 << "壹亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元伍角";
    QTest::newRow("100000000") << 100000000.0 << "壹亿元整";
    QTest::newRow("300000000.3") << 300000000.3 << "叁亿元叁角";
    QTest::newRow("100000005") << 100000005.0 << "壹亿零伍元整";
    QTest::newRow("NaN") << std::nan("") << "";
    QTest::newRow("infinity") << HUGE_VAL << "";
}
// clang-format on

void TestCapitalAmount::numberToCapital()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(NumberToCapital(x), expected);
}

// clang-format off
void TestCapitalAmount::eightDigitsNeverWhole_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    // Unlike NumberToCapital, which gives "整" for 0, no 整 is ever written, so zero gives empty
    // text.
    QTest::newRow("0 writes nothing") << 0.0 << "";
    QTest::newRow("10") << 10.0 << "壹拾元";
    QTest::newRow("0.05") << 0.05 << "伍分";
    QTest::newRow("12345678.9") << 12345678.9 << "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角";
    QTest::newRow("10000000") << 10000000.0 << "壹仟万元";
}
// clang-format on

void TestCapitalAmount::eightDigitsNeverWhole()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(EightDigitsToCapital(x), expected);
}

// clang-format off
void TestCapitalAmount::formatAmountText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1234.5") << "1234.5" << "1234.50";
    QTest::newRow("already normalised") << "1234.50" << "1234.50";
    QTest::newRow("whole") << "100" << "100.00";
    QTest::newRow("below one keeps its 0") << ".05" << "0.05";
    QTest::newRow("12.344 down") << "12.344" << "12.34";
    QTest::newRow("12.346 up") << "12.346" << "12.35";
    QTest::newRow("12.345 half cent up though the double is below") << "12.345" << "12.35";
    QTest::newRow("1.005 half cent up though the double is below") << "1.005" << "1.01";
    QTest::newRow("0.29 no binary noise") << "0.29" << "0.29";
    // The rows require two roundings: first to four decimals with ties to even, then to two with
    // ties up. 12.34496 → 12.3450 → 12.35, while 12.34445 → 12.3444 → 12.34.
    QTest::newRow("four decimals kept, then two") << "12.3449" << "12.34";
    QTest::newRow("currency value first: 12.34496 is 12.3450") << "12.34496" << "12.35";
    QTest::newRow("currency value halves to even") << "12.34445" << "12.34";
    QTest::newRow("999999999.995 carries into a tenth digit") << "999999999.995" << "1000000000.00";
    QTest::newRow("0.001 rounds to zero") << "0.001" << "0.00";
    QTest::newRow("blanks around") << " 12.5 " << "12.50";
    QTest::newRow("group separators") << "1,234.5" << "1234.50";
    // Only the leading number of the text is used.
    QTest::newRow("leading number of 12abc") << "12abc" << "12.00";
    QTest::newRow("leading number of 12.5.3") << "12.5.3" << "12.50";
    QTest::newRow("negative") << "-5" << "-5.00";
    // Empty, unreadable and zero amounts give "0" with no decimals.
    QTest::newRow("empty gives 0") << "" << "0";
    QTest::newRow("letters give 0") << "abc" << "0";
    QTest::newRow("0 gives 0") << "0" << "0";
    QTest::newRow("0.00 gives 0") << "0.00" << "0";
    QTest::newRow("0 then letters gives 0") << "0abc" << "0";
    // Text whose value is out of range is returned exactly as typed.
    QTest::newRow("beyond a currency value stays as typed") << "1e16" << "1e16";
    QTest::newRow("beyond a double stays as typed") << "1e400" << "1e400";
}
// clang-format on

void TestCapitalAmount::formatAmountText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FormatAmountText(text), expected);
}

// clang-format off
void TestCapitalAmount::digitCells_data()
{
    // cells: place 0 (分) first; empty: no digit cells for this text.
    QTest::addColumn<QString>("amount");
    // Eleven cells: digits from place 0 upwards, then "￥" just above the highest digit, then empty
    // cells up to the eleventh.
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("1234.50") << "1234.50" << QStringList{"0", "5", "4", "3", "2", "1", "￥", "", "", "", ""};
    QTest::newRow("0.05") << "0.05" << QStringList{"5", "0", "0", "￥", "", "", "", "", "", "", ""};
    QTest::newRow("eleven digits, no sign") << "123456789.12"
                                            << QStringList{"2", "1", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
    // More than eleven digits leave no room, so no cells are given.
    QTest::newRow("twelve digits") << "1234567890.12" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("only the point") << "." << QStringList{};
    QTest::newRow("minus sign") << "-5.00" << QStringList{};
    // "１" is a full-width digit, and it makes the text refused.
    QTest::newRow("full-width digit") << "１2.00" << QStringList{};
}
// clang-format on

void TestCapitalAmount::digitCells()
{
    QFETCH(QString, amount);
    QFETCH(QStringList, cells);
    const std::optional<DigitCells> got = DigitCellsOf(amount);
    // A row with an empty list expects nullopt.
    QCOMPARE(got.has_value(), !cells.isEmpty());
    if (got)
        QCOMPARE(QStringList(got->begin(), got->end()), cells);
}

void TestCapitalAmount::readsBackAsTheAmount()
{
    QList<qint64> amounts;
    auto addRange = [&amounts](qint64 from, qint64 to) {
        for (qint64 c = from; c <= to; ++c)
            amounts.append(c);
    };
    // The amounts are in cents.
    addRange(1, 3000);                           // every cent up to 30 yuan
    // 9999999000 cents is 99999990.00 yuan and 10000001000 is 100000010.00, so the range crosses
    // 1亿 yuan.
    addRange(9999999000, 10000001000);           // across the 亿
    addRange(19999999900, 20000000100);          // the second 亿
    // Ends at 999999999.99, the largest amount in the tables that still gives text.
    addRange(99999998999, 99999999999);          // the largest amounts
    for (qint64 yuan = 1; yuan <= 12000; ++yuan) // whole amounts across 万
        amounts.append(yuan * 100);
    // Every pattern of zero and non-zero places over all eleven places.
    for (int mask = 1; mask < (1 << 11); ++mask) {
        qint64 cents = 0;
        for (int place = 10; place >= 0; --place)
            cents = cents * 10 + ((mask >> place) & 1 ? 7 : 0);
        amounts.append(cents);
    }
    // A fixed seed draws the same amounts in every run, so a failure can be repeated.
    QRandomGenerator random(20091015);
    // The upper bound is exclusive: cents from 1 to 99999999999.
    for (int i = 0; i < 5000; ++i)
        amounts.append(random.bounded(qint64(1), qint64(100000000000)));

    QStringList faults;
    for (qint64 cents : std::as_const(amounts)) {
        const QString text = centsText(cents);
        // cents / 100 (1234 gives 12.34) may not be exact in binary, so the double overload's
        // rounding to cents is tested over the same amounts.
        const double number = double(cents) / 100;
        // Both overloads must read back the same way; each fault names the amount, the capital
        // text and the reason.
        for (const QString &capital : {AmountToCapital(text, false), AmountToCapital(number, false)}) {
            QString why;
            const std::optional<ReadAmount> back = readCapital(capital, &why);
            if (!back)
                faults.append(text + u' ' + capital + QStringLiteral(": ") + why);
            else if (back->cents != cents)
                faults.append(text + u' ' + capital + QStringLiteral(" reads ") + centsText(back->cents));
            else if (back->integerTokens != expectedIntegerTokens(cents / 100))
                faults.append(text + u' ' + capital + QStringLiteral(": 零 misplaced"));
        }
        // The loop stops only after a whole amount, so up to eleven faults can be listed.
        if (faults.size() >= 10)
            break;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCapitalAmount)
#include "tst_capital_amount.moc"
