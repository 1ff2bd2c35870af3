#include "capital/CapitalAmount.h"

#include "text/NumericText.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace vozaroz {

namespace {

// Character n (1-based) is the capital of digit n for n = 1..9; character 11 is "零".
const QString &digitTable()
{
    static const QString table = QStringLiteral("壹贰叁肆伍陆柒捌玖拾零");
    return table;
}
const QString &lowerUnits()
{
    static const QString units = QStringLiteral("仟佰拾元");
    return units;
}
const QString &upperUnits()
{
    static const QString units = QStringLiteral("仟佰拾万");
    return units;
}
const QString &decimalUnits()
{
    static const QString units = QStringLiteral("角分");
    return units;
}
const QString &hundredMillionMark()
{
    static const QString mark = QStringLiteral("亿");
    return mark;
}
const QString &zeroMark()
{
    static const QString mark = QStringLiteral("零");
    return mark;
}
const QString &wholeMark()
{
    static const QString mark = QStringLiteral("整");
    return mark;
}
const QString &capitalPrefix()
{
    static const QString prefix = QStringLiteral("(人民币大写)");
    return prefix;
}

// Amounts are written with two decimals, the conversion's as the entry's.
constexpr int AmountDecimals = 2;

// The largest magnitude a currency value (four decimals in a 64-bit integer) holds.
constexpr double CurrencyLimit = 922337203685477.5807;

QString digitCapital(int g)
{
    return digitTable().mid(g - 1, 1);
}

enum class Halves
{
    ToEven,
    AwayFromZero
};

// A plain decimal text ("-123.456", no exponent) rounded in decimal to exactly `places`
// decimals. A result of zero carries no sign.
QString roundDecimalText(const QString &text, int places, Halves halves)
{
    const bool negative = text.startsWith(u'-');
    const QString body = negative ? text.mid(1) : text;
    const qsizetype dot = body.indexOf(u'.');
    QString intPart = dot < 0 ? body : body.left(dot);
    const QString frac = dot < 0 ? QString() : body.mid(dot + 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");

    QString digits = intPart + frac.left(places).leftJustified(places, u'0');
    const QString dropped = frac.mid(places);
    bool up = false;
    if (!dropped.isEmpty()) {
        const QChar first = dropped.at(0);
        bool restNonZero = false;
        for (qsizetype i = 1; i < dropped.size(); ++i)
            restNonZero = restNonZero || dropped.at(i) != u'0';
        if (first > u'5')
            up = true;
        else if (first == u'5')
            up = halves == Halves::AwayFromZero || restNonZero || (digits.back().unicode() - u'0') % 2 == 1;
    }
    if (up) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits.at(i) == u'9') {
            digits[i] = u'0';
            --i;
        }
        if (i >= 0)
            digits[i] = QChar(digits.at(i).unicode() + 1);
        else
            digits.prepend(u'1');
    }

    QString result = digits.left(digits.size() - places);
    if (places > 0)
        result += u'.' + digits.right(places);
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !zero ? u'-' + result : result;
}

// The value of a text that is a number as a whole: blanks before and after it allowed, and ","
// separating groups of three digits in its integer part (1,234.5). nullopt for anything else.
std::optional<double> wholeAmountValue(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.contains(u','))
        return StrictNumber(t);
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(?:,\\d{3})+(?:\\.\\d*)?$"));
    if (!grouped.match(t).hasMatch())
        return std::nullopt;
    return StrictNumber(QString(t).remove(u','));
}

QString amountToCapital(double amount, bool withPrefix, CapitalForm form)
{
    if (!std::isfinite(amount))
        return QString();
    const QString normalised = roundDecimalText(DecimalText(amount), AmountDecimals, Halves::AwayFromZero);
    if (normalised.size() > 12)
        return QString();
    const std::optional<double> x = StrictNumber(normalised);
    if (!x || *x < 0)
        return QString();
    QString capital = NumberToCapital(*x);
    // The standard form marks a 角 of 0 between the 元 and the 分: …元零贰分. The normalised
    // text always ends in two decimals.
    const QChar jiao = normalised.at(normalised.size() - 2);
    const QChar fen = normalised.back();
    if (form == CapitalForm::Standard && *x >= 1 && jiao == u'0' && fen != u'0')
        capital.insert(capital.lastIndexOf(lowerUnits().right(1)) + 1, zeroMark());
    return withPrefix ? capitalPrefix() + capital : capital;
}

} // namespace

