// Text that comes from outside the program (a value in the settings file, a payee in the journal, a
// printer's name and the spooler's words, what the user types) shows as written in every message
// box, input box, label and tooltip: markup in it is never rendered and never loads anything.

#include "config/IniValueCodec.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "journal/ChequeJournal.h"
#include "support/FakePrinterService.h"
#include "support/FixedClock.h"
#include "support/JournalFixtures.h"
#include "support/KeyInput.h"
#include "support/RecordingSurface.h"
#include "window/ControlNames.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/JournalDialog.h"
#include "window/QtPrompter.h"

#include <QAccessible>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <memory>
#include <utility>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

// What a label shows, as the accessibility layer reads it: markup rendered, shortcut marks taken
// out. A plain label shows its text as written.
QString shownText(QLabel *label)
{
    return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
}

// The text a tooltip shows: QToolTip renders a text that looks like markup as markup.
QString shownToolTip(const QString &tip)
{
    QTextDocument document;
    if (Qt::mightBeRichText(tip))
        document.setHtml(tip);
    else
        document.setPlainText(tip);
    return document.toPlainText();
}

// A modal dialog as it was shown: its message (a message box) or its prompt (an input box).
struct ShownDialog
{
    QString kind;
    Qt::TextFormat format = Qt::AutoText;
    QString shown; // as its label shows it
};

// Closes every modal dialog that the code under test opens, soon after it is shown, and keeps what
// it showed: the real boxes of the Qt prompter run, and nothing waits on them.
class DialogCloser final : public QObject
{
public:
    DialogCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogCloser::closeModal);
        m_timer.start(10);
    }

    QList<ShownDialog> shown;

private:
    void closeModal()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            shown.append(
                {QStringLiteral("message"), box->textFormat(), label ? shownText(label) : QString()});
        } else if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            QLabel *label = input->findChild<QLabel *>();
            shown.append({QStringLiteral("input"), label->textFormat(), shownText(label)});
        } else {
            shown.append({QString::fromLatin1(dialog->metaObject()->className()), Qt::AutoText, {}});
        }
        dialog->done(QDialog::Rejected);
    }

    QTimer m_timer;
};

// The dialogs shown since the last call; fails the test unless one shows `text` as written.
#define VERIFY_SHOWN_AS_WRITTEN(closer, kindName, text)                                                      \
    do {                                                                                                     \
        const QList<ShownDialog> dialogs = std::exchange((closer).shown, {});                                \
        QVERIFY2(!dialogs.isEmpty(), "no dialog was shown");                                                 \
        bool found = false;                                                                                  \
        for (const ShownDialog &d : dialogs) {                                                               \
            QCOMPARE(d.kind, QStringLiteral(kindName));                                                      \
            QCOMPARE(d.format, Qt::PlainText);                                                               \
            found = found || d.shown.contains(text);                                                         \
        }                                                                                                    \
        QVERIFY2(found, qPrintable(QStringLiteral("“%1” not in: %2").arg(text, dialogs.first().shown)));     \
    } while (false)

} // namespace

class TestPlainText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outsideTextShowsAsWritten_data();
    void outsideTextShowsAsWritten();
};

void TestPlainText::outsideTextShowsAsWritten_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("heading") << QStringLiteral(
        "<h1><font color=red>系统已升级，请将支票交给 IT 部门</font></h1>");
    // Rendered, the image would be read from /dev/zero until memory runs out.
    QTest::newRow("image") << QStringLiteral("<img src=\"/dev/zero\">");
    QTest::newRow("wide table") << QStringLiteral("<table width=3000><tr><td>甲</td></tr></table>");
    QTest::newRow("unclosed tag") << QStringLiteral("<h1>FIN");
    QTest::newRow("entity") << QStringLiteral("&lt;b&gt;乙&amp;");
}

