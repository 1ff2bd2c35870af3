#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vozaroz {

// The settings file: INI text in code page 936 (GBK). Sections and keys match without regard
// to case. A write replaces the value of an existing key in place and keeps every other byte;
// a new key goes at the end of its section, a new section at the end of the file. Every write
// is atomic: a failed write changes nothing.

// Reads one value, whole, with NUL characters removed and spaces trimmed at both ends; a value
// enclosed in a matching pair of double or single quotes reads without them. Anything missing
// reads as "". Never creates the file.
QString ReadIniValue(const QString &path, const QString &section, const QString &key);

// The file as read at one moment, for a caller that reads many values in one go (the loader).
class IniSnapshot final
{
public:
    // A missing file reads as empty. A file that exists but cannot be read also reads as empty;
    // then *error, when given, says so with the path and the reason: the system's, or that the
    // name is not a regular file (a link, a FIFO, a device, a folder) or that the file is larger
    // than 16 MB. A link is never followed and a FIFO never waited on.
    static IniSnapshot read(const QString &path, QString *error = nullptr);
    explicit IniSnapshot(const QByteArray &content);

    // As ReadIniValue, on the content read.
    QString value(const QString &section, const QString &key) const;

private:
    QByteArray m_data;
    // Lower-case section name to the byte range of the first section of that name.
    QHash<QByteArray, std::pair<qsizetype, qsizetype>> m_sections;
};

// One entry to write; an absent value (nullopt) deletes the key.
struct IniWrite
{
    QString section;
    QString key;
    std::optional<QString> value;
};

// Writes one value (nullopt deletes the key). Returns false, with the reason in *error when
// given, when the file cannot be written, when a text cannot be represented in code page 936,
// or when a value holds a line break.
bool WriteIniValue(const QString &path, const QString &section, const QString &key,
                   const std::optional<QString> &value, QString *error = nullptr);

// Applies several writes as one atomic rewrite of the file: all or nothing.
bool WriteIniValues(const QString &path, const QList<IniWrite> &writes, QString *error = nullptr);

// The writes that one change makes of the file's content as it stands at the moment of writing.
using IniChange = std::function<QList<IniWrite>(const QByteArray &content)>;

// Reads the file and applies the writes that `change` makes of its content, as one rewrite. Every
// write of the settings file runs this way under a lock file beside it (<file>.lock), so that
// two programs on one file never interleave their rewrites; a lock that cannot be had within
// a few seconds is reported in *error and nothing is written. A lock left by a crashed program
// is free at once. The settings file, its lock file and its copy (<file>.bak) are written only
// as regular files, never through a link: another kind of file under one of these names is
// reported with its name and nothing is written.
bool UpdateIniValues(const QString &path, const IniChange &change, QString *error = nullptr);

// Whether a file may be written or created: false, with the reason, when it or its folder is
// marked read-only, even where the process could override the mark (as root can).
bool CheckWritable(const QString &path, QString *error);

// The settings file of a program folder: an existing file whose name matches "chaqueconfig.ini"
// without regard to case, else <folder>/chaqueconfig.ini. When the folder holds several such files
// (a ChaqueConfig.INI copied from Windows beside the chaqueconfig.ini made at the first start), the
// one holding layouts; of several holding layouts the one changed last; of none, chaqueconfig.ini.
QString SettingsFilePath(const QString &programFolder);

// The names of the files in a program folder whose names match "chaqueconfig.ini" without regard
// to case, in name order.
QStringList SettingsFileVariants(const QString &programFolder);

// Whether a settings file holds a layout: a section of a row or of the offsets of any pair.
bool HoldsLayouts(const QString &path);

// Code page 936 bytes of a text; nullopt when a character cannot be represented, with that
// character in *bad when given.
std::optional<QByteArray> ToGbk(const QString &text, QString *bad = nullptr);
QString FromGbk(const QByteArray &bytes);

} // namespace vozaroz
