/*
 * Reads, checks and stores the payee dictionary, one comma-terminated list under a single key of
 * the settings file. StoreName applies CheckOffer inside UpdateIniValues to the content that
 * update is given, not to a list held in memory. IsConfirmed judges the answer to QuestionPrompt.
 */
#include "entry/PayeeDictionary.h"

#include "config/ProfileFile.h"
#include "config/SettingsKeys.h"
#include "text/NumericText.h"

namespace vozaroz {

namespace PayeeDictionary {

QString Section()
{
    return DictionarySection.toString();
}

QString Key()
{
    return PayeeDictionaryKey.toString();
}

QStringList Parse(const QString &stored)
{
    QStringList pieces = stored.split(u',');
    // Compose ends every name with a comma, so a stored list's last piece is empty. An empty value
    // splits into one empty piece, which leaves an empty list.
    pieces.removeLast(); // what follows the last "," (all of a value without one)
    return pieces;
}

QString Compose(const QStringList &names)
{
    QString stored;
    for (const QString &name : names)
        stored += name + u',';
    return stored;
}

QStringList Numbers(qsizetype count)
{
    QStringList numbers;
    numbers.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        numbers.append(QString::number(i));
    return numbers;
}

Offer CheckOffer(const QStringList &names, const QString &name)
{
    // A comma inside a name would split it into two names on the next Parse.
    if (name.isEmpty() || name.contains(u','))
        return Offer::Refused;
    if (names.contains(name, Qt::CaseSensitive))
        return Offer::AlreadyPresent;
    if (names.size() >= MaxNames)
        return Offer::ListFull;
    return Offer::Ask;
}

QString QuestionPrompt()
{
    return QStringLiteral("将加入词库吗");
}

QString QuestionTitle()
{
    return QStringLiteral("提示:");
}

QString QuestionDefaultAnswer()
{
    return QStringLiteral("1");
}

bool IsConfirmed(const QString &answer)
{
    // The answer confirms only when its numeric value rounds to exactly 1, as the default answer
    // does.
    const std::optional<qint16> rounded = RoundToInt16(NumericValue(answer));
    return rounded && *rounded == 1;
}

bool StoreName(const QString &settingsPath, const QString &name, QStringList *stored, QString *error)
{
    QStringList names;
    const auto append = [&](const QByteArray &content) -> QList<IniWrite> {
        names = Parse(IniSnapshot(content).value(Section(), Key()));
        // No writes are returned when the name is not to be added; *stored still receives the list
        // as read.
        if (CheckOffer(names, name) != Offer::Ask)
            return {};
        names.append(name);
        return {{Section(), Key(), Compose(names)}};
    };
    if (!UpdateIniValues(settingsPath, append, error))
        return false;
    *stored = names;
    return true;
}

QString WriteFailedMessage()
{
    return QStringLiteral("收款人词库保存失败，未能写入配置文件。");
}

} // namespace PayeeDictionary

QString PayeeLabelText(const QString &payee)
{
    return QStringLiteral("收款人：") + payee;
}

} // namespace vozaroz
