// Median time of one full save of a layout (62 values, one atomic rewrite) on a full settings file.
#include "FullSettings.h"
#include "config/LayoutSaver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

int main(int argc, char *argv[])
{
    using namespace vozaroz;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    if (!bench::WriteFullSettingsFile(path))
        return 1;

    // Each run writes values that differ from the last one: right is i % 7, down is -(i % 5), and
    // cell [r][k] is 10r + k + i, so run 3 puts "24" in cell [2][1].
    const int runs = 100;
    QList<qint64> ns;
    for (int i = 0; i < runs; ++i) {
        GridValues grid;
        grid.right = QString::number(i % 7);
        grid.down = QString::number(-(i % 5));
        for (int r = 0; r < FieldCount; ++r)
            for (int k = 0; k < ParamCount; ++k)
                grid.cells[r][k] = QString::number(10 * r + k + i);
        QElapsedTimer timer;
        timer.start();
        QString error;
        // Every run saves into the same two indexes of the file written above, and the timer
        // covers the whole SaveLayout call.
        const bool ok = SaveLayout(path, 7, 1, grid, &error);
        ns.append(timer.nsecsElapsed());
        if (!ok) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    // After sorting, ns[runs / 2] is index 50 of 100, the upper of the two middle times.
    std::sort(ns.begin(), ns.end());
    std::printf("SaveLayout on a full settings file (%lld bytes): median %.3f ms over %d runs\n",
                static_cast<long long>(QFileInfo(path).size()), ns[runs / 2] / 1e6, runs);
    return 0;
}
