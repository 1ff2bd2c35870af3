#pragma once

#include "config/Prompter.h"

class QWidget;

namespace vozaroz {

// The Prompter of the running program: QMessageBox, QInputDialog and QFileDialog over a parent
// window.
class QtPrompter final : public Prompter
{
public:
    explicit QtPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void showMessage(const QString &text, const QString &title, MessageIcon icon) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString saveFileName(const QString &title, const QString &suggested, const QString &filter) override;

private:
    QWidget *m_parent;
};

} // namespace vozaroz