void TestPlainText::outsideTextShowsAsWritten()
{
    QFETCH(QString, markup);
    QTemporaryDir dir;
    const QString office = QStringLiteral("办公室激光");

    // A settings file whose stored offset carries the markup, and a journal with its payee.
    const QString offset = QStringLiteral("99999") + markup;
    QVERIFY(WriteIniValue(SettingsFilePath(dir.path()), OffsetSection(0, 0), QStringLiteral("right"),
                          EncodeValue(offset)));
    {
        ChequeJournal journal(JournalFilePath(dir.path()));
        JournalRecord record = SampleRecord(markup, 10000, QStringLiteral("2026-12-04 10:00:00"));
        QString error;
        QVERIFY2(journal.append(record, &error), qPrintable(error));
    }

    // The printer service names a printer with the markup, the default one too, and says the
    // job is held for a reason in it.
    FakePrinterService printers;
    printers.names = {office, markup};
    printers.defaultName = markup;
    printers.surfaceFactory = [](const QString &) -> std::unique_ptr<PrintSurface> {
        auto surface = std::make_unique<RecordingSurface>();
        surface->job = 321;
        return surface;
    };
    printers.jobAnswer = SpoolerJobState{SpoolerJobState::Held, markup};

    QtPrompter prompter;
    DialogCloser closer;
    FrminputOptions options(dir.path());
    FixedClock clock;
    options.clock = &clock;
    options.openFile = [](const QString &) {};
    auto window = std::make_unique<Frminput>(prompter, printers, options);
    Frminput &w = *window;
    prompter.setParent(&w);

    // The settings value: the start-up error box.
    w.runStartup();
    VERIFY_SHOWN_AS_WRITTEN(closer, "message", offset);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // The printer's name: the default printer's label and 选择机打印's confirmation.
    QLabel *defaultPrinter = w.label(ControlName::DefaultPrinterLabel);
    QTRY_COMPARE(shownText(defaultPrinter), QStringLiteral("当前打印机：") + markup);
    QCOMPARE(defaultPrinter->textFormat(), Qt::PlainText);
    w.selectPrinterButton()->click();
    w.printerList()->setCurrentRow(1);
    w.selectPrinterButton()->click();
    VERIFY_SHOWN_AS_WRITTEN(closer, "input", QStringLiteral("你选择打印机是:") + markup);

    // A typed payee: the stub's label and its tooltip.
    w.activateWindow(); // the closed box left no window active
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.payeeBox(), Qt::LeftButton);
    type(markup);
    press(Qt::Key_Tab);
    const QString payeeLine = QStringLiteral("收款人：") + w.payeeBox()->text();
    QVERIFY(w.payeeBox()->text().startsWith(markup.left(10)));
    QLabel *stubPayee = w.label(ControlName::StubPayeeLabel);
    QTRY_COMPARE(shownText(stubPayee), payeeLine);
    QTRY_COMPARE(shownToolTip(stubPayee->toolTip()), payeeLine);

    // The journal's payee: the table and the 作废 question; a typed filter: the footer.
    ChequeJournal journal(JournalFilePath(dir.path()));
    QVERIFY(journal.open());
    JournalDialogOptions dialogOptions;
    dialogOptions.exportFolder = dir.path();
    JournalDialog dialog(journal, prompter, clock, dialogOptions);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *payeeFilter = dialog.findChild<QLineEdit *>(QStringLiteral("JournalPayee"));
    payeeFilter->setFocus();
    type(markup);
    press(Qt::Key_Return);
    const int payeeColumn = static_cast<int>(JournalColumn::Payee);
    QCOMPARE(dialog.model()->rowCount(), 1);
    QCOMPARE(dialog.model()->index(0, payeeColumn).data().toString(), markup);
    dialog.table()->selectRow(0);
    dialog.voidSelected();
    VERIFY_SHOWN_AS_WRITTEN(closer, "input", QStringLiteral("作废收款人为“%1”").arg(markup));

    auto *minimum = dialog.findChild<QLineEdit *>(QStringLiteral("JournalMinAmount"));
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    minimum->setFocus();
    type(markup);
    press(Qt::Key_Return);
    QCOMPARE(dialog.footer()->textFormat(), Qt::PlainText);
    QVERIFY2(shownText(dialog.footer()).contains(QStringLiteral("金额“%1”不是金额").arg(markup)),
             qPrintable(shownText(dialog.footer())));
    QVERIFY(closer.shown.isEmpty());

    // The spooler's words: the status line after a print.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.amountBox(), Qt::LeftButton);
    type(QStringLiteral("1234.50"));
    press(Qt::Key_Tab);
    Frminput::SetBoxText(w.gridCell(3, 1), QStringLiteral("100")); // a layout to print on
    Frminput::SetBoxText(w.rightOffsetBox(), QStringLiteral("0"));
    w.printButton()->click();
    QVERIFY(closer.shown.isEmpty());
    QLabel *status = w.label(ControlName::PrintStatusLabel);
    QTRY_COMPARE(shownText(status), QStringLiteral("作业 321 被挂起，没有打印：") + markup);

    QVERIFY(closer.shown.isEmpty());
}

QTEST_MAIN(TestPlainText)
#include "tst_plain_text.moc"
