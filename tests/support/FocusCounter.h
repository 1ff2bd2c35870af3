#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QWidget;

namespace vozaroz::test {

// Counts the times that widgets get the focus: the widgets given, or every widget of the
// application when none are given (to tell a focus that bounces between controls).
class FocusCounter final : public QObject
{
public:
    explicit FocusCounter(const QList<QWidget *> &watched = {});
    ~FocusCounter() override;

    int total() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QHash<QObject *, int> counts; // focus-ins per widget

private:
    bool m_everyWidget = false;
};

} // namespace vozaroz::test
