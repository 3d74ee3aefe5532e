/*
 * Looks up seven libcups functions by name at run time and hands them out as one table, or as null
 * if the library does not load or any name is missing.
 */
#include "platform/qt/QtCups.h"

#include <QLibrary>
#include <optional>

namespace tw::qt {

namespace {

// Call is deduced from the field passed in, so the cast gives the symbol the signature the CUPS
// header declares.
template <typename Call>
bool Resolve(QLibrary& library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(library.resolve(name));
    return call != nullptr;
}

std::optional<CupsCalls> LoadCups() {
    // The library stays loaded: a QLibrary unloads only when told to.
    QLibrary library(QStringLiteral("cups"), 2);
    CupsCalls calls;
    if (library.load() && Resolve(library, "cupsAddOption", calls.AddOption) &&
        Resolve(library, "cupsFreeOptions", calls.FreeOptions) &&
        Resolve(library, "cupsGetOption", calls.GetOption) &&
        Resolve(library, "cupsPrintFile", calls.PrintFile) &&
        Resolve(library, "cupsLastErrorString", calls.LastErrorString) &&
        Resolve(library, "cupsGetNamedDest", calls.GetNamedDest) &&
        Resolve(library, "cupsFreeDests", calls.FreeDests))
        return calls;
    return std::nullopt;
}

}  // namespace

const CupsCalls* Cups() {
    // Initialised once, so a failed load is remembered too: later calls return null without trying
    // again.
    static const std::optional<CupsCalls> calls = LoadCups();
    return calls ? &*calls : nullptr;
}

}  // namespace tw::qt
