#include "datafiles/InvoiceDatabasePieces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/LineScanner.h"
#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::size_t WindowSize = 64 * 1024;
constexpr int HeaderLines = 4;
constexpr long long NoCut = -1;

// Looks for the first safe place to cut at or after a given byte, window by window. Lines are
// known from the first line end on; a line that begins with "*" after four lines that do not
// is a marker line, since a header line follows its marker within four lines.
class CutFinder {
public:
    CutFinder(int descriptor, long long size) : descriptor_(descriptor), size_(size) {}

    long long Find(long long from) {
        bool atLineStart = false;  // whether `from` begins a line
        int plainLines = 0;        // lines just before `from` that do not begin with "*"
        while (from < size_) {
            const ssize_t n = ::pread(descriptor_, window_.data(), window_.size(), from);
            if (n <= 0)
                return NoCut;
            bool ctrlZ = false;
            const std::size_t length =
                scanner_.Reset(window_.data(), static_cast<std::size_t>(n), ctrlZ);
            // Nothing of the file is read after this window: the file ends or a Ctrl-Z ends it.
            const bool last = ctrlZ || from + n >= size_;
            // A line end is known when found and, for a CR, the byte after it is in the window.
            auto known = [&](std::size_t end) {
                return end < length && (window_[end] == '\n' || end + 1 < length || last);
            };
            auto after = [&](std::size_t end) { return end + (scanner_.IsCrLf(end) ? 2 : 1); };
            std::size_t at = 0;
            if (!atLineStart) {
                const std::size_t end = scanner_.FindLineEnd(0);
                if (!known(end)) {
                    if (last)
                        return NoCut;
                    from +=
                        static_cast<long long>(std::max<std::size_t>(std::min(end, length - 1), 1));
                    continue;
                }
                at = after(end);
                atLineStart = true;
            }
            bool reread = false;
            while (at < length) {
                if (window_[at] == InvoiceMarker && plainLines >= HeaderLines)
                    return from + static_cast<long long>(at);
                const std::size_t end = scanner_.FindLineEnd(at);
                if (!known(end)) {
                    if (last)
                        return NoCut;  // the rest of the file is this one line
                    if (at == 0) {
                        // A line longer than the window: counted now, its end looked for on.
                        plainLines = window_[0] == InvoiceMarker ? 0 : plainLines + 1;
                        atLineStart = false;
                        at = length - 1;  // a CR last in the window may have its LF next
                    }
                    reread = true;
                    break;
                }
                plainLines = window_[at] == InvoiceMarker ? 0 : plainLines + 1;
                at = after(end);
            }
            if (ctrlZ && !reread)
                return NoCut;
            from += static_cast<long long>(std::max<std::size_t>(at, 1));
        }
        return NoCut;
    }

private:
    int descriptor_;
    long long size_;
    std::vector<char> window_ = std::vector<char>(WindowSize);
    LineScanner scanner_;
};

}  // namespace

std::size_t PieceThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores, 1, 8);
}

std::vector<DatabasePiece> CutInvoiceDatabase(std::size_t pieceSize) {
    std::vector<DatabasePiece> pieces;
    FileDescriptor file;
    struct stat info {};
    long long size = 0;
    if (OpenRegularFile(ResolveDataFileName(InvoiceDatabaseFileName), O_RDONLY, file, info) == 0)
        size = static_cast<long long>(info.st_size);
    const auto step = static_cast<long long>(std::max<std::size_t>(pieceSize, 1));
    long long start = 0;
    if (file.Valid()) {
        CutFinder finder(file.Get(), size);
        while (start + step < size) {
            const long long cut = finder.Find(start + step);
            if (cut == NoCut)
                break;
            pieces.push_back({start, cut - start});
            start = cut;
        }
    }
    pieces.push_back({start, -1});
    return pieces;
}

}  // namespace tw
