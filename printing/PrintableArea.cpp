/*
 * Turns a cheque's measured ink boxes into the message shown when ink would fall outside the
 * printable area. Boxes past the tolerance are merged per layout row by their largest overflow on
 * each side, and digit cells also keep their places. The rows that lie outside are then described
 * in field order and joined into one message.
 */
#include "printing/PrintableArea.h"

#include "capital/CapitalAmount.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace vozaroz {

namespace {

// Less than this outside counts as inside: rounding of the device's margins and font metrics.
constexpr double Tolerance = 0.05;

enum Side
{
    Left,
    Top,
    Right,
    Bottom,
    SideCount
};

using Overflow = std::array<double, SideCount>; // millimetres outside, per side; 0 when inside

Overflow overflowOf(const QRectF &box, const QSizeF &area)
{
    // Positive means outside: a right edge at 216.2 on an area 210 wide gives 6.2 on the right,
    // and a left edge at -1.5 gives 1.5 on the left. A side that lies inside gives a negative
    // value.
    return {-box.left(), -box.top(), box.right() - area.width(), box.bottom() - area.height()};
}

bool isOutside(const Overflow &overflow)
{
    return std::any_of(overflow.begin(), overflow.end(), [](double d) { return d > Tolerance; });
}

QString digitPlaceName(int place)
{
    return place >= 0 && place < DigitCellCount ? DigitPlaceNames[static_cast<size_t>(place)].toString()
                                                : QString();
}

QString countInWords(qsizetype n)
{
    static const char16_t *const words[] = {u"零", u"一", u"两", u"三", u"四", u"五",
                                            u"六", u"七", u"八", u"九", u"十", u"十一"};
    // Counts up to eleven read as words, with 两 for two ("两位"); larger counts read as digits.
    return n < static_cast<qsizetype>(std::size(words)) ? QString::fromUtf16(words[n]) : QString::number(n);
}

QString millimetres(double value)
{
    return QString::number(value, 'f', 1);
}

// "超出右边 6.2 毫米、下边 1.0 毫米"
QString sidesText(const Overflow &overflow)
{
    static const char16_t *const sides[SideCount] = {u"左边", u"上边", u"右边", u"下边"};
    QStringList parts;
    for (int side = 0; side < SideCount; ++side) {
        // Only sides past the tolerance are named; the caller passes only rows that have at least
        // one such side.
        if (overflow[side] > Tolerance)
            parts << QStringLiteral("%1 %2 毫米")
                         .arg(QString::fromUtf16(sides[side]), millimetres(overflow[side]));
    }
    return QStringLiteral("超出") + parts.join(u'、');
}

void widen(Overflow &into, const Overflow &from)
{
    // Takes the maximum per side. Since rows start at zero, the negative overflows of sides that
    // lie inside never show.
    for (int side = 0; side < SideCount; ++side)
        into[side] = std::max(into[side], from[side]);
}

} // namespace

QString PrintableAreaProblem(const QList<MeasuredText> &texts, const QString &printer, const QSizeF &area)
{
    // Per row, the largest overflow on each side; the digit cells also list their places.
    std::array<Overflow, FieldCount> rows{};
    std::array<bool, FieldCount> outside{};
    QList<int> digitPlaces;
    for (const MeasuredText &text : texts) {
        const Overflow overflow = overflowOf(text.box, area);
        if (!isOutside(overflow))
            continue;
        const int row = static_cast<int>(text.row);
        widen(rows[row], overflow);
        outside[row] = true;
        // A place is listed once, however many boxes of its cell lie outside.
        if (text.digitPlace >= 0 && !digitPlaces.contains(text.digitPlace))
            digitPlaces << text.digitPlace;
    }
    QStringList fields;
    for (int row = 0; row < FieldCount; ++row) {
        if (!outside[row])
            continue;
        QString name = RowName(static_cast<PrintField>(row));
        if (static_cast<PrintField>(row) == PrintField::AmountInFigures && !digitPlaces.isEmpty()) {
            // Sorting puts the highest place first, so the cells read in the order the amount is
            // written.
            std::sort(digitPlaces.begin(), digitPlaces.end(), std::greater<>());
            QStringList places;
            for (int place : digitPlaces)
                places << digitPlaceName(place);
            // Cells at places 7 and 3 make the row's name their two place names joined by 、 and
            // then "两位".
            name = QStringLiteral("%1 %2位").arg(places.join(u'、'), countInWords(digitPlaces.size()));
        }
        fields << name + sidesText(rows[row]);
    }
    if (fields.isEmpty())
        return {};
    return QStringLiteral(
               "打印机 %1 的可打印区域为 %2 × %3 毫米；%4。\n支票没有打印。"
               "请换用可打印区域更大的打印机或纸张，或在参数中调整位置或右移、下移偏移量后再打印。")
        .arg(printer, millimetres(area.width()), millimetres(area.height()), fields.join(u'；'));
}

} // namespace vozaroz
