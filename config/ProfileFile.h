#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vozaroz {

// The settings file: INI text in code page 936 (GBK). Sections and keys match without regard
// to case. A write replaces the value of an existing key in place and keeps every other byte;
// a new key goes at the end of its section, a new section at the end of the file. Every write
// is atomic: a failed write changes nothing.

// Reads one value, whole, with NUL characters removed and spaces trimmed at both ends.
// Anything missing reads as "". Never creates the file.
QString ReadIniValue(const QString &path, const QString &section, const QString &key);

// One entry to write; an absent value (nullopt) deletes the key.
struct IniWrite
{
    QString section;
    QString key;
    std::optional<QString> value;
};

// Writes one value (nullopt deletes the key). Returns false, with the reason in *error when
// given, when the file cannot be written or a text cannot be represented in code page 936.
bool WriteIniValue(const QString &path, const QString &section, const QString &key,
                   const std::optional<QString> &value, QString *error = nullptr);

// Applies several writes as one atomic rewrite of the file: all or nothing.
bool WriteIniValues(const QString &path, const QList<IniWrite> &writes, QString *error = nullptr);

// The settings file of a program folder: an existing file whose name matches "chaqueconfig.ini"
// without regard to case, else <folder>/chaqueconfig.ini.
QString SettingsFilePath(const QString &programFolder);

} // namespace vozaroz
