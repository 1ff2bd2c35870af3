/*
 * Holds the single table of printed fields and the functions that pick each row's texts from a
 * cheque snapshot. Every lookup goes through the table. PrintedFieldOf indexes it by the row's
 * enum value, and a compile-time check keeps that value in step with the entry order. GridCaption
 * and RowName turn its UTF-16 strings into QString.
 */
#include "cheque/PrintField.h"

#include "cheque/ChequeSnapshot.h"

namespace vozaroz {

namespace {

using F = PrintField;
using S = FieldShape;

QStringList capitalDate(const ChequeSnapshot &c)
{
    return {c.capitalYear, c.capitalMonth, c.capitalDay};
}
QStringList figureDate(const ChequeSnapshot &c)
{
    return {c.dateFigures[0], c.dateFigures[1], c.dateFigures[2]};
}
QStringList payerBank(const ChequeSnapshot &c)
{
    return {c.payerBank};
}
QStringList payee(const ChequeSnapshot &c)
{
    return {c.payee};
}
QStringList drawerAccount(const ChequeSnapshot &c)
{
    return {c.drawerAccount};
}
QStringList capitalAmount(const ChequeSnapshot &c)
{
    return {c.capitalAmount};
}
QStringList purpose(const ChequeSnapshot &c)
{
    return {c.purpose};
}
// The stub prints the amount box's text itself, so it always agrees with the box.
QStringList boxAmount(const ChequeSnapshot &c)
{
    return {c.amount.text()};
}

// The texts of a field that prints none.
QStringList none(const ChequeSnapshot &)
{
    // Serves the DigitRow and NotPrinted rows, whose list of texts is empty.
    return {};
}

// Each entry follows PrintedField's member order: row, caption, name, shape, font size,
// switchable, texts. Only PayerBankName and DrawerAccount are switchable, and only the first five
// rows set a font size.
constexpr std::array<PrintedField, FieldCount> Fields{{
    {F::CapitalDate, u"大写日期:", u"大写日期", S::DateParts, 11, false, capitalDate},
    {F::PayerBankName, u"付款行名称:", u"付款行名称", S::Text, 10, true, payerBank},
    {F::Payee, u"收款人:", u"收款人", S::Text, 11, false, payee},
    {F::DrawerAccount, u"出票人账号:", u"出票人账号", S::Text, 10, true, drawerAccount},
    {F::AmountInWords, u"人民币大写:", u"人民币大写", S::Text, 12, false, capitalAmount},
    {F::AmountInFigures, u"人民币小写:", u"人民币小写", S::DigitRow, std::nullopt, false, none},
    {F::Purpose, u"用途:", u"用途", S::Text, std::nullopt, false, purpose},
    {F::AdditionalInfo, u"附加信息:", u"附加信息", S::NotPrinted, std::nullopt, false, none},
    {F::StubIssueDate, u"出票日期:", u"存根出票日期", S::DateParts, std::nullopt, false, figureDate},
    {F::StubPayee, u"收款人:", u"存根收款人", S::Text, std::nullopt, false, payee},
    {F::StubAmount, u"金额:", u"存根金额", S::Text, std::nullopt, false, boxAmount},
    {F::StubPurpose, u"用途:", u"存根用途", S::Text, std::nullopt, false, purpose},
}};

// Each entry stands at its row's place, so PrintedFieldOf can index the table.
constexpr bool inRowOrder()
{
    for (int i = 0; i < FieldCount; ++i) {
        // An entry out of place makes this false, and the static_assert below stops the build.
        if (static_cast<int>(Fields[static_cast<size_t>(i)].row) != i)
            return false;
    }
    return true;
}
static_assert(inRowOrder(), "PrintedFields must list the rows in the order of PrintField");

} // namespace

const std::array<PrintedField, FieldCount> &PrintedFields()
{
    return Fields;
}

const PrintedField &PrintedFieldOf(PrintField row)
{
    // There is no bounds check, so row must be one of the twelve enum values.
    return Fields[static_cast<size_t>(row)];
}

QString GridCaption(PrintField row)
{
    // caption is a terminated UTF-16 literal from the table, read up to its terminator.
    return QString::fromUtf16(PrintedFieldOf(row).caption);
}

QString RowName(PrintField row)
{
    return QString::fromUtf16(PrintedFieldOf(row).name);
}

} // namespace vozaroz
