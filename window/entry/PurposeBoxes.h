#pragma once

namespace vozaroz {

class Frminput;

// The Text4 boxes, the purpose list, Cmdusefor and Label7.
void AttachPurposeEntry(Frminput &window);

} // namespace vozaroz