QString AmountToCapital(const QString &amount, bool withPrefix, CapitalForm form)
{
    const std::optional<double> value = wholeAmountValue(amount);
    if (!value)
        return QString();
    return amountToCapital(*value, withPrefix, form);
}

QString AmountToCapital(double amount, bool withPrefix, CapitalForm form)
{
    return amountToCapital(amount, withPrefix, form);
}

QString NumberToCapital(double x)
{
    if (!std::isfinite(x))
        return QString();
    const QString t = DecimalText(x);
    const bool whole = !t.contains(u'.');
    const QString d = DecimalText(std::trunc(x));

    QString result;
    if (x < 0 || d.size() <= 8) {
        // A negative x writes no integer part at all, only its decimals.
        result = EightDigitsToCapital(x);
    } else {
        const qsizetype upperLength = d.size() - 8;
        QString high = EightDigitsToCapital(StrictNumber(d.left(upperLength)).value_or(0));
        high.chop(1); // the "元"
        high += hundredMillionMark();
        const QString lowerDigits = d.right(8);
        const QString lowText = t.right(t.size() - upperLength);
        if (lowerDigits == QStringLiteral("00000000")) {
            // Nothing below the 亿: the "元" follows it directly (壹亿元整, 贰亿元伍角).
            high += lowerUnits().right(1);
        } else if (lowerDigits.startsWith(u'0')) {
            // The 万 section begins with a zero: 壹亿零壹万…, 壹亿零伍元.
            high += zeroMark();
        }
        result = high + EightDigitsToCapital(StrictNumber(lowText).value_or(0));
    }
    if (whole)
        result += wholeMark();
    return result;
}

QString EightDigitsToCapital(double x)
{
    if (!std::isfinite(x))
        return QString();

    // Integer part, from its lowest digit upwards.
    QString out;
    const double n = std::trunc(x);
    if (n > 0) {
        const QString digits = DecimalText(n);
        QString units = lowerUnits();
        for (qsizetype i = digits.size() - 1; i >= 0; --i) {
            const int g = digits.at(i).unicode() - u'0';
            if (g != 0) {
                out = digitCapital(g) + units.right(1) + out;
            } else if (units.size() < 4) {
                if (!out.startsWith(zeroMark()) && !out.startsWith(lowerUnits().right(1)) &&
                    !out.startsWith(upperUnits().right(1)))
                    out = zeroMark() + out;
            } else {
                out = units.right(1) + out; // 元 or 万 without a digit
            }
            if (units.size() == 1)
                units = upperUnits();
            else
                units.chop(1);
        }
    }

    // Decimals.
    const QString s = DecimalText(x);
    const qsizetype dot = s.indexOf(u'.');
    if (dot < 0)
        return out;
    const QString f = s.mid(dot + 1);
    QString m = f;
    while (m.startsWith(u'0'))
        m.remove(0, 1);
    QString units = f.startsWith(u'0') ? decimalUnits().right(1) : decimalUnits().left(m.size());
    QString frac;
    for (qsizetype i = m.size() - 1; i >= 0; --i) {
        const int g = m.at(i).unicode() - u'0';
        if (g != 0)
            frac = digitCapital(g) + units.right(1) + frac;
        units.chop(1);
    }
    return out + frac;
}

QString FormatAmountText(const QString &text)
{
    const double leading = NumericValue(text);
    if (leading == 0)
        return QStringLiteral("0");
    const double value = wholeAmountValue(text).value_or(leading);
    if (!std::isfinite(value) || std::fabs(value) > CurrencyLimit)
        return text;
    const QString currency = roundDecimalText(DecimalText(value), 4, Halves::ToEven);
    return roundDecimalText(currency, AmountDecimals, Halves::AwayFromZero);
}

std::optional<DigitCells> DigitCellsOf(const QString &amount)
{
    const QString digits = QString(amount).remove(u'.');
    const qsizetype n = digits.size();
    if (n == 0 || n > DigitCellCount)
        return std::nullopt;
    DigitCells cells;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = digits.at(n - 1 - i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        cells[i] = c;
    }
    if (n < DigitCellCount)
        cells[n] = QStringLiteral("￥");
    return cells;
}

} // namespace vozaroz
