/*
 * Decides which folder holds the settings file, working from the raw bytes of folder names rather
 * than from text. ChooseProgramFolder tries the --folder bytes first, then the executable's folder
 * (from ExecutableFolderBytes), then the user's configuration folder. Each candidate is turned
 * into a usable path by ReachFolder, and the reason each one was passed over is collected into the
 * result's problem text. DescribeProgramFolder and SettingsFileVariantsNote only build messages
 * about a folder already chosen, relying on SettingsFilePath and HoldsLayouts to name the settings
 * file in use.
 */
#include "config/ProgramFolder.h"

#include "config/ProfileFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vozaroz {

namespace {

// Strips trailing slashes but keeps a lone root: "/data//" becomes "/data", while "/" stays "/".
QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// Creates the folder with its parents; a name that is not valid text is made by its bytes (its
// parent must then exist).
void makeFolder(const QByteArray &nativePath)
{
    const QString name = QFile::decodeName(nativePath);
    // When the bytes survive a decode and re-encode, mkpath makes the folder and its parents from
    // the text; otherwise the text would name a different folder, so the raw bytes go to mkdir,
    // which makes only the last part.
    if (QFile::encodeName(name) == nativePath)
        QDir().mkpath(name);
    else
        ::mkdir(nativePath.constData(), 0777);
}

} // namespace

