#include "config/ProfileFile.h"
#include "entry/PayeeDictionary.h"
#include "window/Frminput.h"
#include "window/StartupHooks.h"

#include <QListWidget>

namespace vozaroz {

void LoadPayeeDictionary(Frminput &window)
{
    // The value is read whole, so a dictionary longer than the old 254-byte reading limit comes
    // back complete.
    ShowPayeeDictionary(window, PayeeDictionary::Parse(ReadIniValue(window.layoutStore().settingsPath(),
                                                                    PayeeDictionary::Section(),
                                                                    PayeeDictionary::Key())));
}

void ShowPayeeDictionary(Frminput &window, const QStringList &stored)
{
    // The names in stored order, numbered from 1.
    QListWidget *names = window.listBox(QStringLiteral("Listman"));
    QListWidget *numbers = window.listBox(QStringLiteral("Listman2"));
    names->clear();
    numbers->clear();
    names->addItems(stored);
    numbers->addItems(PayeeDictionary::Numbers(stored.size()));
}

} // namespace vozaroz
