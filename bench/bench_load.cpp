// Median time of one LayoutStore::LoadLayoutProfile on a full settings file: all 32 bank and
// cheque-type pairs saved with every cell filled, and a dictionary of 100 payees.
#include "config/IniValueCodec.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "config/Prompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

class SilentPrompter final : public vozaroz::Prompter
{
public:
    void showMessage(const QString &, const QString &, vozaroz::MessageIcon) override {}
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
};

} // namespace

int main(int argc, char *argv[])
{
    using namespace vozaroz;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));

    QList<IniWrite> writes;
    for (int b = 0; b < BankCount; ++b) {
        for (int t = 0; t < ChequeTypeCount; ++t) {
            writes.append({OffsetSection(b, t), QStringLiteral("right"), EncodeValue(QString::number(b - 8))});
            writes.append({OffsetSection(b, t), QStringLiteral("down"), EncodeValue(QString::number(t - 1))});
            for (int r = 1; r <= FieldCount; ++r) {
                for (int k = 1; k <= ParamCount; ++k) {
                    const QString value = (r == 2 && k == 3) ? QStringLiteral("中国建设银行北京市朝阳区分行营业部")
                                                             : QString::number(10 * r + k + b);
                    writes.append({RowSection(b, t, r), QStringLiteral("P%1").arg(k), EncodeValue(value)});
                }
            }
        }
    }
    QString payees;
    for (int i = 0; i < 100; ++i)
        payees += QStringLiteral("北京第%1建筑工程有限公司,").arg(i + 1);
    writes.append({QStringLiteral("dicts"), QStringLiteral("person"), payees});
    writes.append({QStringLiteral("defaultload"), QStringLiteral("Bank"), QStringLiteral("15")});
    writes.append({QStringLiteral("defaultload"), QStringLiteral("Chaquetype"), QStringLiteral("1")});
    if (!WriteIniValues(path, writes)) {
        std::fprintf(stderr, "could not write the settings file\n");
        return 1;
    }

    SilentPrompter prompter;
    const int runs = 200;
    QList<qint64> ns;
    for (int i = 0; i < runs; ++i) {
        LayoutStore store(dir.path(), prompter);
        QElapsedTimer timer;
        timer.start();
        const bool ok = store.LoadLayoutProfile();
        ns.append(timer.nsecsElapsed());
        if (!ok || store.BankIndex != 15 || store.profile.rows[1].p[2].isEmpty()) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
    }
    std::sort(ns.begin(), ns.end());
    std::printf("LoadLayoutProfile on a full settings file (%lld bytes): median %.3f ms over %d runs\n",
                static_cast<long long>(QFileInfo(path).size()), ns[runs / 2] / 1e6, runs);
    return 0;
}
