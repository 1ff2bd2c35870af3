// Printing from the window: "默认机打印↓", "选择机打印" with the printer list, and the preview, on
// a window built on a temporary program folder with fake printers that hand out recording
// surfaces.

#include "capital/CapitalDate.h"
#include "cheque/ChequeAmount.h"
#include "config/LayoutStore.h"
#include "entry/DateEntry.h"
#include "journal/ChequeJournal.h"
#include "printing/PrintEngine.h"
#include "printing/qt/PrintPreview.h"
#include "printing/qt/QtPrintSurface.h"
#include "support/KeyInput.h"
#include "support/PdfWords.h"
#include "support/RecordingSurface.h"
#include "support/SampleCheque.h"
#include "support/WindowHarness.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/Panel.h"
#include "window/PrintCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <list>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

const QString OfficePrinter = QStringLiteral("办公室激光");
const QString AccountsPrinter = QStringLiteral("财务室针式");

// One job handed out by the fake printers: the printer and everything done on its surface.
struct Job
{
    QString printer;
    QStringList log;
};

// Puts a cheque into the window's controls as the user and the entry fields leave them.
void fillWindow(Frminput &w, const ChequeSnapshot &c)
{
    const auto box = [&w](QAnyStringView name, const QString &text) {
        Frminput::SetBoxText(w.textBox(name), text);
    };
    const auto caption = [&w](QAnyStringView name, const QString &text) { w.label(name)->setText(text); };
    box(ControlName::AmountBox, c.amount.text());
    for (int i = 0; i < 3; ++i)
        box(ElementName(ControlName::DateBoxes, i), c.dateFigures[i]);
    caption(ControlName::CapitalYearLabel, c.capitalYear);
    caption(ControlName::CapitalMonthLabel, c.capitalMonth);
    caption(ControlName::CapitalDayLabel, c.capitalDay);
    caption(ControlName::StubDateLabel, StubDateText(c.dateFigures[0], c.dateFigures[1], c.dateFigures[2]));
    box(ControlName::PayerBankBox, c.payerBank);
    box(ControlName::PayeeBox, c.payee);
    box(ControlName::AccountBox, c.drawerAccount);
    caption(ControlName::CapitalAmountLabel, c.capitalAmount);
    for (int i = 0; i < DigitCellCount; ++i)
        caption(ElementName(ControlName::DigitLabels, i), c.digits[i]);
    box(ControlName::PurposeBox, c.purpose);
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            Frminput::SetBoxText(w.gridCell(r, k), c.grid[r - 1][k - 1]);
    }
    box(ControlName::RightOffsetBox, c.offsetRight);
    box(ControlName::DownOffsetBox, c.offsetDown);
}

// What the engine does on a surface for `cheque`: the log a print of it must leave.
QStringList engineLog(const ChequeSnapshot &cheque)
{
    RecordingSurface surface;
    RenderCheque(surface, cheque);
    return surface.log();
}

// Texts with their places and sizes, read back from a recording surface's log.
QList<PlacedText> placementOf(const QStringList &log)
{
    QList<PlacedText> placed;
    double x = 0, y = 0, points = 0;
    for (const QString &line : log) {
        const QString value = line.section(u' ', 1);
        if (line.startsWith(QStringLiteral("FontSize ")))
            points = value.toDouble();
        else if (line.startsWith(QStringLiteral("X ")))
            x = value.toDouble();
        else if (line.startsWith(QStringLiteral("Y ")))
            y = value.toDouble();
        else if (line.startsWith(QStringLiteral("Print ")))
            placed.append({value, x, y, points});
    }
    return placed;
}

// The window of the shared harness, whose fake printers (the office printer the default) hand
// out recording surfaces: one job per surface.
struct Harness : WindowHarness
{
    std::list<Job> jobs;
    QSet<RecordingSurface::Op> failing; // operations the surfaces refuse
    std::function<void()> duringPrint;  // runs while a job is being prepared

    Harness()
    {
        printers.names = {OfficePrinter, AccountsPrinter};
        printers.surfaceFactory = [this](const QString &printer) -> std::unique_ptr<PrintSurface> {
            auto surface = std::make_unique<RecordingSurface>();
            jobs.push_back({printer, {}});
            surface->finalLog = &jobs.back().log;
            surface->failing = failing;
            surface->error = QStringLiteral("打印机拒绝了作业");
            surface->job = 40 + static_cast<int>(jobs.size());
            if (duringPrint)
                duringPrint();
            return surface;
        };
    }

    // A click as the user makes it: the button takes the focus first.
    void click(QAnyStringView name) { QTest::mouseClick(window->button(name), Qt::LeftButton); }

