/*
 * Works out which position cells of a layout grid a move of one row rewrites, and the new texts.
 * MovedRowCells reads the row's left cells and its top cell P2 through positionOf, rounds the
 * moved lead cell to half a millimetre, and collects only changed texts through write. WithEdits
 * then writes the collected edits into a copy of the grid.
 */
#include "printing/LayoutMove.h"

#include "text/NumericText.h"

#include <cmath>
#include <optional>

namespace vozaroz {

namespace {

bool isDateRow(PrintField row)
{
    return row == PrintField::CapitalDate || row == PrintField::StubIssueDate;
}

// A position cell as the print reads it; nullopt where the print cannot place the part.
std::optional<double> positionOf(const LayoutGrid &grid, PrintField row, int k)
{
    // The grid is indexed from 0 while k counts from 1, so Pk sits at k - 1.
    const QString &text = grid[static_cast<int>(row)][k - 1];
    if (row == PrintField::CapitalDate && k == 1) {
        const double lenient = NumericValue(text);
        return std::isfinite(lenient) ? std::optional<double>(lenient) : std::nullopt;
    }
    return StrictNumber(text);
}

void write(QList<GridCellEdit> &edits, const LayoutGrid &grid, PrintField row, int k, double value)
{
    // Adding 0.0 turns -0.0 into +0.0, so a row moved exactly onto 0 gets the same text as an
    // unmoved 0.
    const QString text = DecimalText(value + 0.0);
    if (text != grid[static_cast<int>(row)][k - 1])
        edits.append({row, k, text});
}

} // namespace

QList<int> RowLeftCells(PrintField row)
{
    if (isDateRow(row))
        return {1, 3, 5};
    return {1};
}

double RoundToHalfMillimetre(double mm)
{
    return std::round(mm * 2) / 2;
}

QList<GridCellEdit> MovedRowCells(const LayoutGrid &grid, PrintField row, double dx, double dy)
{
    QList<GridCellEdit> edits;
    if (dx != 0 && std::isfinite(dx)) {
        const QList<int> cells = RowLeftCells(row);
        if (const std::optional<double> lead = positionOf(grid, row, cells.first())) {
            // Only the lead cell is rounded; the others keep the lead's actual shift. Lead 102.3
            // with dx 0.4 gives 102.7, rounded to 102.5, a shift of 0.2, so a month edge at 140
            // becomes 140.2.
            const double moved = RoundToHalfMillimetre(*lead + dx);
            const double shift = moved - *lead;
            write(edits, grid, row, cells.first(), moved);
            for (qsizetype i = 1; i < cells.size(); ++i) {
                if (const std::optional<double> left = positionOf(grid, row, cells[i]))
                    write(edits, grid, row, cells[i], *left + shift);
            }
        }
    }
    if (dy != 0 && std::isfinite(dy)) {
        // A top cell that is not a number stays unchanged, even when dx moved the left cells.
        if (const std::optional<double> top = positionOf(grid, row, 2))
            write(edits, grid, row, 2, RoundToHalfMillimetre(*top + dy));
    }
    return edits;
}

LayoutGrid WithEdits(LayoutGrid grid, const QList<GridCellEdit> &edits)
{
    for (const GridCellEdit &edit : edits)
        grid[static_cast<int>(edit.row)][edit.k - 1] = edit.text;
    return grid;
}

} // namespace vozaroz
