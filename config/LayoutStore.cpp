#include "config/LayoutStore.h"

#include "config/ProfileFile.h"

// Placeholder loader until the layout store lands.
namespace vozaroz {

const QStringList &BankNames()
{
    static const QStringList names{
        QStringLiteral("中国工商银行"), QStringLiteral("中国农业银行"), QStringLiteral("中国银行"),
        QStringLiteral("中国建设银行"), QStringLiteral("中国邮政储蓄"), QStringLiteral("中国农村信用社"),
        QStringLiteral("中国民生银行"), QStringLiteral("广东发展银行"), QStringLiteral("招商银行"),
        QStringLiteral("交通银行"),     QStringLiteral("上海浦东发展银行"), QStringLiteral("华厦银行"),
        QStringLiteral("兴业银行"),     QStringLiteral("恒丰银行"), QStringLiteral("中信实业银行"),
        QStringLiteral("中国光大银行")};
    return names;
}

const QStringList &ChequeTypeNames()
{
    static const QStringList names{QStringLiteral("现金支票"), QStringLiteral("转帐支票")};
    return names;
}

QString OffsetSection(int bank, int type)
{
    return QStringLiteral("printchange-%1-%2-all").arg(bank).arg(type);
}

QString RowSection(int bank, int type, int row)
{
    return QStringLiteral("option-%1-%2-%3").arg(bank).arg(type).arg(row);
}

LayoutStore::LayoutStore(QString programFolder, Prompter &prompter)
    : m_folder(std::move(programFolder)), m_prompter(prompter)
{
}

QString LayoutStore::settingsPath() const { return SettingsFilePath(m_folder); }

void LayoutStore::countSelection()
{
    if (SelectionCount < 32767)
        ++SelectionCount;
}

bool LayoutStore::LoadLayoutProfile() { return true; }

} // namespace vozaroz
