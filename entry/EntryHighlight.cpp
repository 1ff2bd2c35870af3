/*
 * Supplies the entry box colours and the selection length on focus, which trims only ASCII spaces
 * from both ends and counts what lies between.
 */
#include "entry/EntryHighlight.h"

namespace vozaroz {

QColor EntryBackground()
{
    return QColor(0, 0, 255);
}

QColor EntryText()
{
    return QColor(255, 255, 255);
}

QColor EntryErrorBackground()
{
    return QColor(255, 0, 0);
}

qsizetype SelectionLengthOnFocus(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return end - begin;
}

} // namespace vozaroz
