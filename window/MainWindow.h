#pragma once

#include "window/Frminput.h"

#include <memory>

namespace vozaroz {

// Builds the window, runs its start-up sequence and shows it: what the program does on start.
std::unique_ptr<Frminput> OpenMainWindow(Prompter &prompter, PrinterService &printers,
                                         FrminputOptions options = {});

} // namespace vozaroz
