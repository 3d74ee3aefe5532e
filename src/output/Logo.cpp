#include "output/Logo.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace tw {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t ColourTableStart = FileHeaderSize + InfoHeaderSize;

// The page places a logo with 16-bit sizes; a bigger side cannot be drawn, and keeping to it
// keeps every page coordinate of the logo far from overflow.
constexpr std::int64_t LargestSide = 32767;

// A picture file the program will not read whole: far beyond any logo that fits a page, and
// it keeps a stray huge file from being pulled into memory at start-up.
constexpr std::uintmax_t LargestFile = 64u * 1024u * 1024u;

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::int32_t I32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(U32(bytes, at));
}

bool SideFits(std::int64_t side) {
    return side > 0 && side <= LargestSide;
}

std::int64_t RowBytes(std::int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// A pasted picture must hold every pixel its sizes promise before it may be drawn.
bool IsWholeBitmap(const Bitmap& bitmap) {
    if (!SideFits(bitmap.Width) || !SideFits(bitmap.Height))
        return false;
    const int bits = bitmap.BitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 32)
        return false;
    const std::int64_t needed =
        bits == 32 ? std::int64_t{bitmap.Width} * 4 : (std::int64_t{bitmap.Width} * bits + 7) / 8;
    if (bitmap.Stride < needed)
        return false;
    if (static_cast<std::int64_t>(bitmap.Bits.size()) <
        std::int64_t{bitmap.Stride} * bitmap.Height) {
        return false;
    }
    return bits == 32 || bitmap.Palette.size() >= (std::size_t{1} << bits);
}

}  // namespace

std::optional<Bitmap> DecodeLogoFile(std::span<const std::uint8_t> bytes, std::int32_t& width,
                                     std::int32_t& height) {
    const std::size_t fileSize = bytes.size();
    if (fileSize < ColourTableStart)
        return std::nullopt;
    if (U32(bytes, 14) != InfoHeaderSize)
        return std::nullopt;  // the 12-byte header, or none
    const int bits = U16(bytes, 28);
    if (bits > 8)
        return std::nullopt;
    width = I32(bytes, 18);
    height = I32(bytes, 22);

    if (bits != 1 && bits != 4 && bits != 8)
        return std::nullopt;
    if (U32(bytes, 30) != 0)
        return std::nullopt;  // compressed rows
    // A negative height is a top-down picture; it is refused like any other odd layout.
    if (!SideFits(width) || !SideFits(height))
        return std::nullopt;

    // The table is as long as the header says where it says so; a shorter table must not
    // shift the pixels, which is why they are found through the file header's offset.
    const std::uint32_t tableLimit = 1u << bits;
    const std::uint32_t coloursUsed = U32(bytes, 46);
    const std::uint32_t colours =
        coloursUsed == 0 || coloursUsed > tableLimit ? tableLimit : coloursUsed;
    const std::size_t tableEnd = ColourTableStart + std::size_t{colours} * 4;
    if (tableEnd > fileSize)
        return std::nullopt;

    const std::size_t pixelsAt = U32(bytes, 10);
    if (pixelsAt < tableEnd || pixelsAt > fileSize)
        return std::nullopt;
    const std::int64_t rowBytes = RowBytes(width, bits);
    const std::int64_t imageBytes = rowBytes * height;
    if (imageBytes > static_cast<std::int64_t>(fileSize - pixelsAt))
        return std::nullopt;

    Bitmap bitmap;
    bitmap.Width = width;
    bitmap.Height = height;
    bitmap.BitsPerPixel = bits;
    bitmap.Stride = static_cast<int>(rowBytes);
    // Indexes past a short table show black rather than reading beyond it.
    bitmap.Palette.assign(tableLimit, 0xFF000000u);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = ColourTableStart + std::size_t{i} * 4;
        bitmap.Palette[i] = 0xFF000000u | (std::uint32_t{bytes[at + 2]} << 16) |
                            (std::uint32_t{bytes[at + 1]} << 8) | bytes[at];
    }
    // The file stores the bottom row first; the program keeps the top row first.
    bitmap.Bits.resize(static_cast<std::size_t>(imageBytes));
    const std::size_t stride = static_cast<std::size_t>(rowBytes);
    for (std::int32_t row = 0; row < height; ++row) {
        const std::size_t from = pixelsAt + stride * static_cast<std::size_t>(height - 1 - row);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), stride,
                    bitmap.Bits.begin() + static_cast<std::ptrdiff_t>(stride * row));
    }
    return bitmap;
}

void LoadLogo(std::string_view fileName, Logo& logo) {
    ReleaseLogo(logo);
    std::ifstream in(std::string(fileName), std::ios::binary);
    if (!in)
        return;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::uintmax_t>(size) > LargestFile)
        return;
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size)
        return;
    logo.LogoBitmap = DecodeLogoFile(bytes, logo.LogoWidth, logo.LogoHeight);
}

void ReleaseLogo(Logo& logo) {
    logo.LogoBitmap.reset();
}

void PasteLogo(Host& host, Logo& logo) {
    host.SetCursor(Cursor::Wait);
    // Whatever the clipboard holds, the old logo is gone from here on.
    ReleaseLogo(logo);
    std::optional<Bitmap> picture = host.ClipboardBitmap();
    if (picture && IsWholeBitmap(*picture)) {
        logo.LogoWidth = picture->Width;
        logo.LogoHeight = picture->Height;
        logo.LogoBitmap = std::move(picture);
    }
    host.InvalidateMainWindow();
    host.SetCursor(Cursor::Arrow);
}

}  // namespace tw
