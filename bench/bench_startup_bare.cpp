// The yardstick for the program's start: a bare QMainWindow of the same size, shown and quit as
// soon as it is on the screen.

#include "StartupProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(992, 558);
    window.show();
    vozaroz::bench::QuitWhenShown(&window);
    const int status = app.exec();
    vozaroz::bench::PrintPeakMemory();
    return status;
}
