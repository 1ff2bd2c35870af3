#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

namespace vozaroz {

struct ChequeSnapshot;
struct CalibrationHeading;

// What the user asked for in a preview: nothing (it was closed), a print on the current printer,
// or a print on a printer yet to be chosen. A preview prints nothing itself.
enum class PreviewAnswer
{
    Closed,
    Print,
    PrintElsewhere,
};

// The two print previews of the program, "预览" (the cheque) and "校准页" (the calibration sheet),
// each modal, each answering what the user asked for. The window gets one, as it gets a Prompter,
// so that tests answer previews instead of waiting on a modal dialog.
class PrintPreviewer
{
public:
    virtual ~PrintPreviewer() = default;

    // The cheque as it would print now on `currentPrinter` (whose printable area, in millimetres,
    // marks what would fall outside it).
    virtual PreviewAnswer previewCheque(const ChequeSnapshot &cheque, const QString &currentPrinter,
                                        std::optional<QSizeF> printableArea) = 0;

    // The calibration sheet of the cheque's layout.
    virtual PreviewAnswer previewCalibrationSheet(const ChequeSnapshot &cheque,
                                                  const CalibrationHeading &heading,
                                                  const QString &currentPrinter,
                                                  std::optional<QSizeF> printableArea) = 0;
};

} // namespace vozaroz
