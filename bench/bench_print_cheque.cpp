// Median time of one PrintCheque run into a PDF file (the Qt print surface and the engine),
// leaving out the first run, which loads the fonts.
#include "printing/PrintEngine.h"
#include "printing/QtPrintSurface.h"
#include "support/SampleCheque.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const vozaroz::ChequeSnapshot cheque = vozaroz::test::sampleCheque();

    constexpr int runs = 41;
    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        const QString file = dir.filePath(QStringLiteral("cheque-%1.pdf").arg(i));
        QElapsedTimer timer;
        timer.start();
        auto surface = vozaroz::OpenPdfSurface(file);
        const bool ok = vozaroz::RenderCheque(*surface, cheque);
        surface.reset();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!ok) {
            std::fprintf(stderr, "printing to %s failed\n", qPrintable(file));
            return 1;
        }
        if (i > 0)
            millis.push_back(elapsed);
    }
    std::sort(millis.begin(), millis.end());
    std::printf("print_cheque_pdf: median %.2f ms over %zu runs after the first (target <= 50 ms)\n",
                millis[millis.size() / 2], millis.size());
    return 0;
}
