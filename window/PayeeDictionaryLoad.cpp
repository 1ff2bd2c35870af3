#include "window/StartupHooks.h"

namespace vozaroz {

void LoadPayeeDictionary(Frminput &)
{
    // Not written yet: reading the stored payees from the settings file comes with the payee
    // entry. Until then Listman and Listman2 stay empty.
}

} // namespace vozaroz