    QListWidget *printerList() const { return window->printerList(); }
    QRect entryRect(int row) const { return printerList()->visualItemRect(printerList()->item(row)); }
    void clickEntry(int row)
    {
        QTest::mouseClick(printerList()->viewport(), Qt::LeftButton, {}, entryRect(row).center());
    }
    // Through the window system, as a user's double click arrives: press, release, press (which
    // the application turns into the double click), release.
    // row -1: below the last entry.
    void doubleClickEntry(int row)
    {
        const QRect below(0, entryRect(printerList()->count() - 1).bottom() + 20, 50, 10);
        const QPoint at =
            printerList()->viewport()->mapTo(window.get(), (row < 0 ? below : entryRect(row)).center());
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    }

    bool shown(QAnyStringView name) const { return !window->control(name)->isHidden(); }
    bool focusIn(QAnyStringView name) const { return QApplication::focusWidget() == window->control(name); }

    // Printers that received a finished job, in order.
    QStringList printedOn() const
    {
        QStringList names;
        for (const Job &job : jobs) {
            if (job.log.contains(QStringLiteral("EndDoc")))
                names.append(job.printer);
        }
        return names;
    }
};

// What a visible control of the window covers, in its container's coordinates. A label of the
// drawing lying on another label covers only the text it draws; everything else covers its whole
// place, an empty label too (it takes the clicks aimed at what lies under it).
QRect coveredBy(const QWidget *control, const QWidget *other)
{
    const auto *label = qobject_cast<const QLabel *>(control);
    if (!label || !qobject_cast<const QLabel *>(other))
        return control->geometry();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect text = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    return text.translated(label->pos()).intersected(label->geometry());
}

bool isLine(const QWidget *control)
{
    return qstrcmp(control->metaObject()->className(), "QWidget") == 0;
}

// The visible controls of the window (those of the form and any made while it runs) that
// overlap, as "lower / upper" pairs of names: controls of one container whose places intersect.
// Lines that meet are a frame's corner, a line runs on under an opaque panel above it, and a
// control that lies wholly under an opaque panel above it is hidden, not overlapped (the
// fine-tune panel covers the printer's name while it is shown).
QStringList overlappingControls(const Frminput &w)
{
    QList<const QWidget *> containers{&w};
    for (QWidget *control : w.controls()) {
        if (qobject_cast<Panel *>(control))
            containers.append(control);
    }
    QStringList found;
    for (const QWidget *container : containers) {
        if (!container->isVisible())
            continue;
        QList<QWidget *> controls; // in stacking order, lowest first
        for (QObject *child : container->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            if (widget && widget->isVisible() && !widget->objectName().isEmpty() &&
                !widget->objectName().startsWith(QLatin1StringView("qt_")))
                controls.append(widget);
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                QWidget *lower = controls[i], *upper = controls[j];
                if (isLine(lower) && (isLine(upper) || upper->autoFillBackground()))
                    continue;
                if (!coveredBy(lower, upper).intersects(coveredBy(upper, lower)))
                    continue;
                if (upper->autoFillBackground() && upper->geometry().contains(lower->geometry()))
                    continue;
                found << lower->objectName() + QStringLiteral(" / ") + upper->objectName();
            }
        }
    }
    found.sort();
    return found;
}

} // namespace

class TestPrintWindow final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void amountNotPositivePrintsNothing_data();
    void amountNotPositivePrintsNothing();
    void printsTheControlsAsTheyStand();
    void standardCapitalsPrintWhenTicked();
    void calibrationSheetOnlyInThePreview();
    void printFromThePreviews_data();
    void printFromThePreviews();
    void noSecondClickWhilePrinting();
    void sameChequeAgainAsksFirst_data();
    void sameChequeAgainAsksFirst();
    void mirrorsThatDisagreeStopThePrint_data();
    void mirrorsThatDisagreeStopThePrint();
    void printerFailureIsReported_data();
    void printerFailureIsReported();
    void firstChoiceClickOpensTheList();
    void chosenPrinterConfirmedPrintsThere();
    void chosenPrinterNotConfirmed_data();
    void chosenPrinterNotConfirmed();
    void doubleClickOnPrinter_data();
    void doubleClickOnPrinter();
    void doubleClickBelowTheEntriesClosesTheList();
    void vanishedPrinterIsReported();
    void previewShowsTheControlsAsTheyStand();
    void payerBankAndAccountAreOneValue_data();
    void payerBankAndAccountAreOneValue();
    void noControlCoversAnother_data();
    void noControlCoversAnother();
};

void TestPrintWindow::initTestCase()
{
    QVERIFY2(!SongTypefaceFamily().isEmpty(), "no face with Han characters installed (fonts-arphic-uming)");
}

void TestPrintWindow::amountNotPositivePrintsNothing_data()
{
    QTest::addColumn<QString>("amount");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("empty") << QString();
    QTest::newRow("negative") << QStringLiteral("-5");
    QTest::newRow("not a number") << QStringLiteral("abc");
    QTest::newRow("a third decimal") << QStringLiteral("12.345");
    QTest::newRow("a blank among the digits") << QStringLiteral("12 5");
}

