#include "books/ShopFileLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "datafiles/DataFileNames.h"
#include "datafiles/LineScanner.h"
#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::size_t PieceSize = 1 << 20;

bool Unusual(unsigned char c) {
    return c < 32 || c == 127;
}

constexpr std::uint64_t High = 0x8080808080808080ULL;

// Sixteen bytes at once, as the compiler's vector type (one register where there is one).
using Sixteen = unsigned char __attribute__((vector_size(16)));

// The first byte of [from, to) below 32 or 127: sixteen at a time while none is, then eight.
// The bytes passed over are ORed into `seen`, whose high bits then tell whether one of them is
// 128 or above.
std::size_t FindUnusual(const char* data, std::size_t from, std::size_t to, std::uint64_t& seen) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    std::size_t i = from;
    Sixteen passed{};
    while (to - i >= 16) {
        Sixteen bytes;
        std::memcpy(&bytes, data + i, 16);
        const auto unusual = (bytes < 32) | (bytes == 127);
        std::uint64_t halves[2];
        std::memcpy(halves, &unusual, 16);
        if ((halves[0] | halves[1]) != 0)
            break;
        passed |= bytes;
        i += 16;
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &passed, 16);
    seen |= halves[0] | halves[1];
    while (to - i >= 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        const std::uint64_t below32 = (word - 32 * Ones) & ~word & High;
        const std::uint64_t del = word ^ (127 * Ones);
        const std::uint64_t is127 = (del - Ones) & ~del & High;
        if (below32 | is127)
            break;
        seen |= word;
        i += 8;
    }
    for (; i < to && !Unusual(static_cast<unsigned char>(data[i])); ++i)
        seen |= static_cast<unsigned char>(data[i]);
    return i;
}

}  // namespace

// Walks the bytes piece by piece, a CR at the end of one piece waiting for the next.
class ByteScanner {
public:
    ByteScanner(ScannedFile& file, bool keepLines) : file_(file), keepLines_(keepLines) {}

    // `base` is where `data` stands in the file (and in file.Bytes when lines are kept).
    void Feed(const char* data, std::size_t size, std::size_t base) {
        std::size_t i = 0;
        if (pendingCr_ && size > 0) {
            pendingCr_ = false;
            if (data[0] == '\n') {
                EndLine(LineEnd::CrLf, crAt_, base + 1);
                i = 1;
            } else {
                EndLine(LineEnd::Cr, crAt_, base);
            }
        }
        while (i < size && !ended_) {
            i = FindUnusual(data, i, size, seen_);
            if (i == size)
                break;
            const auto c = static_cast<unsigned char>(data[i]);
            const std::size_t at = base + i;
            if (c == '\r' && i + 1 == size) {
                pendingCr_ = true;
                crAt_ = at;
                ++i;
            } else if (c == '\r') {
                const bool lf = data[i + 1] == '\n';
                EndLine(lf ? LineEnd::CrLf : LineEnd::Cr, at, at + (lf ? 2 : 1));
                i += lf ? 2 : 1;
            } else if (c == '\n') {
                EndLine(LineEnd::Lf, at, at + 1);
                ++i;
            } else if (c == CtrlZ) {
                ended_ = true;
                ctrlZAt_ = at;
            } else {
                if (!controlSeen_)
                    AddByteFault(file_, {number_ + 1, ByteFault::Kind::Control, c});
                controlSeen_ = true;
                ++i;
            }
        }
    }

    // `size` is where the bytes fed end, `fileSize` where the file does.
    void Finish(std::size_t size, std::size_t fileSize) {
        if (pendingCr_)
            EndLine(LineEnd::Cr, crAt_, crAt_ + 1);
        const bool ctrlZ = ctrlZAt_ != NoPlace;
        const std::size_t end = ctrlZ ? ctrlZAt_ : size;
        const bool lineOpen = end > lineStart_;
        if (lineOpen)
            AddLine(LineEnd::None, end);
        file_.LineCount = number_;
        file_.LastLineEnded = !lineOpen;
        if (ctrlZ && ctrlZAt_ + 1 < fileSize)
            file_.CtrlZLine = lineOpen ? number_ : number_ + 1;
    }

    // Whether a byte of 128 or above has been fed before the Ctrl-Z that ends the file.
    bool SawHighByte() const { return (seen_ & High) != 0; }

private:
    static constexpr std::size_t NoPlace = static_cast<std::size_t>(-1);

    void EndLine(LineEnd end, std::size_t textEnd, std::size_t next) {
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
    std::uint64_t seen_ = 0;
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

void StreamedScan::Read(const char* bytes, std::size_t size) {
    scanner_->Feed(bytes, size, done_);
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
    ByteScanner scanner(file, true);
    scanner.Feed(file.Bytes.data(), file.Bytes.size(), 0);
    scanner.Finish(file.Bytes.size(), file.Bytes.size());
    return {};
}

}  // namespace tw
