// Prints where each control of the window stands, in pixels of the window's client area, one
// line "name x y width height" each (the centre is what a click aims at). The end-to-end test
// uses it to click controls of the real program from outside; the window is built exactly as
// the program builds it, on an empty program folder.

#include "support/FakePrinterService.h"
#include "support/ScriptedPrompter.h"
#include "window/Frminput.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    using namespace vozaroz;
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    test::FakePrinterService printers;
    FrminputOptions options(dir.path());
    Frminput window(prompter, printers, options);
    window.runStartup();
    const auto &controls = window.controls();
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        const QWidget *w = it.value();
        const QPoint topLeft = w->mapTo(&window, QPoint(0, 0));
        std::printf("%s %d %d %d %d\n", qPrintable(it.key()), topLeft.x(), topLeft.y(), w->width(),
                    w->height());
    }
    return 0;
}
