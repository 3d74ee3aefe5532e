// A shop file's lines as the program reads them (a CR LF, a lone CR or a lone LF ends a line;
// a Ctrl-Z ends the file), with what the check needs to know of their bytes: control
// characters inside a line, lines ended by a lone CR or LF, how many lines end in each way,
// a Ctrl-Z before the file's real end, a last line without a line end. Not responsible for
// what the lines mean; the invoice database's records are read by its own reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// How a file's lines end: for each of CR LF, CR and LF (LineEnd's first three), the count of
// lines that end so and the first of them (0 when none).
struct LineEndTally {
    int Count[3] = {};
    int First[3] = {};
    void See(LineEnd end, int line);
    // The tally of a later piece of the file, whose lines count from 1 after `offset` lines.
    void Add(const LineEndTally& piece, int offset);
    // The file's own line end: the one most of its lines end with; a tie goes to CR LF, which
    // the program writes, then to LF. CR LF for a file without an ended line.
    LineEnd Usual() const;
    // The first line that ends otherwise than `usual`, or 0; how it ends in `end`.
    int FirstOther(LineEnd usual, LineEnd* end = nullptr) const;
};

struct ScannedFile {
    std::string Bytes;               // the whole file, when its lines are kept
    std::vector<ScannedLine> Lines;  // views of Bytes, when kept
    std::vector<ByteFault> Faults;
    LineEndTally Ends;
    int LineCount = 0;
    int CtrlZLine = 0;  // the line on which a Ctrl-Z stands with more bytes after it, else 0
    bool LastLineEnded = true;  // false when the last line has no line end
};

// Reads the regular file `name` of the working directory whole, without blocking, its lines
// kept. 0 or the system error (EISDIR, or EINVAL for what is not a regular file).
int ScanShopFile(std::string_view name, ScannedFile& file);

// The same for the `length` bytes from `start` on (to the end when negative), without keeping
// lines: a piece of a large file that begins a line. Its lines count from 1. A piece with a
// length has more of the file after it, so a Ctrl-Z in it is one before the file's end.
int ScanShopFilePiece(std::string_view name, long long start, long long length, ScannedFile& file);

}  // namespace tw
