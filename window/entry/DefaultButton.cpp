#include "window/entry/DefaultButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vozaroz {

DefaultButton::DefaultButton(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("DefaultButton"));
    // A key that no control used goes on from the focused control to its containers and lastly
    // reaches the window, where this filter sees it.
    window->installEventFilter(this);
}

void DefaultButton::set(QPushButton *button)
{
    if (m_button && m_button != button)
        m_button->setDefault(false);
    m_button = button;
    if (button)
        button->setDefault(true);
}

void DefaultButton::release(QPushButton *button)
{
    if (!button || m_button != button)
        return;
    button->setDefault(false);
    m_button = nullptr;
}

bool DefaultButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return false;

    QPushButton *target = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (!target || target->window() != m_window)
        target = m_button;
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    key->accept();
    target->click();
    return true;
}

} // namespace vozaroz