void TestPrintWindow::amountNotPositivePrintsNothing()
{
    QFETCH(QString, amount);
    Harness h;
    Frminput &w = h.startShown();
    ChequeSnapshot cheque = sampleCheque();
    cheque.amount = ChequeAmount(amount);
    cheque.digits = {};
    fillWindow(w, cheque);

    h.click(ControlName::PrintButton);
    QCOMPARE(h.printers.openCount, 0);
    // Not silent: the user is told why nothing printed.
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].text, AmountBoxProblem(amount));
    QVERIFY(h.focusIn(ControlName::AmountBox));

    // The same guard after a confirmed printer choice; the list closes all the same.
    h.click(ControlName::SelectPrinterButton);
    h.clickEntry(1);
    h.click(ControlName::SelectPrinterButton);
    QCOMPARE(h.prompter.inputs.size(), 1);
    QCOMPARE(h.printers.openCount, 0);
    // A refused text also tells its problem when the click takes the focus out of the amount box.
    QVERIFY(h.prompter.messages.size() >= 2);
    for (const auto &message : std::as_const(h.prompter.messages))
        QCOMPARE(message.text, AmountBoxProblem(amount));
    QVERIFY(h.focusIn(ControlName::AmountBox));
    QVERIFY(!h.shown(ControlName::PrinterPanel));
}

void TestPrintWindow::noSecondClickWhilePrinting()
{
    // Clicks that reach the print buttons or the printer list while a print is prepared and
    // handed on print nothing: one click, one cheque.
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    int nested = 0;
    h.duringPrint = [&h, &nested] {
        if (nested++ > 0)
            return;
        h.click(ControlName::PrintButton);
        h.click(ControlName::SelectPrinterButton);
        h.doubleClickEntry(1);
    };
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList{OfficePrinter});
    QCOMPARE(h.jobs.size(), size_t(1));
    QVERIFY(h.prompter.questions.isEmpty());
    QVERIFY(w.printButton()->isEnabled());
    QVERIFY(w.selectPrinterButton()->isEnabled());
}

void TestPrintWindow::sameChequeAgainAsksFirst_data()
{
    QTest::addColumn<QString>("box"); // the entry box changed before the second print; "" none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("printed");

    QTest::newRow("same cheque, default 否") << ""
                                             << "" << QList<bool>{} << true << 1;
    QTest::newRow("same cheque, 是") << ""
                                     << "" << QList<bool>{true} << true << 2;
    QTest::newRow("other payee") << ControlName::PayeeBox.toString() << "北京另一家公司" << QList<bool>{}
                                 << false << 2;
    // The same bank, payee, amount and issue date is the same cheque whatever its purpose says.
    QTest::newRow("other purpose") << ControlName::PurposeBox.toString() << "差旅费" << QList<bool>{} << true
                                   << 1;
    QTest::newRow("other day") << ControlName::DayBox.toString() << "16" << QList<bool>{} << false << 2;
}

void TestPrintWindow::sameChequeAgainAsksFirst()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(int, printed);

    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn().size(), 1);
    if (box == ControlName::DayBox) {
        // Another day: the capital day and the stub date change with it.
        ChequeSnapshot other = sampleCheque();
        other.dateFigures[2] = text;
        other.capitalDay = DayToCapital(text);
        fillWindow(w, other);
    } else if (!box.isEmpty()) {
        Frminput::SetBoxText(w.textBox(box), text);
    }
    h.prompter.yesNoAnswers = answers;
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn().size(), printed);
    QCOMPARE(h.prompter.questions.size(), asked ? 1 : 0);
    if (asked) {
        ChequeJournal journal(JournalFilePath(h.dir.path()));
        QVERIFY(journal.open());
        const QString at =
            journal.records().last().printedUtc.toLocalTime().toString(QStringLiteral("HH:mm"));
        QCOMPARE(h.prompter.questions[0].prompt,
                 QStringLiteral("这张支票已于 %1 打印（作业 41，打印机 办公室激光），确定要再打印一张吗？")
                     .arg(at));
        QCOMPARE(h.prompter.questions[0].defaultText, QStringLiteral("否"));
    }
    QVERIFY(h.prompter.messages.isEmpty());
}

