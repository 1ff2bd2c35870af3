#pragma once

#include "printing/PrintPreviewer.h"

#include <QSizeF>
#include <QString>
#include <memory>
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

// The previews' toolbars have the program's two print buttons, "打印" (objectName printAction;
// its tooltip names the current printer; Ctrl+P) and "选择打印机…" (choosePrinterAction), in place of
// the dialog's own print and page set-up buttons, which would open the system's print dialog or
// write a PDF file, past the printer service and the prompter, and without its orientation
// buttons (the cheque prints in portrait). Both buttons are Tab stops; either closes the preview
// with its answer.

// The calibration sheet (CalibrationSheet.h) of the cheque's layout on the same page.
void PaintCalibrationPreview(QPrinter *printer, const ChequeSnapshot &cheque,
                             const CalibrationHeading &heading,
                             std::optional<QSizeF> printableArea = std::nullopt);
void SetUpCalibrationPreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque,
                             const CalibrationHeading &heading,
                             std::optional<QSizeF> printableArea = std::nullopt);
// The previews as built by the Qt previewer, not yet shown: a test opens one without waiting on it
// (open(), not exec()) and reads its answer from PreviewAnswerOf(result()) once it is finished.
std::unique_ptr<QPrintPreviewDialog> MakeChequePreview(QWidget *parent, const ChequeSnapshot &cheque,
                                                       const QString &currentPrinter,
                                                       std::optional<QSizeF> printableArea = std::nullopt);
std::unique_ptr<QPrintPreviewDialog>
MakeCalibrationPreview(QWidget *parent, const ChequeSnapshot &cheque, const CalibrationHeading &heading,
                       const QString &currentPrinter, std::optional<QSizeF> printableArea = std::nullopt);
// The preview of a document of the program's own pages, on the document's page layout, with
// "打印" only.
std::unique_ptr<QPrintPreviewDialog> MakeDocumentPreview(QWidget *parent, const PagedDocument &document,
                                                         const QString &currentPrinter);
PreviewAnswer PreviewAnswerOf(int dialogResult);

// The PrintPreviewer of the running program: the dialogs above, modal over a parent window.
class QtPrintPreviewer final : public PrintPreviewer
{
public:
    explicit QtPrintPreviewer(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    PreviewAnswer previewCheque(const ChequeSnapshot &cheque, const QString &currentPrinter,
                                std::optional<QSizeF> printableArea) override;
    PreviewAnswer previewCalibrationSheet(const ChequeSnapshot &cheque, const CalibrationHeading &heading,
                                          const QString &currentPrinter,
                                          std::optional<QSizeF> printableArea) override;
    PreviewAnswer previewDocument(const PagedDocument &document, const QString &currentPrinter) override;

private:
    QWidget *m_parent;
};

} // namespace vozaroz
