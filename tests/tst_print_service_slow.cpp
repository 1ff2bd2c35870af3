// A print service that takes the connection and never answers: a loopback socket that the test
// listens on and never reads, named by CUPS_SERVER. The real window on the system's printer
// service appears at once, says that the printers are being looked up, and then that the
// service did not answer; it never waits on the service.

#include "printing/qt/QtPrinterService.h"
#include "support/ScriptedPrompter.h"
#include "window/Frminput.h"
#include "window/MainWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace vozaroz;
using namespace vozaroz::test;
using namespace std::chrono_literals;

class TestPrintServiceSlow final : public QObject
{
    Q_OBJECT

private slots:
    void windowAppearsWhileTheServiceIsSilent();
};

void TestPrintServiceSlow::windowAppearsWhileTheServiceIsSilent()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
        QSKIP("lpstat is not installed (scripts/install-deps.sh)");
    // Connections are taken by the system into the listen queue; nobody ever reads them.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    qputenv("CUPS_SERVER", QByteArrayLiteral("127.0.0.1:") + QByteArray::number(silent.serverPort()));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ScriptedPrompter prompter;
    QtPrinterService printers(2s);
    FrminputOptions options(folder.path());
    options.openFile = [](const QString &) {};
    const std::unique_ptr<Frminput> window = OpenMainWindow(prompter, printers, options);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // On the screen while the service still has not answered: nothing waited on it.
    QCOMPARE(printers.listing(), PrinterListing::Pending);
    QLabel *printer = window->label(ControlName::DefaultPrinterLabel);
    QCOMPARE(printer->text(), QStringLiteral("正在查找打印机…"));
    QVERIFY(prompter.messages.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(printers.listing(), PrinterListing::NoAnswer, 10000);
    QCOMPARE(printer->text(), QStringLiteral("打印服务没有应答，未能查到打印机"));
    QCOMPARE(window->printerList()->count(), 0);
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.messages.value(0).text));
    // A question after the service was given up does not wait again.
    QElapsedTimer asked;
    asked.start();
    QCOMPARE(printers.printerNames(), QStringList());
    QCOMPARE(printers.defaultPrinterName(), std::nullopt);
    QVERIFY(asked.elapsed() < 1000);
}

QTEST_MAIN(TestPrintServiceSlow)
#include "tst_print_service_slow.moc"
