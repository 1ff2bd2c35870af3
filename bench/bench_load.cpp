// Median time of one LayoutStore::LoadLayoutProfile on a full settings file: all 32 bank and
// cheque-type pairs saved with every cell filled, and a dictionary of 100 payees.
#include "FullSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    using namespace vozaroz;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));

    if (!bench::WriteFullSettingsFile(path))
        return 1;

    bench::SilentPrompter prompter;
    const int runs = 200;
    QList<qint64> ns;
    for (int i = 0; i < runs; ++i) {
        LayoutStore store(dir.path(), prompter);
        QElapsedTimer timer;
        timer.start();
        const bool ok = store.LoadLayoutProfile();
        ns.append(timer.nsecsElapsed());
        if (!ok || store.bankIndex() != 15 || store.profile.rows[1].p[2].isEmpty()) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
    }
    std::sort(ns.begin(), ns.end());
    std::printf("LoadLayoutProfile on a full settings file (%lld bytes): median %.3f ms over %d runs\n",
                static_cast<long long>(QFileInfo(path).size()), ns[runs / 2] / 1e6, runs);
    return 0;
}
