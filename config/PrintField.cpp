/*
 * Gives each of the twelve grid rows its caption, from a table in enum order, and its name for
 * messages.
 */
#include "config/PrintField.h"

namespace vozaroz {

QString GridCaption(PrintField row)
{
    static const char16_t *const captions[FieldCount] = {
        u"大写日期:", u"付款行名称:", u"收款人:",   u"出票人账号:", u"人民币大写:", u"人民币小写:",
        u"用途:",     u"附加信息:",   u"出票日期:", u"收款人:",     u"金额:",       u"用途:"};
    return QString::fromUtf16(captions[static_cast<int>(row)]);
}

QString RowName(PrintField row)
{
    // Drops the trailing colon, which every caption has.
    const QString caption = GridCaption(row).chopped(1);
    return row >= PrintField::StubIssueDate ? QStringLiteral("存根") + caption : caption;
}

} // namespace vozaroz
