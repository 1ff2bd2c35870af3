#pragma once

#include "config/LayoutStore.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace vozaroz {

// One text of a cheque as it will print: the row of the layout it comes from, the place of a
// digit cell (0 = 分 ... 10 = 亿; -1 for the other rows) and the box of its ink in millimetres
// from the top-left corner of the printable area.
struct MeasuredText
{
    PrintField row = PrintField::CapitalDate;
    int digitPlace = -1;
    QRectF box;
};

// The fits guard: "" when every box lies inside the printable area (0, 0) .. `area` of `printer`.
// Otherwise the message for the user: the printer and its printable area, each field that lies
// outside by its RowName (digit cells by their places) with how far on which side, and what to do.
QString PrintableAreaProblem(const QList<MeasuredText> &texts, const QString &printer, const QSizeF &area);

} // namespace vozaroz
