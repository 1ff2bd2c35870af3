#include "printing/qt/PrintPreview.h"

#include "printing/CalibrationSheet.h"
#include "printing/PrintEngine.h"
#include "printing/qt/QtPrintSurface.h"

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
    if (printableArea)
        surface.markOutsidePrintableArea(*printableArea);
    RenderCheque(surface, cheque);
}

void PaintCalibrationPreview(QPrinter *printer, const ChequeSnapshot &cheque, const CalibrationHeading &heading,
                             std::optional<QSizeF> printableArea)
{
    QtPrintSurface surface(printer);
    if (printableArea)
        surface.markOutsidePrintableArea(*printableArea);
    RenderCalibrationSheet(surface, cheque, heading);
}

namespace {

void setUpPreview(QPrintPreviewDialog &dialog, const QString &title, std::function<void(QPrinter *)> paint)
{
    dialog.printer()->setPageLayout(ChequePdfPageLayout());
    dialog.setWindowTitle(title);
    // Large enough to read the cheque: most of the screen's width, the page fitted to that width.
    const QScreen *screen = dialog.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    dialog.resize(qMax(900, room.width() * 4 / 5), qMin(room.height() * 3 / 5, 600));
    if (auto *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
        view->fitToWidth();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, std::move(paint));
}

} // namespace

void SetUpChequePreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque,
                        std::optional<QSizeF> printableArea)
{
    setUpPreview(dialog, QStringLiteral("预览"), [cheque, printableArea](QPrinter *printer) {
        PaintChequePreview(printer, cheque, printableArea);
    });
}

void SetUpCalibrationPreview(QPrintPreviewDialog &dialog, const ChequeSnapshot &cheque,
                             const CalibrationHeading &heading, std::optional<QSizeF> printableArea)
{
    setUpPreview(dialog, QStringLiteral("校准页"), [cheque, heading, printableArea](QPrinter *printer) {
        PaintCalibrationPreview(printer, cheque, heading, printableArea);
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

void ShowCalibrationPreview(const ChequeSnapshot &cheque, const CalibrationHeading &heading, QWidget *parent,
                            std::optional<QSizeF> printableArea)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(&printer, parent);
    SetUpCalibrationPreview(dialog, cheque, heading, printableArea);
    dialog.exec();
}

} // namespace vozaroz
