#include "printing/PrintPreview.h"

#include "printing/PrintEngine.h"
#include "printing/QtPrintSurface.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vozaroz {

void PaintChequePreview(QPrinter *printer, const ChequeSnapshot &cheque)
{
    QtPrintSurface surface(printer);
    RenderCheque(surface, cheque);
}

void SetUpChequePreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque)
{
    dialog.printer()->setPageLayout(ChequePdfPageLayout());
    dialog.setWindowTitle(QStringLiteral("预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [cheque](QPrinter *printer) { PaintChequePreview(printer, cheque); });
}

void ShowPrintPreview(const ChequeSnapshot &cheque, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(&printer, parent);
    SetUpChequePreview(dialog, cheque);
    dialog.exec();
}

} // namespace vozaroz
