// Median time of one PrintCheque run into a PDF file (the Qt print surface and the engine),
// leaving out the first run, which loads the fonts; then the same with the fits guard on.
#include "printing/PrintEngine.h"
#include "printing/qt/QtPrintSurface.h"
#include "support/SampleCheque.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const vozaroz::ChequeSnapshot cheque = vozaroz::test::sampleCheque();

    // Runs with and without the fits guard alternate, so that both see the same machine.
    constexpr int runs = 201;
    std::vector<double> plain;
    std::vector<double> guarded;
    for (int i = 0; i < 2 * runs; ++i) {
        const bool guard = i % 2 == 1;
        const QString file = dir.filePath(QStringLiteral("cheque-%1.pdf").arg(i));
        QElapsedTimer timer;
        timer.start();
        auto surface = vozaroz::OpenPdfSurface(file);
        if (guard)
            surface->refuseOutsidePrintableArea(QStringLiteral("bench"));
        const bool ok = vozaroz::RenderCheque(*surface, cheque);
        surface.reset();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        QFile::remove(file);
        if (!ok) {
            std::fprintf(stderr, "printing to %s failed\n", qPrintable(file));
            return 1;
        }
        if (i > 1)
            (guard ? guarded : plain).push_back(elapsed);
    }
    const double plainMedian = median(plain);
    const double guardedMedian = median(guarded);
    std::printf("print_cheque_pdf: median %.2f ms over %zu runs after the first (target <= 50 ms)\n",
                plainMedian, plain.size());
    std::printf(
        "print_cheque_pdf with the fits guard: median %.2f ms, the guard adds %.3f ms (target < 1 ms)\n",
        guardedMedian, guardedMedian - plainMedian);
    return 0;
}
