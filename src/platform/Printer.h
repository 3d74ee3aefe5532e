// A printer chosen in the print-setup dialog: its copy count and its documents and pages.
// Releasing the object releases the printer's drawing surface.
#pragma once

#include "platform/Surface.h"

namespace tw {

class Printer {
public:
    virtual ~Printer() = default;

    // As the print-setup dialog answered it; may be below one.
    virtual int Copies() const = 0;

    // Height of the printable area in page units (the page drawing's origin is its top).
    virtual int PrintableHeight() const = 0;

    virtual void StartDocument() = 0;
    virtual void StartPage() = 0;
    virtual Surface& PageSurface() = 0;
    virtual void EndPage() = 0;
    virtual void EndDocument() = 0;
};

}  // namespace tw
