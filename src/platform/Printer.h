// A printer chosen in the print-setup dialog: its copy count, its documents and pages, whether
// they reached the printer, and whether it holds them. Releasing the object releases the printer's
// drawing surface.
#pragma once

#include <optional>
#include <string>

#include "platform/Failure.h"
#include "platform/Surface.h"

namespace tw {

class Printer {
public:
    virtual ~Printer() = default;

    // As the print-setup dialog answered it; may be below one.
    virtual int Copies() const = 0;

    // Height of the printable area in page units (the page drawing's origin is its top).
    virtual int PrintableHeight() const = 0;

    // Once a document could not be started or completed, the printer stays failed: further
    // documents draw nothing, and both ends of each give that first failure, in words for the
    // user ("No space left on device"; empty when the cause is not known).
    [[nodiscard]] virtual std::optional<Failure> StartDocument() = 0;
    virtual void StartPage() = 0;
    virtual Surface& PageSurface() = 0;
    virtual void EndPage() = 0;
    // Hands the document to the printer (or writes its file); only then is it known whether
    // the printer took it.
    [[nodiscard]] virtual std::optional<Failure> EndDocument() = 0;

    // Whether the printer holds the documents it took instead of printing them (its queue is
    // paused): they print once it is resumed. Asked after the last document.
    virtual bool Paused() const = 0;
    // The file the document is written into until EndDocument names it, from StartDocument on;
    // empty for a printer that writes no file of its own, and once the document has ended.
    virtual std::string ScratchFile() const { return {}; }
};

}  // namespace tw
