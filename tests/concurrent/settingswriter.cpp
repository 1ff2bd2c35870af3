// A second program on the same settings file, for the tests of two programs at once.
//   settingswriter FOLDER TAG ROUNDS BANK   round r (1..ROUNDS) adds the payee TAG<r> and saves
//                                            the layout of BANK, cheque type r % 2, with every
//                                            value r, through the same functions as the window
//   settingswriter hold FOLDER SECONDS       holds the settings file's lock for SECONDS, printing
//                                            "locked" once it has it
#include "config/LayoutSaver.h"
#include "config/ProfileFile.h"
#include "entry/PayeeDictionary.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QThread>
#include <cstdio>

using namespace vozaroz;

namespace {

int hold(const QString &path, int seconds)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock())
        return 1;
    std::printf("locked\n");
    std::fflush(stdout);
    QThread::sleep(seconds);
    return 0;
}

int storm(const QString &path, const QString &tag, int rounds, int bank)
{
    for (int round = 1; round <= rounds; ++round) {
        QString error;
        QStringList stored;
        if (!PayeeDictionary::StoreName(path, tag + QString::number(round), &stored, &error)) {
            std::fprintf(stderr, "payee failed: %s\n", qPrintable(error));
            return 1;
        }
        GridValues grid;
        grid.right = grid.down = QString::number(round);
        for (auto &row : grid.cells)
            row.fill(QString::number(round));
        if (!SaveLayout(path, bank, round % 2, grid, &error)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("hold"))
        return hold(SettingsFilePath(args[2]), args[3].toInt());
    if (args.size() == 5)
        return storm(SettingsFilePath(args[1]), args[2], args[3].toInt(), args[4].toInt());
    std::fprintf(stderr,
                 "usage: settingswriter FOLDER TAG ROUNDS BANK | settingswriter hold FOLDER SECONDS\n");
    return 2;
}
