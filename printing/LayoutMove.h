#pragma once

// Placing a field by eye: moving a row of the layout on the page changes its position cells in the
// grid, and nothing else. The grid stays the one source of the layout; these functions only say
// which cells a move writes and what.

#include "cheque/PrintField.h"

#include <QList>
#include <QString>
#include <array>

namespace vozaroz {

// The grid as the window holds it: grid[row][k - 1] is Pk of the row (ChequeSnapshot::grid).
using LayoutGrid = std::array<std::array<QString, ParamCount>, FieldCount>;

// One cell a move writes: Pk (1..5) of a row, and its new text.
struct GridCellEdit
{
    PrintField row = PrintField::CapitalDate;
    int k = 1;
    QString text;
    bool operator==(const GridCellEdit &) const = default;
};

// The cells that place a row across the page: P1 for every row; for the capital date and the stub
// date also P3 and P5, the left edges of month and day, which move with the year as one row. The
// digit row's P1 is the 亿 column; its spacing P3 is no position and stays.
QList<int> RowLeftCells(PrintField row);

// The nearest multiple of 0.5 mm (halves away from zero).
double RoundToHalfMillimetre(double mm);

// Moving a row by (dx, dy) millimetres on the page: its first left cell goes to the nearest 0.5 mm
// of where the move takes it, and the row's other left cells move by the same distance, so that
// year, month and day keep their spacing; P2 goes to the nearest 0.5 mm of P2 + dy. A dx (dy) of 0
// leaves the left cells (P2) as they are. A cell that is not a number stays as it is: the print
// cannot place that part anyway. The year's left edge is the exception: the print reads it as its
// leading number (an empty cell is 0), and so does the move. Returns the cells whose text changes,
// as DecimalText writes numbers ("102.5", "96").
QList<GridCellEdit> MovedRowCells(const LayoutGrid &grid, PrintField row, double dx, double dy);

// The grid with the edits written in.
LayoutGrid WithEdits(LayoutGrid grid, const QList<GridCellEdit> &edits);

} // namespace vozaroz
