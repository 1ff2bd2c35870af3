#pragma once

// The cheque as the window hands it to the print engine, the calibration sheet, the guards and
// the journal: the values the user typed, what the window shows of them (capital texts, digit
// cells) and the layout they are printed with.

#include "capital/CapitalAmount.h"
#include "capital/CapitalForm.h"
#include "cheque/ChequeAmount.h"
#include "cheque/PrintField.h"

#include <QString>
#include <array>

namespace vozaroz {

// Everything the print engine reads from the window, taken at the moment of printing exactly as
// the controls hold it. The window fills one of these and hands it over; the engine reads
// nothing else.
struct ChequeSnapshot
{
    ChequeAmount amount;                // Text3(0), read once
    std::array<QString, 3> dateFigures; // Text1(0..2): year, month, day
    QString capitalYear;                // Labyear
    QString capitalMonth;               // Labmonth
    QString capitalDay;                 // Labday
    QString payerBank;                  // Text2(0)
    QString payee;                      // Text2(1)
    QString drawerAccount;              // Text2(2)
    QString capitalAmount;              // Labdxje
    DigitCells digits;                  // Labsmallnum2(0..10), place 0 = 分
    QString purpose;                    // Text4(0)
    // Txtset1..Txtset12, cells 1..5: grid[row - 1][k - 1] is Pk of row `row`.
    std::array<std::array<QString, ParamCount>, FieldCount> grid;
    QString offsetRight;                              // Txtright
    QString offsetDown;                               // Txtdown
    CapitalForm capitalForm = CapitalForm::Customary; // the capital forms in force (规范大写)

    // Pk (k = 1..5) of a row.
    const QString &cell(PrintField row, int k) const { return grid[static_cast<int>(row)][k - 1]; }
    QString &cell(PrintField row, int k) { return grid[static_cast<int>(row)][k - 1]; }
};

} // namespace vozaroz
