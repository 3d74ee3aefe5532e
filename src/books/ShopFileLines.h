// A shop file's lines as the program reads them (a CR LF, a lone CR or a lone LF ends a line;
// a Ctrl-Z ends the file), with what the check needs to know of their bytes: control
// characters inside a line, lines ended by a lone CR or LF, how many lines end in each way,
// a Ctrl-Z before the file's real end, a last line without a line end. Not responsible for
// what the lines mean; the invoice database's records are read by its own reader.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DataFileReader.h"
#include "platform/PosixFiles.h"

namespace tw {

enum class LineEnd { CrLf, Cr, Lf, None };

struct ScannedLine {
    int Number = 0;  // from 1
    std::string_view Text;
    LineEnd End = LineEnd::CrLf;
};

// Something in the bytes of a line that the program did not write there.
struct ByteFault {
    enum class Kind { Control, LoneCr, LoneLf };
    int Line = 0;
    Kind What = Kind::Control;
    unsigned char Code = 0;  // for Control
};

// Of each kind of fault the first so many are kept whole and the rest counted (CappedFaults).
inline constexpr long long ShownFaultsPerKind = 100;

// How many faults of one kind are kept, and of those past the first ShownFaultsPerKind how
// many there are, the first and the last.
struct CountedByteFaults {
    long long Shown = 0;
    long long Count = 0;
    int FirstLine = 0;
    int LastLine = 0;
};

// How a file's lines end: for each of CR LF, CR and LF (LineEnd's first three), the count of
// lines that end so and the first of them (0 when none).
struct LineEndTally {
    int Count[3] = {};
    int First[3] = {};
    void See(LineEnd end, int line);
    // The file's own line end: the one most of its lines end with; a tie goes to CR LF, which
    // the program writes, then to LF. CR LF for a file without an ended line.
    LineEnd Usual() const;
    // The first line that ends otherwise than `usual`, or 0; how it ends in `end`.
    int FirstOther(LineEnd usual, LineEnd* end = nullptr) const;
};

struct ScannedFile {
    std::string Bytes;               // the whole file, when its lines are kept
    std::vector<ScannedLine> Lines;  // views of Bytes, when kept
    std::vector<ByteFault> Faults;   // in line order, the first ShownFaultsPerKind of a kind
    std::array<CountedByteFaults, 3> Counted{};  // the others, by kind
    LineEndTally Ends;
    int LineCount = 0;
    int CtrlZLine = 0;  // the line on which a Ctrl-Z stands with more bytes after it, else 0
    bool LastLineEnded = true;  // false when the last line has no line end
};

// Adds `fault` to `file`: to Faults while its kind has fewer there than ShownFaultsPerKind,
// else to Counted.
void AddByteFault(ScannedFile& file, const ByteFault& fault);

// Reads the regular file `name` of the working directory whole, without blocking, its lines
// kept in `file` (whose lines are views of its own bytes, so it is filled where it stays). The
// system error, EISDIR for a folder, or not a regular file.
SystemError ScanShopFile(std::string_view name, ScannedFile& file);

class ByteScanner;

// The same facts of a file's bytes, without keeping its bytes or lines, from the reads of the
// file's own reader as it reads them (the invoice database's, which can be large): the file is
// read once for its records and its bytes alike. Finish once the reader is done.
class StreamedScan final : public ReadBytesWatcher {
public:
    explicit StreamedScan(ScannedFile& file);
    ~StreamedScan();
    StreamedScan(const StreamedScan&) = delete;
    StreamedScan& operator=(const StreamedScan&) = delete;
    void Scanned(const LineScanner& window) override;
    void Read(const char* bytes, std::size_t size) override;
    // Whether a byte read so far (before a Ctrl-Z that ends the file) is 128 or above: none
    // is in the file's lines read so far when not, so no UTF-8 either.
    bool SawHighByte() const;
    void Finish();

private:
    std::unique_ptr<ByteScanner> scanner_;
    std::size_t done_ = 0;  // bytes read so far
};

}  // namespace tw
