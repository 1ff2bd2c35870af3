/*
 * Writes a settings file filled to its limits for the benchmarks, and gives them a Prompter that
 * stays silent. WriteFullSettingsFile collects every key in one list and passes it to
 * WriteIniValues in a single call. SilentPrompter answers like StreamPrompter but prints nothing
 * and keeps no failure state.
 */
#pragma once

// A settings file as a long-standing user has it: all 32 bank and cheque-type pairs saved with
// every cell filled, and a dictionary of 100 payees; the start-up default is bank 15, type 1.
#include "config/IniValueCodec.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "config/Prompter.h"

#include <cstdio>

namespace vozaroz::bench {

inline bool WriteFullSettingsFile(const QString &path)
{
    QList<IniWrite> writes;
    // Each bank and type pair gets offsets right = b - 8 and down = t - 1, so bank 0 type 0 saves
    // -8 and -1 and bank 15 type 1 saves 7 and 0.
    for (int b = 0; b < BankCount(); ++b) {
        for (int t = 0; t < ChequeTypeCount; ++t) {
            writes.append(
                {OffsetSection(b, t), QStringLiteral("right"), EncodeValue(QString::number(b - 8))});
            writes.append({OffsetSection(b, t), QStringLiteral("down"), EncodeValue(QString::number(t - 1))});
            for (int r = 1; r <= FieldCount; ++r) {
                for (int k = 1; k <= ParamCount; ++k) {
                    // Every cell holds 10 * r + k + b (bank 3, row 2, parameter 1 gives 24),
                    // except row 2 parameter 3, which holds a long bank name to test long text.
                    const QString value = (r == 2 && k == 3)
                                              ? QStringLiteral("中国建设银行北京市朝阳区分行营业部")
                                              : QString::number(10 * r + k + b);
                    writes.append({RowSection(b, t, r), QStringLiteral("P%1").arg(k), EncodeValue(value)});
                }
            }
        }
    }
    QString payees;
    // Each payee is followed by a comma, the last one included.
    for (int i = 0; i < 100; ++i)
        payees += QStringLiteral("北京第%1建筑工程有限公司,").arg(i + 1);
    writes.append({QStringLiteral("dicts"), QStringLiteral("person"), payees});
    writes.append({QStringLiteral("defaultload"), QStringLiteral("Bank"), QStringLiteral("15")});
    writes.append({QStringLiteral("defaultload"), QStringLiteral("Chaquetype"), QStringLiteral("1")});
    // On failure the caller gets false after a line on standard error.
    if (!WriteIniValues(path, writes)) {
        std::fprintf(stderr, "could not write the settings file\n");
        return false;
    }
    return true;
}

class SilentPrompter final : public Prompter
{
public:
    void showMessage(const QString &, const QString &, MessageIcon) override {}
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    bool askYesNo(const QString &, const QString &, bool defaultYes) override { return defaultYes; }
    SaveAnswer askToSave(const QString &, const QString &) override { return SaveAnswer::Cancel; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &) override { return {}; }
};

} // namespace vozaroz::bench
