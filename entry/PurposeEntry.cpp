#include "entry/PurposeEntry.h"

#include "text/NumericText.h"

namespace vozaroz {

PurposeCommand ClassifyPurposeText(const QString &text)
{
    using Kind = PurposeCommand::Kind;
    using Box = PurposeCommand::OffsetBox;
    PurposeCommand command;
    if (text == QStringLiteral(".9")) {
        command.kind = Kind::Help;
    } else if (text == QStringLiteral("1") || text == QStringLiteral("2") || text == QStringLiteral("3")) {
        command.kind = Kind::QuickCode;
        command.purpose = PurposeListNames().at(text.toInt() - 1);
    } else if (text == QStringLiteral("*+") || text == QStringLiteral("*-") || text == QStringLiteral(".+") ||
               text == QStringLiteral(".-")) {
        command.kind = Kind::Offset;
        command.offsetBox = text.startsWith(u'*') ? Box::Right : Box::Down;
        command.step = text.endsWith(u'+') ? 1 : -1;
    }
    return command;
}

QString NudgedOffsetText(const QString &offsetText, int step)
{
    return DecimalText(StrictNumber(offsetText).value_or(0) + step);
}

QStringList PurposeListNames()
{
    return {QStringLiteral("差旅费"), QStringLiteral("备用金"), QStringLiteral("货款")};
}

QStringList PurposeListNumbers()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
}

QString PurposeHelpText()
{
    return QStringLiteral("用途快捷代码:1差旅费 2备用金 3货款");
}

QString PurposeLabelText(const QString &purpose)
{
    return QStringLiteral("用途：") + purpose;
}

QString StubPurposeLabelText(const QString &purpose)
{
    return QStringLiteral("用  途：") + purpose;
}

QString AdditionalInfoLabelText(const QString &text)
{
    return QStringLiteral("附加信息：") + text;
}

} // namespace vozaroz
