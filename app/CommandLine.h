#pragma once

// The program's command line, read from the raw bytes of argv so that a folder name keeps its
// bytes whatever the locale. The options are one table (CommandLine.cpp): an option is one row
// with its names, whether it takes a value, its line in --help and what it sets. Qt's own options
// (-platform NAME, -style NAME …) are rows too, passed on to QApplication untouched; anything else
// is refused with the usage and exit status 2.

#include <QByteArray>
#include <QString>
#include <optional>

namespace vozaroz {

// Exit statuses of the program.
enum ExitStatus : int
{
    ExitOk = 0,
    ExitFailure = 1, // the start failed: no display, or a start-up message that it could not work
    ExitUsage = 2,   // the command line was wrong: unknown option, missing value, missing folder
};

struct CommandLine
{
    bool help = false;
    bool version = false;
    bool startupOnly = false;
    bool createFolder = false;
    std::optional<QByteArray> folder;
    QString journal; // --journal postgresql://user@host:port/dbname; "" → the settings file says
    QString error;   // not empty: the command line is wrong, and why (one line)
};

CommandLine ReadCommandLine(int argc, const char *const argv[]);

// The usage line and one line per option of the table (Qt's own options are not listed).
QString UsageText();

// For --folder DIR without --create: "" when DIR is an existing folder, else why not (one line).
QString MissingFolderError(const QByteArray &folder);

} // namespace vozaroz
