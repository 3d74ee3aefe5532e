/*
 * Splits a shop file into lines and notes how each ends, stray control characters, a Ctrl-Z and an
 * unended last line. ScanShopFile reads the whole file and keeps views of its lines; StreamedScan
 * passes on the windows of another reader and keeps only the facts. Both feed a ByteScanner, which
 * needs the windows in file order, each with its place, and then one Finish, where the last line
 * and the line count are settled.
 */
#include "books/ShopFileLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "datafiles/DataFileNames.h"
#include "datafiles/LineScanner.h"
#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::size_t PieceSize = 1 << 20;
// A file read whole is looked at in windows of this size, as a reader reads it.
constexpr std::size_t WindowSize = 64 * 1024;

}  // namespace

// Walks the bytes piece by piece, a CR at the end of one piece waiting for the next.
class ByteScanner {
public:
    ByteScanner(ScannedFile& file, bool keepLines) : file_(file), keepLines_(keepLines) {}

    // `base` is where the window stands in the file (and in file.Bytes when lines are kept).
    void Feed(const LineScanner& window, std::size_t base) {
        if (ended_)
            return;
        const char* data = window.Data();
        const std::size_t size = window.Size();
        const std::span<const std::uint32_t> controls = window.ControlBytes();
        std::size_t k = 0;
        // The CR held over is settled by this window's first byte: an LF makes it a CR LF and is
        // skipped as the first control byte (k = 1). When the window is empty before its Ctrl-Z,
        // no LF can follow and data[0] must not be read.
        if (pendingCr_ && (size > 0 || window.EndedByCtrlZ())) {
            pendingCr_ = false;
            if (size > 0 && data[0] == '\n') {
                EndLine(LineEnd::CrLf, crAt_, base + 1);
                k = 1;
            } else {
                EndLine(LineEnd::Cr, crAt_, base);
            }
        }
        for (; k < controls.size(); ++k) {
            const std::size_t i = controls[k];
            const auto c = static_cast<unsigned char>(data[i]);
            const std::size_t at = base + i;
            if (c == '\r' && i + 1 == size) {
                pendingCr_ = true;
                crAt_ = at;
            } else if (c == '\r') {
                // An LF after it is the next control byte.
                const bool lf = data[i + 1] == '\n';
                // In "A\r\nB" the CR is at 1: the text ends at 1, the next line starts at 3, and k
                // steps over the LF, which would otherwise end an empty line of its own.
                EndLine(lf ? LineEnd::CrLf : LineEnd::Cr, at, at + (lf ? 2 : 1));
                k += lf ? 1 : 0;
            } else if (c == '\n') {
                EndLine(LineEnd::Lf, at, at + 1);
            } else {
                // One control character is noted per line, the first; EndLine clears the mark.
                if (!controlSeen_)
                    AddByteFault(file_, {number_ + 1, ByteFault::Kind::Control, c});
                controlSeen_ = true;
            }
        }
        highByte_ = highByte_ || window.HasHighByte();
        if (window.EndedByCtrlZ()) {
            ended_ = true;
            ctrlZAt_ = base + size;
        }
    }

    // `size` is where the bytes fed end, `fileSize` where the file does.
    void Finish(std::size_t size, std::size_t fileSize) {
        if (pendingCr_)
            EndLine(LineEnd::Cr, crAt_, crAt_ + 1);
        const bool ctrlZ = ctrlZAt_ != NoPlace;
        const std::size_t end = ctrlZ ? ctrlZAt_ : size;
        // Bytes past the last line end make one more line: "AB\r\nC" leaves lineStart_ at 4 and
        // end at 5. It goes straight to AddLine, as LineEnd::None has no slot in the tally's
        // arrays.
        const bool lineOpen = end > lineStart_;
        if (lineOpen)
            AddLine(LineEnd::None, end);
        file_.LineCount = number_;
        file_.LastLineEnded = !lineOpen;
        // A Ctrl-Z as the file's very last byte hides nothing and is not noted. With no line open
        // it stands at the start of the next line, hence the + 1.
        if (ctrlZ && ctrlZAt_ + 1 < fileSize)
            file_.CtrlZLine = lineOpen ? number_ : number_ + 1;
    }

    // Whether a byte of 128 or above has been fed before the Ctrl-Z that ends the file.
    bool SawHighByte() const { return highByte_; }

private:
    static constexpr std::size_t NoPlace = static_cast<std::size_t>(-1);

