#include "window/DesktopCommands.h"

#include "config/LayoutStore.h"
#include "config/ProgramFolder.h"
#include "config/Prompter.h"
#include "config/Version.h"
#include "printing/CalibrationSheet.h"
#include "printing/ParameterGuide.h"
#include "printing/PrintEngine.h"
#include "printing/qt/ParameterGuideImage.h"
#include "window/Frminput.h"
#include "window/PrintCommands.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolTip>
#include <QVBoxLayout>

// The resources are built into the widgets library, a static library: their registration is
// called by name, outside any namespace.
static void initDesktopResources()
{
    Q_INIT_RESOURCE(desktop);
}

namespace vozaroz {

namespace {

constexpr char HelpWindowName[] = "HelpWindow";
constexpr char GuideWindowName[] = "ParameterGuide";

// A window of the program beside the main window: not modal, closed with it, one of each kind.
QDialog *sideWindow(Frminput &window, const char *name, const QString &title)
{
    auto *dialog = window.findChild<QDialog *>(QLatin1StringView(name), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new QDialog(&window, Qt::Window);
        dialog->setObjectName(QLatin1StringView(name));
        dialog->setWindowIcon(ProgramIcon());
        dialog->setModal(false);
        new QVBoxLayout(dialog);
    }
    dialog->setWindowTitle(title);
    return dialog;
}

void bringUp(QWidget *dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// Fits `size` into the available area of the screen (less a margin for the window's frame).
QSize fittedSize(const QWidget &window, QSize size)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return size;
    const QRect room = screen->availableGeometry();
    return size.boundedTo(QSize(room.width() - 16, room.height() - 48));
}

// A list too narrow for a long name (the payee list is 90 pixels wide, "上海某某贸易有限公司" needs
// more) shows the whole name of the row under the mouse in a tooltip, as plain text.
class WholeNameTips final : public QObject
{
public:
    explicit WholeNameTips(QListWidget *list) : QObject(list), m_list(list)
    {
        list->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString whole = WholeNameTip(*m_list, help->pos());
        if (!whole.isEmpty())
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(whole, Qt::WhiteSpaceNormal),
                               m_list->viewport(), m_list->visualItemRect(m_list->itemAt(help->pos())));
        else
            QToolTip::hideText();
        return true;
    }

private:
    QListWidget *m_list;
};

} // namespace

QString WholeNameTip(const QListWidget &list, const QPoint &viewportPos)
{
    const QListWidgetItem *item = list.itemAt(viewportPos);
    if (!item || list.fontMetrics().horizontalAdvance(item->text()) + 6 <= list.viewport()->width())
        return {};
    return item->text();
}

