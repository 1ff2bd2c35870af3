/*
 * Builds a Frminput window on test doubles: a scripted prompter and previewer, fake printers, a
 * fixed clock and a temporary program folder. Tests adjust today, journalServer, printers and the
 * queued answers, then call start, or startShown to also show the window and wait for it. start
 * reads today and journalServer when it runs, so changing them afterwards affects only a later
 * start.
 */
#pragma once

#include "config/ProfileFile.h"
#include "support/FakePrinterService.h"
#include "support/FixedClock.h"
#include "support/ScriptedPreviewer.h"
#include "support/ScriptedPrompter.h"
#include "window/Frminput.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace vozaroz::test {

// A window on a temporary program folder with a scripted prompter, scripted previews and fake
// printers.
struct WindowHarness
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScriptedPreviewer previewer;
    FakePrinterService printers;
    QStringList opened;
    QDate today = QDate(2026, 12, 5); // the clock's day at start()
    QString journalServer;            // the --journal of the command line
    FixedClock clock;
    // Declared last, so it is destroyed before the doubles it is given; a second start replaces
    // the first window.
    std::unique_ptr<Frminput> window;

    WindowHarness()
    {
        printers.names = {QStringLiteral("办公室激光"), QStringLiteral("PDF")};
        printers.defaultName = QStringLiteral("办公室激光");
    }
    QString settingsPath() const { return SettingsFilePath(dir.path()); }

    Frminput &start()
    {
        FrminputOptions options(dir.path());
        clock.day = today;
        options.clock = &clock;
        options.openFile = [this](const QString &path) { opened.append(path); };
        options.previewer = &previewer;
        options.journalServer = journalServer;
        window = std::make_unique<Frminput>(prompter, printers, options);
        window->runStartup();
        return *window;
    }
    Frminput &startShown()
    {
        start();
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window did not become active");
        return *window;
    }
};

} // namespace vozaroz::test
