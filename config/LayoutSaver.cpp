/*
 * Turns the window's editable layout into one batch of ini writes and hands it to WriteIniValues,
 * so the file is touched only after every value has been checked and encoded. It also saves the
 * start-up default and converts offset texts for storing and nudging.
 */
#include "config/LayoutSaver.h"

#include "config/IniValueCodec.h"
#include "config/ProfileFile.h"
#include "text/NumericText.h"

namespace vozaroz {

bool SaveLayout(const QString &settingsPath, int bank, int type, const GridValues &values, QString *error)
{
    QList<IniWrite> writes;
    writes.reserve(2 + FieldCount * ParamCount);
    // Encodes one value; a value that cannot be stored refuses the whole save, naming the field.
    const auto add = [&](const QString &section, const QString &key, const QString &text,
                         const QString &field) {
        QString why;
        auto stored = EncodeValue(text, &why);
        // An empty text yields nullopt with no reason and passes through; only a nullopt that
        // carries a reason is a refusal.
        if (!stored && !why.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1：%2，未保存任何参数。").arg(field, why);
            return false;
        }
        writes.append({section, key, std::move(stored)});
        return true;
    };

    // An offset that the loader could not read back would make the whole layout unloadable.
    for (const auto &[text, field] :
         {std::pair{values.right, QStringLiteral("右移")}, std::pair{values.down, QStringLiteral("下移")}}) {
        // The offsets are range-checked before anything is encoded, so a too large offset is
        // reported even when a cell would also fail.
        if (!RoundToInt16(NumericValue(text))) {
            if (error)
                *error = QStringLiteral("%1的值超出 -32768 到 32767 的范围，未保存任何参数。").arg(field);
            return false;
        }
    }
    const QString offsets = OffsetSection(bank, type);
    if (!add(offsets, OffsetRightKey.toString(), values.right, QStringLiteral("右移")) ||
        !add(offsets, OffsetDownKey.toString(), values.down, QStringLiteral("下移")))
        return false;
    for (int r = 1; r <= FieldCount; ++r) {
        const QString section = RowSection(bank, type, r);
        for (int k = 1; k <= ParamCount; ++k) {
            // Row 3, cell 2 is named 第3行“收款人”第2格; grid row r is PrintField r - 1.
            const QString field =
                QStringLiteral("第%1行“%2”第%3格").arg(r).arg(RowName(static_cast<PrintField>(r - 1))).arg(k);
            if (!add(section, RowParamKey(k), values.cells[r - 1][k - 1], field))
                return false;
        }
    }
    // Nothing has been written until here; WriteIniValues receives all 62 entries at once.
    return WriteIniValues(settingsPath, writes, error);
}

bool SaveStartupDefault(const QString &settingsPath, int bank, int type, QString *error)
{
    const QString section = DefaultSection.toString();
    return WriteIniValues(settingsPath,
                          {{section, DefaultBankKey.toString(), QString::number(bank)},
                           {section, DefaultChequeTypeKey.toString(), QString::number(type)}},
                          error);
}

std::optional<QString> WholeOffsetText(const QString &text)
{
    const double value = NumericValue(text);
    const std::optional<qint16> whole = RoundToInt16(value);
    // "-1.5" rounds to -2, which differs from it, so the result is "-2". "3" equals its own
    // rounding and an out-of-range value has none, so both give nullopt.
    if (!whole || value == static_cast<double>(*whole))
        return std::nullopt;
    return QString::number(*whole);
}

QString NudgedOffset(const QString &text, double delta)
{
    return DecimalText(NumericValue(text) + delta);
}

} // namespace vozaroz
