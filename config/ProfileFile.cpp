#include "config/ProfileFile.h"

// Placeholder until the profile reader and writer land.
namespace vozaroz {
QString ReadIniValue(const QString &, const QString &, const QString &) { return {}; }
bool WriteIniValue(const QString &, const QString &, const QString &, const std::optional<QString> &, QString *)
{
    return false;
}
bool WriteIniValues(const QString &, const QList<IniWrite> &, QString *) { return false; }
QString SettingsFilePath(const QString &programFolder) { return programFolder + QStringLiteral("/chaqueconfig.ini"); }
} // namespace vozaroz