void TestPrintWindow::standardCapitalsPrintWhenTicked()
{
    Harness h;
    Frminput &w = h.startShown();
    QTest::mouseClick(w.checkBox(ControlName::StandardCapitalCheck), Qt::LeftButton);
    QCOMPARE(w.capitalForm(), CapitalForm::Standard);
    ChequeSnapshot cheque = sampleCheque();
    cheque.amount = ChequeAmount(QStringLiteral("16409.02"));
    cheque.digits = digitCells(cheque.amount.text());
    cheque.dateFigures = {QStringLiteral("2024"), QStringLiteral("10"), QStringLiteral("20")};
    cheque.capitalMonth = QStringLiteral("零壹拾");
    cheque.capitalDay = QStringLiteral("零贰拾");

    // Capitals of the customary forms no longer print: first the amount, then the date.
    cheque.capitalAmount = QStringLiteral("壹万陆仟肆佰零玖元贰分");
    fillWindow(w, cheque);
    h.click(ControlName::PrintButton);
    cheque.capitalAmount = QStringLiteral("壹万陆仟肆佰零玖元零贰分");
    cheque.capitalDay = QStringLiteral("贰拾");
    fillWindow(w, cheque);
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList());
    QCOMPARE(h.prompter.messages.size(), 2);
    QVERIFY(h.prompter.messages[0].text.startsWith(QStringLiteral("大写金额")));
    QVERIFY(h.prompter.messages[1].text.startsWith(QStringLiteral("大写出票日期的日")));

    // The standard forms print, where the cheque carries them.
    cheque.capitalDay = QStringLiteral("零贰拾");
    fillWindow(w, cheque);
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList{OfficePrinter});
    cheque.capitalForm = CapitalForm::Standard;
    QCOMPARE(h.jobs.back().log, engineLog(cheque));
    const QStringList printed = [&] {
        QStringList texts;
        for (const PlacedText &t : placementOf(h.jobs.back().log))
            texts.append(t.text);
        return texts;
    }();
    for (const char *text : {"壹万陆仟肆佰零玖元零贰分", "零壹拾", "零贰拾"})
        QVERIFY2(printed.contains(QString::fromUtf8(text)), text);
}

void TestPrintWindow::calibrationSheetOnlyInThePreview()
{
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    QTest::mouseClick(w.checkBox(ControlName::ParametersCheck), Qt::LeftButton); // the parameter panel
    QPushButton *calibrate = w.button(ControlName::CalibrateButton);
    QVERIFY(calibrate->isVisible());
    QCOMPARE(calibrate->text(), QStringLiteral("校准页(&K)"));

    QTest::mouseClick(calibrate, Qt::LeftButton);
    // The preview of the calibration sheet, of the cheque on screen and the current printer.
    QCOMPARE(h.previewer.shown.size(), 1);
    const ScriptedPreviewer::Shown &shown = h.previewer.shown.first();
    QVERIFY(shown.calibration);
    QCOMPARE(shown.cheque.grid, sampleCheque().grid);
    QCOMPARE(shown.currentPrinter, OfficePrinter);
    QCOMPARE(shown.heading.bank, BankNames().value(w.layoutStore().bankIndex()));
    // The Qt preview of that sheet: one page under the title 校准页.
    const auto dialog = MakeCalibrationPreview(&w, shown.cheque, shown.heading, shown.currentPrinter);
    dialog->open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("校准页"));
    auto *view = dialog->findChild<QPrintPreviewWidget *>();
    QVERIFY(view);
    view->updatePreview();
    QCOMPARE(view->pageCount(), 1);
    dialog->reject();
    // Nothing went to a printer, nothing was asked or told.
    QCOMPARE(h.printers.openCount, 0);
    QVERIFY(h.jobs.empty());
    QVERIFY(h.prompter.messages.isEmpty());

    const CalibrationHeading heading = CalibrationHeadingOf(w);
    QCOMPARE(heading.bank, BankNames().value(w.layoutStore().bankIndex()));
    QCOMPARE(heading.chequeType, ChequeTypeNames().value(w.layoutStore().chequeType()));
}

void TestPrintWindow::printFromThePreviews_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("answers"); // to the printer question; empty keeps the current one
    QTest::addColumn<QString>("printer");     // where the job goes; "" for no job
    QTest::addColumn<bool>("sheet");

    QTest::newRow("预览, 打印") << ControlName::PreviewButton.toString() << "printAction" << QStringList{}
                                << OfficePrinter << false;
    QTest::newRow("预览, another printer") << ControlName::PreviewButton.toString() << "choosePrinterAction"
                                           << QStringList{"2"} << AccountsPrinter << false;
    QTest::newRow("校准页, 打印") << ControlName::CalibrateButton.toString() << "printAction" << QStringList{}
                                  << OfficePrinter << true;
    QTest::newRow("校准页, another printer")
        << ControlName::CalibrateButton.toString() << "choosePrinterAction" << QStringList{"2"}
        << AccountsPrinter << true;
    QTest::newRow("校准页, printer question cancelled")
        << ControlName::CalibrateButton.toString() << "choosePrinterAction" << QStringList{""} << QString()
        << true;
}

