#pragma once

#include <QSizeF>
#include <QString>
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

// What the user asked for in a preview: nothing (it was closed), a print on the current printer,
// or a print on a printer yet to be chosen. The preview prints nothing itself: its toolbar has the
// program's two print buttons, "打印" (objectName printAction; its tooltip names the current
// printer) and "选择打印机…" (choosePrinterAction), in place of the dialog's own print and page
// set-up buttons, which would open the system's print dialog or write a PDF file, past the printer
// service and the prompter. Either button closes the preview with its answer.
enum class PreviewAnswer
{
    Closed,
    Print,
    PrintElsewhere,
};

// The button "预览": a modal print preview of the cheque as it would print now, on the current
// printer `currentPrinter`; returns what the user asked for.
PreviewAnswer ShowPrintPreview(const ChequeSnapshot &cheque, QWidget *parent, const QString &currentPrinter,
                               std::optional<QSizeF> printableArea = std::nullopt);

// The button "校准页": the calibration sheet (CalibrationSheet.h) of the cheque's layout on the
// same page, in a modal print preview from which the user asks for it to be printed; nothing
// prints otherwise.
void PaintCalibrationPreview(QPrinter *printer, const ChequeSnapshot &cheque,
                             const CalibrationHeading &heading,
                             std::optional<QSizeF> printableArea = std::nullopt);
void SetUpCalibrationPreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque,
                             const CalibrationHeading &heading,
                             std::optional<QSizeF> printableArea = std::nullopt);
PreviewAnswer ShowCalibrationPreview(const ChequeSnapshot &cheque, const CalibrationHeading &heading,
                                     QWidget *parent, const QString &currentPrinter,
                                     std::optional<QSizeF> printableArea = std::nullopt);

} // namespace vozaroz
