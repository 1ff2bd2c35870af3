#include "window/WindowBehaviour.h"

namespace vozaroz {

void AttachWindowBehaviour(Frminput &window)
{
    AttachSelectionHandlers(window);
    AttachPanelSwitches(window);
    AttachLayoutCommands(window);
    AttachPrintCommands(window);
    AttachIssueDateEntry(window);
    AttachPayeeEntry(window);
    AttachAmountEntry(window);
    AttachPurposeEntry(window);
}

} // namespace vozaroz