void TestPrintWindow::printFromThePreviews()
{
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QStringList, answers);
    QFETCH(QString, printer);
    QFETCH(bool, sheet);
    Harness h;
    Frminput &w = h.start();
    fillWindow(w, sampleCheque());
    const ChequeSnapshot cheque = TakeChequeSnapshot(w);
    h.prompter.answers = answers;

    h.previewer.answers = {action == QStringLiteral("printAction") ? PreviewAnswer::Print
                                                                   : PreviewAnswer::PrintElsewhere};
    QTest::mouseClick(w.button(button), Qt::LeftButton);
    QCOMPARE(h.previewer.shown.size(), 1);
    QCOMPARE(h.previewer.shown.first().calibration, sheet);
    QVERIFY2(h.prompter.messages.isEmpty(), qPrintable(h.prompter.messages.value(0).text));
    // The label under the print buttons names the printer that "默认机打印↓" will use now.
    QCOMPARE(w.label(ControlName::DefaultPrinterLabel)->text(),
             printer == AccountsPrinter ? QStringLiteral("当前打印机：财务室针式（系统默认：办公室激光）")
                                        : QStringLiteral("当前打印机：办公室激光"));

    if (printer.isEmpty()) {
        QCOMPARE(h.printers.openCount, 0);
        return;
    }
    QCOMPARE(h.printedOn(), QStringList{printer});
    const QStringList &log = h.jobs.back().log;
    ChequeJournal journal(JournalFilePath(h.dir.path()));
    QVERIFY(journal.open());
    if (sheet) {
        // The calibration sheet of the cheque on screen, and no cheque in the journal.
        QVERIFY(!log.filter(QStringLiteral("Print 校准页")).isEmpty());
        QVERIFY(log.contains(QStringLiteral("Print 人民币小写")));
        QVERIFY(journal.records().isEmpty());
    } else {
        // "默认机打印↓" itself: the engine's print of the cheque, recorded in the journal.
        QCOMPARE(log, engineLog(cheque));
        QCOMPARE(journal.records().size(), 1);
        QCOMPARE(journal.records().first().printerName, printer);
    }
}

void TestPrintWindow::printsTheControlsAsTheyStand()
{
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    QCOMPARE(TakeChequeSnapshot(w).grid, sampleCheque().grid);

    // The stored layout is empty: every position comes from the grid and the offset boxes.
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList{OfficePrinter});
    QCOMPARE(h.jobs.back().log, engineLog(sampleCheque()));
    const QList<PlacedText> first = placementOf(h.jobs.back().log);
    const QList<PlacedText> expected = samplePlacement();
    QCOMPARE(first.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(first[i].text, expected[i].text);
        QVERIFY2(qAbs(first[i].x - expected[i].x) < 1e-6 && qAbs(first[i].y - expected[i].y) < 1e-6,
                 qPrintable(expected[i].text));
        QCOMPARE(first[i].points, expected[i].points);
    }

    // An edited cell and a nudged offset print at once, unsaved.
    Frminput::SetBoxText(w.gridCell(3, 1), QStringLiteral("120"));
    Frminput::SetBoxText(w.rightOffsetBox(), QStringLiteral("3"));
    h.prompter.yesNoAnswers = {true}; // the same cheque again: the user says 是
    h.click(ControlName::PrintButton);
    QCOMPARE(h.prompter.questions.size(), 1);
    ChequeSnapshot edited = sampleCheque();
    edited.cell(PrintField::Payee, 1) = QStringLiteral("120");
    edited.offsetRight = QStringLiteral("3");
    QCOMPARE(h.printedOn(), (QStringList{OfficePrinter, OfficePrinter}));
    QCOMPARE(h.jobs.back().log, engineLog(edited));
    const QList<PlacedText> printed = placementOf(h.jobs.back().log);
    QCOMPARE(printed.at(4).text, sampleCheque().payee);
    QCOMPARE(printed.at(4).x, 123.0);
    QVERIFY(h.prompter.messages.isEmpty());
    QVERIFY(w.layoutStore().profile.row(PrintField::Payee).p[0].isEmpty());
}

void TestPrintWindow::mirrorsThatDisagreeStopThePrint_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("digit cell") << ElementName(ControlName::DigitLabels, 3) << QStringLiteral("9");
    QTest::newRow("yuan sign gone") << ElementName(ControlName::DigitLabels, 6) << QString();
    QTest::newRow("capital amount") << ControlName::CapitalAmountLabel.toString()
                                    << QStringLiteral("壹仟贰佰叁拾肆元整");
}

void TestPrintWindow::mirrorsThatDisagreeStopThePrint()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    w.label(control)->setText(text);

    h.click(ControlName::PrintButton);
    QCOMPARE(h.printers.openCount, 0);
    QCOMPARE(h.prompter.messages.size(), 1);
    QCOMPARE(h.prompter.messages[0].title, QStringLiteral("提示:"));
    QVERIFY(h.focusIn(ControlName::AmountBox));
}

