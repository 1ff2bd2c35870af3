/*
 * Builds Qt print-preview dialogs for a cheque, its calibration sheet and the program's paged
 * documents, and turns their results into a PreviewAnswer. Each Make function creates a dialog
 * whose own printer writes PDF. setUpPreview then gives it its page layout, title, size,
 * fit-to-width zoom and a paint slot holding copies of the data. takeOverPrintButtons swaps the
 * toolbar's print and page set-up actions for buttons that close the dialog with AnswerBase plus
 * their answer. QtPrintPreviewer runs each dialog modally with exec() and reads the result back
 * through PreviewAnswerOf.
 */
#include "printing/qt/PrintPreview.h"

#include "printing/CalibrationSheet.h"
#include "printing/PrintEngine.h"
#include "printing/qt/QtPrintSurface.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace vozaroz {

// The area marking is switched on before RenderCheque, so each text is checked as it is drawn. The
// surface's destructor ends its painter if nothing else did.
void PaintChequePreview(QPrinter *printer, const ChequeSnapshot &cheque, std::optional<QSizeF> printableArea)
{
    QtPrintSurface surface(printer);
    if (printableArea)
        surface.markOutsidePrintableArea(*printableArea);
    RenderCheque(surface, cheque);
}

void PaintCalibrationPreview(QPrinter *printer, const ChequeSnapshot &cheque,
                             const CalibrationHeading &heading, std::optional<QSizeF> printableArea)
{
    QtPrintSurface surface(printer);
    if (printableArea)
        surface.markOutsidePrintableArea(*printableArea);
    RenderCalibrationSheet(surface, cheque, heading);
}

namespace {

// The dialog's exec() result for the first PreviewAnswer: clear of QDialog's Rejected and Accepted.
constexpr int AnswerBase = 10;

// The paint function holds its own copies of the data, and the dialog calls it on each
// paintRequested. Because the dialog is the connection's context, the connection goes when the
// dialog goes.
void setUpPreview(QPrintPreviewDialog &dialog, const QString &title, std::function<void(QPrinter *)> paint)
{
    dialog.printer()->setPageLayout(ChequePdfPageLayout());
    dialog.setWindowTitle(title);
    // Large enough to read the cheque: most of the screen's width, the page fitted to that width.
    const QScreen *screen = dialog.screen();
    // Without a screen, a 1280 × 1024 room is assumed.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    // For example, an available area of 1920 × 1040 gives a width of max(900, 1536) = 1536 and a
    // height of min(624, 600) = 600.
    dialog.resize(qMax(900, room.width() * 4 / 5), qMin(room.height() * 3 / 5, 600));
    // The dialog's own fit-width action is used when one is found by that object name. Otherwise
    // the preview widget is fitted directly. With neither, the zoom is left as it is.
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

namespace {

// The program's print buttons in place of the dialog's own (PreviewAnswer).
void takeOverPrintButtons(QPrintPreviewDialog &dialog, const QString &currentPrinter,
                          bool otherPrinters = true)
{
    auto *toolbar = dialog.findChild<QToolBar *>();
    if (!toolbar)
        return;
    // Actions are matched by their text in the running translation of QPrintPreviewDialog. An
    // action whose text differs from these stays on the toolbar.
    const QString qtPrint = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    const QString qtPageSetup = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    QIcon printIcon;
    // The orientation buttons go too: the cheque prints in portrait whatever the preview shows.
    const QStringList orientation = {QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
                                     QCoreApplication::translate("QPrintPreviewDialog", "Landscape")};
    // Each matched action is both taken off the toolbar and disabled, so it cannot start the
    // dialog's own printing or page set-up in another way.
    for (QAction *action : toolbar->actions()) {
        if (orientation.contains(action->text())) {
            toolbar->removeAction(action);
            action->setEnabled(false);
            continue;
        }
        if (action->text() != qtPrint && action->text() != qtPageSetup)
            continue;
        // The print icon is kept for the program's own "打印" button.
        if (action->text() == qtPrint)
            printIcon = action->icon();
        toolbar->removeAction(action);
        action->setEnabled(false);
    }
    // Each new button ends exec() with the answer's value plus AnswerBase. PreviewAnswerOf
    // subtracts the base again.
    const auto addButton = [&](const char *name, const QString &text, const QString &tip,
                               PreviewAnswer answer) {
        auto *action = new QAction(text, &dialog);
        action->setObjectName(QString::fromLatin1(name));
        // Converting the tip to rich text with normal white space lets a long printer name wrap.
        action->setToolTip(Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal)); // it names the printer
        QObject::connect(action, &QAction::triggered, &dialog,
                         [&dialog, answer] { dialog.done(static_cast<int>(answer) + AnswerBase); });
        toolbar->addAction(action);
        // The tool button gets a text-beside-icon style, takes Tab focus and gets the action's
        // name plus "Button" (printActionButton) as its object name.
        if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(action))) {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setFocusPolicy(Qt::StrongFocus); // a toolbar's buttons are no Tab stops by default
            button->setObjectName(action->objectName() + QStringLiteral("Button"));
        }
        return action;
    };
    // With no current printer, the tooltip names "（无）".
    const QString printer = currentPrinter.isEmpty() ? QStringLiteral("（无）") : currentPrinter;
    QAction *print =
        addButton("printAction", QStringLiteral("打印"),
                  QStringLiteral("在当前打印机 %1 上打印（Ctrl+P）").arg(printer), PreviewAnswer::Print);
    print->setIcon(printIcon);
    // Ctrl+P works anywhere in the preview window, not only when the toolbar has focus.
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WindowShortcut);
    // The document preview passes false, so it has only "打印".
    if (otherPrinters)
        addButton("choosePrinterAction", QStringLiteral("选择打印机…"),
                  QStringLiteral("选择一台打印机，在其上打印"), PreviewAnswer::PrintElsewhere);
}

} // namespace

