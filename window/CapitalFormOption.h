#pragma once

namespace vozaroz {

class Frminput;

// The check box "规范大写" (Chkstandardcapital).
void AttachCapitalFormOption(Frminput &window);

// The start-up step before the capital date is drawn: the option from the settings file into
// Chkstandardcapital and the window's capital forms.
void LoadCapitalFormOption(Frminput &window);

} // namespace vozaroz
