// Where the lines of a shop file end, known in this one place: a CR LF, a lone CR or a lone LF
// ends a line, and the first Ctrl-Z ends the file (nothing after it is ever read).
// Not responsible for reading the bytes (DataFileReader) nor for what the lines mean.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tw {

// The end-of-file mark of old editors: a reader stops at it, an append cuts it away.
inline constexpr char CtrlZ = 26;

// A window of bytes as LineScanner took it: how many come before the first Ctrl-Z (all, when
// none does), and whether one did.
struct ScanWindow {
    std::size_t Size = 0;
    bool CtrlZ = false;
};

// The line ends in one window of a file's bytes, found with memchr: the next LF, and a CR only
// before it (once for the whole window when the file holds none).
class LineScanner {
public:
    // Takes a new window of `size` bytes; the bytes before its first Ctrl-Z are then the window.
    ScanWindow Reset(const char* data, std::size_t size);

    // The first CR or LF of the window at or after `from`, or the window's end.
    std::size_t FindLineEnd(std::size_t from) {
        if (from >= size_)
            return size_;
        const std::size_t lf = Next('\n', from, lfSearchedFrom_, nextLf_);
        // A CR LF is the usual end: then only the rest of the line before it is searched.
        if (lf > from && lf < size_ && data_[lf - 1] == '\r')
            return FirstCrBefore(from, lf - 1);
        return std::min(Next('\r', from, crSearchedFrom_, nextCr_), lf);
    }

    // Whether the line end at `at` is a CR LF lying whole in the window.
    bool IsCrLf(std::size_t at) const {
        return at + 1 < size_ && data_[at] == '\r' && data_[at + 1] == '\n';
    }

private:
    static constexpr std::size_t Unknown = static_cast<std::size_t>(-1);

    // The first `c` at or after `from`, from the last search when that still tells.
    std::size_t Next(char c, std::size_t from, std::size_t& searchedFrom, std::size_t& found) {
        // Between the start of the last search and what it found there is no `c`.
        if (searchedFrom != Unknown && searchedFrom <= from && from <= found)
            return found;
        searchedFrom = from;
        const void* hit = from < size_ ? std::memchr(data_ + from, c, size_ - from) : nullptr;
        found = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data_) : size_;
        return found;
    }

    // The first CR in [from, last], `last` being one.
    std::size_t FirstCrBefore(std::size_t from, std::size_t last) const {
        const void* hit = std::memchr(data_ + from, '\r', last - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data_) : last;
    }

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    // The first CR (LF) at or after the start of its last search, or size_ when none is.
    std::size_t crSearchedFrom_ = Unknown;
    std::size_t nextCr_ = 0;
    std::size_t lfSearchedFrom_ = Unknown;
    std::size_t nextLf_ = 0;
};

}  // namespace tw
