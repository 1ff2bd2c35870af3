#pragma once

#include "capital/CapitalForm.h"

#include <QString>

namespace vozaroz {

// The option "规范大写" in the settings file (OptionSection, StandardCapitalKey): 1 for the
// standard capital forms. A file without the key, or with any other value, keeps the customary
// forms.

CapitalForm ReadCapitalFormSetting(const QString &settingsPath);

// Stores the option (1 or 0) and keeps every other byte of the file; false with the reason in
// *error when the file cannot be written.
bool WriteCapitalFormSetting(const QString &settingsPath, CapitalForm form, QString *error = nullptr);

} // namespace vozaroz
