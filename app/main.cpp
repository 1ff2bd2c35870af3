#include "printing/QtPrinterService.h"
#include "window/MainWindow.h"
#include "window/QtPrompter.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vozaroz"));
    vozaroz::QtPrompter prompter;
    vozaroz::QtPrinterService printers;
    const auto window = vozaroz::OpenMainWindow(prompter, printers);
    prompter.setParent(window.get());
    return app.exec();
}
