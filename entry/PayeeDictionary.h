#pragma once

#include <QString>
#include <QStringList>

namespace vozaroz {

// The payee dictionary: the names of earlier payees, kept in the settings file under section
// "dicts", key "person" (DictionarySection, PayeeDictionaryKey in config/SettingsKeys.h) as plain text, every
// name followed by "," (name1,name2,). In memory it is the payee list Listman with its parallel number list
// Listman2 ("1", "2", …). The window reads and writes the settings file and the lists; these rules say what
// goes where.

namespace PayeeDictionary {

inline constexpr int MaxNames = 100;

QString Section(); // DictionarySection, "dicts"
QString Key();     // PayeeDictionaryKey, "person"

// The names of a stored value, in stored order: every piece that a "," ends. "a,b," gives a
// and b; "a,b" gives only a (a last piece without its comma is not a name); ",a," gives "" and
// a (empty pieces are kept); "" gives none.
QStringList Parse(const QString &stored);

// The stored value of a list of names: each name followed by ",".
QString Compose(const QStringList &names);

// "1" … "count", the number list beside the names.
QStringList Numbers(qsizetype count);

enum class Offer
{
    Ask,            // not yet in the list: ask whether to add it
    AlreadyPresent, // equals a name of the list exactly (case-sensitive)
    ListFull,       // the list already holds MaxNames names or more
    Refused,        // empty, or contains "," and would come back as two names
};

// Whether a payee may be offered for the dictionary.
Offer CheckOffer(const QStringList &names, const QString &name);

// The input box that asks: prompt "将加入词库吗", title "提示:", pre-filled answer "1".
QString QuestionPrompt();
QString QuestionTitle();
QString QuestionDefaultAnswer();

// Whether the answer confirms: its numeric value rounded to a whole number (halves to the even
// neighbour) is 1. "1" and "1.4" confirm; "0", "2", "1.5", "" (also a cancelled box) do not.
bool IsConfirmed(const QString &answer);

// Adds a name to the dictionary that the settings file holds at the moment of writing (not to a
// copy read earlier, which another program may have extended since): nothing is written when the
// stored list holds it already or is full (CheckOffer). *stored receives the stored names
// afterwards. False, with the reason in *error, when the file could not be written.
bool StoreName(const QString &settingsPath, const QString &name, QStringList *stored, QString *error);

// The message when the new stored value could not be written. The name is then not added to
// the lists either, so that they stay the copy of what the file holds.
QString WriteFailedMessage();

} // namespace PayeeDictionary

// "收款人：" + payee, the payee line of the body (Labforman) and of the stub (Labforman2).
QString PayeeLabelText(const QString &payee);

} // namespace vozaroz
