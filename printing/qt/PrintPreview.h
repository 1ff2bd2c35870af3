#pragma once

#include <QSizeF>
#include <optional>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace vozaroz {

struct ChequeSnapshot;
struct CalibrationHeading;

// Draws the cheque on `printer` with the print engine, exactly as a print would, without the
// amount guards and without messages. With the printable area (millimetres) of the printer the
// cheque would go to, its edges are drawn and every text outside it is drawn in red.
void PaintChequePreview(QPrinter *printer, const ChequeSnapshot &cheque,
                        std::optional<QSizeF> printableArea = std::nullopt);

// Makes `dialog` draw the cheque on the 297 × 65 mm page of its printer.
void SetUpChequePreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque,
                        std::optional<QSizeF> printableArea = std::nullopt);

// The button "预览": a modal print preview of the cheque as it would print now. Its own print
// button writes the page to a PDF file.
void ShowPrintPreview(const ChequeSnapshot &cheque, QWidget *parent,
                      std::optional<QSizeF> printableArea = std::nullopt);

// The button "校准页": the calibration sheet (CalibrationSheet.h) of the cheque's layout on the
// same page, in a modal print preview from which the user prints it; nothing prints otherwise.
void PaintCalibrationPreview(QPrinter *printer, const ChequeSnapshot &cheque, const CalibrationHeading &heading,
                             std::optional<QSizeF> printableArea = std::nullopt);
void SetUpCalibrationPreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque,
                             const CalibrationHeading &heading, std::optional<QSizeF> printableArea = std::nullopt);
void ShowCalibrationPreview(const ChequeSnapshot &cheque, const CalibrationHeading &heading, QWidget *parent,
                            std::optional<QSizeF> printableArea = std::nullopt);

} // namespace vozaroz