// The base is subtracted first. A plain close gives Rejected (0), that is -10, and falls to Closed
// like any result that is no button's answer.
PreviewAnswer PreviewAnswerOf(int dialogResult)
{
    switch (dialogResult - AnswerBase) {
    case static_cast<int>(PreviewAnswer::Print):
        return PreviewAnswer::Print;
    case static_cast<int>(PreviewAnswer::PrintElsewhere):
        return PreviewAnswer::PrintElsewhere;
    default:
        return PreviewAnswer::Closed;
    }
}

namespace {

// A preview dialog with its own printer, which writes PDF: nothing it draws reaches a queue.
std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(QWidget *parent)
{
    // The dialog owns its printer. Switching that printer to PDF output means repainting the
    // preview sends nothing to a queue.
    auto dialog = std::make_unique<QPrintPreviewDialog>(parent);
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    return dialog;
}

} // namespace

std::unique_ptr<QPrintPreviewDialog> MakeChequePreview(QWidget *parent, const ChequeSnapshot &cheque,
                                                       const QString &currentPrinter,
                                                       std::optional<QSizeF> printableArea)
{
    auto dialog = makePreviewDialog(parent);
    SetUpChequePreview(*dialog, cheque, printableArea);
    takeOverPrintButtons(*dialog, currentPrinter);
    return dialog;
}

std::unique_ptr<QPrintPreviewDialog> MakeCalibrationPreview(QWidget *parent, const ChequeSnapshot &cheque,
                                                            const CalibrationHeading &heading,
                                                            const QString &currentPrinter,
                                                            std::optional<QSizeF> printableArea)
{
    auto dialog = makePreviewDialog(parent);
    SetUpCalibrationPreview(*dialog, cheque, heading, printableArea);
    takeOverPrintButtons(*dialog, currentPrinter);
    return dialog;
}

std::unique_ptr<QPrintPreviewDialog> MakeDocumentPreview(QWidget *parent, const PagedDocument &document,
                                                         const QString &currentPrinter)
{
    auto dialog = makePreviewDialog(parent);
    setUpPreview(*dialog, document.title, [document](QPrinter *printer) { document.paint(*printer); });
    // This is set after setUpPreview, which has already set the cheque's page layout, so the
    // document's own layout is the one shown.
    dialog->printer()->setPageLayout(document.layout);
    // Pages of A4 are read in a taller window than a cheque's strip.
    if (const QScreen *screen = dialog->screen())
        dialog->resize(dialog->width(), screen->availableGeometry().height() * 17 / 20);
    takeOverPrintButtons(*dialog, currentPrinter, false);
    return dialog;
}

PreviewAnswer QtPrintPreviewer::previewDocument(const PagedDocument &document, const QString &currentPrinter)
{
    // The dialog is deleted as soon as exec() returns; only its mapped result is kept.
    return PreviewAnswerOf(MakeDocumentPreview(m_parent, document, currentPrinter)->exec());
}

PreviewAnswer QtPrintPreviewer::previewCheque(const ChequeSnapshot &cheque, const QString &currentPrinter,
                                              std::optional<QSizeF> printableArea)
{
    return PreviewAnswerOf(MakeChequePreview(m_parent, cheque, currentPrinter, printableArea)->exec());
}

PreviewAnswer QtPrintPreviewer::previewCalibrationSheet(const ChequeSnapshot &cheque,
                                                        const CalibrationHeading &heading,
                                                        const QString &currentPrinter,
                                                        std::optional<QSizeF> printableArea)
{
    return PreviewAnswerOf(
        MakeCalibrationPreview(m_parent, cheque, heading, currentPrinter, printableArea)->exec());
}

} // namespace vozaroz
