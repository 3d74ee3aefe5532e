// Bitmap files as the logo tests write them: a shape (sides, depth, header, colour table) made
// into the bytes of a BMP file, whose colour i and pixel bytes follow a known pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw::test {

using Bytes = std::vector<std::uint8_t>;

struct BmpShape {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint16_t Bits = 8;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;     // the header's field
    std::uint32_t ColoursWritten = 0;  // entries actually in the file; 0: 2^bits
    std::uint32_t InfoHeaderSize = 40;
    std::uint32_t Gap = 0;  // bytes between the colour table and the pixel rows
};

inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

inline std::uint32_t RowBytes(const BmpShape& s) {
    return (static_cast<std::uint32_t>(s.Width) * s.Bits + 31) / 32 * 4;
}

// Colour i is (red i, green 255 - i, blue 7); the byte at column c of stored row r (row 0
// is the bottom row) is (r * 7 + c) & 0xFF, masked to the colours the depth can index.
inline Bytes MakeBmp(const BmpShape& s) {
    const std::uint32_t colours =
        s.ColoursWritten ? s.ColoursWritten : (s.Bits <= 8 ? 1u << s.Bits : 0u);
    const std::size_t table = 14 + s.InfoHeaderSize;
    const std::size_t pixels = table + colours * 4 + s.Gap;
    const std::uint32_t rows = s.Height < 0 ? -s.Height : s.Height;
    Bytes b(pixels + std::size_t{RowBytes(s)} * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(pixels));
    Put32(b, 14, s.InfoHeaderSize);
    if (s.InfoHeaderSize == 12) {
        Put16(b, 18, s.Width);
        Put16(b, 20, s.Height);
        Put16(b, 22, 1);
        Put16(b, 24, s.Bits);
    } else {
        Put32(b, 18, static_cast<std::uint32_t>(s.Width));
        Put32(b, 22, static_cast<std::uint32_t>(s.Height));
        Put16(b, 26, 1);
        Put16(b, 28, s.Bits);
        Put32(b, 30, s.Compression);
        Put32(b, 34, RowBytes(s) * rows);
        Put32(b, 46, s.ColoursUsed);
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
        b[table + 4 * i] = 7;
        b[table + 4 * i + 1] = static_cast<std::uint8_t>(255 - i);
        b[table + 4 * i + 2] = static_cast<std::uint8_t>(i);
    }
    const std::uint8_t mask = s.Bits >= 8 ? 0xFF : static_cast<std::uint8_t>((1u << s.Bits) - 1);
    const std::uint8_t byteMask = s.Bits == 4 ? 0x33 : mask;  // two small indexes per byte
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < RowBytes(s); ++c) {
            b[pixels + r * RowBytes(s) + c] = static_cast<std::uint8_t>((r * 7 + c) & byteMask);
        }
    }
    return b;
}

inline std::uint32_t Colour(std::uint32_t i) {
    return 0xFF000000u | (i << 16) | ((255 - i) << 8) | 7;
}

}  // namespace tw::test
