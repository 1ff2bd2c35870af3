#include "config/Prompter.h"
#include "printing/PrintEngine.h"
#include "printing/qt/QtPrintSurface.h"
#include "printing/qt/QtPrinterService.h"
#include "support/SampleCheque.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace vozaroz;
using namespace vozaroz::test;

// A machine without any face that has Han characters: fontconfig is pointed at an empty font
// folder before the application starts.
class TestPrintNoFont final : public QObject
{
    Q_OBJECT

private slots:
    void noSongFace();
};

void TestPrintNoFont::noSongFace()
{
    QCOMPARE(SongTypefaceFamily(), QString());
    QCOMPARE(PrintFontFamily(QStringLiteral("宋体")), QStringLiteral("宋体"));
    const QString problem = PrintFontProblem();
    QVERIFY(problem.contains(QStringLiteral("空框")));

    // Whatever stops the job first (no printer on this machine, or the missing face), the user
    // is told once and nothing is printed.
    QtPrinterService printers;
    ScriptedPrompter prompter;
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::PrinterFailed);
    QCOMPARE(prompter.messages.size(), 1);
    if (!printers.currentPrinterName().isEmpty())
        QCOMPARE(prompter.messages[0].text, problem);
}

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QFile config(dir.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>" +
                 QFile::encodeName(dir.path()) + "</dir><cachedir>" + QFile::encodeName(dir.path()) +
                 "</cachedir></fontconfig>\n");
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));

    QApplication app(argc, argv);
    TestPrintNoFont test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_nofont.moc"
