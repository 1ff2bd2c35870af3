#pragma once

// The printed fields of a cheque, one table: each row of the layout with its grid caption, the
// name texts give it, how its cells place its texts, the font size it sets and which of the
// cheque's values it prints. The grid, the print engine, the calibration sheet and the guards
// all read PrintedFields(); a new field is one more enum value and one more entry there.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vozaroz {

struct ChequeSnapshot;

// A layout has twelve rows of five parameters P1..P5 each.
inline constexpr int FieldCount = 12;
inline constexpr int ParamCount = 5;

// The twelve printable fields, in grid order (row 1 = CapitalDate).
enum class PrintField
{
    CapitalDate,
    PayerBankName,
    Payee,
    DrawerAccount,
    AmountInWords,
    AmountInFigures,
    Purpose,
    AdditionalInfo,
    StubIssueDate,
    StubPayee,
    StubAmount,
    StubPurpose,
};

// How a row's cells place its texts.
enum class FieldShape
{
    DateParts,  // year, month and day at P1, P3 and P5, all on the line P2
    Text,       // one text at P1, P2
    DigitRow,   // the digit cells: the highest place at P1, a column every P3, on the line P2
    NotPrinted, // shown on the drawing and kept in the journal, never printed
};

struct PrintedField
{
    PrintField row;
    const char16_t *caption; // the grid's caption: "大写日期:"
    // The name wherever a text speaks of the row (the calibration sheet, the printable-area guard,
    // the save's messages): the caption without its colon, and for the stub's rows, which the grid
    // shows under "支票存根", with "存根" before it ("存根收款人"): the body has a 收款人 and a 用途
    // row too.
    const char16_t *name;
    FieldShape shape;
    std::optional<double> fontSize; // the size the field sets; none: the size in force stays
    bool switchable;                // printed only when the numeric value of P5 is not 0
    // The texts it prints, in the order of its shape's places (none for DigitRow and NotPrinted).
    QStringList (*texts)(const ChequeSnapshot &);
};

// Every field, in grid order, which is also the order of printing.
const std::array<PrintedField, FieldCount> &PrintedFields();
const PrintedField &PrintedFieldOf(PrintField row);

// The caption of a row in the parameter grid: "大写日期:", "付款行名称:" … and for the stub's rows
// "出票日期:", "收款人:", "金额:", "用途:".
QString GridCaption(PrintField row);

// The name of a row wherever a text speaks of it (PrintedField::name).
QString RowName(PrintField row);

} // namespace vozaroz
