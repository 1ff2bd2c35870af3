// The program's start: the window built, started and shown exactly as main() does it, then quit
// as soon as it is on the screen. Arguments: the program folder (a scratch folder, so that no
// settings file is created beside the executable), and "--no-printers" to leave out the query of
// the system's printers, which shows how much of the start that query takes. Messages are
// counted, not shown.

#include "StartupProbe.h"
#include "config/ProgramFolder.h"
#include "config/Prompter.h"
#include "printing/qt/QtPrinterService.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <cstdio>
#include <optional>

namespace {

class CountingPrompter final : public vozaroz::Prompter
{
public:
    void showMessage(const QString &, const QString &, vozaroz::MessageIcon) override { ++count; }
    QString inputBox(const QString &, const QString &, const QString &defaultText) override
    {
        return defaultText;
    }
    bool askYesNo(const QString &, const QString &, bool defaultYes) override
    {
        ++count;
        return defaultYes;
    }
    vozaroz::SaveAnswer askToSave(const QString &, const QString &) override
    {
        return vozaroz::SaveAnswer::Cancel;
    }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &) override { return {}; }
    int count = 0;
};

class NoPrinters final : public vozaroz::PrinterService
{
public:
    QStringList printerNames() override { return {}; }
    std::optional<QString> defaultPrinterName() override { return std::nullopt; }
    bool makeCurrent(int, QString *) override { return false; }
    QString currentPrinterName() override { return {}; }
    std::unique_ptr<vozaroz::PrintSurface> openSurface(QString *) override { return nullptr; }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vozaroz"));
    const QStringList args = QApplication::arguments();
    CountingPrompter prompter;
    // The system's printer service starts asking the spooler when it is made: only make it when
    // it is used.
    std::optional<vozaroz::QtPrinterService> systemPrinters;
    NoPrinters noPrinters;
    vozaroz::PrinterService &printers = args.contains(QStringLiteral("--no-printers"))
                                            ? static_cast<vozaroz::PrinterService &>(noPrinters)
                                            : systemPrinters.emplace();
    const bool folderGiven = args.size() > 1 && !args[1].startsWith(QStringLiteral("--"));
    const vozaroz::FrminputOptions options(
        folderGiven ? args[1]
                    : vozaroz::ChooseProgramFolder(vozaroz::RunningProgramInputs(std::nullopt)).path);
    const auto window = vozaroz::OpenMainWindow(prompter, printers, options);
    vozaroz::bench::QuitWhenShown(window.get());
    const int status = app.exec();
    std::printf("messages %d\n", prompter.count);
    vozaroz::bench::PrintPeakMemory();
    return status;
}
