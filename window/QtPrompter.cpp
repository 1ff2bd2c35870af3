#include "window/QtPrompter.h"

#include "window/FrminputForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace vozaroz {

namespace {

// Room in a title bar beside the title: the window's icon and its minimise, maximise and close
// buttons, as the common window managers draw them.
constexpr int TitleBarDecorationWidth = 160;

QString titleOrDefault(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, const QString &text, const QString &title,
                                            MessageIcon icon)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(titleOrDefault(title));
    // Messages carry names and values from the settings file, the journal and the spooler: shown as
    // written, never read as markup (a stored "<img src=…>" would otherwise be loaded).
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIcon(boxIcon(icon));
    box->setStandardButtons(QMessageBox::Ok);
    // A short message makes a narrow box, and the window manager then cuts even "提示：" to "…".
    // The box sizes itself to its layout, so a spacer as wide as the title bar needs holds it open.
    const int titleWidth =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box->windowTitle()) +
        TitleBarDecorationWidth;
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

std::unique_ptr<QInputDialog> MakeInputDialog(QWidget *parent, const QString &prompt, const QString &title,
                                              const QString &defaultText)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(titleOrDefault(title));
    // The prompt's label is the buddy of the answer box, so a single "&" would be taken for a
    // shortcut mark and vanish (a printer named "HB_a&b=c" would read "HB_ab=c").
    QString shown = prompt;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    dialog->setLabelText(shown);
    // Room below the prompt for a "_" that the face draws under its descent ("HA_pdf").
    // The prompt is plain text, as a message box's is.
    if (auto *label = dialog->findChild<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(0, 0, 0, UnderscoreOverhang(label->font()) + 1);
    }
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(defaultText);
    return dialog;
}

void QtPrompter::showMessage(const QString &text, const QString &title, MessageIcon icon)
{
    MakeMessageBox(m_parent, text, title, icon)->exec();
}

QString QtPrompter::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const std::unique_ptr<QInputDialog> dialog = MakeInputDialog(m_parent, prompt, title, defaultText);
    return dialog->exec() == QDialog::Accepted ? dialog->textValue() : QString();
}

SaveAnswer QtPrompter::askToSave(const QString &text, const QString &title)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(m_parent, text, title, MessageIcon::None);
    box->setIcon(QMessageBox::Question);
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box->button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    switch (box->exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

bool QtPrompter::askYesNo(const QString &text, const QString &title, bool defaultYes)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(m_parent, text, title, MessageIcon::None);
    box->setIcon(QMessageBox::Question);
    box->setStandardButtons(QMessageBox::NoButton);
    QPushButton *yes = box->addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton *no = box->addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box->setDefaultButton(defaultYes ? yes : no);
    box->setEscapeButton(no);
    box->exec();
    return box->clickedButton() == yes;
}

QString QtPrompter::saveFileName(const QString &title, const QString &suggested, const QString &filter)
{
    // The caller asks before replacing a file, through the prompter, and refuses a link: the name
    // chosen comes back as it stands in its folder, a link not resolved to where it points.
    return QFileDialog::getSaveFileName(m_parent, titleOrDefault(title), suggested, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite | QFileDialog::DontResolveSymlinks);
}

QString QtPrompter::openFileName(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, titleOrDefault(title), QString(), filter);
}

} // namespace vozaroz
