// Saves layouts and adds payees to a settings file in a loop, as fast as it can, until it is
// killed. Every round r writes the value r into all 62 entries of one layout and adds the payee
// "收款人r" to the dictionary, through the same functions as the window.
#include "config/LayoutSaver.h"
#include "config/ProfileFile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    using namespace vozaroz;
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: savestorm FOLDER\n");
        return 2;
    }
    const QString path = SettingsFilePath(QString::fromLocal8Bit(argv[1]));
    for (int round = 1;; ++round) {
        GridValues grid;
        grid.right = grid.down = QString::number(round);
        for (auto &row : grid.cells)
            row.fill(QString::number(round));
        QString error;
        if (!SaveLayout(path, 8, 1, grid, &error)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            return 1;
        }
        const QString dict = ReadIniValue(path, QStringLiteral("dicts"), QStringLiteral("person"));
        if (!WriteIniValue(path, QStringLiteral("dicts"), QStringLiteral("person"),
                           dict + QStringLiteral("收款人%1,").arg(round), &error)) {
            std::fprintf(stderr, "payee failed: %s\n", qPrintable(error));
            return 1;
        }
    }
}