QIcon ProgramIcon()
{
    initDesktopResources();
    QIcon icon;
    for (int size : {16, 32, 48, 128, 256})
        icon.addFile(QStringLiteral(":/vozaroz/icon-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(QStringLiteral("vozaroz"), icon);
}

QString AboutText()
{
    return QStringLiteral("支票套打 vozaroz %1\n\n"
                          "在预印的银行支票（现金支票、转帐支票）上套打出票日期、金额、收款人和用途。\n"
                          "按 F1 查看使用说明。")
        .arg(QLatin1StringView(VersionText));
}

QWidget *ShowHelpWindow(Frminput &window)
{
    initDesktopResources();
    QDialog *dialog = sideWindow(window, HelpWindowName, QStringLiteral("支票套打 帮助"));
    if (!dialog->findChild<QTextBrowser *>()) {
        auto *browser = new QTextBrowser(dialog);
        browser->setOpenLinks(false);
        QFile page(QStringLiteral(":/vozaroz/help.zh_CN.html"));
        if (page.open(QIODevice::ReadOnly))
            browser->setHtml(QString::fromUtf8(page.readAll()));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        QPushButton *about = buttons->addButton(QStringLiteral("关于(&A)…"), QDialogButtonBox::HelpRole);
        about->setObjectName(QStringLiteral("aboutButton"));
        QObject::connect(about, &QPushButton::clicked, &window, [&window] { ShowAbout(window); });
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
        dialog->layout()->addWidget(browser);
        dialog->layout()->addWidget(buttons);
        dialog->resize(fittedSize(window, QSize(720, 640)));
    }
    bringUp(dialog);
    return dialog;
}

void ShowAbout(Frminput &window)
{
    window.prompter().showMessage(AboutText(), QStringLiteral("关于 支票套打"), MessageIcon::Information);
}

QWidget *ShowParameterGuide(Frminput &window)
{
    const CalibrationHeading heading = CalibrationHeadingOf(window);
    const QString title = QStringLiteral("参数参考图：%1 %2").arg(heading.bank, heading.chequeType);
    QDialog *dialog = sideWindow(window, GuideWindowName, title);
    auto *picture = dialog->findChild<QLabel *>(QStringLiteral("guidePicture"));
    if (!picture) {
        auto *scroll = new QScrollArea(dialog);
        picture = new QLabel;
        picture->setObjectName(QStringLiteral("guidePicture"));
        scroll->setWidget(picture);
        scroll->setAlignment(Qt::AlignCenter);
        dialog->layout()->addWidget(scroll);
    }
    const QImage image = DrawParameterGuide(ParameterGuideMarks(TakeChequeSnapshot(window)), title);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->resize(image.size());
    if (!dialog->isVisible())
        dialog->resize(fittedSize(window, image.size() + QSize(40, 40)));
    bringUp(dialog);
    return dialog;
}

QString WindowStateFile()
{
    return UserConfigFolder() + QStringLiteral("/window.conf");
}

void RestoreWindowPlace(QWidget &window, const QString &stateFile)
{
    if (!stateFile.isEmpty()) {
        const QSettings state(stateFile, QSettings::IniFormat);
        window.restoreGeometry(state.value(QStringLiteral("main/geometry")).toByteArray());
    }
    // In every case within the available area of its screen: a window larger than the screen
    // (a high scale factor on a small screen) is made smaller, and its form scrolls.
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QSize frameExtra = frame.size() - window.size();
    // Before the window is first shown its frame is not known: room for a usual title bar.
    const QSize border = frameExtra.isValid() && !frameExtra.isEmpty() ? frameExtra : QSize(8, 36);
    QSize size = window.size().boundedTo(room.size() - border);
    window.resize(size);
    QPoint topLeft = window.pos();
    topLeft.setX(std::clamp(topLeft.x(), room.left(),
                            std::max(room.left(), room.right() - size.width() - border.width())));
    topLeft.setY(std::clamp(topLeft.y(), room.top(),
                            std::max(room.top(), room.bottom() - size.height() - border.height())));
    window.move(topLeft);
}

void SaveWindowPlace(const QWidget &window, const QString &stateFile)
{
    if (stateFile.isEmpty())
        return;
    QSettings state(stateFile, QSettings::IniFormat);
    state.setValue(QStringLiteral("main/geometry"), window.saveGeometry());
}

void AttachDesktopCommands(Frminput &window)
{
    window.setWindowIcon(ProgramIcon());

    // Ctrl+P is a click on "默认机打印↓": while a print is prepared the button takes no click, and
    // a key held down does not repeat it.
    auto *print = new QShortcut(QKeySequence::Print, &window);
    print->setAutoRepeat(false);
    QObject::connect(print, &QShortcut::activated, &window, [&window] {
        if (window.printButton()->isEnabled())
            window.printButton()->click();
    });

    auto *help = new QAction(QStringLiteral("帮助"), &window);
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(help, &QAction::triggered, &window, [&window] { ShowHelpWindow(window); });
    auto *about = new QAction(QStringLiteral("关于 支票套打"), &window);
    QObject::connect(about, &QAction::triggered, &window, [&window] { ShowAbout(window); });
    window.addAction(help);
    window.addAction(about);
    window.setContextMenuPolicy(Qt::ActionsContextMenu);

    for (QListWidget *list : {window.payeeList(), window.purposeList(), window.printerList()})
        new WholeNameTips(list);
}

} // namespace vozaroz
