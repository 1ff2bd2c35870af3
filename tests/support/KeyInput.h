#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace vozaroz::test {

// The control that holds the keyboard focus, or null.
inline QWidget *focused()
{
    return QApplication::focusWidget();
}

inline QString focusedName()
{
    return focused() ? focused()->objectName() : QStringLiteral("<none>");
}

inline void press(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

// Types into the focused control, one key event per character that carries the character's
// text: QTest::keyClicks cannot type Han characters.
inline void type(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 128) {
            QTest::keyClick(focused(), c.toLatin1());
            continue;
        }
        // A character beyond the BMP arrives as one event with both halves.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// Runs the deferred focus moves of the leave handlers. They are posted calls (a focus change
// from inside a focus change would be lost), so processing the posted events runs them; nothing
// waits on the clock.
inline void settle()
{
    QCoreApplication::processEvents();
}

} // namespace vozaroz::test