QString ReachFolder(const QByteArray &nativePath)
{
    // A NUL inside the bytes would cut the name short at the system call, so such bytes are
    // refused like empty ones.
    if (nativePath.isEmpty() || nativePath.contains('\0'))
        return {};
    const QString name = QFile::decodeName(nativePath);
    // Round trip: when encodeName(decodeName(bytes)) gives back the same bytes, the text names the
    // same folder and the plain absolute path is used; a name that exists but is not a folder
    // gives "".
    if (QFile::encodeName(name) == nativePath)
        return QFileInfo(name).isDir() ? QFileInfo(name).absoluteFilePath() : QString();

    // The name does not survive the trip through text: keep the folder open and reach it through
    // its descriptor. The descriptor stays open for the program's life.
    const int fd = ::open(nativePath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const QString viaDescriptor = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
    // Builds a path such as /proc/1234/fd/7; checking it with isDir means a process without a
    // usable /proc closes the descriptor and gets "" instead of a path that reaches nothing.
    if (!QFileInfo(viaDescriptor).isDir()) {
        ::close(fd);
        return {};
    }
    return viaDescriptor;
}

QString ShownFolderName(const QByteArray &nativePath)
{
    // Decoded as UTF-8 whatever the locale; this text is only shown and never used to reach the
    // folder.
    return QString::fromUtf8(nativePath);
}

QByteArray ExecutableFolderBytes()
{
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink writes no terminating NUL, and a result that fills the whole buffer may have been
    // cut short, so it is refused.
    if (n <= 0 || n >= buffer.size())
        return {};
    buffer.truncate(n);
    const qsizetype slash = buffer.lastIndexOf('/');
    // The folder is everything before the last slash; an executable directly in the root, "/prog",
    // gives "/".
    return slash <= 0 ? QByteArray("/") : buffer.left(slash);
}

QString UserConfigFolder()
{
    // A relative XDG_CONFIG_HOME is not to be used (the XDG base directory rules): it would name a
    // folder below whatever the working folder happens to be.
    QString base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    // An unset or empty variable is not an absolute path either, so it too falls back to
    // ~/.config.
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    // cleanPath folds doubled slashes, as in a base ending in "/" followed by the added "/".
    return QDir::cleanPath(base + u'/' + QCoreApplication::applicationName());
}

FolderInputs RunningProgramInputs(std::optional<QByteArray> folderOption)
{
    // The marker name comes from the VOZAROZ_INSTALL_MARKER macro; createFolders keeps its
    // default, true.
    return {std::move(folderOption), ExecutableFolderBytes(), UserConfigFolder(),
            QStringLiteral(VOZAROZ_INSTALL_MARKER)};
}

bool HoldsSettingsFile(const QString &folder)
{
    // SettingsFilePath gives <folder>/chaqueconfig.ini even when no variant exists, so the isFile
    // test is what tells whether any settings file is there.
    return QFileInfo(SettingsFilePath(folder)).isFile();
}

ProgramFolder ChooseProgramFolder(const FolderInputs &inputs)
{
    // Each candidate that fails adds a line here; the lines are joined into the result's problem
    // text.
    QStringList problems;
    const auto unreachable = [&problems](const QString &what, const QByteArray &bytes) {
        problems << QStringLiteral("无法访问%1 %2").arg(what, ShownFolderName(bytes));
    };

    if (inputs.folderOption) {
        const QByteArray bytes = withoutTrailingSlash(*inputs.folderOption);
        if (inputs.createFolders && !bytes.isEmpty() && ::access(bytes.constData(), F_OK) != 0)
            makeFolder(bytes);
        if (const QString path = ReachFolder(bytes); !path.isEmpty())
            return {path, ShownFolderName(bytes), FolderReason::CommandLine, {}};
        // An unreachable --folder falls straight through to the configuration folder; the
        // executable's folder is not tried.
        unreachable(QStringLiteral("命令行指定的文件夹"), bytes);
    } else if (!inputs.executableFolder.isEmpty()) {
        const QByteArray &bytes = inputs.executableFolder;
        if (const QString path = ReachFolder(bytes); !path.isEmpty()) {
            if (HoldsSettingsFile(path))
                return {path, ShownFolderName(bytes), FolderReason::ExecutableHasSettings, {}};
            const bool installed =
                !inputs.installMarker.isEmpty() && QFileInfo::exists(path + u'/' + inputs.installMarker);
            // A folder holding a settings file is used whatever its permissions; without one, it
            // is used only when it is not an installed program's folder and access() finds it
            // writable for the real user and group.
            if (!installed && ::access(bytes.constData(), W_OK) == 0)
                return {path, ShownFolderName(bytes), FolderReason::ExecutableWritable, {}};
        } else if (::access(bytes.constData(), F_OK) == 0) {
            // Reported only when the name exists yet could not be reached; an executable folder
            // that does not exist at all is passed over without a note.
            unreachable(QStringLiteral("程序所在的文件夹"), bytes);
        }
    }

    // For the configuration folder, the path itself serves as the shown name.
    ProgramFolder chosen{inputs.configFolder, inputs.configFolder, FolderReason::ConfigFolder, {}};
    // A failed mkpath is reported by itself; otherwise, when earlier candidates failed, a closing
    // note says the configuration folder is used. With neither, the problem text stays empty.
    if (inputs.createFolders && !QDir().mkpath(inputs.configFolder))
        problems << QStringLiteral("无法创建配置文件夹 %1").arg(inputs.configFolder);
    else if (!problems.isEmpty())
        problems << QStringLiteral("设置文件改用配置文件夹 %1").arg(inputs.configFolder);
    chosen.problem = problems.join(QStringLiteral("；"));
    return chosen;
}

QString DescribeProgramFolder(const ProgramFolder &folder)
{
    QString why;
    switch (folder.reason) {
    case FolderReason::CommandLine:
        why = QStringLiteral("命令行 --folder 指定");
        break;
    case FolderReason::ExecutableHasSettings:
        why = QStringLiteral("程序所在的文件夹已有设置文件");
        break;
    case FolderReason::ExecutableWritable:
        why = QStringLiteral("程序所在的文件夹可写");
        break;
    case FolderReason::ConfigFolder:
        why = QStringLiteral("程序所在的文件夹不可写或是安装位置，使用用户的配置文件夹");
        break;
    }
    QString text = QStringLiteral("程序文件夹（设置文件 chaqueconfig.ini 和 Para.jpg 所在）：%1\n原因：%2")
                       .arg(folder.shownName, why);
    // The problem, when present, is appended as a separate note line.
    if (!folder.problem.isEmpty())
        text += QStringLiteral("\n注意：") + folder.problem;
    return text;
}

QString SettingsFileVariantsNote(const QString &programFolder)
{
    const QStringList variants = SettingsFileVariants(programFolder);
    // A single settings file, or none, needs no note.
    if (variants.size() < 2)
        return {};
    const QDir dir(programFolder);
    // The file named as in use is SettingsFilePath's choice, so the note agrees with what the
    // loader reads.
    const QString used = QFileInfo(SettingsFilePath(programFolder)).fileName();
    QStringList lines;
    lines << QStringLiteral("程序文件夹中有 %1 个名称只差大小写的设置文件：").arg(variants.size());
    int holdingLayouts = 0;
    for (const QString &name : variants) {
        const QFileInfo info(dir.filePath(name));
        const bool layouts = HoldsLayouts(info.filePath());
        holdingLayouts += layouts ? 1 : 0;
        lines << QStringLiteral("  %1（%2 字节，%3，%4）")
                     .arg(name)
                     .arg(info.size())
                     .arg(info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                          layouts ? QStringLiteral("存有版式") : QStringLiteral("没有版式"));
    }
    // Restates SettingsFilePath's rule: exactly one file holding layouts, the most recently
    // changed of several, or none holding layouts.
    const QString why = holdingLayouts == 1  ? QStringLiteral("存有版式的文件")
                        : holdingLayouts > 1 ? QStringLiteral("存有版式的文件中最近修改的")
                                             : QStringLiteral("都没有版式");
    lines << QStringLiteral("本程序使用 %1（%2）。其他文件未作任何改动，未删除，也未合并。").arg(used, why);
    return lines.join(u'\n');
}

} // namespace vozaroz
