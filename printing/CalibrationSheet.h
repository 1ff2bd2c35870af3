#pragma once

#include <QDate>
#include <QString>

namespace vozaroz {

class PrintSurface;
class PrinterService;
class Prompter;
struct ChequeSnapshot;

// What the calibration sheet states about itself, so that a printed sheet can be matched to its
// settings later.
struct CalibrationHeading
{
    QString bank;
    QString chequeType;
    QDate date;
};

// The cheque the sheet shows: the snapshot with a sample wherever a field would print nothing
// (壹仟贰佰叁拾肆元伍角 and ￥123450 for an empty amount, a sample date, payee, purpose …), so
// that every field of the layout is seen.
ChequeSnapshot CalibrationCheque(const ChequeSnapshot &cheque);

// The calibration sheet on the cheque's page and geometry (one unit = 1 mm from the top-left of
// the printable area): a millimetre ruler along the top and left edges, a light 10 mm grid, and
// for every text the cheque would print (ChequeFields of CalibrationCheque) a 4 mm crosshair at
// its anchor with the offsets applied, the text in its print size and, once per row, the row's
// name (RowName) in a small face; then a line with bank, cheque type, the two offsets and the
// date. Ends the document; returns what EndDoc returned.
bool RenderCalibrationSheet(PrintSurface &surface, const ChequeSnapshot &cheque,
                            const CalibrationHeading &heading);

// Prints the calibration sheet on the current printer of `printers` as a cheque is printed (same
// paper, same printable-area guard), without the amount guards: the sheet is plain paper. A failure
// is told through `prompter`. True when the job went to the printer; its number goes to *job.
bool PrintCalibrationSheet(const ChequeSnapshot &cheque, const CalibrationHeading &heading,
                           PrinterService &printers, Prompter &prompter, int *job = nullptr);

// The half length of a crosshair's arms and the ruler's tick lengths, in millimetres.
inline constexpr double CrosshairHalf = 2.0;
inline constexpr double RulerTickMm = 1.5;
inline constexpr double RulerTickFiveMm = 2.5;
inline constexpr double RulerTickTenMm = 3.5;

} // namespace vozaroz
