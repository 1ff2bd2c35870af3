#pragma once

#include "config/Prompter.h"

namespace vozaroz {

// The Prompter of `vozaroz --startup-only`: messages go to the error output, input boxes answer
// Cancel and questions their default answer
// (取消 for the save question) and file dialogs Cancel, so that a start-up runs to its end without anyone at
// the screen.
class StreamPrompter final : public Prompter
{
public:
    void showMessage(const QString &text, const QString &title, MessageIcon icon) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    bool askYesNo(const QString &text, const QString &title, bool defaultYes) override;
    SaveAnswer askToSave(const QString &text, const QString &title) override;
    QString saveFileName(const QString &title, const QString &suggested, const QString &filter) override;
    QString openFileName(const QString &title, const QString &filter) override;

    // Whether the start-up failed: a critical message was shown (a settings file that cannot be
    // read or written, a date that cannot be read …), or noteFailure() was called. A missing
    // default printer is the machine's state, not a failed start: the program runs and says so.
    bool failed() const { return m_failed; }
    void noteFailure() { m_failed = true; }

private:
    bool m_failed = false;
};

} // namespace vozaroz
