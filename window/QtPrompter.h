#pragma once

#include "config/Prompter.h"

#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace vozaroz {

// The boxes the Qt prompter shows, built and not yet shown. A message box is at least wide enough
// for its whole title beside the window manager's icon and buttons; an input box shows its prompt
// as written, "&" included.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, const QString &text, const QString &title,
                                            MessageIcon icon);
std::unique_ptr<QInputDialog> MakeInputDialog(QWidget *parent, const QString &prompt, const QString &title,
                                              const QString &defaultText);

// The Prompter of the running program: QMessageBox, QInputDialog and QFileDialog over a parent
// window.
class QtPrompter final : public Prompter
{
public:
    explicit QtPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void showMessage(const QString &text, const QString &title, MessageIcon icon) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    bool askYesNo(const QString &text, const QString &title, bool defaultYes) override;
    SaveAnswer askToSave(const QString &text, const QString &title) override;
    QString saveFileName(const QString &title, const QString &suggested, const QString &filter) override;
    QString openFileName(const QString &title, const QString &filter) override;

private:
    QWidget *m_parent;
};

} // namespace vozaroz
