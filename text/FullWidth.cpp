/*
 * Copies the text and replaces full-width digits, the full-width full stop and the ideographic
 * space with their ASCII forms in place.
 */
#include "text/FullWidth.h"

namespace vozaroz {

QString FoldFullWidth(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        const char16_t u = c.unicode();
        // ０–９ run in order, so the offset from ０ gives the ASCII digit: ３ is 3 past ０, giving '0'
        // + 3.
        if (u >= u'０' && u <= u'９')
            c = QChar(u'0' + (u - u'０'));
        else if (u == u'．')
            c = u'.';
        else if (u == u'\u3000')
            c = u' ';
    }
    return folded;
}

} // namespace vozaroz
