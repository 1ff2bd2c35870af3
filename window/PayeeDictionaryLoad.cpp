#include "config/ProfileFile.h"
#include "entry/PayeeDictionary.h"
#include "window/Frminput.h"
#include "window/StartupHooks.h"

#include <QListWidget>

namespace vozaroz {

void LoadPayeeDictionary(Frminput &window)
{
    // The names in stored order, numbered from 1. The value is read whole, so a dictionary longer
    // than the old 254-byte reading limit comes back complete.
    QListWidget *names = window.listBox(QStringLiteral("Listman"));
    QListWidget *numbers = window.listBox(QStringLiteral("Listman2"));
    names->clear();
    numbers->clear();
    const QStringList stored = PayeeDictionary::Parse(ReadIniValue(
        window.layoutStore().settingsPath(), PayeeDictionary::Section(), PayeeDictionary::Key()));
    names->addItems(stored);
    numbers->addItems(PayeeDictionary::Numbers(stored.size()));
}

} // namespace vozaroz
