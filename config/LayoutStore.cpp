/*
 * Holds the bank-name list, which tests may swap, and loads the layout of the selected bank and
 * cheque type from the settings file into `profile`. select sets the pair. LoadLayoutProfile reads
 * that pair through readLayout and records either which pair was loaded or why the load failed,
 * for maySaveLayout. Each distinct failure is shown once until a load succeeds.
 */
#include "config/LayoutStore.h"

#include "config/IniValueCodec.h"
#include "config/ProfileFile.h"
#include "config/Prompter.h"
#include "config/SafeFile.h"
#include "text/NumericText.h"

#include <utility>

namespace vozaroz {

namespace {

QStringList &bankNameList()
{
    // Not const: BankNamesOverride swaps the whole list in and out, and every reader reaches it
    // through this function.
    static QStringList names{
        QStringLiteral("中国工商银行"), QStringLiteral("中国农业银行"),     QStringLiteral("中国银行"),
        QStringLiteral("中国建设银行"), QStringLiteral("中国邮政储蓄"),     QStringLiteral("中国农村信用社"),
        QStringLiteral("中国民生银行"), QStringLiteral("广东发展银行"),     QStringLiteral("招商银行"),
        QStringLiteral("交通银行"),     QStringLiteral("上海浦东发展银行"), QStringLiteral("华厦银行"),
        QStringLiteral("兴业银行"),     QStringLiteral("恒丰银行"),         QStringLiteral("中信实业银行"),
        QStringLiteral("中国光大银行")};
    return names;
}

} // namespace

const QStringList &BankNames()
{
    return bankNameList();
}

int BankCount()
{
    return static_cast<int>(bankNameList().size());
}

// The program's list moves into m_saved and the test's list takes its place; the destructor moves
// it back, so overlapping overrides must end in the reverse order of their start.
BankNamesOverride::BankNamesOverride(QStringList names)
    : m_saved(std::exchange(bankNameList(), std::move(names)))
{
}

BankNamesOverride::~BankNamesOverride()
{
    bankNameList() = std::move(m_saved);
}

const QStringList &ChequeTypeNames()
{
    static const QStringList names{QStringLiteral("现金支票"), QStringLiteral("转帐支票")};
    return names;
}

LayoutStore::LayoutStore(QString programFolder, Prompter &prompter)
    : m_folder(std::move(programFolder)), m_prompter(prompter)
{
}

QString LayoutStore::settingsPath() const
{
    return SettingsFilePath(m_folder);
}

void LayoutStore::select(int bank, int type)
{
    // Both indexes are narrowed to qint16. The count stops at 32767 rather than wrapping to 0,
    // which would make the next load take the start-up default again.
    m_bank = static_cast<qint16>(bank);
    m_type = static_cast<qint16>(type);
    if (m_selectionCount < 32767)
        ++m_selectionCount;
}

bool LayoutStore::maySaveLayout(int bank, int type, QString *why) const
{
    if (bank == m_loadedBank && type == m_loadedType)
        return true;
    // QStringList::value gives an empty name for an index outside a list; with no recorded
    // failure, the pair was simply never loaded.
    if (why) {
        *why = m_loadFailure.isEmpty() ? QStringLiteral("%1的%2的参数尚未读取")
                                             .arg(BankNames().value(bank), ChequeTypeNames().value(type))
                                       : m_loadFailure;
    }
    return false;
}

bool LayoutStore::LoadLayoutProfile()
{
    // Cleared before reading, so that a failed load permits no save of any pair, not even the pair
    // loaded before it.
    m_loadedBank = m_loadedType = -1;
    m_loadFailure.clear();
    if (!readLayout(settingsPath()))
        return false;
    // A success forgets the failure last shown, so the same failure in a later load is shown
    // again.
    m_toldFailure.clear();
    // Taken after the read, since readLayout may have replaced m_bank and m_type with the start-up
    // default.
    m_loadedBank = m_bank;
    m_loadedType = m_type;
    return true;
}

bool LayoutStore::readLayout(const QString &path)
{
    // Records the failure for maySaveLayout but shows it only when it differs from the one last
    // shown; it always returns false, so callers return its result.
    const auto failWith = [this](const QString &description) {
        m_loadFailure = description;
        if (description == m_toldFailure)
            return false;
        m_toldFailure = description;
        m_prompter.showMessage(QStringLiteral("描述:") + description, QStringLiteral("系统配置文件有错误"),
                               MessageIcon::Critical);
        return false;
    };

    if (KindOfName(path) == NameKind::Missing) {
        QString why;
        if (!CheckWritable(path, &why) || !CreateNewFile(path, &why).isOpen())
            return failWith(QStringLiteral("无法创建配置文件 %1：%2").arg(path, why));
    }

    // The whole file is read once per load: every value comes from the same moment.
    // A file that exists but cannot be read is not an empty one: its layouts are not known.
    QString unreadable;
    const IniSnapshot ini = IniSnapshot::read(path, &unreadable);
    if (!unreadable.isEmpty())
        return failWith(unreadable);
    // Decodes the value first when the key is stored encoded. A value that RoundToInt16 refuses is
    // reported as out of range and leaves *target as it was.
    const auto readInt16 = [&](const QString &section, const QString &key, bool encoded, qint16 *target) {
        const QString raw = ini.value(section, key);
        const QString text = encoded ? DecodeValue(raw) : raw;
        const auto value = RoundToInt16(NumericValue(text));
        if (!value) {
            // The key in lower case, whatever case the file holds it in.
            failWith(QStringLiteral("[%1] %2 的值 %3 超出 -32768 到 32767 的范围")
                         .arg(section, key.toLower(), text));
            return false;
        }
        *target = *value;
        return true;
    };

    if (m_selectionCount == 0) {
        // Each default on its own: one that cannot be read or lies outside the buttons is
        // reported and the first bank or type takes its place, so that the selected buttons, the
        // loaded layout and a later save always name the same pair.
        const QString section = DefaultSection.toString();
        const auto readDefault = [&](const QString &key, int count, const QString &what, const QString &first,
                                     qint16 *target) {
            // An unreadable default was already reported through failWith; it falls back to index
            // 0 and the load goes on instead of failing.
            if (!readInt16(section, key, false, target)) {
                *target = 0;
                return;
            }
            // With sixteen banks, a stored 20 is reported as outside 0 to 15 and replaced by the
            // first bank; this message bypasses failWith, so it is shown on every such load.
            if (*target < 0 || *target >= count) {
                m_prompter.showMessage(QStringLiteral("描述:启动默认%1 %2 不在 0 到 %3 之间，改用 %4")
                                           .arg(what)
                                           .arg(*target)
                                           .arg(count - 1)
                                           .arg(first),
                                       QStringLiteral("系统配置文件有错误"), MessageIcon::Critical);
                *target = 0;
            }
        };
        readDefault(DefaultBankKey.toString(), BankCount(), QStringLiteral("银行"), BankNames().first(),
                    &m_bank);
        readDefault(DefaultChequeTypeKey.toString(), ChequeTypeCount, QStringLiteral("支票类型"),
                    ChequeTypeNames().first(), &m_type);
    }

    const QString offsets = OffsetSection(m_bank, m_type);
    // When the right offset fails, the down offset is not read, and offsetRight keeps its earlier
    // value.
    if (!readInt16(offsets, OffsetRightKey.toString(), true, &profile.offsetRight) ||
        !readInt16(offsets, OffsetDownKey.toString(), true, &profile.offsetDown))
        return false;

    // Sections and keys count from 1, the arrays from 0; row parameters never fail the load,
    // whatever text they hold.
    for (int r = 1; r <= FieldCount; ++r) {
        const QString section = RowSection(m_bank, m_type, r);
        for (int k = 1; k <= ParamCount; ++k)
            profile.rows[r - 1].p[k - 1] = DecodeValue(ini.value(section, RowParamKey(k)));
    }
    return true;
}

} // namespace vozaroz
