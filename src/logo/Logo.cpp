#include "logo/Logo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::size_t FileHeaderSize = 14;
// The information headers the loader knows: the common one and the two longer ones that
// today's image tools write, which begin with the same 40 bytes.
constexpr std::uint32_t InfoHeaderSizes[] = {40, 108, 124};
constexpr std::size_t CommonHeaderEnd = FileHeaderSize + 40;

// The page places a logo with 16-bit sizes; a bigger side cannot be drawn, and keeping to it
// keeps every page coordinate of the logo far from overflow.
constexpr std::int64_t LargestSide = 32767;

// A picture file the program will not read whole: far beyond any logo that fits a page, and
// it keeps a stray huge file from being pulled into memory at start-up.
constexpr std::uintmax_t LargestFile = 64u * 1024u * 1024u;

// Copies `into.size()` bytes of the file from `offset`; false when the file cannot give them.
using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> into)>;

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

std::optional<Bitmap> Decode(std::uint64_t fileSize, const ReadAt& readAt, std::int32_t& width,
                             std::int32_t& height) {
    std::uint8_t headerBytes[CommonHeaderEnd];
    if (fileSize < CommonHeaderEnd || !readAt(0, headerBytes))
        return std::nullopt;
    const std::span<const std::uint8_t> header(headerBytes);
    const std::uint32_t infoSize = U32(header, 14);
    if (std::find(std::begin(InfoHeaderSizes), std::end(InfoHeaderSizes), infoSize) ==
        std::end(InfoHeaderSizes)) {
        return std::nullopt;  // the 12-byte header, or none
    }
    const int bits = U16(header, 28);
    if (bits > 8)
        return std::nullopt;
    width = I32(header, 18);
    height = I32(header, 22);

    if (bits != 1 && bits != 4 && bits != 8)
        return std::nullopt;
    if (U32(header, 30) != 0)
        return std::nullopt;  // compressed rows
    // A negative height is a top-down picture; it is refused like any other odd layout.
    if (!SideFits(width) || !SideFits(height))
        return std::nullopt;

    // The table is as long as the header says where it says so; a shorter table must not
    // shift the pixels, which is why they are found through the file header's offset.
    const std::uint32_t tableLimit = 1u << bits;
    const std::uint32_t coloursUsed = U32(header, 46);
    const std::uint32_t colours =
        coloursUsed == 0 || coloursUsed > tableLimit ? tableLimit : coloursUsed;
    const std::uint64_t tableStart = FileHeaderSize + infoSize;
    const std::uint64_t tableEnd = tableStart + std::uint64_t{colours} * 4;
    if (tableEnd > fileSize)
        return std::nullopt;

    const std::uint64_t pixelsAt = U32(header, 10);
    if (pixelsAt < tableEnd || pixelsAt > fileSize)
        return std::nullopt;
    const std::int64_t rowBytes = RowBytes(width, bits);
    const std::int64_t imageBytes = rowBytes * height;
    if (imageBytes > static_cast<std::int64_t>(fileSize - pixelsAt))
        return std::nullopt;

    std::uint8_t table[256 * 4];
    if (!readAt(tableStart, std::span<std::uint8_t>(table, std::size_t{colours} * 4)))
        return std::nullopt;

    // Only the part a page can show is kept; the file's rows are read no further than that.
    Bitmap bitmap;
    bitmap.Width = std::min<std::int32_t>(width, LargestKeptSide);
    bitmap.Height = std::min<std::int32_t>(height, LargestKeptSide);
    bitmap.BitsPerPixel = bits;
    bitmap.Stride = static_cast<int>(RowBytes(bitmap.Width, bits));
    // Indexes past a short table show black rather than reading beyond it.
    bitmap.Palette.assign(tableLimit, 0xFF000000u);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = std::size_t{i} * 4;
        bitmap.Palette[i] = 0xFF000000u | (std::uint32_t{table[at + 2]} << 16) |
                            (std::uint32_t{table[at + 1]} << 8) | table[at];
    }
    const std::size_t stride = static_cast<std::size_t>(bitmap.Stride);
    const std::size_t keptRows = static_cast<std::size_t>(bitmap.Height);
    bitmap.Bits.resize(stride * keptRows);
    // The file stores the bottom row first; the program keeps the top row first. The top
    // rows are the file's last ones.
    const std::uint64_t firstKept =
        pixelsAt + static_cast<std::uint64_t>(rowBytes) * (height - bitmap.Height);
    if (stride == static_cast<std::size_t>(rowBytes)) {
        if (!readAt(firstKept, bitmap.Bits))
            return std::nullopt;
        for (std::size_t top = 0, bottom = keptRows - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(bitmap.Bits.begin() + static_cast<std::ptrdiff_t>(top * stride),
                             bitmap.Bits.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                             bitmap.Bits.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
        }
    } else {
        for (std::size_t row = 0; row < keptRows; ++row) {
            const std::uint64_t from =
                firstKept + static_cast<std::uint64_t>(rowBytes) * (keptRows - 1 - row);
            if (!readAt(from, std::span<std::uint8_t>(bitmap.Bits.data() + row * stride, stride)))
                return std::nullopt;
        }
    }
    return bitmap;
}

