#pragma once

#include "printing/PagedDocument.h"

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

// The print previews of the program, "预览" (the cheque), "校准页" (the calibration sheet) and that
// of a document of its own pages (the cheque register), each modal, each answering what the user
// asked for. The window gets one, as it gets a Prompter,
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

    // A document of the program's own pages, which prints only on `currentPrinter` (Print or
    // Closed).
    virtual PreviewAnswer previewDocument(const PagedDocument &document, const QString &currentPrinter) = 0;
};

} // namespace vozaroz
