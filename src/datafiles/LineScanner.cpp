#include "datafiles/LineScanner.h"

#include <cstring>

namespace tw {

namespace {

// Sixteen bytes at once, as the compiler's vector type (one register where there is one).
using Sixteen = unsigned char __attribute__((vector_size(16)));
// The high bit of each of eight bytes.
constexpr std::uint64_t High = 0x8080808080808080ULL;

// The two halves of sixteen bytes, for a look at their bits.
struct Halves {
    std::uint64_t Low, HighHalf;
};

Halves HalvesOf(Sixteen bytes) {
    Halves halves;
    std::memcpy(&halves, &bytes, sizeof halves);
    return halves;
}

}  // namespace

ScanWindow LineScanner::Reset(const char* data, std::size_t size) {
    data_ = data;
    size_ = size;
    ctrlZ_ = false;
    count_ = 0;
    next_ = 0;
    // As many places as the window has bytes, made once and then reused.
    if (marks_.size() < size)
        marks_.resize(size);
    std::uint32_t* marks = marks_.data();
    // Sixteen bytes at a time while they last and hold no Ctrl-Z: the places of their control
    // bytes kept, the bytes ORed into `passed`, whose high bits then tell whether one of them
    // was 128 or above.
    Sixteen passed{};
    std::size_t i = 0;
    for (; size - i >= 16; i += 16) {
        Sixteen bytes;
        std::memcpy(&bytes, data + i, 16);
        const Halves control = HalvesOf((bytes < 32) | (bytes == 127));  // 0xff at each one
        if ((control.Low | control.HighHalf) != 0) {
            const Halves ctrlZ = HalvesOf(bytes == CtrlZ);
            if ((ctrlZ.Low | ctrlZ.HighHalf) != 0)
                break;  // these sixteen go one by one
            for (std::uint64_t found = control.Low & High; found != 0; found &= found - 1)
                marks[count_++] = static_cast<std::uint32_t>(i + __builtin_ctzll(found) / 8);
            for (std::uint64_t found = control.HighHalf & High; found != 0; found &= found - 1)
                marks[count_++] = static_cast<std::uint32_t>(i + 8 + __builtin_ctzll(found) / 8);
        }
        passed |= bytes;
    }
    const Halves seenHalves = HalvesOf(passed);
    std::uint64_t seen = seenHalves.Low | seenHalves.HighHalf;
    // The rest one by one, up to a Ctrl-Z.
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == CtrlZ) {
            ctrlZ_ = true;
            size_ = i;
            break;
        }
        if (IsControlByte(c))
            marks[count_++] = static_cast<std::uint32_t>(i);
        seen |= c;
    }
    high_ = (seen & High) != 0;
    return {size_, ctrlZ_};
}

}  // namespace tw
