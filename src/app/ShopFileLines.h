// A shop file's lines as the program reads them (a CR LF, a lone CR or a lone LF ends a line;
// a Ctrl-Z ends the file), with what the check needs to know of their bytes: how each line
// ended, and where a Ctrl-Z stands before the file's real end. Not responsible for what the
// lines mean; the invoice database's records are read by its own reader.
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

struct ScannedFile {
    std::string Bytes;
    std::vector<ScannedLine> Lines;  // views of Bytes
    int CtrlZLine = 0;  // the line on which a Ctrl-Z stands with more bytes after it, else 0
};

// Reads the regular file `name` of the working directory whole, without blocking; 0 or the
// system error (EINVAL for what is not a regular file).
int ScanShopFile(std::string_view name, ScannedFile& file);

// Splits bytes as ScanShopFile does.
void ScanLines(ScannedFile& file);

}  // namespace tw
