// The real print path from the window: the window on the system's printers (QtPrinterService),
// a CUPS scheduler and two cups-pdf queues that tests/cups/with-pdf-queues.sh sets up, the first
// one the system default. The cheque is typed into the window, printed with "默认机打印↓", then on
// the second queue through "选择机打印", and the pages are read back with poppler.

#include "printing/PrintEngine.h"
#include "printing/QtPrintSurface.h"
#include "printing/QtPrinterService.h"
#include "support/PdfWords.h"
#include "support/RecordingSurface.h"
#include "support/SampleCheque.h"
#include "support/ScriptedPrompter.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/PrintCommands.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vozaroz;
using namespace vozaroz::test;

class TestPrintWindowCups final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsOnDefaultThenOnChosenPrinter();

private:
    void typeCheque();
    void click(const char *name);
    void chooseInList(const QString &queue);
    QString waitForNewPdf(const QString &folder, const QStringList &before);
    void checkPage(const QString &queue, const QString &pdf, const QList<PlacedText> &expected);
    static QStringList pdfFiles(const QString &folder);
    static QString queuedJobs(const QString &queue);
    static int jobsEver(const QString &queue);

    QString m_queueA, m_queueB, m_outA, m_outB;
    QTemporaryDir m_folder;
    ScriptedPrompter m_prompter;
    std::unique_ptr<QtPrinterService> m_printers;
    std::unique_ptr<Frminput> m_window;
};

void TestPrintWindowCups::initTestCase()
{
    m_queueA = qEnvironmentVariable("VOZAROZ_CUPS_QUEUE_A");
    m_queueB = qEnvironmentVariable("VOZAROZ_CUPS_QUEUE_B");
    m_outA = qEnvironmentVariable("VOZAROZ_CUPS_OUT_A");
    m_outB = qEnvironmentVariable("VOZAROZ_CUPS_OUT_B");
    if (m_queueA.isEmpty() || m_queueB.isEmpty())
        QSKIP("run through tests/cups/with-pdf-queues.sh, which sets up the CUPS queues");
    QVERIFY(m_folder.isValid());

    m_printers = std::make_unique<QtPrinterService>();
    FrminputOptions options;
    options.programFolder = m_folder.path();
    options.today = [] { return QDate(2024, 3, 15); };
    options.openFile = [](const QString &) {};
    m_window = std::make_unique<Frminput>(m_prompter, *m_printers, options);
    m_window->runStartup();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(m_window->label(QStringLiteral("Labdefaultp"))->text(), m_queueA);
    QVERIFY(m_prompter.messages.isEmpty());
}

void TestPrintWindowCups::click(const char *name)
{
    QTest::mouseClick(m_window->button(QString::fromLatin1(name)), Qt::LeftButton);
}

// The cheque of the printing tests: payee, amount and purpose typed where the user types them; the
// amount's mirrors (capital amount, digit cells) as leaving the amount box leaves them; the grid,
// the offsets, the payer bank and the account as the layout display puts them.
void TestPrintWindowCups::typeCheque()
{
    const ChequeSnapshot sample = sampleCheque();
    Frminput &w = *m_window;
    // Figures are typed key by key; Chinese arrives from the input method.
    const auto type = [&w](const char *name, const QString &text) {
        QLineEdit *box = w.textBox(QString::fromLatin1(name));
        box->setFocus();
        box->selectAll();
        if (text.contains(QRegularExpression(QStringLiteral("[^\\x20-\\x7e]")))) {
            QInputMethodEvent typed;
            typed.setCommitString(text);
            QApplication::sendEvent(box, &typed);
        } else {
            QTest::keyClicks(box, text);
        }
        QCOMPARE(box->text(), text);
    };
    type("Text2(1)", sample.payee);
    type("Text3(0)", sample.amount);
    type("Text4(0)", sample.purpose);
    Frminput::SetBoxText(w.textBox(QStringLiteral("Text2(0)")), sample.payerBank);
    Frminput::SetBoxText(w.textBox(QStringLiteral("Text2(2)")), sample.drawerAccount);
    w.label(QStringLiteral("Labdxje"))->setText(sample.capitalAmount);
    for (int i = 0; i < DigitCellCount; ++i)
        w.label(ElementName(u"Labsmallnum2", i))->setText(sample.digits[i]);
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            Frminput::SetBoxText(w.gridCell(r, k), sample.grid[r - 1][k - 1]);
    }
    Frminput::SetBoxText(w.textBox(QStringLiteral("Txtright")), sample.offsetRight);
    Frminput::SetBoxText(w.textBox(QStringLiteral("Txtdown")), sample.offsetDown);
}

void TestPrintWindowCups::chooseInList(const QString &queue)
{
    QListWidget *list = m_window->listBox(QStringLiteral("List1"));
    const QList<QListWidgetItem *> found = list->findItems(queue, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QCOMPARE(list->selectedItems(), found);
}

QStringList TestPrintWindowCups::pdfFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString TestPrintWindowCups::queuedJobs(const QString &queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    if (!lpstat.waitForFinished(30000))
        return QStringLiteral("lpstat did not answer");
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).trimmed();
}

