#include "window/MainWindow.h"

namespace vozaroz {

std::unique_ptr<Frminput> OpenMainWindow(Prompter &prompter, PrinterService &printers,
                                         FrminputOptions options)
{
    auto window = std::make_unique<Frminput>(prompter, printers, std::move(options));
    window->runStartup();
    window->show();
    return window;
}

} // namespace vozaroz
