#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vozaroz {

class PrinterService;
class Prompter;

enum class PrinterChoice
{
    Confirmed,    // the printer was switched, the user answered "1" and the print step ran
    NotConfirmed, // the printer was switched, any other answer (Cancel too): nothing printed
    SwitchFailed, // the printer could not be made current: the user was told, nothing asked
};

// Makes the printer of list entry `index` (its text `entryText`, as the list shows it) the current
// printer, then asks "你选择打印机是:<name>,确认在此打印机上马上打印不？" (title "提示:", pre-filled
// "1"); only the answer "1", exactly, runs `printStep`. The printer stays switched whatever the
// answer. The list is filled once at start-up, so the entry is looked up by its name: a printer
// removed or renamed since then cannot be made current; the user is told why and the current
// printer stays what it was.
PrinterChoice ConfirmPrinterAndPrint(PrinterService &printers, Prompter &prompter, int index,
                                     const QString &entryText, const std::function<void()> &printStep);

// Asks through `prompter` on which printer to print: the installed printers numbered in the
// system's order (the order of the printer list), the current one's number pre-filled. The printer
// of the number answered becomes the current printer, and stays so, as a choice in the printer
// list does. False when the user cancels; when there is no printer, the answer is no listed number,
// or the printer cannot be made current, the user is told why and the current printer stays.
bool AskForPrinter(PrinterService &printers, Prompter &prompter);

// The words under the print buttons: the printer that "默认机打印↓" prints on, and the system's
// default beside it when that is another one: "当前打印机：B（系统默认：A）", "当前打印机：A";
// "系统没有默认打印机" when there is no printer to print on.
QString CurrentPrinterText(const QString &current, const std::optional<QString> &systemDefault);

} // namespace vozaroz
