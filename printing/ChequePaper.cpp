/*
 * Chooses the paper size a cheque job asks the printer for, and the name the spooler is given for
 * it.
 */
#include "printing/ChequePaper.h"

#include <algorithm>

namespace vozaroz {

namespace {

// Millimetres with at most two decimals and no trailing zeros: 297, 65.5, 215.9.
QString millimetres(double value)
{
    // Two decimals, then trailing zeros and a bare point are dropped: 65.50 becomes 65.5, and
    // 297.00 becomes 297. then 297. The point stops the loop, so 100.00 ends as 100, not 1.
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

QPageSize ChequePaper(const QList<QPageSize> &supported, const QPageSize &queueDefault)
{
    const bool offersA3 = std::any_of(supported.begin(), supported.end(),
                                      [](const QPageSize &size) { return size.id() == QPageSize::A3; });
    if (offersA3)
        return QPageSize(QPageSize::A3);
    if (queueDefault.isValid())
        return queueDefault;
    return QPageSize(QPageSize::A4);
}

QString SpoolerMediaName(const QPageSize &paper)
{
    if (paper.id() != QPageSize::Custom)
        return paper.key();
    const QSizeF size = paper.size(QPageSize::Millimeter);
    // For example, 215.9 by 65 mm gives Custom.215.9x65mm.
    return QStringLiteral("Custom.%1x%2mm").arg(millimetres(size.width()), millimetres(size.height()));
}

} // namespace vozaroz
