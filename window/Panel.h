#pragma once

#include <QWidget>

namespace vozaroz {

// A framed group of controls with an optional caption set into its top border line. Its controls
// are placed from the panel's outer top-left corner, as the form was designed.
class Panel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Panel)

public:
    explicit Panel(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};

} // namespace vozaroz
