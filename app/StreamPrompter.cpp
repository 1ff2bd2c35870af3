/*
 * Answers every prompt without waiting: each call prints its title and text to standard error and
 * returns an empty, default or Cancel answer. Critical messages set the failure flag that main
 * turns into the exit status.
 */
#include "app/StreamPrompter.h"

#include "window/Frminput.h"

#include <cstdio>

namespace vozaroz {

void StreamPrompter::showMessage(const QString &text, const QString &title, MessageIcon icon)
{
    // A critical message whose text begins with this prefix, built from StartupErrorPrinter, is
    // printed but does not mark the start as failed.
    const QString noPrinter = QStringLiteral("错误的代码:%1,").arg(int(StartupErrorPrinter));
    if (icon == MessageIcon::Critical && !text.startsWith(noPrinter))
        m_failed = true;
    std::fprintf(stderr, "%s %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

QString StreamPrompter::inputBox(const QString &prompt, const QString &title, const QString &)
{
    // Routed through showMessage with no icon, so questions and input boxes are printed but never
    // count as failures.
    showMessage(prompt, title, MessageIcon::None);
    return {};
}

bool StreamPrompter::askYesNo(const QString &text, const QString &title, bool defaultYes)
{
    showMessage(text, title, MessageIcon::None);
    return defaultYes;
}

SaveAnswer StreamPrompter::askToSave(const QString &text, const QString &title)
{
    showMessage(text, title, MessageIcon::None);
    return SaveAnswer::Cancel;
}

QString StreamPrompter::saveFileName(const QString &title, const QString &, const QString &)
{
    showMessage(QString(), title, MessageIcon::None);
    return {};
}

QString StreamPrompter::openFileName(const QString &title, const QString &)
{
    showMessage(QString(), title, MessageIcon::None);
    return {};
}

} // namespace vozaroz
