#include "app/StreamPrompter.h"
#include "config/ProgramFolder.h"
#include "config/Version.h"
#include "journal/JournalServer.h"
#include "printing/qt/QtPrinterService.h"
#include "window/MainWindow.h"
#include "window/QtPrompter.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// The program's own options, read from the raw bytes of the command line so that a folder name
// keeps its bytes whatever the locale. Qt's own options (-platform …) are left to QApplication.
struct Options
{
    bool help = false;
    bool version = false;
    bool startupOnly = false;
    std::optional<QByteArray> folder;
    QString journal; // --journal postgresql://user@host:port/dbname
};

Options readOptions(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--version" || arg == "-v")
            options.version = true;
        else if (arg == "--startup-only")
            options.startupOnly = true;
        else if (arg == "--folder" && i + 1 < argc)
            options.folder = QByteArray(argv[++i]);
        else if (arg.startsWith("--folder="))
            options.folder = arg.mid(int(std::strlen("--folder=")));
        else if (arg == "--journal" && i + 1 < argc)
            options.journal = QString::fromLocal8Bit(argv[++i]);
        else if (arg.startsWith("--journal="))
            options.journal = QString::fromLocal8Bit(arg.mid(int(std::strlen("--journal="))));
    }
    return options;
}

void printText(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

QString helpText(const vozaroz::ProgramFolder &folder)
{
    return QStringLiteral("用法：vozaroz [--folder 文件夹] [--help] [--version]\n"
                          "支票套打：在预印的银行支票上套打出票日期、金额、收款人和用途。\n\n"
                          "  --folder 文件夹  使用该文件夹的设置文件 chaqueconfig.ini（不存在时创建该文件夹）\n"
                          "  --startup-only   只运行启动过程（读取或创建设置文件），消息写到标准错误输出，然后退出\n"
                          "  --help           显示本说明\n"
                          "  --version        显示版本\n\n")
           + vozaroz::DescribeProgramFolder(folder) + u'\n';
}

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("vozaroz"));
}

} // namespace

int main(int argc, char *argv[])
{
    vozaroz::SettleTemporaryFolder();
    const Options options = readOptions(argc, argv);
    if (options.version) {
        printText(QStringLiteral("vozaroz %1\n").arg(QLatin1StringView(vozaroz::VersionText)));
        return 0;
    }
    if (options.help) {
        QCoreApplication app(argc, argv);
        setNames();
        vozaroz::FolderInputs inputs = vozaroz::RunningProgramInputs(options.folder);
        inputs.createFolders = false;
        printText(helpText(vozaroz::ChooseProgramFolder(inputs)));
        return 0;
    }

    QApplication app(argc, argv);
    setNames();
    vozaroz::LoadQtChineseTexts();
    vozaroz::SetJournalServerOption(options.journal);
    const vozaroz::ProgramFolder folder =
        vozaroz::ChooseProgramFolder(vozaroz::RunningProgramInputs(options.folder));
    vozaroz::QtPrompter windowPrompter;
    vozaroz::StreamPrompter streamPrompter;
    vozaroz::Prompter &prompter =
        options.startupOnly ? static_cast<vozaroz::Prompter &>(streamPrompter) : windowPrompter;
    vozaroz::QtPrinterService printers;
    if (!folder.problem.isEmpty())
        prompter.showMessage(folder.problem, QStringLiteral("提示："), vozaroz::MessageIcon::Warning);
    vozaroz::FrminputOptions windowOptions;
    windowOptions.programFolder = folder.path;
    const auto window = vozaroz::OpenMainWindow(prompter, printers, std::move(windowOptions));
    if (options.startupOnly) {
        printText(QStringLiteral("设置文件：%1/%2\n")
                      .arg(folder.shownName, QFileInfo(window->layoutStore().settingsPath()).fileName()));
        return 0;
    }
    windowPrompter.setParent(window.get());
    return app.exec();
}
