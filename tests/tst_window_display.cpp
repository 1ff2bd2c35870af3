// What the window shows and where the keyboard goes: the printer list's keys, the focus frame of
// buttons, printer names with "_" and "&", the message boxes' titles and the stub payee label.

#include "support/KeyInput.h"
#include "support/WindowHarness.h"
#include "window/FrminputForm.h"
#include "window/QtPrompter.h"

#include <QAccessible>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vozaroz;
using test::WindowHarness;

namespace {

const QString Underscored = QStringLiteral("HA_pdf");
const QString WithAmpersand = QStringLiteral("HB_a&b=c");

// Opens the printer list with a click on "选择机打印"; the list then has the focus.
QListWidget *openPrinterList(Frminput &w)
{
    QTest::mouseClick(w.selectPrinterButton(), Qt::LeftButton);
    return w.printerList();
}

// The text a label shows, as the accessibility layer reads it (shortcut marks taken out).
QString shownText(QLabel *label)
{
    return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
}

} // namespace

class TestWindowDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void escapeClosesThePrinterList();
    void enterTakesAPrinterAndASecondEnterAsks();
    void focusedPrintButtonShowsItsFrame();
    void printerNamesShowWhole();
    void inputBoxShowsAmpersands_data();
    void inputBoxShowsAmpersands();
    void messageBoxIsWideEnoughForItsTitle_data();
    void messageBoxIsWideEnoughForItsTitle();
    void stubPayeeLabelShowsTheWholeName_data();
    void stubPayeeLabelShowsTheWholeName();
};

void TestWindowDisplay::initTestCase()
{
    // The program's face for every window and box, as the program sets it at its start.
    QApplication::setFont(ProgramFont());
}

void TestWindowDisplay::escapeClosesThePrinterList()
{
    WindowHarness h;
    Frminput &w = h.startShown();
    QListWidget *list = openPrinterList(w);
    QTRY_VERIFY(w.control(ControlName::PrinterPanel)->isVisible());
    QTRY_COMPARE(test::focused(), list);
    test::press(Qt::Key_Down);

    test::press(Qt::Key_Escape);
    QTRY_VERIFY(!w.control(ControlName::PrinterPanel)->isVisible());
    QTRY_COMPARE(test::focusedName(), ControlName::SelectPrinterButton);
    QVERIFY(h.prompter.inputs.isEmpty());
    QVERIFY(h.prompter.messages.isEmpty());
}

void TestWindowDisplay::enterTakesAPrinterAndASecondEnterAsks()
{
    WindowHarness h;
    h.printers.names = {Underscored, WithAmpersand};
    Frminput &w = h.startShown();
    QListWidget *list = openPrinterList(w);
    QTRY_COMPARE(test::focused(), list);
    test::press(Qt::Key_Down);
    test::press(Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);

    test::press(Qt::Key_Return);
    QTRY_COMPARE(test::focusedName(), ControlName::SelectPrinterButton);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), WithAmpersand);
    QVERIFY(h.prompter.inputs.isEmpty());

    h.prompter.answers = {QString()}; // Cancel: nothing prints
    test::press(Qt::Key_Return);
    QTRY_COMPARE(h.prompter.inputs.size(), 1);
    QVERIFY(h.prompter.inputs[0].prompt.contains(WithAmpersand));
    QCOMPARE(h.printers.current, WithAmpersand);
    QCOMPARE(h.printers.openCount, 0);
}

void TestWindowDisplay::focusedPrintButtonShowsItsFrame()
{
    // A purpose taken from its list with Enter puts the focus on the print button.
    WindowHarness h;
    Frminput &w = h.startShown();
    QTest::mouseClick(w.purposeBox(), Qt::LeftButton);
    QTRY_COMPARE(test::focusedName(), ControlName::PurposeBox);
    test::press(Qt::Key_Return); // opens the purpose list
    QTRY_COMPARE(test::focusedName(), ControlName::PurposeList);
    test::press(Qt::Key_Return); // takes its first purpose
    QPushButton *print = w.printButton();
    QTRY_COMPARE(test::focused(), print);
    const QImage focusedLook = print->grab().toImage();

    QTest::mouseClick(w.payeeBox(), Qt::LeftButton);
    QTRY_VERIFY(!print->hasFocus());
    QVERIFY2(print->grab().toImage() != focusedLook, "the focused print button looks like an unfocused one");
}

