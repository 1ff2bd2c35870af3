#pragma once

#include "window/Frminput.h"

#include <memory>

namespace vozaroz {

// Loads Qt's own Chinese texts (qtbase_zh_CN: 确定, 取消, the print preview's controls) whatever
// the system's locale, since every text of the program is Chinese. A missing file changes nothing.
void LoadQtChineseTexts();

// Builds the window, runs its start-up sequence and shows it: what the program does on start.
std::unique_ptr<Frminput> OpenMainWindow(Prompter &prompter, PrinterService &printers,
                                         FrminputOptions options);

} // namespace vozaroz
