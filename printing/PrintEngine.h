#pragma once

#include "cheque/ChequeSnapshot.h"
#include "printing/PrinterService.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace vozaroz {

class PrintSurface;
class PrinterService;
class Prompter;

// The amount guard: true when the amount box holds a positive amount of at most nine integer
// digits as the amount box reads it (AmountBoxProblem, entry/AmountEntry.h).
bool AmountIsPrintable(const ChequeSnapshot &cheque);

// The digit cells and the stub must describe the amount of the amount box: the cells hold its
// digits without the decimal point, right-aligned from place 0, "￥" just above the highest digit
// when fewer than 11 places are used, and nothing else. The stub prints the amount box itself, so
// it always agrees. Returns "" when they agree, otherwise the message for the user.
QString DigitCellsProblem(const ChequeSnapshot &cheque);

// The capital amount must be the capital text of the amount box in the form in force. Returns "" when it is,
// otherwise the message for the user.
QString CapitalAmountProblem(const ChequeSnapshot &cheque);

// Both checks above, the digit cells first; "" when the cheque may be printed.
QString AmountConsistencyProblem(const ChequeSnapshot &cheque);

// The cheque's page in millimetres.
inline constexpr double ChequePageWidth = 297;
inline constexpr double ChequePageHeight = 65;

// The page setup: orientation, scale mode, paper, then the logical page 297 × 65 with its origin
// at the top-left corner of the printable area. Stops at the first setting that fails and
// returns false; the later settings are then not applied.
bool SetupPrinterPage(PrintSurface &surface);

// One text of the cheque as the engine prints it, in printing order: the row, the digit place
// (0 = 分; -1 outside the digit grid), the font size the field sets (none: the size in force), its
// place in millimetres with the offsets applied (none where a position cannot be computed: the
// surface then keeps the place the previous text left) and the text.
struct PlacedField
{
    PrintField row = PrintField::CapitalDate;
    int digitPlace = -1;
    std::optional<double> fontSize;
    std::optional<double> x;
    std::optional<double> y;
    QString text;
};

// The texts of the cheque that RenderCheque prints, with their places.
QList<PlacedField> ChequeFields(const ChequeSnapshot &cheque);

// The font size in force after a field of `row` (the digit grid sets 10 after the capital
// amount, and the later rows keep it); `size` is the size before.
double FontSizeAfter(const PlacedField &field, double size);

// Sets the surface up and prints the fifteen fields of the cheque, then ends the document.
// Every step that fails is skipped and the run goes on. Returns what EndDoc returned: false when
// the job could not be handed to the printer (the surface's errorText() says why).
bool RenderCheque(PrintSurface &surface, const ChequeSnapshot &cheque);

// One job on the current printer of `printers`, drawn by `render`, which ends the document and
// returns what EndDoc returned. A printer that cannot be opened or a job that was not handed on is
// told through `prompter`. True when the job went to the printer; its number then goes to *job
// (0 when the printer gives none).
bool PrintOnCurrentPrinter(PrinterService &printers, Prompter &prompter,
                           const std::function<bool(PrintSurface &)> &render, int *job = nullptr,
                           const QString &jobTitle = ChequeJobTitle());

enum class PrintOutcome
{
    Printed,           // the job went to the printer
    AmountNotPositive, // no amount, not an amount, or too large: nothing printed, the user was told
                       // why; the amount box gets the focus
    AmountsDisagree,   // nothing printed, the user was told why; the amount box gets the focus
    PrinterFailed,     // no printer, the printer is gone, or the job was refused; the user was told
};

// The whole print of one cheque on the current printer of `printers`: the amount guard, the
// consistency guard, then one job. Messages go through `prompter`; the window only moves the
// focus to the amount box when FocusAmountBox(outcome) says so. A printed cheque's job number
// goes to *job (0 when the printer gives none). The job goes under the name `jobTitle`.
PrintOutcome PrintCheque(const ChequeSnapshot &cheque, PrinterService &printers, Prompter &prompter,
                         int *job = nullptr, const QString &jobTitle = ChequeJobTitle());

bool FocusAmountBox(PrintOutcome outcome);

// Title of every message of printing.
inline constexpr const char16_t *PrintMessageTitle = u"提示:";

} // namespace vozaroz
