#pragma once

namespace vozaroz {

class Frminput;

// The amount box Text3(0) and its hidden array elements.
void AttachAmountEntry(Frminput &window);

} // namespace vozaroz
