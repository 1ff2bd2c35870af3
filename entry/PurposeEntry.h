#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

namespace vozaroz {

// The purpose box Text4(0), its quick codes and offset commands, the purpose list
// Listusefor/Listusefor2 and the additional-information box Text4(1). The window reads the box
// texts, calls these rules and writes back what they return.

// The purpose quick codes, in the order of the purpose list: the one table of them. Typing a code
// in the purpose box, picking a line of the purpose list and the help text all read it.
struct PurposeCode
{
    QStringView code;
    QStringView purpose;
};
inline constexpr std::array<PurposeCode, 3> PurposeCodes{{
    {u"1", u"差旅费"},
    {u"2", u"备用金"},
    {u"3", u"货款"},
}};

// What the whole purpose text asks for when the box is left. Only an exact, case-sensitive match
// of the whole text counts: " 1" and "1 " are free text.
struct PurposeCommand
{
    enum class Kind
    {
        FreeText,  // anything else: nothing happens
        Help,      // ".9": show PurposeHelpText, empty the box, keep the focus
        QuickCode, // a code of PurposeCodes ("1", "2", "3"): the box and both purpose labels take `purpose`,
                   // focus to Text4(1)
        Offset,    // "*+", "*-" (Txtright), ".+", ".-" (Txtdown): nudge, empty the box, keep the focus
    };
    enum class OffsetBox
    {
        Right,
        Down
    };

    Kind kind = Kind::FreeText;
    QString purpose;                        // QuickCode
    OffsetBox offsetBox = OffsetBox::Right; // Offset
    int step = 0;                           // Offset: +1 or -1
};

PurposeCommand ClassifyPurposeText(const QString &text);

// The offset box text after a nudge of step: the whole text read as a number (blanks around it
// allowed), 0 when it is not one (empty, abc, 12abc), plus step, written as plain decimal text
// (0 + 1 → 1, 0 - 1 → -1, 2.5 + 1 → 3.5).
QString NudgedOffsetText(const QString &offsetText, int step);

// The purpose list and its number list, in the order of PurposeCodes: 差旅费 备用金 货款 and 1 2 3.
QStringList PurposeListNames();
QStringList PurposeListNumbers();

// "用途快捷代码:" and each code with its purpose ("用途快捷代码:1差旅费 2备用金 3货款"), shown for
// ".9" and on a click on Label7.
QString PurposeHelpText();

// "用途：" + purpose (Labusefor) and "用  途：" + purpose (Labuserfor2).
QString PurposeLabelText(const QString &purpose);
QString StubPurposeLabelText(const QString &purpose);

// "附加信息：" + text (Labinfoadd).
QString AdditionalInfoLabelText(const QString &text);

} // namespace vozaroz
