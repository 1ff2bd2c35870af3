#pragma once

namespace vozaroz {

// A layout has twelve rows of five parameters P1..P5 each.
inline constexpr int FieldCount = 12;
inline constexpr int ParamCount = 5;

// The twelve printable fields, in grid order (row 1 = CapitalDate).
enum class PrintField {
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

} // namespace vozaroz