void TestPrintWindow::printerFailureIsReported_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no printer installed") << false << QStringLiteral("no surface");
    QTest::newRow("job refused") << true << QStringLiteral("打印机拒绝了作业");
}

void TestPrintWindow::printerFailureIsReported()
{
    QFETCH(bool, installed);
    QFETCH(QString, message);
    Harness h;
    if (!installed) {
        h.printers.names.clear();
        h.printers.defaultName.reset();
        h.printers.surfaceFactory = nullptr;
    }
    h.failing = {RecordingSurface::Op::EndDoc};
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    const auto before = h.prompter.messages.size(); // start-up reports a missing default printer

    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList());
    QCOMPARE(h.prompter.messages.size(), before + 1);
    QCOMPARE(h.prompter.messages.last().text.contains(message), true);
    QCOMPARE(h.prompter.messages.last().title, QStringLiteral("提示:"));

    // The window goes on: the next print is tried and told again.
    h.click(ControlName::PrintButton);
    QCOMPARE(h.prompter.messages.size(), before + 2);
    QVERIFY(w.isVisible());
}

void TestPrintWindow::firstChoiceClickOpensTheList()
{
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    w.checkBox(ControlName::ParametersCheck)->setChecked(true);
    QVERIFY(h.shown(ControlName::ParameterPanel));

    h.click(ControlName::SelectPrinterButton);
    QVERIFY(h.shown(ControlName::PrinterPanel));
    QVERIFY(!h.shown(ControlName::ParameterPanel));
    QVERIFY(h.focusIn(ControlName::PrinterList));
    QVERIFY(h.prompter.inputs.isEmpty());
    QVERIFY(h.prompter.messages.isEmpty());
    QCOMPARE(h.printers.openCount, 0);
    QCOMPARE(h.printers.currentPrinterName(), OfficePrinter);
}

void TestPrintWindow::chosenPrinterConfirmedPrintsThere()
{
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    h.click(ControlName::SelectPrinterButton);
    h.clickEntry(1);
    h.click(ControlName::SelectPrinterButton); // the answer stays the pre-filled "1"

    QCOMPARE(h.prompter.inputs.size(), 1);
    QCOMPARE(h.prompter.inputs[0].prompt,
             QStringLiteral("你选择打印机是:财务室针式,确认在此打印机上马上打印不？"));
    QCOMPARE(h.prompter.inputs[0].title, QStringLiteral("提示:"));
    QCOMPARE(h.prompter.inputs[0].defaultText, QStringLiteral("1"));
    QCOMPARE(h.printedOn(), QStringList{AccountsPrinter});
    QCOMPARE(h.jobs.back().log, engineLog(sampleCheque()));
    QVERIFY(!h.shown(ControlName::PrinterPanel));
    QVERIFY(!h.shown(ControlName::ParameterPanel));

    // The chosen printer stays current, and the label under the buttons names it.
    QLabel *current = w.label(ControlName::DefaultPrinterLabel);
    QCOMPARE(current->text(), QStringLiteral("当前打印机：财务室针式（系统默认：办公室激光）"));
    h.prompter.yesNoAnswers = {true}; // the same cheque again: the user says 是
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), (QStringList{AccountsPrinter, AccountsPrinter}));
    QCOMPARE(current->text(), QStringLiteral("当前打印机：财务室针式（系统默认：办公室激光）"));

    // The system's default chosen again: the label names it alone. (The list still holds the
    // other printer selected: the first click asks about that one, and is cancelled.)
    h.prompter.yesNoAnswers = {true};
    h.prompter.answers = {QString(), QStringLiteral("1")};
    h.click(ControlName::SelectPrinterButton);
    h.clickEntry(0);
    h.click(ControlName::SelectPrinterButton);
    QCOMPARE(h.printedOn(), (QStringList{AccountsPrinter, AccountsPrinter, OfficePrinter}));
    QCOMPARE(current->text(), QStringLiteral("当前打印机：办公室激光"));
    QVERIFY(h.prompter.messages.isEmpty());
}

void TestPrintWindow::chosenPrinterNotConfirmed_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Cancel") << QString();
    QTest::newRow("2") << QStringLiteral("2");
    QTest::newRow("01") << QStringLiteral("01");
    QTest::newRow("blank then 1") << QStringLiteral(" 1");
}

void TestPrintWindow::chosenPrinterNotConfirmed()
{
    QFETCH(QString, answer);
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    h.prompter.answers = {answer};
    h.click(ControlName::SelectPrinterButton);
    h.clickEntry(1);
    h.click(ControlName::SelectPrinterButton);

    QCOMPARE(h.prompter.inputs.size(), 1);
    QCOMPARE(h.printers.openCount, 0);
    QVERIFY(h.shown(ControlName::PrinterPanel));
    // The printer was switched before the question and stays switched.
    QCOMPARE(w.label(ControlName::DefaultPrinterLabel)->text(),
             QStringLiteral("当前打印机：财务室针式（系统默认：办公室激光）"));
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList{AccountsPrinter});
    QVERIFY(h.prompter.messages.isEmpty());
}

