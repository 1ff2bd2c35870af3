#pragma once

#include "capital/CapitalForm.h"

#include <QString>

namespace vozaroz {

// The option "规范大写" in the settings file: [option] standardcapital=1 for the standard capital
// forms. A file without the key, or with any other value, keeps the customary forms.
inline constexpr const char16_t *CapitalFormSection = u"option";
inline constexpr const char16_t *CapitalFormKey = u"standardcapital";

CapitalForm ReadCapitalFormSetting(const QString &settingsPath);

// Stores the option (1 or 0) and keeps every other byte of the file; false with the reason in
// *error when the file cannot be written.
bool WriteCapitalFormSetting(const QString &settingsPath, CapitalForm form, QString *error = nullptr);

} // namespace vozaroz
