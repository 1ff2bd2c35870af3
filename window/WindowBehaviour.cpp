#include "window/WindowBehaviour.h"

#include "window/JournalCommands.h"

namespace vozaroz {

void AttachWindowBehaviour(Frminput &window)
{
    AttachSelectionHandlers(window);
    AttachPanelSwitches(window);
    AttachLayoutCommands(window);
    AttachPrintCommands(window);
    AttachJournalCommands(window);
    AttachIssueDateEntry(window);
    AttachPayeeEntry(window);
    AttachAmountEntry(window);
    AttachPurposeEntry(window);
    AttachCapitalFormOption(window);
}

} // namespace vozaroz