    void EndLine(LineEnd end, std::size_t textEnd, std::size_t next) {
        // Until AddLine raises number_, it counts only the lines before this one, so the tally and
        // the faults come first and use number_ + 1.
        file_.Ends.See(end, number_ + 1);
        if (end == LineEnd::Cr)
            AddByteFault(file_, {number_ + 1, ByteFault::Kind::LoneCr, 0});
        else if (end == LineEnd::Lf)
            AddByteFault(file_, {number_ + 1, ByteFault::Kind::LoneLf, 0});
        AddLine(end, textEnd);
        lineStart_ = next;
        controlSeen_ = false;
    }
    void AddLine(LineEnd end, std::size_t textEnd) {
        ++number_;
        if (keepLines_) {
            const std::string_view bytes = file_.Bytes;
            file_.Lines.push_back({number_, bytes.substr(lineStart_, textEnd - lineStart_), end});
        }
    }

    ScannedFile& file_;
    bool keepLines_;
    bool highByte_ = false;
    int number_ = 0;
    std::size_t lineStart_ = 0;
    std::size_t crAt_ = 0;
    std::size_t ctrlZAt_ = NoPlace;
    bool pendingCr_ = false;
    bool controlSeen_ = false;
    bool ended_ = false;
};

StreamedScan::StreamedScan(ScannedFile& file)
    : scanner_(std::make_unique<ByteScanner>(file, false)) {}

StreamedScan::~StreamedScan() = default;

void StreamedScan::Scanned(const LineScanner& window) {
    // done_ is where the window begins, so this call has to come before the Read that counts the
    // same bytes.
    scanner_->Feed(window, done_);
}

void StreamedScan::Read(const char*, std::size_t size) {
    done_ += size;
}

bool StreamedScan::SawHighByte() const {
    return scanner_->SawHighByte();
}

void StreamedScan::Finish() {
    scanner_->Finish(done_, done_);
}

void AddByteFault(ScannedFile& file, const ByteFault& fault) {
    CountedByteFaults& kind = file.Counted[static_cast<std::size_t>(fault.What)];
    if (kind.Shown < ShownFaultsPerKind) {
        ++kind.Shown;
        file.Faults.push_back(fault);
        return;
    }
    if (kind.Count++ == 0)
        kind.FirstLine = fault.Line;
    kind.LastLine = fault.Line;
}

void LineEndTally::See(LineEnd end, int line) {
    const auto kind = static_cast<std::size_t>(end);
    if (Count[kind]++ == 0)
        First[kind] = line;
}

LineEnd LineEndTally::Usual() const {
    LineEnd usual = LineEnd::CrLf;
    for (LineEnd end : {LineEnd::Lf, LineEnd::Cr}) {
        // Only a strictly greater count takes over, which settles ties by the order tried: with CR
        // LF 2, LF 5 and CR 5, LF beats 2 and CR does not beat 5.
        if (Count[static_cast<std::size_t>(end)] > Count[static_cast<std::size_t>(usual)])
            usual = end;
    }
    return usual;
}

int LineEndTally::FirstOther(LineEnd usual, LineEnd* end) const {
    int first = 0;
    for (std::size_t kind = 0; kind < 3; ++kind) {
        if (kind != static_cast<std::size_t>(usual) && Count[kind] != 0 &&
            (first == 0 || First[kind] < first)) {
            first = First[kind];
            if (end != nullptr)
                *end = static_cast<LineEnd>(kind);
        }
    }
    return first;
}

SystemError ScanShopFile(std::string_view name, ScannedFile& file) {
    file = ScannedFile();
    const std::string path = ResolveDataFileName(name);
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The type is then
    // checked on the descriptor, so the file checked is the one read.
    const FileDescriptor opened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!opened.Valid())
        return SystemError::Last();
    const int descriptor = opened.Get();
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return SystemError::Last();
    if (S_ISDIR(info.st_mode))
        return SystemError::Of(EISDIR);
    if (!S_ISREG(info.st_mode))
        return SystemError::NotRegular();
    // Read into a buffer left as it is (never filled with zeros first), then kept.
    const std::unique_ptr<char[]> piece(new char[PieceSize]);
    for (;;) {
        const ssize_t n = ::read(descriptor, piece.get(), PieceSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SystemError::Last();
        if (n == 0)
            break;
        file.Bytes.append(piece.get(), static_cast<std::size_t>(n));
    }
    // Lines are cut only once Bytes is complete: a later append could move its storage and leave
    // the kept views dangling.
    ByteScanner scanner(file, true);
    LineScanner window;
    for (std::size_t base = 0; base < file.Bytes.size(); base += WindowSize) {
        window.Reset(file.Bytes.data() + base, std::min(WindowSize, file.Bytes.size() - base));
        scanner.Feed(window, base);
        if (window.EndedByCtrlZ())
            break;
    }
    scanner.Finish(file.Bytes.size(), file.Bytes.size());
    return {};
}

}  // namespace tw