// Every job the queue has had, the finished ones included.
int TestPrintWindowCups::jobsEver(const QString &queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    if (!lpstat.waitForFinished(30000))
        return -1;
    return static_cast<int>(
        QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
}

// The spooler writes the file under the job's name, first with 0 bytes; it is complete once the
// job has left the queue and its size stays the same for a moment.
QString TestPrintWindowCups::waitForNewPdf(const QString &folder, const QStringList &before)
{
    const QString queue = folder == m_outA ? m_queueA : m_queueB;
    QDeadlineTimer deadline(90 * 1000);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        QString candidate;
        for (const QString &name : pdfFiles(folder)) {
            if (!before.contains(name))
                candidate = QDir(folder).filePath(name);
        }
        if (!candidate.isEmpty()) {
            const qint64 size = QFileInfo(candidate).size();
            if (size > 0 && size == lastSize && queuedJobs(queue).isEmpty())
                return candidate;
            lastSize = size;
        }
        QTest::qWait(300);
    }
    return {};
}

// The texts of the page where the engine puts them, within 0.5 mm of the queue's printable area.
void TestPrintWindowCups::checkPage(const QString &queue, const QString &pdf,
                                    const QList<PlacedText> &expected)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    QVERIFY(!info.isNull());
    QPrinter device(info, QPrinter::HighResolution);
    device.setPageSize(info.defaultPageSize());
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QPointF origin(layout.minimumMargins().left(), layout.minimumMargins().top());

    QString error;
    const QList<PdfWord> words = ReadPdfWords(pdf, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));
    PlacementCheck check{0.5, origin, {}};
    check.lineBoxHeight = [&device](double points) {
        QFont font(SongTypefaceFamily());
        font.setPointSizeF(points);
        return QFontMetricsF(font, &device).height() / device.resolution() * 25.4;
    };
    const QString problems = MisplacedTexts(words, expected, check);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestPrintWindowCups::printsOnDefaultThenOnChosenPrinter()
{
    typeCheque();
    if (QTest::currentTestFailed())
        return;

    // What the controls hold is what must come out: the engine's placement of that cheque.
    RecordingSurface recording;
    RenderCheque(recording, TakeChequeSnapshot(*m_window));
    QList<PlacedText> expected;
    for (const RecordingSurface::Printed &p : recording.printed)
        expected.append({p.text, p.x, p.y, p.fontSize});
    QCOMPARE(expected.size(), samplePlacement().size());
    for (const char *text : {"上海某某贸易有限公司", "壹仟贰佰叁拾肆元伍角", "1234.50", "货款"}) {
        QVERIFY(std::any_of(expected.begin(), expected.end(),
                            [text](const PlacedText &p) { return p.text == QString::fromUtf8(text); }));
    }

    // "默认机打印↓": the default queue.
    QStringList beforeA = pdfFiles(m_outA);
    QStringList beforeB = pdfFiles(m_outB);
    click("CMDPRINT");
    QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
    const QString first = waitForNewPdf(m_outA, beforeA);
    QVERIFY2(!first.isEmpty(), "no output from the default queue");
    checkPage(m_queueA, first, expected);
    QCOMPARE(pdfFiles(m_outB), beforeB);

    // "选择机打印": open the list, pick the second queue, click again and keep the answer 1.
    beforeA = pdfFiles(m_outA);
    click("Cmdselectp");
    QVERIFY(m_window->control(QStringLiteral("Frame3"))->isVisible());
    chooseInList(m_queueB);
    click("Cmdselectp");
    QCOMPARE(m_prompter.inputs.size(), 1);
    QCOMPARE(m_prompter.inputs[0].prompt,
             QStringLiteral("你选择打印机是:%1,确认在此打印机上马上打印不？").arg(m_queueB));
    QVERIFY(m_window->control(QStringLiteral("Frame3"))->isHidden());
    QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
    const QString second = waitForNewPdf(m_outB, beforeB);
    QVERIFY2(!second.isEmpty(), "no output from the chosen queue");
    checkPage(m_queueB, second, expected);

    // The choice stays: the next "默认机打印↓" goes to the second queue too.
    beforeB = pdfFiles(m_outB);
    click("CMDPRINT");
    QVERIFY(!waitForNewPdf(m_outB, beforeB).isEmpty());
    QCOMPARE(pdfFiles(m_outA), beforeA);
    QCOMPARE(m_window->label(QStringLiteral("Labdefaultp"))->text(), m_queueA);

    // Choosing the first queue again and answering Cancel prints nothing anywhere. The list
    // still holds the second queue selected, so the first click asks about that one at once.
    beforeB = pdfFiles(m_outB);
    const int jobsA = jobsEver(m_queueA), jobsB = jobsEver(m_queueB);
    QVERIFY(jobsA >= 1 && jobsB >= 2);
    m_prompter.answers = {QString(), QString()};
    click("Cmdselectp");
    QCOMPARE(m_prompter.inputs.size(), 2);
    chooseInList(m_queueA);
    click("Cmdselectp");
    QCOMPARE(m_prompter.inputs.size(), 3);
    QVERIFY(m_prompter.inputs[2].prompt.contains(m_queueA));
    QVERIFY(m_window->control(QStringLiteral("Frame3"))->isVisible());
    QCOMPARE(jobsEver(m_queueA), jobsA);
    QCOMPARE(jobsEver(m_queueB), jobsB);
    QCOMPARE(pdfFiles(m_outA), beforeA);
    QCOMPARE(pdfFiles(m_outB), beforeB);

    // ...but the printer was switched before the question: the next print lands in the first queue.
    click("CMDPRINT");
    QVERIFY(!waitForNewPdf(m_outA, beforeA).isEmpty());
    QCOMPARE(pdfFiles(m_outB), beforeB);
    QVERIFY(m_prompter.messages.isEmpty());
}

QTEST_MAIN(TestPrintWindowCups)
#include "tst_print_window_cups.moc"
