/*
 * Shows the cheque as the print engine draws it, on a printer set to PDF output inside a modal
 * print-preview dialog. SetUpChequePreview gives the printer the cheque's page layout, sizes the
 * dialog and fits the page to its width. It connects each paint request to PaintChequePreview,
 * which renders the cheque on a QtPrintSurface.
 */
#include "printing/PrintPreview.h"

#include "printing/PrintEngine.h"
#include "printing/QtPrintSurface.h"

#include <QAction>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vozaroz {

void PaintChequePreview(QPrinter *printer, const ChequeSnapshot &cheque, std::optional<QSizeF> printableArea)
{
    QtPrintSurface surface(printer);
    // With a known printable area, the surface marks what falls outside it before anything is
    // drawn.
    if (printableArea)
        surface.markOutsidePrintableArea(*printableArea);
    RenderCheque(surface, cheque);
}

void SetUpChequePreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque,
                        std::optional<QSizeF> printableArea)
{
    dialog.printer()->setPageLayout(ChequePdfPageLayout());
    dialog.setWindowTitle(QStringLiteral("预览"));
    // Large enough to read the cheque: most of the screen's width, the page fitted to that width.
    const QScreen *screen = dialog.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    // On a 1920 × 1080 screen, the width is max(900, 1536) = 1536 and the height is min(648, 600)
    // = 600.
    dialog.resize(qMax(900, room.width() * 4 / 5), qMin(room.height() * 3 / 5, 600));
    if (auto *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
        view->fitToWidth();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [cheque, printableArea](QPrinter *printer) {
                         PaintChequePreview(printer, cheque, printableArea);
                     });
}

void ShowPrintPreview(const ChequeSnapshot &cheque, QWidget *parent, std::optional<QSizeF> printableArea)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(&printer, parent);
    SetUpChequePreview(dialog, cheque, printableArea);
    dialog.exec();
}

} // namespace vozaroz
