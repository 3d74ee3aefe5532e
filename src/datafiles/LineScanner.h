// Where the lines of a shop file end, known in this one place: a CR LF, a lone CR or a lone LF
// ends a line, and the first Ctrl-Z ends the file (nothing after it is ever read). One look at
// each window of bytes finds every line end and, in the same pass, what else the check wants
// to know of them: control characters and bytes of 128 or above.
// Not responsible for reading the bytes (DataFileReader) nor for what the lines mean.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tw {

// The end-of-file mark of old editors: a reader stops at it, an append cuts it away.
inline constexpr char CtrlZ = 26;

// A window of bytes as LineScanner took it: how many come before the first Ctrl-Z (all, when
// none does), and whether one did.
struct ScanWindow {
    std::size_t Size = 0;
    bool CtrlZ = false;
};

// Whether the byte is one the check names inside a line: below 32 (a CR and an LF among them)
// or 127.
inline bool IsControlByte(unsigned char c) {
    return c < 32 || c == 127;
}

// The line ends in one window of a file's bytes, from the places of its control bytes, which
// Reset finds in one pass over the window.
class LineScanner {
public:
    // Takes a new window of `size` bytes; the bytes before its first Ctrl-Z are then the window.
    ScanWindow Reset(const char* data, std::size_t size);

    // The first CR or LF of the window at or after `from`, or the window's end.
    std::size_t FindLineEnd(std::size_t from) {
        // Searches mostly go forward: the place of the last one tells where to go on.
        const std::uint32_t* marks = marks_.data();
        if (next_ > 0 && marks[next_ - 1] >= from)
            next_ = static_cast<std::size_t>(std::lower_bound(marks, marks + count_, from) - marks);
        for (; next_ < count_; ++next_) {
            const std::size_t at = marks[next_];
            if (at >= from && (data_[at] == '\r' || data_[at] == '\n'))
                return at;
        }
        return size_;
    }

    // Whether the line end at `at` is a CR LF lying whole in the window.
    bool IsCrLf(std::size_t at) const {
        return at + 1 < size_ && data_[at] == '\r' && data_[at + 1] == '\n';
    }

    // The window: its bytes, and whether a Ctrl-Z ended it.
    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    bool EndedByCtrlZ() const { return ctrlZ_; }
    // The places in the window of its control bytes (IsControlByte), in order.
    std::span<const std::uint32_t> ControlBytes() const { return {marks_.data(), count_}; }
    // Whether a byte of the window is 128 or above.
    bool HasHighByte() const { return high_; }

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool ctrlZ_ = false;
    bool high_ = false;
    // The places of the control bytes: the first count_ of marks_, which has room for one at
    // every byte of the largest window yet.
    std::vector<std::uint32_t> marks_;
    std::size_t count_ = 0;
    std::size_t next_ = 0;  // the place the last search stopped at
};

}  // namespace tw
