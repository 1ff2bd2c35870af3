// The Qt previews of the cheque and of the calibration sheet, opened without waiting on them: the
// program's two print buttons in place of the dialog's own, no orientation buttons, both print
// buttons reached with Tab, and Ctrl+P or a button closing the preview with its answer.

#include "printing/CalibrationSheet.h"
#include "printing/qt/PrintPreview.h"
#include "support/SampleCheque.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace vozaroz;

namespace {

// Builds the dialog a row asks for without showing it: the calibration sheet's preview when
// calibration is true, else the cheque's. Both are given no parent and the same printer name, so
// the returned pointer is all that keeps the dialog alive.
std::unique_ptr<QPrintPreviewDialog> makePreview(bool calibration)
{
    // Both previews draw the one sample cheque, so the rows differ only in which dialog is built.
    const ChequeSnapshot cheque = test::sampleCheque();
    if (calibration)
        return MakeCalibrationPreview(
            nullptr, cheque, {QStringLiteral("中国工商银行"), QStringLiteral("现金支票"), QDate(2026, 12, 5)},
            QStringLiteral("财务室激光打印机"));
    return MakeChequePreview(nullptr, cheque, QStringLiteral("财务室激光打印机"));
}

} // namespace

class TestPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolbar_data();
    void toolbar();
    void keyboard_data();
    void keyboard();
};

void TestPrintPreview::initTestCase()
{
    LoadQtChineseTexts(); // as the program does: the dialog's own buttons read 纵向, 横向 …
    // Fails the run at once if the texts did not load, because the toolbar rows find the dialog's
    // own buttons by their translated texts.
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Portrait"), QStringLiteral("纵向"));
}

void TestPrintPreview::toolbar_data()
{
    QTest::addColumn<bool>("calibration");
    QTest::newRow("预览") << false;
    QTest::newRow("校准页") << true;
}

void TestPrintPreview::toolbar()
{
    QFETCH(bool, calibration);
    const auto dialog = makePreview(calibration);
    QStringList seen;
    // Walks the dialog's first toolbar. Separators and hidden actions are skipped, so a button the
    // program hides counts as gone.
    for (QAction *a : dialog->findChild<QToolBar *>()->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        // An action whose object name holds "rint" (printAction, choosePrinterAction) is taken as
        // one of the program's own and recorded as name=text.
        if (a->objectName().contains(QStringLiteral("rint"))) {
            seen << a->objectName() + u'=' + a->text();
            continue;
        }
        // The stock Print and Page setup actions are recorded by their text, so if either is left
        // visible the list grows past two.
        if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print") ||
            a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Page setup"))
            seen << QStringLiteral("the dialog's own ") + a->text();
        // The cheque prints in portrait whatever the preview would show.
        if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Portrait") ||
            a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Landscape"))
            seen << a->text();
    }
    // The size is checked first with the whole list as the message, so an extra button shows up by
    // name.
    QVERIFY2(seen.size() == 2, qPrintable(seen.join(u',')));
    QCOMPARE(seen, QStringList({QStringLiteral("printAction=打印"),
                                QStringLiteral("choosePrinterAction=选择打印机…")}));
    // The print button's tooltip must name the printer that makePreview passed in.
    QVERIFY(dialog->findChild<QAction *>(QStringLiteral("printAction"))
                ->toolTip()
                .contains(QStringLiteral("财务室激光打印机")));
}

void TestPrintPreview::keyboard_data()
{
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<QString>("path"); // "ctrl+p", or the button that Tab reaches and Space presses
    QTest::addColumn<int>("answer");
    QTest::newRow("预览, Ctrl+P") << false << "ctrl+p" << int(PreviewAnswer::Print);
    QTest::newRow("预览, Tab to 打印") << false << "printActionButton" << int(PreviewAnswer::Print);
    QTest::newRow("预览, Tab to 选择打印机…")
        << false << "choosePrinterActionButton" << int(PreviewAnswer::PrintElsewhere);
    QTest::newRow("校准页, Ctrl+P") << true << "ctrl+p" << int(PreviewAnswer::Print);
    QTest::newRow("校准页, Tab to 打印") << true << "printActionButton" << int(PreviewAnswer::Print);
    QTest::newRow("校准页, Tab to 选择打印机…")
        << true << "choosePrinterActionButton" << int(PreviewAnswer::PrintElsewhere);
}

void TestPrintPreview::keyboard()
{
    QFETCH(bool, calibration);
    QFETCH(QString, path);
    QFETCH(int, answer);
    const auto dialog = makePreview(calibration);
    // open() returns at once, unlike exec(), so the test can go on to send keys to the shown
    // dialog.
    dialog->open();
    // Keys go to the focus widget, so the dialog must be the active window first.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    if (path == QStringLiteral("ctrl+p")) {
        // Ctrl+P is sent to whatever holds focus, or to the dialog if nothing does, so the
        // shortcut must work from the starting focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(), Qt::Key_P,
                        Qt::ControlModifier);
    } else {
        // Tab goes round the dialog's controls until it reaches the button.
        QStringList visited;
        // Presses Tab at most 40 times, stopping once the focused widget's object name equals
        // path, for example printActionButton.
        for (int i = 0;
             i < 40 && (!QApplication::focusWidget() || QApplication::focusWidget()->objectName() != path);
             ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(),
                            Qt::Key_Tab);
            // Each focused name is logged (empty when unnamed), so a failure shows the Tab order
            // that was followed.
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == path,
                 qPrintable(visited.join(u',')));
        // Space presses the focused button as a user would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    // Polls until the dialog has closed itself in answer to the key.
    QTRY_VERIFY(!dialog->isVisible());
    // PreviewAnswerOf maps the dialog's result code back to an answer; for example,
    // choosePrinterActionButton must give PrintElsewhere.
    QCOMPARE(int(PreviewAnswerOf(dialog->result())), answer);
}

QTEST_MAIN(TestPrintPreview)
#include "tst_print_preview.moc"
