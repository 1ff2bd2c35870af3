#pragma once

#include "config/Prompter.h"

namespace vozaroz {

// The Prompter of `vozaroz --startup-only`: messages go to the error output, input boxes answer
// Cancel and questions their default answer
// (取消 for the save question) and file dialogs Cancel, so that a start-up runs to its end without anyone at the screen.
class StreamPrompter final : public Prompter
{
public:
    void showMessage(const QString &text, const QString &title, MessageIcon icon) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    bool askYesNo(const QString &text, const QString &title, bool defaultYes) override;
    SaveAnswer askToSave(const QString &text, const QString &title) override;
    QString saveFileName(const QString &title, const QString &suggested, const QString &filter) override;
};

} // namespace vozaroz
