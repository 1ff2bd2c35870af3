#pragma once

// The print surface's full declaration comes with the printing layer. Until it is in the tree,
// an empty surface stands in so that printer services (which hand out surfaces by unique_ptr) can
// be built and tested. Remove this header once printing/PrintSurface.h is present.
#if __has_include("printing/PrintSurface.h")
#include "printing/PrintSurface.h"
#else
namespace vozaroz {
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;
};
} // namespace vozaroz
#endif
