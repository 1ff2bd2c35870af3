#include "window/entry/EntryBoxes.h"

#include "entry/EntryHighlight.h"
#include "window/Frminput.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace vozaroz {

EntryBoxes::EntryBoxes(Frminput &window) : QObject(&window), m_window(&window)
{
    setObjectName(QStringLiteral("EntryBoxes"));
    window.installEventFilter(this);
}

void EntryBoxes::add(QLineEdit *box, Behaviour behaviour)
{
    m_boxes.insert(box, std::move(behaviour));
    box->installEventFilter(this);
}

void EntryBoxes::moveFocus(QWidget *to)
{
    to->setFocus(Qt::TabFocusReason);
}

void EntryBoxes::sendTab(QWidget *from)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &tab);
}

void EntryBoxes::refocusLater(QWidget *to, std::function<void()> then)
{
    // Deferred: a focus change from inside a focus change is lost or reordered by the toolkit.
    const QPointer<QWidget> target(to);
    QTimer::singleShot(0, to, [this, target, then = std::move(then)] {
        if (!target)
            return;
        m_refocusing = true;
        target->setFocus(Qt::TabFocusReason);
        m_refocusing = false;
        if (then)
            then();
    });
}

void EntryBoxes::highlight(QLineEdit *box, bool select)
{
    if (box->palette().color(QPalette::Base) != EntryBackground() ||
        box->palette().color(QPalette::Text) != EntryText()) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, EntryBackground());
        palette.setColor(QPalette::Text, EntryText());
        box->setPalette(palette);
    }
    if (!select)
        return;
    const int length = static_cast<int>(SelectionLengthOnFocus(box->text()));
    if (length > 0) {
        box->setSelection(length, -length); // the caret at the start, the selection behind it
    } else {
        box->deselect();
        box->setCursorPosition(0);
    }
}

void EntryBoxes::leave(QLineEdit *box)
{
    if (const auto found = m_boxes.constFind(box); found != m_boxes.constEnd() && found->leave) {
        const std::function<void()> handler = found->leave;
        handler();
    }
}

bool EntryBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        // A focus moved while the window was not active (after a message or an input box, say)
        // sends no focus events: the box that had the focus is left when the window comes back.
        if (event->type() == QEvent::WindowActivate && m_current && m_window->focusWidget() != m_current) {
            QLineEdit *left = m_current;
            m_current = nullptr;
            if (const auto found = m_boxes.constFind(left); found != m_boxes.constEnd() && found->leave) {
                const std::function<void()> leave = found->leave;
                leave();
            }
        }
        return false;
    }
    // While a box is being destroyed it is no longer a QLineEdit: its last focus event is not a leave.
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return false;
    const auto found = m_boxes.constFind(box);
    if (found == m_boxes.constEnd())
        return false;

    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool returning =
            (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) && m_current == box;
        m_current = box;
        m_clickFocus = reason == Qt::MouseFocusReason ? box : nullptr;
        // The box takes the focus as it always does (a Tab focus selects everything), then the
        // highlight sets the caret and the selection. A program that gives the focus for a reason
        // of its own (Qt::OtherFocusReason) has placed the caret itself and keeps it.
        box->event(event);
        if (!returning)
            highlight(box, reason != Qt::OtherFocusReason);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The press that gave the focus has put the caret under the mouse: a plain click selects
        // again as the keyboard does, a drag keeps the text it selected.
        if (m_clickFocus != box)
            return false;
        m_clickFocus = nullptr;
        box->event(event);
        if (!box->hasSelectedText())
            highlight(box, true);
        return true;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false; // the window lost the activation; the box still holds its focus
        // (Closing or destroying the window deactivates it first, so no leave runs then either.)
        if (m_current == box)
            m_current = nullptr;
        m_clickFocus = nullptr;
        if (m_refocusing || !m_window->isVisible() || !found->leave)
            return false;
        const std::function<void()> leave = found->leave;
        leave();
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        std::function<void()> handler;
        switch (key->key()) {
        case Qt::Key_Up:
            handler = found->up;
            break;
        case Qt::Key_Down:
            handler = found->down;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            handler = found->enter;
            break;
        default:
            break;
        }
        if (!handler)
            return false;
        key->accept();
        handler();
        return true;
    }
    default:
        return false;
    }
}

void KeepRowsTogether(QListWidget *first, QListWidget *second)
{
    // Setting the row that a list already has raises nothing, so the two never call each other back.
    QObject::connect(first, &QListWidget::currentRowChanged, second,
                     [second](int row) { second->setCurrentRow(row); });
    QObject::connect(second, &QListWidget::currentRowChanged, first,
                     [first](int row) { first->setCurrentRow(row); });
}

QString SelectedEntryText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void SelectFirstWhenNone(QListWidget *list)
{
    if (list->count() > 0 && list->selectedItems().isEmpty())
        list->setCurrentRow(0);
}

} // namespace vozaroz
