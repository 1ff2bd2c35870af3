#pragma once

#include <QString>
#include <QStringView>

namespace vozaroz {

// Every section and key of the settings file, declared once, in the spelling the program writes:
// a rewrite must give users' files the bytes they already hold. The file's lookups ignore the
// case of section and key names (IniSnapshot::value), so a key an older copy wrote in another
// case ("p1", "bank") reads as the one declared here.

// A layout, with bank, type and row (1..FieldCount) as plain decimal numbers:
// [printchange-b-t-all] right=, down= and [option-b-t-r] P1= … P5=, every value encoded. A file
// with a section that starts with either prefix holds layouts.
inline constexpr QStringView OffsetSectionPrefix = u"printchange-";
inline constexpr QStringView RowSectionPrefix = u"option-";
inline QString OffsetSection(int bank, int type)
{
    return OffsetSectionPrefix.toString() + QStringLiteral("%1-%2-all").arg(bank).arg(type);
}
inline QString RowSection(int bank, int type, int row)
{
    return RowSectionPrefix.toString() + QStringLiteral("%1-%2-%3").arg(bank).arg(type).arg(row);
}
inline constexpr QStringView OffsetRightKey = u"right";
inline constexpr QStringView OffsetDownKey = u"down";
inline QString RowParamKey(int k) // k = 1..ParamCount
{
    return QStringLiteral("P%1").arg(k);
}

// The start-up default, as plain decimal text: [defaultload] Bank=, Chaquetype=.
inline constexpr QStringView DefaultSection = u"defaultload";
inline constexpr QStringView DefaultBankKey = u"Bank";
inline constexpr QStringView DefaultChequeTypeKey = u"Chaquetype";

// The option 规范大写: [option] standardcapital=1 (standard forms) or 0.
inline constexpr QStringView OptionSection = u"option";
inline constexpr QStringView StandardCapitalKey = u"standardcapital";

// The payee dictionary, as plain text: [dicts] person=name1,name2,
inline constexpr QStringView DictionarySection = u"dicts";
inline constexpr QStringView PayeeDictionaryKey = u"person";

// The journal of printed cheques on a server, as plain text: [journal]
// server=postgresql://user@host:port/dbname (never a password). Without it the journal is the SQLite file in
// the program folder.
inline constexpr QStringView JournalSection = u"journal";
inline constexpr QStringView JournalServerKey = u"server";

} // namespace vozaroz
