#pragma once

#include <QString>

namespace vozaroz {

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

// The caption of a row in the parameter grid: "大写日期:", "付款行名称:" … and for the stub's rows
// "出票日期:", "收款人:", "金额:", "用途:".
QString GridCaption(PrintField row);

// The name of a row wherever a text speaks of it (the calibration sheet, the printable-area guard,
// the save's messages): the grid's caption without its colon, and for the stub's rows, which the
// grid shows under "支票存根", with "存根" before it ("存根收款人"): the body has a 收款人 and a 用途
// row too.
QString RowName(PrintField row);

} // namespace vozaroz
