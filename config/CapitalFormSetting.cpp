#include "config/CapitalFormSetting.h"

#include "config/ProfileFile.h"

namespace vozaroz {

CapitalForm ReadCapitalFormSetting(const QString &settingsPath)
{
    const QString value = ReadIniValue(settingsPath, QString::fromUtf16(CapitalFormSection),
                                       QString::fromUtf16(CapitalFormKey));
    return value == u"1" ? CapitalForm::Standard : CapitalForm::Customary;
}

bool WriteCapitalFormSetting(const QString &settingsPath, CapitalForm form, QString *error)
{
    return WriteIniValue(settingsPath, QString::fromUtf16(CapitalFormSection), QString::fromUtf16(CapitalFormKey),
                         form == CapitalForm::Standard ? QStringLiteral("1") : QStringLiteral("0"), error);
}

} // namespace vozaroz
