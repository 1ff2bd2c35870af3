#pragma once

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace vozaroz {

struct ChequeSnapshot;

// Draws the cheque on `printer` with the print engine, exactly as a print would, without the
// amount guards and without messages.
void PaintChequePreview(QPrinter *printer, const ChequeSnapshot &cheque);

// Makes `dialog` draw the cheque on the 297 × 65 mm page of its printer.
void SetUpChequePreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque);

// The button "预览": a modal print preview of the cheque as it would print now. Its own print
// button writes the page to a PDF file.
void ShowPrintPreview(const ChequeSnapshot &cheque, QWidget *parent);

} // namespace vozaroz
