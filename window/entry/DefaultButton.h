#pragma once

#include <QObject>
#include <QPointer>
#include <QPushButton>

namespace vozaroz {

// The default button of a window, as a dialog has one: Enter that the focused control does not use
// presses it. A focused push button takes Enter itself, as in a dialog. At most one button is the
// default at a time; a hidden or disabled default is not pressed.
class DefaultButton final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DefaultButton)

public:
    // The window's one instance (Frminput::defaultButton()).
    explicit DefaultButton(QWidget *window);

    // Makes `button` the default; the previous default stops being it.
    void set(QPushButton *button);
    // `button` stops being the default (nothing when it is not).
    void release(QPushButton *button);
    QPushButton *button() const { return m_button; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QPointer<QPushButton> m_button;
};

} // namespace vozaroz