void TestWindowDisplay::printerNamesShowWhole()
{
    // Every row holds the whole ink of its name, drawn centred in the row: the program's face
    // draws "_" below its descent, where a row of the font's height cuts it off.
    WindowHarness h;
    h.printers.names = {Underscored, WithAmpersand, QStringLiteral("办公室激光")};
    Frminput &w = h.startShown();
    QListWidget *list = openPrinterList(w);
    QTRY_VERIFY(list->isVisible());
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i) {
        const QString name = list->item(i)->text();
        QCOMPARE(name, h.printers.names[i]);
        const QRect row = list->visualItemRect(list->item(i));
        const QRect ink = metrics.boundingRect(name);
        const int baseline = (row.height() - metrics.height()) / 2 + metrics.ascent();
        QVERIFY2(baseline + ink.top() >= 0 && baseline + ink.bottom() < row.height(),
                 qPrintable(QStringLiteral("%1: row %2 px, ink %3..%4 below the top")
                                .arg(name)
                                .arg(row.height())
                                .arg(baseline + ink.top())
                                .arg(baseline + ink.bottom())));
        QVERIFY(row.width() >= metrics.horizontalAdvance(name));
    }
}

void TestWindowDisplay::inputBoxShowsAmpersands_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::newRow("printer with &") << QStringLiteral("你选择打印机是:HB_a&b=c,确认在此打印机上马上打印不？");
    QTest::newRow("two &") << QStringLiteral("A&&B & C");
    QTest::newRow("underscore only") << QStringLiteral("你选择打印机是:HA_pdf,确认在此打印机上马上打印不？");
}

void TestWindowDisplay::inputBoxShowsAmpersands()
{
    QFETCH(QString, prompt);
    const std::unique_ptr<QInputDialog> dialog =
        MakeInputDialog(nullptr, prompt, QStringLiteral("提示:"), QStringLiteral("1"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QLabel *label = dialog->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(shownText(label), prompt);
    // The prompt's ink, "_" included, lies within the label (the text is centred in its box).
    const QFontMetrics metrics(label->font());
    const QRect box = label->contentsRect();
    const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    QVERIFY2(baseline + metrics.boundingRect(prompt).bottom() < label->height(),
             qPrintable(QStringLiteral("label %1 px high, ink to %2")
                            .arg(label->height())
                            .arg(baseline + metrics.boundingRect(prompt).bottom())));
    QCOMPARE(dialog->textValue(), QStringLiteral("1"));
}

void TestWindowDisplay::messageBoxIsWideEnoughForItsTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("saved") << QStringLiteral("保存成功!") << QStringLiteral("提示：");
    QTest::newRow("one character") << QStringLiteral("x") << QStringLiteral("提示您:");
    QTest::newRow("long title") << QStringLiteral("x")
                                << QStringLiteral("一个很长很长很长很长很长很长的标题");
}

void TestWindowDisplay::messageBoxIsWideEnoughForItsTitle()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(nullptr, text, title, MessageIcon::Information);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The title, and the icon and three buttons that a title bar holds beside it (about 150 px).
    const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
    QVERIFY2(box->width() >= titleWidth + 150, qPrintable(QStringLiteral("%1 px").arg(box->width())));
}

void TestWindowDisplay::stubPayeeLabelShowsTheWholeName_data()
{
    QTest::addColumn<QString>("payee");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("long") << QStringLiteral("北京市海淀区某某建筑工程有限责任公司") << true;
    QTest::newRow("very long") << QStringLiteral("北京市海淀区某某建筑工程有限责任公司第二分公司") << true;
    QTest::newRow("short") << QStringLiteral("乙公司") << false;
}

void TestWindowDisplay::stubPayeeLabelShowsTheWholeName()
{
    QFETCH(QString, payee);
    QFETCH(bool, smaller);
    WindowHarness h;
    Frminput &w = h.startShown();
    QLabel *stub = w.label(ControlName::StubPayeeLabel);
    const int designSize = stub->font().pixelSize();
    QHash<QLabel *, QRect> places;
    for (QLabel *label : w.findChildren<QLabel *>())
        places.insert(label, label->geometry());

    QTest::mouseClick(w.payeeBox(), Qt::LeftButton);
    test::type(payee);
    test::press(Qt::Key_Tab);
    const QString shown = QStringLiteral("收款人：") + payee;
    QTRY_COMPARE(stub->text(), shown);
    QTRY_COMPARE(stub->toolTip(), shown);
    QTRY_VERIFY(QFontMetrics(stub->font()).horizontalAdvance(shown) <= stub->contentsRect().width());
    QCOMPARE(stub->font().pixelSize() < designSize, smaller);
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        QCOMPARE(it.key()->geometry(), it.value());
}

QTEST_MAIN(TestWindowDisplay)
#include "tst_window_display.moc"
