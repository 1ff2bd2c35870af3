/*
 * Turns the purpose box text into a command and builds the purpose list, its number list, the help
 * text and the label texts. Everything reads the single PurposeCodes table, so codes, list lines
 * and help stay in the same order. ClassifyPurposeText says what the text asks for; for an Offset
 * command the window then uses NudgedOffsetText for the new offset.
 */
#include "entry/PurposeEntry.h"

#include "text/NumericText.h"

#include <algorithm>

namespace vozaroz {

PurposeCommand ClassifyPurposeText(const QString &text)
{
    using Kind = PurposeCommand::Kind;
    using Box = PurposeCommand::OffsetBox;
    PurposeCommand command;
    // ".9" is tested before the code table, so it would win even if a code were ".9".
    if (text == QStringLiteral(".9")) {
        command.kind = Kind::Help;
    } else if (const auto quick = std::find_if(PurposeCodes.begin(), PurposeCodes.end(),
                                               [&text](const PurposeCode &c) { return text == c.code; });
               quick != PurposeCodes.end()) {
        command.kind = Kind::QuickCode;
        command.purpose = quick->purpose.toString();
    } else if (text == QStringLiteral("*+") || text == QStringLiteral("*-") || text == QStringLiteral(".+") ||
               text == QStringLiteral(".-")) {
        command.kind = Kind::Offset;
        // The first sign picks the box and the last the direction: "*+" gives Right with +1, ".-"
        // gives Down with -1.
        command.offsetBox = text.startsWith(u'*') ? Box::Right : Box::Down;
        command.step = text.endsWith(u'+') ? 1 : -1;
    }
    // Any text that matches nothing, such as " 1", leaves the default FreeText.
    return command;
}

QString NudgedOffsetText(const QString &offsetText, int step)
{
    // Text that is not a number counts as 0: "abc" with step -1 gives "-1".
    return DecimalText(StrictNumber(offsetText).value_or(0) + step);
}

QStringList PurposeListNames()
{
    QStringList names;
    for (const PurposeCode &c : PurposeCodes)
        names.append(c.purpose.toString());
    return names;
}

QStringList PurposeListNumbers()
{
    QStringList numbers;
    for (const PurposeCode &c : PurposeCodes)
        numbers.append(c.code.toString());
    return numbers;
}

QString PurposeHelpText()
{
    QStringList codes;
    for (const PurposeCode &c : PurposeCodes)
        codes.append(c.code.toString().append(c.purpose));
    return QStringLiteral("用途快捷代码:") + codes.join(u' ');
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
