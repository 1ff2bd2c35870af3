#include "window/JournalCommands.h"

#include "config/Prompter.h"
#include "config/Version.h"
#include "journal/JournalStore.h"
#include "journal/SharedFolderJournal.h"
#include "printing/PrintEngine.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/JournalDialog.h"
#include "window/entry/EntryBoxes.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <utility>

namespace vozaroz {

namespace {

constexpr int OpeningDelayMs = 1000; // after start-up, so that the first paint never waits for it

QString messageTitle()
{
    return QStringLiteral("打印记录");
}

// The window's one journal, a child object of the window.
class JournalHolder final : public QObject
{
public:
    explicit JournalHolder(Frminput &window)
        : QObject(&window), m_journal(MakeJournalStore(window.programFolder()))
    {
        setObjectName(QStringLiteral("JournalHolder"));
    }
    JournalStore &journal() { return *m_journal; }
    // The user chose to print the cheque being printed without a record.
    bool withoutRecord = false;

private:
    std::unique_ptr<JournalStore> m_journal;
};

JournalHolder &holderOf(Frminput &window)
{
    auto *holder =
        window.findChild<JournalHolder *>(QStringLiteral("JournalHolder"), Qt::FindDirectChildrenOnly);
    return holder ? *holder : *new JournalHolder(window);
}

} // namespace

JournalStore &WindowJournal(Frminput &window)
{
    return holderOf(window).journal();
}

bool OpenWindowJournal(Frminput &window, bool reportFailure)
{
    JournalStore &journal = WindowJournal(window);
    if (journal.isOpen())
        return true;
    QString error;
    const bool opened = journal.open(&error);
    if (!journal.setAsidePath().isEmpty()) {
        window.prompter().showMessage(
            QStringLiteral("打印记录文件已损坏，已改名保留为：\n%1\n并新建了打印记录：\n%2\n"
                           "损坏的文件中仍可读出的 %3 条记录已复制到新的打印记录中。")
                .arg(QDir::toNativeSeparators(journal.setAsidePath()),
                     QDir::toNativeSeparators(journal.location()))
                .arg(journal.rowsKept()),
            messageTitle(), MessageIcon::Warning);
    }
    if (!opened && reportFailure) {
        window.prompter().showMessage(QStringLiteral("打印记录无法打开：%1\n%2")
                                          .arg(QDir::toNativeSeparators(journal.location()), error),
                                      messageTitle(), MessageIcon::Warning);
    }
    return opened;
}

bool ConfirmRecordOrPrintWithout(Frminput &window)
{
    JournalHolder &holder = holderOf(window);
    holder.withoutRecord = false;
    OpenWindowJournal(window, false); // a damaged file put aside is told here
    QString why;
    if (holder.journal().canRecord(&why))
        return true;
    holder.withoutRecord = window.prompter().askYesNo(
        QStringLiteral("这张支票的打印记录无法保存：%1\n%2\n\n要不留记录而打印这张支票吗？")
            .arg(QDir::toNativeSeparators(holder.journal().location()), why),
        messageTitle(), false);
    return holder.withoutRecord;
}

qint64 RecordPrintedCheque(Frminput &window, const ChequeSnapshot &cheque, const QString &printerName,
                           int jobId)
{
    const bool withoutRecord = std::exchange(holderOf(window).withoutRecord, false);
    const LayoutStore &store = window.layoutStore();
    JournalRecord record =
        MakeJournalRecord(cheque, store.bankIndex(), store.chequeType(), window.infoBox()->text(),
                          printerName, jobId, QString::fromLatin1(VersionText));
    JournalStore &journal = WindowJournal(window);
    QString error;
    if (withoutRecord) { // the user was told and chose so; a server's journal keeps it for later
        if (!journal.keepForLater(record, &error) && !error.isEmpty())
            window.prompter().showMessage(error, messageTitle(), MessageIcon::Warning);
        return 0;
    }
    OpenWindowJournal(window, false); // a failure is told once, as the record's failure
    if (!journal.append(record, &error)) {
        window.prompter().showMessage(error, messageTitle(), MessageIcon::Warning);
        return 0;
    }
    return record.id;
}

void NoteJobState(Frminput &window, qint64 id, const QString &state)
{
    QString error;
    if (!WindowJournal(window).setJobState(id, state, &error))
        window.prompter().showMessage(error, messageTitle(), MessageIcon::Warning);
}

JournalDialog *OpenJournalDialog(Frminput &window)
{
    if (!OpenWindowJournal(window, true))
        return nullptr;
    auto *dialog = new JournalDialog(
        WindowJournal(window), window.prompter(),
        [&window](const JournalRecord &record) { return FillFromJournalRecord(window, record); },
        window.programFolder(), &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

bool FillFromJournalRecord(Frminput &window, const JournalRecord &record)
{
    QRadioButton *bank = window.bankButton(record.bankIndex);
    QRadioButton *type = window.typeButton(record.chequeType);
    if (!bank || !type) {
        window.prompter().showMessage(QStringLiteral("这条记录的银行或支票类型在本程序中没有，无法重打。"),
                                      messageTitle(), MessageIcon::Warning);
        return false;
    }
    // Each click settles unsaved grid edits first; 取消 there (or a save that failed) leaves the
    // pair as it was, and then nothing of the record goes into the window.
    if (!bank->isChecked())
        bank->click();
    if (window.layoutStore().bankIndex() == record.bankIndex && !type->isChecked())
        type->click();
    const LayoutStore &store = window.layoutStore();
    if (store.bankIndex() != record.bankIndex || store.chequeType() != record.chequeType)
        return false;

    EntryBoxes &boxes = window.entryBoxes();
    const std::pair<QLineEdit *, QString> entries[] = {
        {window.dateBox(0), record.issueDate[0]},  {window.dateBox(1), record.issueDate[1]},
        {window.dateBox(2), record.issueDate[2]},  {window.payeeBox(), record.payee},
        {window.amountBox(), record.amount},       {window.purposeBox(), record.purpose},
        {window.infoBox(), record.additionalInfo},
    };
    for (const auto &[box, text] : entries) {
        box->setText(text);
        boxes.leave(box);
    }
    return true;
}

void AttachJournalCommands(Frminput &window)
{
    QObject::connect(window.button(ControlName::JournalButton), &QPushButton::clicked, &window,
                     [&window] { OpenJournalDialog(window); });
    QTimer::singleShot(OpeningDelayMs, &window, [&window] {
        if (const QString notice = JournalStartupNotice(window.programFolder()); !notice.isEmpty())
            window.prompter().showMessage(notice, messageTitle(), MessageIcon::Information);
        if (WindowJournal(window).exists())
            OpenWindowJournal(window, false);
    });
}

} // namespace vozaroz
