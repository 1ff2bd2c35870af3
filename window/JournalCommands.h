#pragma once

// The window side of the journal of printed cheques (打印记录): the window's one journal over the
// program folder, the record of each cheque the spooler accepted, the button "打印记录"
// (Cmdjournal) and the dialog's "重打".
//
// The journal is opened once, a moment after start-up when its file exists (so that a damaged
// file is put aside and told early without slowing the start), otherwise at the first print or
// the first look at the journal; only then is the file created.

#include <QString>

namespace vozaroz {

class JournalStore;
class Frminput;
class JournalDialog;
struct ChequeSnapshot;
struct JournalRecord;

// The window's journal (MakeJournalStore over the program folder), made on first use; this does
// not open it.
JournalStore &WindowJournal(Frminput &window);

// Opens the window's journal if it is not open yet. A damaged file put aside is told to the user
// with both names. A journal that cannot be opened is told only when `reportFailure`.
bool OpenWindowJournal(Frminput &window, bool reportFailure);

// Before a cheque is sent: true when its record can be written, or when the user, told in words
// why it cannot, chooses to print without a record (the question's default is 否).
bool ConfirmRecordOrPrintWithout(Frminput &window);

// After a cheque the spooler accepted as job `jobId` on `printerName`: writes its record with the
// bank and cheque type selected now and the additional information Text4(1). A journal that cannot
// be written is told to the user; the print itself stands. Nothing is written, and nothing told,
// for a cheque the user chose to print without a record. Returns the record's id, 0 when none was
// written.
qint64 RecordPrintedCheque(Frminput &window, const ChequeSnapshot &cheque, const QString &printerName,
                           int jobId);

// Notes in record `id` how its job ended (the final line of the job watch); a failure is told.
void NoteJobState(Frminput &window, qint64 id, const QString &state);

// "打印记录": opens the journal dialog over the window without waiting for it to close
// (QDialog::open); nullptr when the journal cannot be opened (the user is told why).
JournalDialog *OpenJournalDialog(Frminput &window);

// "重打": selects the record's bank and cheque type and puts its issue date, payee, amount,
// purpose and additional information into the entry boxes as a user typing them would, so that
// the drawing's mirrors, the capitals and the print guard apply. Nothing is printed. When the
// record's pair is not selected afterwards (取消 at the question about unsaved grid edits, a save
// that failed, a bank or type the window does not have), nothing is filled in and it returns false.
bool FillFromJournalRecord(Frminput &window, const JournalRecord &record);

void AttachJournalCommands(Frminput &window);

} // namespace vozaroz
