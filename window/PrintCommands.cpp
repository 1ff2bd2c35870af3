#include "window/PrintCommands.h"

#include "printing/PrintEngine.h"
#include "printing/PrintPreview.h"
#include "printing/PrinterChoice.h"
#include "printing/PrinterService.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/JournalCommands.h"
#include "window/WindowBehaviour.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vozaroz {

namespace {

QString boxText(const Frminput &window, const char *name)
{
    return window.textBox(QString::fromLatin1(name))->text();
}

QString labelText(const Frminput &window, const char *name)
{
    return window.label(QString::fromLatin1(name))->text();
}

void printAndFocus(Frminput &window)
{
    const ChequeSnapshot cheque = TakeChequeSnapshot(window);
    PrinterService &printers = window.printerService();
    const PrintOutcome outcome = PrintCheque(cheque, printers, window.prompter());
    if (outcome == PrintOutcome::Printed)
        RecordPrintedCheque(window, cheque, printers.currentPrinterName(), printers.lastJobId());
    if (FocusAmountBox(outcome))
        window.textBox(QStringLiteral("Text3(0)"))->setFocus(Qt::OtherFocusReason);
}

// The one selected entry of the printer list; nullptr unless exactly one is selected.
QListWidgetItem *soleSelectedPrinter(const Frminput &window)
{
    const QList<QListWidgetItem *> selected = window.listBox(QStringLiteral("List1"))->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

void confirmAndPrint(Frminput &window, QListWidgetItem *entry, const std::function<void()> &printStep)
{
    QListWidget *list = window.listBox(QStringLiteral("List1"));
    ConfirmPrinterAndPrint(window.printerService(), window.prompter(), list->row(entry), entry->text(),
                           printStep);
}

// A double click anywhere in the list, on an entry or below the last one.
class DoubleClickWatcher final : public QObject
{
public:
    explicit DoubleClickWatcher(Frminput &window) : QObject(&window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            PrinterListDoubleClicked(m_window);
        return QObject::eventFilter(watched, event);
    }

private:
    Frminput &m_window;
};

} // namespace

ChequeSnapshot TakeChequeSnapshot(const Frminput &window)
{
    ChequeSnapshot cheque;
    cheque.amount = boxText(window, "Text3(0)");
    for (int i = 0; i < 3; ++i)
        cheque.dateFigures[i] = window.textBox(ElementName(u"Text1", i))->text();
    cheque.capitalYear = labelText(window, "Labyear");
    cheque.capitalMonth = labelText(window, "Labmonth");
    cheque.capitalDay = labelText(window, "Labday");
    cheque.payerBank = boxText(window, "Text2(0)");
    cheque.payee = boxText(window, "Text2(1)");
    cheque.drawerAccount = boxText(window, "Text2(2)");
    cheque.capitalAmount = labelText(window, "Labdxje");
    for (int i = 0; i < DigitCellCount; ++i)
        cheque.digits[i] = window.label(ElementName(u"Labsmallnum2", i))->text();
    cheque.purpose = boxText(window, "Text4(0)");
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            cheque.grid[r - 1][k - 1] = window.gridCell(r, k)->text();
    }
    cheque.offsetRight = boxText(window, "Txtright");
    cheque.offsetDown = boxText(window, "Txtdown");
    return cheque;
}

void PrintChequeFromWindow(Frminput &window)
{
    printAndFocus(window);
}

void SelectPrinterAndPrint(Frminput &window)
{
    QWidget *printerPanel = window.control(QStringLiteral("Frame3"));
    printerPanel->setVisible(true);
    window.control(QStringLiteral("Frame1"))->setVisible(false);
    if (QListWidgetItem *entry = soleSelectedPrinter(window)) {
        confirmAndPrint(window, entry, [&window, printerPanel] {
            printerPanel->setVisible(false);
            printAndFocus(window);
        });
        return;
    }
    window.listBox(QStringLiteral("List1"))->setFocus(Qt::OtherFocusReason);
}

void PrinterListDoubleClicked(Frminput &window)
{
    if (QListWidgetItem *entry = soleSelectedPrinter(window))
        confirmAndPrint(window, entry, [&window] { printAndFocus(window); });
    window.control(QStringLiteral("Frame3"))->setVisible(false);
}

void PreviewChequeFromWindow(Frminput &window)
{
    ShowPrintPreview(TakeChequeSnapshot(window), &window);
}

void AttachPrintCommands(Frminput &window)
{
    QObject::connect(window.button(QStringLiteral("CMDPRINT")), &QPushButton::clicked, &window,
                     [&window] { PrintChequeFromWindow(window); });
    QObject::connect(window.button(QStringLiteral("Cmdselectp")), &QPushButton::clicked, &window,
                     [&window] { SelectPrinterAndPrint(window); });
    QObject::connect(window.button(QStringLiteral("Cmdpreprint")), &QPushButton::clicked, &window,
                     [&window] { PreviewChequeFromWindow(window); });
    window.listBox(QStringLiteral("List1"))->viewport()->installEventFilter(new DoubleClickWatcher(window));
}

} // namespace vozaroz
