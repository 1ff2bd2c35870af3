#include "printing/PrintPreview.h"

#include "printing/PrintEngine.h"
#include "printing/QtPrintSurface.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vozaroz {

void PaintChequePreview(QPrinter *printer, const ChequeSnapshot &cheque, std::optional<QSizeF> printableArea)
{
    QtPrintSurface surface(printer);
    if (printableArea)
        surface.markOutsidePrintableArea(*printableArea);
    RenderCheque(surface, cheque);
}

void SetUpChequePreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque,
                        std::optional<QSizeF> printableArea)
{
    dialog.printer()->setPageLayout(ChequePdfPageLayout());
    dialog.setWindowTitle(QStringLiteral("预览"));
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
