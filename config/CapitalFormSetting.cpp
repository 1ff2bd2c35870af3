/*
 * Maps the capital-form option to and from one ini value. "1" means Standard, and a write always
 * stores "1" or "0".
 */
#include "config/CapitalFormSetting.h"

#include "config/ProfileFile.h"
#include "config/SettingsKeys.h"

namespace vozaroz {

CapitalForm ReadCapitalFormSetting(const QString &settingsPath)
{
    const QString value = ReadIniValue(settingsPath, OptionSection.toString(), StandardCapitalKey.toString());
    // Only the exact text "1" selects Standard.
    return value == u"1" ? CapitalForm::Standard : CapitalForm::Customary;
}

bool WriteCapitalFormSetting(const QString &settingsPath, CapitalForm form, QString *error)
{
    return WriteIniValue(settingsPath, OptionSection.toString(), StandardCapitalKey.toString(),
                         form == CapitalForm::Standard ? QStringLiteral("1") : QStringLiteral("0"), error);
}

} // namespace vozaroz
