#pragma once

namespace vozaroz {

// Which capital forms the cheque carries. Customary: the forms users' cheques have carried for
// years. Standard: the forms of the payment rules for writing cheques, which add a "零" where
// the customary forms leave a zero unmarked (…元零贰分, 零壹拾月, 零贰拾日).
enum class CapitalForm
{
    Customary,
    Standard,
};

} // namespace vozaroz
