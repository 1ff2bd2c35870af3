#pragma once

#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <functional>

class QListWidget;

namespace vozaroz {

class Frminput;

// The entry boxes of the input panel and what they share: the white-on-blue highlight when a box
// gets the focus, the handler that runs when the user leaves a box, the arrow keys and Enter,
// and the focus moves along the entry path.
//
// A box is left when the focus goes to another control of the window. When the window itself
// loses the activation (another program, a message box, a popup) the box is not left: the focus
// comes back to it with the window, without a new highlight. When the focus was moved on while
// the window was not active, the box is left as the window becomes active again. A leave handler never moves
// the focus itself; it asks for a move after the current focus change (refocusLater), and the box that loses
// the focus through such a move is not checked, so two boxes that both refuse their values never pass the
// focus back and forth.
class EntryBoxes final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryBoxes)

public:
    // What a box does. An empty key handler lets the key go on as usual (an unused Enter then
    // reaches the window's default button).
    struct Behaviour
    {
        std::function<void()> leave;
        std::function<void()> up;    // Up arrow
        std::function<void()> down;  // Down arrow
        std::function<void()> enter; // Return or the keypad's Enter
    };

    // The window's one instance (Frminput::entryBoxes()).
    explicit EntryBoxes(Frminput &window);

    void add(QLineEdit *box, Behaviour behaviour);

    // Runs what leaving `box` runs, for a command that fills the boxes as a user would type them
    // (the journal's "重打"). Nothing for a box without a leave handler.
    void leave(QLineEdit *box);

    // Moves the focus as the keyboard does (the box that gets it is highlighted).
    static void moveFocus(QWidget *to);
    // Sends a Tab keystroke to a control: the focus moves on along the tab order.
    static void sendTab(QWidget *from);

    // For leave handlers: once the current focus change is over, gives the focus to `to` and then
    // runs `then` (a message, say). Nothing happens when `to` is gone by then.
    void refocusLater(QWidget *to, std::function<void()> then = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void highlight(QLineEdit *box, bool select);

    QWidget *m_window;
    QHash<QObject *, Behaviour> m_boxes;
    QPointer<QLineEdit> m_current;    // the box that holds the window's focus
    QPointer<QLineEdit> m_clickFocus; // a box that a mouse press has just given the focus
    bool m_refocusing = false;
};

// The payee and purpose lists beside their number lists.

// A change of the current row in one list selects the same row in the other.
void KeepRowsTogether(QListWidget *first, QListWidget *second);
// The text of the selected entry; "" when none is selected.
QString SelectedEntryText(const QListWidget *list);
// Selects the first entry when the list has entries and none is selected, so that what Enter
// takes is what the list shows.
void SelectFirstWhenNone(QListWidget *list);

} // namespace vozaroz
