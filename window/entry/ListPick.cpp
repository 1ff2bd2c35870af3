#include "window/entry/ListPick.h"

#include "window/Frminput.h"
#include "window/entry/DefaultButton.h"
#include "window/entry/EntryBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vozaroz {

ListPick::ListPick(Frminput &window, QLineEdit *from, QListWidget *list, QListWidget *numbers,
                   QPushButton *take)
    : QObject(&window), m_window(window), m_from(from), m_list(list), m_numbers(numbers), m_take(take)
{
    for (QWidget *part :
         {static_cast<QWidget *>(list), static_cast<QWidget *>(numbers), static_cast<QWidget *>(take)})
        part->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
}

void ListPick::open()
{
    for (ListPick *other : {&m_window.payeePick(), &m_window.purposePick()}) {
        if (other != this)
            other->close();
    }
    m_take->setVisible(true);
    m_window.defaultButton().set(m_take);
    m_list->setVisible(true);
    SelectFirstWhenNone(m_list);
    EntryBoxes::moveFocus(m_list);
}

void ListPick::close()
{
    if (!m_take || !m_list)
        return;
    m_window.defaultButton().release(m_take);
    m_take->setVisible(false);
    m_list->setVisible(false);
}

bool ListPick::isOpen() const
{
    return m_list && !m_list->isHidden();
}

bool ListPick::isPart(const QWidget *widget) const
{
    return widget == m_list || widget == m_numbers || widget == m_take ||
           (m_list && widget == m_list->viewport());
}

void ListPick::focusChanged(QWidget *now)
{
    // Another window (a message, an input box) or the window losing the activation is no
    // decision of the user: the pick stays open until the focus moves within the window.
    if (!now || !m_window.isAncestorOf(now) || isPart(now))
        return;
    if (isOpen() || (m_take && !m_take->isHidden()))
        close();
}

bool ListPick::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) || !isOpen())
        return false;
    key->accept();
    // The focus first: a focused control that is hidden passes the focus down the tab chain.
    if (m_from)
        EntryBoxes::moveFocus(m_from);
    close();
    return true;
}

} // namespace vozaroz