void TestPrintWindow::doubleClickOnPrinter_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("printedOn");
    QTest::addColumn<bool>("focusOnAmount");
    const QStringList none;
    QTest::newRow("confirmed") << QStringLiteral("1234.50") << QStringLiteral("1")
                               << QStringList{AccountsPrinter} << false;
    QTest::newRow("Cancel") << QStringLiteral("1234.50") << QString() << none << false;
    QTest::newRow("confirmed, amount 0") << QStringLiteral("0") << QStringLiteral("1") << none << true;
}

void TestPrintWindow::doubleClickOnPrinter()
{
    QFETCH(QString, amount);
    QFETCH(QString, answer);
    QFETCH(QStringList, printedOn);
    QFETCH(bool, focusOnAmount);
    Harness h;
    Frminput &w = h.startShown();
    ChequeSnapshot cheque = sampleCheque();
    cheque.amount = ChequeAmount(amount);
    if (amount == QStringLiteral("0"))
        cheque.digits = {};
    fillWindow(w, cheque);
    h.prompter.answers = {answer};
    h.click(ControlName::SelectPrinterButton);
    h.doubleClickEntry(1);

    QCOMPARE(h.prompter.inputs.size(), 1);
    QCOMPARE(h.printedOn(), printedOn);
    QVERIFY(!h.shown(ControlName::PrinterPanel));
    QCOMPARE(h.focusIn(ControlName::AmountBox), focusOnAmount);
    QCOMPARE(h.printers.currentPrinterName(), AccountsPrinter);
    QCOMPARE(h.prompter.messages.size(), amount == QStringLiteral("0") ? 1 : 0); // no amount: told why
}

void TestPrintWindow::doubleClickBelowTheEntriesClosesTheList()
{
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    h.click(ControlName::SelectPrinterButton);
    h.clickEntry(1); // the press below the entries clears this selection
    h.doubleClickEntry(-1);

    QVERIFY(h.printerList()->selectedItems().isEmpty());
    QVERIFY(h.prompter.inputs.isEmpty());
    QCOMPARE(h.printers.openCount, 0);
    QVERIFY(!h.shown(ControlName::PrinterPanel));
    QCOMPARE(h.printers.currentPrinterName(), OfficePrinter);
}

void TestPrintWindow::vanishedPrinterIsReported()
{
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    h.click(ControlName::SelectPrinterButton);
    h.clickEntry(1);
    h.printers.failMakeCurrent = true;
    h.click(ControlName::SelectPrinterButton);

    QCOMPARE(h.prompter.messages.size(), 1);
    QVERIFY2(h.prompter.messages[0].text.contains(AccountsPrinter), qPrintable(h.prompter.messages[0].text));
    QVERIFY(h.prompter.inputs.isEmpty());
    QCOMPARE(h.printers.openCount, 0);
    QVERIFY(h.shown(ControlName::PrinterPanel));
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList{OfficePrinter});
    QVERIFY(w.isVisible());
}

void TestPrintWindow::previewShowsTheControlsAsTheyStand()
{
    // The preview draws what the controls hold, an unsaved edit included, where a print puts it.
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    Frminput::SetBoxText(w.gridCell(7, 2), QStringLiteral("42"));
    h.click(ControlName::PrintButton);
    const QList<PlacedText> printed = placementOf(h.jobs.back().log);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("preview.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(ChequePdfPageLayout());
    PaintChequePreview(&printer, TakeChequeSnapshot(w));

    QString error;
    const QList<PdfWord> words = ReadPdfWords(file, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));
    const QString problems = MisplacedTexts(words, printed, {});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const auto purpose = std::find_if(words.begin(), words.end(), [](const PdfWord &word) {
        return word.text == QStringLiteral("货款") && word.left > 100;
    });
    QVERIFY(purpose != words.end());
    QVERIFY(qAbs(purpose->top - 41) < 0.2); // row 7 top 42, offset down -1
}

void TestPrintWindow::payerBankAndAccountAreOneValue_data()
{
    QTest::addColumn<int>("rowNumber"); // 2 the payer bank, 4 the drawer's account
    QTest::addColumn<bool>("inItsBox"); // typed into the simple mode's box, else into the grid's cell
    QTest::addColumn<QString>("typed");
    QTest::newRow("account in the grid") << 4 << false << QStringLiteral("216010100100999");
    QTest::newRow("payer bank in the grid") << 2 << false << QStringLiteral("兴业银行福州分行");
    QTest::newRow("account in its box") << 4 << true << QStringLiteral("216010100100777");
    QTest::newRow("payer bank in its box") << 2 << true << QStringLiteral("兴业银行厦门分行");
}

