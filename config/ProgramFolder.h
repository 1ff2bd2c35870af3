#pragma once

// The program folder: the folder that holds the settings file and Para.jpg.
//
// Folder names are taken as the bytes the system gives, not as text: a folder unpacked from an
// archive made on another system may have a name that is not valid in the locale's encoding. Such
// a folder is reached through a descriptor the program keeps open (/proc/<pid>/fd/<n>), so every
// path built on it reaches the folder whatever the locale.

#include <QByteArray>
#include <QString>
#include <optional>

namespace vozaroz {

enum class FolderReason
{
    CommandLine,           // --folder DIR
    ExecutableHasSettings, // the executable's folder already holds a settings file
    ExecutableWritable,    // the executable's folder is writable and not an installed program's
    ConfigFolder,          // the user's configuration folder
};

struct ProgramFolder
{
    QString path;      // reaches the folder; may be /proc/<pid>/fd/<n>
    QString shownName; // the folder's name for messages
    FolderReason reason = FolderReason::ConfigFolder;
    QString problem; // not empty: the folder first chosen could not be used, and why; shown at start
};

struct FolderInputs
{
    std::optional<QByteArray> folderOption; // the bytes of --folder DIR, when given
    QByteArray executableFolder;            // the bytes of the executable's folder
    QString configFolder;                   // the user's configuration folder
    QString installMarker;                  // relative to the executable's folder: present when installed
    bool createFolders = true;              // false: only tell which folder would be used
};

// A path that reaches the folder named by these bytes, "" when it cannot be reached.
QString ReachFolder(const QByteArray &nativePath);

// The folder's name as text, for messages (bytes that are not valid show as replacement characters).
QString ShownFolderName(const QByteArray &nativePath);

// The bytes of the running executable's folder (from /proc/self/exe).
QByteArray ExecutableFolderBytes();

// True when the folder holds a settings file, whatever the case of its name.
bool HoldsSettingsFile(const QString &folder);

// The user's configuration folder of this program: <$XDG_CONFIG_HOME>/<application name> when
// XDG_CONFIG_HOME is an absolute path, else ~/.config/<application name>.
QString UserConfigFolder();

// The inputs of this running program: its executable's folder, the user's configuration folder
// (UserConfigFolder()) and the installed program's marker.
FolderInputs RunningProgramInputs(std::optional<QByteArray> folderOption);

// Decides the program folder: --folder DIR; else the executable's folder when it holds a settings
// file, or is writable and not the folder of an installed program; else the configuration folder,
// created when missing.
ProgramFolder ChooseProgramFolder(const FolderInputs &inputs);

// When the folder holds more than one settings file whose names differ only in case: a message
// that names each with its size and the time it was last changed, and the one the program uses
// (SettingsFilePath); "" otherwise. None of them is changed by this.
QString SettingsFileVariantsNote(const QString &programFolder);

// One paragraph for --help: the folder and why.
QString DescribeProgramFolder(const ProgramFolder &folder);

} // namespace vozaroz
