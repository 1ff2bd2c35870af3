#pragma once

#include <QString>

namespace vozaroz {

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Critical
};

// The answers of a question whether to save: 保存, 不保存, 取消 (closing the box is 取消).
enum class SaveAnswer
{
    Save,
    Discard,
    Cancel
};

// Every message box and input box of the program goes through a Prompter, so that tests can
// script the answers instead of waiting on a modal dialog.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // A modal message with an OK button. An empty title means the application's default title.
    virtual void showMessage(const QString &text, const QString &title, MessageIcon icon) = 0;

    // A modal input box with OK and Cancel; returns the text on OK and "" on Cancel.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) = 0;

    // A modal question with the buttons 是 and 否; true on 是. `defaultYes` picks the button that
    // Enter presses.
    virtual bool askYesNo(const QString &text, const QString &title, bool defaultYes) = 0;

    // A modal question with the buttons 保存 (the default), 不保存 and 取消.
    virtual SaveAnswer askToSave(const QString &text, const QString &title) = 0;

    // A modal file dialog that asks where to save a file, starting at `suggested` and showing the
    // files that match `filter` ("CSV 文件 (*.csv)"); returns the chosen path and "" on Cancel. It
    // does not ask before an existing file is replaced: the caller does.
    virtual QString saveFileName(const QString &title, const QString &suggested, const QString &filter) = 0;

    // A modal file dialog that asks for an existing file to read, showing the files that match
    // `filter`; returns the chosen path and "" on Cancel.
    virtual QString openFileName(const QString &title, const QString &filter) = 0;
};

} // namespace vozaroz
