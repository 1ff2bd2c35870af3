#pragma once

#include <QAnyStringView>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vozaroz {

class Frminput;

// A pick in progress from the payee list or the purpose list: the list, its number list and its
// take button ("↑<", "<<"), opened from an entry box. While it is open the take button is the
// window's default button. The pick is abandoned as soon as the focus goes to any other control
// of the window (a click back into the box, Tab, a button), and Escape in it abandons it and gives
// the focus back to the box: the list and its button are hidden and the button stops being the
// default, so a later Enter elsewhere never takes a name or a purpose that the user did not pick.
// At most one pick is open: opening one abandons the other.
class ListPick final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListPick)

public:
    // The window's two picks (Frminput::payeePick(), Frminput::purposePick()).
    ListPick(Frminput &window, QLineEdit *from, QListWidget *list, QListWidget *numbers, QPushButton *take);

    // Shows the list (its first entry selected when none is) and the take button, makes the
    // button the default and gives the focus to the list.
    void open();
    // Hides the list and the button; the button stops being the default.
    void close();
    bool isOpen() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isPart(const QWidget *widget) const;
    void focusChanged(QWidget *now);

    Frminput &m_window;
    QPointer<QLineEdit> m_from;
    QPointer<QListWidget> m_list;
    QPointer<QListWidget> m_numbers;
    QPointer<QPushButton> m_take;
};

} // namespace vozaroz
