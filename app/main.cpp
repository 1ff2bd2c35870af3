/*
 * Starts the program. Command-line errors, --version and --help are answered before any window
 * system is touched, and a --folder that does not exist is refused unless --create is given.
 * QApplication is then built with Qt's messages held back, the program folder is chosen, and
 * either the window prompter or the stream prompter is used. With --startup-only it prints the
 * settings file and returns the start-up status without entering the event loop.
 */
#include "app/CommandLine.h"
#include "app/StreamPrompter.h"
#include "config/ProgramFolder.h"
#include "config/Version.h"
#include "printing/qt/QtPrinterService.h"
#include "window/DesktopCommands.h"
#include "window/MainWindow.h"
#include "window/QtPrompter.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

void printText(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

void printError(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

QString helpText(const vozaroz::ProgramFolder &folder)
{
    return vozaroz::UsageText() + u'\n' + vozaroz::DescribeProgramFolder(folder) + u'\n';
}

// While QApplication is made: Qt's messages are held back, so that a start without a display
// ends with one line the user can read (and status 1) instead of Qt's English lines and an abort.
// Once the application stands, the held messages go out as Qt would have written them.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
// Globals because a Qt message handler is a plain function pointer; this keeps the handler that
// was in place before, to restore it.
QtMessageHandler g_qtHandler = nullptr;
QList<HeldMessage> g_heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // A fatal message while QApplication is being built, such as no display, ends here; _Exit
    // leaves at once, so Qt's own abort never runs.
    if (type == QtFatalMsg) {
        printError(QStringLiteral("vozaroz：无法打开窗口：没有可用的图形显示（DISPLAY 或 WAYLAND_DISPLAY "
                                  "未设置或无法连接，或图形平台插件无法加载）。\n"));
        std::_Exit(vozaroz::ExitFailure);
    }
    // The category pointer may be null; "default" then stands in its place.
    g_heldMessages.append({type, QByteArray(context.category ? context.category : "default"), text});
}

void releaseMessages()
{
    // The earlier handler is restored first, so the replayed messages go out through it rather
    // than back into the hold.
    qInstallMessageHandler(g_qtHandler);
    for (const HeldMessage &held : std::as_const(g_heldMessages)) {
        // Only the category survives the hold; file, line and function are empty in the replayed
        // context.
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    g_heldMessages.clear();
}

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("vozaroz"));
}

} // namespace

int main(int argc, char *argv[])
{
    vozaroz::SettleTemporaryFolder();
    const vozaroz::CommandLine options = vozaroz::ReadCommandLine(argc, argv);
    if (!options.error.isEmpty()) {
        printError(QStringLiteral("vozaroz：%1\n\n").arg(options.error) + vozaroz::UsageText());
        return vozaroz::ExitUsage;
    }
    if (options.version) {
        printText(QStringLiteral("vozaroz %1\n").arg(QLatin1StringView(vozaroz::VersionText)));
        return vozaroz::ExitOk;
    }
    if (options.help) {
        // A QCoreApplication is enough for --help, so help works without a display, and
        // createFolders is cleared so describing the folder never creates it.
        QCoreApplication app(argc, argv);
        setNames();
        vozaroz::FolderInputs inputs = vozaroz::RunningProgramInputs(options.folder);
        inputs.createFolders = false;
        printText(helpText(vozaroz::ChooseProgramFolder(inputs)));
        return vozaroz::ExitOk;
    }
    // Exit status 2 comes before QApplication, so a wrong folder is reported even without a
    // display.
    if (options.folder && !options.createFolder) {
        if (const QString error = vozaroz::MissingFolderError(*options.folder); !error.isEmpty()) {
            printError(QStringLiteral("vozaroz：%1\n").arg(error));
            return vozaroz::ExitUsage;
        }
    }

    // Holding spans exactly the QApplication constructor; releaseMessages runs right after it.
    g_qtHandler = qInstallMessageHandler(holdMessage);
    QApplication app(argc, argv);
    releaseMessages();
    setNames();
    vozaroz::LoadQtChineseTexts();
    const vozaroz::ProgramFolder folder =
        vozaroz::ChooseProgramFolder(vozaroz::RunningProgramInputs(options.folder));
    vozaroz::QtPrompter windowPrompter;
    vozaroz::StreamPrompter streamPrompter;
    // The cast gives both branches the type Prompter&, since the two prompters are different
    // classes.
    vozaroz::Prompter &prompter =
        options.startupOnly ? static_cast<vozaroz::Prompter &>(streamPrompter) : windowPrompter;
    vozaroz::QtPrinterService printers;
    if (!folder.problem.isEmpty()) {
        prompter.showMessage(folder.problem, QStringLiteral("提示："), vozaroz::MessageIcon::Warning);
        // Marked on the stream prompter whichever prompter is in use; its flag is only read in
        // --startup-only mode.
        streamPrompter.noteFailure();
    }
    vozaroz::FrminputOptions windowOptions(folder.path);
    windowOptions.journalServer = options.journal;
    // Left unset for --startup-only, so a start-up check does not use the window state file.
    if (!options.startupOnly)
        windowOptions.windowStateFile = vozaroz::WindowStateFile();
    const auto window = vozaroz::OpenMainWindow(prompter, printers, std::move(windowOptions));
    if (options.startupOnly) {
        printText(QStringLiteral("设置文件：%1/%2\n")
                      .arg(folder.shownName, QFileInfo(window->layoutStore().settingsPath()).fileName()));
        // Returns without app.exec, so the start-up ends once the main window has been built.
        return streamPrompter.failed() ? vozaroz::ExitFailure : vozaroz::ExitOk;
    }
    windowPrompter.setParent(window.get());
    return app.exec();
}