// The logo file, open for reading while it lives. It is opened without waiting (a pipe with
// no writer would hold the start for good) and kept only when, after following links, it is
// a regular file, so that no pipe or device is ever read as a logo.
class LogoFileReader {
public:
    explicit LogoFileReader(const std::string& name) {
        OpenedFile opened = OpenRegularFile(name, O_RDONLY);
        if (opened.Error.Ok()) {
            file_ = std::move(opened.File);
            size_ = static_cast<std::uintmax_t>(opened.Info.st_size);
        }
    }

    // The size of a regular file; 0 for any other file or none.
    std::uintmax_t Size() const { return size_; }

    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t n = ::pread(file_.Get(), into.data() + done, into.size() - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;  // a failed read, or the file ends before what it promises
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    FileDescriptor file_;
    std::uintmax_t size_ = 0;
};

// The top-left part of a 32-bit picture that a page can show.
Bitmap KeptPart(Bitmap picture) {
    if (picture.Width <= LargestKeptSide && picture.Height <= LargestKeptSide)
        return picture;
    Bitmap kept;
    kept.Width = std::min(picture.Width, LargestKeptSide);
    kept.Height = std::min(picture.Height, LargestKeptSide);
    kept.BitsPerPixel = 32;
    kept.Stride = kept.Width * 4;
    kept.Opaque = picture.Opaque;
    kept.Bits.resize(static_cast<std::size_t>(kept.Stride) * kept.Height);
    for (int y = 0; y < kept.Height; ++y) {
        std::copy_n(picture.Bits.begin() + static_cast<std::ptrdiff_t>(y) * picture.Stride,
                    kept.Stride, kept.Bits.begin() + static_cast<std::ptrdiff_t>(y) * kept.Stride);
    }
    return kept;
}

}  // namespace

std::optional<Bitmap> DecodeLogoFile(std::span<const std::uint8_t> bytes, std::int32_t& width,
                                     std::int32_t& height) {
    return Decode(
        bytes.size(),
        [bytes](std::uint64_t offset, std::span<std::uint8_t> into) {
            if (offset > bytes.size() || into.size() > bytes.size() - offset)
                return false;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), into.size(),
                        into.begin());
            return true;
        },
        width, height);
}

Bitmap ToDisplayForm(const Bitmap& picture) {
    if (picture.BitsPerPixel == 32)
        return KeptPart(picture);
    Bitmap shown;
    shown.Width = std::min(picture.Width, LargestKeptSide);
    shown.Height = std::min(picture.Height, LargestKeptSide);
    shown.BitsPerPixel = 32;
    shown.Stride = shown.Width * 4;
    shown.Opaque = true;
    shown.Bits.resize(static_cast<std::size_t>(shown.Stride) * shown.Height);
    const int bits = picture.BitsPerPixel;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int y = 0; y < shown.Height; ++y) {
        const std::uint8_t* row =
            picture.Bits.data() + static_cast<std::size_t>(y) * picture.Stride;
        std::uint8_t* out = shown.Bits.data() + static_cast<std::size_t>(y) * shown.Stride;
        for (int x = 0; x < shown.Width; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);  // leftmost pixel in the high bits
            const unsigned index = (row[x / perByte] >> shift) & mask;
            const std::uint32_t colour =
                index < picture.Palette.size() ? picture.Palette[index] | 0xFF000000u : 0xFF000000u;
            std::memcpy(out + std::size_t{4} * x, &colour, 4);
        }
    }
    return shown;
}

void LoadLogo(std::string_view fileName, Logo& logo) {
    ReleaseLogo(logo);
    const LogoFileReader file{std::string(fileName)};
    const std::uintmax_t size = file.Size();
    if (size == 0 || size > LargestFile)
        return;
    const ReadAt readAt = [&file](std::uint64_t offset, std::span<std::uint8_t> into) {
        return file.ReadAt(offset, into);
    };
    const std::optional<Bitmap> picture =
        Decode(static_cast<std::uint64_t>(size), readAt, logo.LogoWidth, logo.LogoHeight);
    if (!picture)
        return;
    // Made once here, never at a paint: the pixels as every surface draws them.
    logo.LogoBitmap = ToDisplayForm(*picture);
    logo.LogoWidth = logo.LogoBitmap->Width;
    logo.LogoHeight = logo.LogoBitmap->Height;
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
        logo.LogoBitmap = ToDisplayForm(*picture);
        logo.LogoWidth = logo.LogoBitmap->Width;
        logo.LogoHeight = logo.LogoBitmap->Height;
    }
    host.InvalidateMainWindow();
    host.SetCursor(Cursor::Arrow);
}

}  // namespace tw
