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

} // namespace vozaroz
