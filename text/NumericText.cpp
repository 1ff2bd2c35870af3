#include "text/NumericText.h"

#include <QLocale>
#include <cmath>

namespace vozaroz {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Length of the decimal number at the start of s (sign, digits, "." digits, exponent); 0 when
// there is none. s holds no blanks.
qsizetype leadingNumberLength(const QString &s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        qsizetype j = i + 1;
        qsizetype frac = 0;
        while (j < n && isDigit(s[j])) {
            ++j;
            ++frac;
        }
        if (digits + frac > 0) {
            i = j;
            digits += frac;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < n && isDigit(s[j])) {
            while (j < n && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

double toDouble(QStringView number)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    if (ok)
        return v;
    // Out of the range of a double: the C locale refuses it, the sign still tells the way.
    return number.startsWith(u'-') ? -HUGE_VAL : HUGE_VAL;
}

} // namespace

double NumericValue(const QString &text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            compact.append(c);
    }
    const qsizetype len = leadingNumberLength(compact);
    if (len == 0)
        return 0.0;
    return toDouble(QStringView(compact).left(len));
}

std::optional<qint16> RoundToInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value); // the default rounding mode: halves to even
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

std::optional<double> StrictNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || leadingNumberLength(t) != t.size())
        return std::nullopt;
    const double v = toDouble(t);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

QString DecimalText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace vozaroz