void TestPrintWindow::payerBankAndAccountAreOneValue()
{
    // The grid's 内容 cell, the simple mode's box and the drawing's line of the payer bank and of
    // the account are one value: an edit in either place shows in the others once it is left, and
    // it is what prints.
    QFETCH(int, rowNumber);
    QFETCH(bool, inItsBox);
    QFETCH(QString, typed);
    Harness h;
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    const bool bank = rowNumber == 2;
    const auto row = static_cast<PrintField>(rowNumber - 1);
    QLineEdit *cell = w.gridCell(rowNumber, 3);
    QLineEdit *box = w.textBox(bank ? ControlName::PayerBankBox : ControlName::AccountBox);
    QLabel *line = w.label(bank ? ControlName::PayerBankLabel : ControlName::DrawerAccountLabel);
    const QString caption = bank ? QStringLiteral("付款行名称：") : QStringLiteral("出票人账号：");

    QCheckBox *mode = w.checkBox(inItsBox ? ControlName::SimpleModeCheck : ControlName::ParametersCheck);
    QTest::mouseClick(mode, Qt::LeftButton);
    QLineEdit *edited = inItsBox ? box : cell;
    QVERIFY(edited->isVisible());
    QTest::mouseClick(edited, Qt::LeftButton);
    QTest::keyClick(edited, Qt::Key_A, Qt::ControlModifier);
    type(typed);
    QCOMPARE(edited->text(), typed);
    QTest::mouseClick(w.amountBox(), Qt::LeftButton); // the cell or box is left
    settle();
    QCOMPARE(cell->text(), typed);
    QCOMPARE(box->text(), typed);
    QCOMPARE(line->text(), caption + typed);
    if (inItsBox)
        QTest::mouseClick(mode, Qt::LeftButton); // back to the drawing
    QVERIFY(line->isVisible());

    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList{OfficePrinter});
    ChequeSnapshot expected = sampleCheque();
    (bank ? expected.payerBank : expected.drawerAccount) = typed;
    expected.cell(row, 3) = typed;
    QCOMPARE(h.jobs.back().log, engineLog(expected));
    QVERIFY(h.jobs.back().log.contains(QStringLiteral("Print ") + typed));
    QVERIFY(h.prompter.messages.isEmpty());
}

void TestPrintWindow::noControlCoversAnother_data()
{
    // The check boxes and buttons that show the panels, clicked in this order.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("width"); // the window's width; 0 keeps the design width
    using namespace ControlName;
    QTest::newRow("input only") << QStringList{} << 0;
    QTest::newRow("参数") << QStringList{ParametersCheck.toString()} << 0;
    QTest::newRow("选银行") << QStringList{BanksCheck.toString()} << 0;
    QTest::newRow("参数 and 选银行") << QStringList{ParametersCheck.toString(), BanksCheck.toString()} << 0;
    QTest::newRow("printer list") << QStringList{SelectPrinterButton.toString()} << 0;
    QTest::newRow("printer list over 参数")
        << QStringList{ParametersCheck.toString(), SelectPrinterButton.toString()} << 0;
    QTest::newRow("切换") << QStringList{SimpleModeCheck.toString()} << 0;
    QTest::newRow("切换 with 参数") << QStringList{ParametersCheck.toString(), SimpleModeCheck.toString()}
                                    << 0;
    QTest::newRow("切换 with 选银行") << QStringList{BanksCheck.toString(), SimpleModeCheck.toString()} << 0;
    QTest::newRow("参数, wide window") << QStringList{ParametersCheck.toString()} << 1500;
    QTest::newRow("参数, narrow window") << QStringList{ParametersCheck.toString()} << 700;
}

void TestPrintWindow::noControlCoversAnother()
{
    // After a print (its status line shown) and with each panel shown, no visible control of the
    // window lies over another: a click lands on what it is aimed at.
    QFETCH(QStringList, clicks);
    QFETCH(int, width);
    Harness h;
    h.printers.jobAnswer = SpoolerJobState{SpoolerJobState::Processing, {}};
    Frminput &w = h.startShown();
    fillWindow(w, sampleCheque());
    h.click(ControlName::PrintButton);
    QCOMPARE(h.printedOn(), QStringList{OfficePrinter});
    QTRY_VERIFY(!w.label(ControlName::PrintStatusLabel)->text().isEmpty()); // the job's state
    if (width > 0)
        w.resize(width, w.height());
    for (const QString &name : clicks)
        QTest::mouseClick(w.control(name), Qt::LeftButton, {}, QPoint(4, w.control(name)->height() / 2));
    settle();
    const QStringList overlapping = overlappingControls(w);
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestPrintWindow)
#include "tst_print_window.moc"
