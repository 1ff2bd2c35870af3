#include "window/MainWindow.h"

#include "window/DesktopCommands.h"
#include "window/FrminputForm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vozaroz {

void LoadQtChineseTexts()
{
    auto *translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

std::unique_ptr<Frminput> OpenMainWindow(Prompter &prompter, PrinterService &printers,
                                         FrminputOptions options)
{
    // The whole program in one face, message boxes included; text in the application's default face
    // would reach for a second CJK font through the fallback list.
    QApplication::setFont(ProgramFont());
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("vozaroz"));
    const QString stateFile = options.windowStateFile;
    auto window = std::make_unique<Frminput>(prompter, printers, std::move(options));
    window->runStartup();
    RestoreWindowPlace(*window, stateFile);
    window->show();
    return window;
}

} // namespace vozaroz
