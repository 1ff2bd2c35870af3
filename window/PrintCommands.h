#pragma once

// The window side of printing: "默认机打印↓" (CMDPRINT), "选择机打印" (Cmdselectp) with the printer
// list List1 in the panel Frame3, and "预览" (Cmdpreprint). Every command reads the cheque from the
// controls at the moment it runs (TakeChequeSnapshot) and hands it to the print engine; the grid
// and the offset boxes are read as they stand, so an edit prints without being saved.

#include "printing/CalibrationSheet.h"

#include <QObject>
#include <QStringList>

class QLabel;

namespace vozaroz {

class Clock;
class Frminput;
class JournalController;
class PrinterService;
class Prompter;
struct ChequeSnapshot;

// The print path of the window: one click, one cheque (the print buttons locked while a print is
// prepared and handed on), the question before the same cheque again, the cheque number, the
// record written before the job is sent, the job followed on the status line Labprintstatus until
// it ends, and how it ended written into its record.
class PrintController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintController)

public:
    PrintController(Frminput &window, PrinterService &printers, Prompter &prompter, const Clock &clock,
                    JournalController &journal);
    ~PrintController() override;

    // Prints the cheque the window holds on the current printer, with every guard and question;
    // the focus goes to the amount box when the amount stopped it. A second click while a print is
    // prepared does nothing.
    void print();
    // Follows job `job` on the current printer: its state on the status line, a failure told to
    // the user, and how it ended in record `record` (0: none, a calibration sheet).
    void watchJob(int job, qint64 record);

private:
    bool confirmRepeatPrint(const ChequeSnapshot &cheque, const QStringList &key);
    QString printedAlreadyQuestion(const struct JournalRecord &printed) const;

    Frminput &m_window;
    PrinterService &m_printers;
    Prompter &m_prompter;
    const Clock &m_clock;
    JournalController &m_journal;
    QLabel *m_status;
    bool m_busy = false;
    QStringList m_lastKey; // the last cheque the spooler accepted; empty if none
    int m_lastJob = 0;
    qint64 m_lastRecord = 0; // its record; 0 when it has none
};

// The cheque as the window's controls hold it now: the entry boxes, the drawing's labels
// (capital date, capital amount, digit cells), the grid cells Txtset1..12 (1..5) and the offsets.
ChequeSnapshot TakeChequeSnapshot(const Frminput &window);

// CMDPRINT: prints the cheque on the current printer. An issue date that cannot print puts the
// focus into its date box, and an amount that is not printable or whose mirrors disagree into
// the amount box Text3(0), each with a message and nothing printed.
void PrintChequeFromWindow(Frminput &window);

// Cmdselectp: shows the printer list in place of the parameter panel; with exactly one printer
// selected, switches to it, asks, and on the answer "1" closes the list and prints. Otherwise the
// list gets the focus.
void SelectPrinterAndPrint(Frminput &window);

// Double click on List1: with exactly one printer selected, switches to it, asks, and on "1"
// prints; the list closes in every case.
void PrinterListDoubleClicked(Frminput &window);

// Cmdpreprint: a modal print preview of the cheque as it would print now; an issue date that
// cannot print is told instead. Its "打印" prints the cheque as "默认机打印↓" does, its
// "选择打印机…" the same on a printer chosen first.
void PreviewChequeFromWindow(Frminput &window);

// "校准页": the calibration sheet of the selected bank and cheque type, with the grid as it stands
// (with no layout at all, at the sample places: CalibrationPlaces), in the print preview. The heading names
// the pair and today's date. The preview's "打印" prints it on the current printer, "选择打印机…" on a
// printer chosen first; the job is followed on the status line like a cheque's.
CalibrationHeading CalibrationHeadingOf(Frminput &window);
void ShowCalibrationSheetFromWindow(Frminput &window);

// "默认机打印↓", "选择机打印", List1, "预览" and "校准页". In List1, Enter makes the current printer
// the selection and moves the focus to Cmdselectp; Escape closes the list and gives the focus back
// to Cmdselectp.
void AttachPrintCommands(Frminput &window);

} // namespace vozaroz
