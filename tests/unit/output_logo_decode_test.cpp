// The logo: bitmap files written by the tests themselves, good and bad, and the paste from
// the clipboard. A bad file gives no logo, without a crash and without a big allocation.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "logo/Logo.h"
#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/RecordingSurface.h"
#include "support/TempShop.h"

// The largest single allocation while `trackAllocations` is set, to show that a file's
// sizes cannot make the loader ask for more memory than the file itself holds.
namespace {
std::atomic<bool> trackAllocations{false};
std::atomic<std::size_t> largestAllocation{0};
}  // namespace

// The replacement pairs malloc with free itself; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (trackAllocations && size > largestAllocation)
        largestAllocation = size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tw {
namespace {

using fake::FakeHost;
using test::TempShop;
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

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

std::uint32_t RowBytes(const BmpShape& s) {
    return (static_cast<std::uint32_t>(s.Width) * s.Bits + 31) / 32 * 4;
}

// Colour i is (red i, green 255 - i, blue 7); the byte at column c of stored row r (row 0
// is the bottom row) is (r * 7 + c) & 0xFF, masked to the colours the depth can index.
Bytes MakeBmp(const BmpShape& s) {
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

std::uint32_t Colour(std::uint32_t i) {
    return 0xFF000000u | (i << 16) | ((255 - i) << 8) | 7;
}

std::optional<Bitmap> Decode(const Bytes& file, std::int32_t& width, std::int32_t& height) {
    largestAllocation = 0;
    trackAllocations = true;
    std::optional<Bitmap> bitmap = DecodeLogoFile(file, width, height);
    trackAllocations = false;
    // Only the decoded picture itself may take memory: never more than the file holds, or
    // than the full colour table that keeps every index of a short table in bounds.
    EXPECT_LE(largestAllocation.load(), std::max<std::size_t>(file.size(), 256 * 4));
    return bitmap;
}

TEST(LogoFile, FourBitsThirtyThreeWideHasRowsOfTwentyBytesTopRowFirst) {
    const Bytes file = MakeBmp({.Width = 33, .Height = 100, .Bits = 4});
    std::int32_t width = 0, height = 0;
    std::optional<Bitmap> logo = Decode(file, width, height);
    ASSERT_TRUE(logo);
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(logo->Width, 33);
    EXPECT_EQ(logo->Height, 100);
    EXPECT_EQ(logo->BitsPerPixel, 4);
    EXPECT_EQ(logo->Stride, 20);
    ASSERT_EQ(logo->Bits.size(), 2000u);
    ASSERT_EQ(logo->Palette.size(), 16u);
    EXPECT_EQ(logo->Palette[0], Colour(0));
    EXPECT_EQ(logo->Palette[15], Colour(15));
    // The top row is the file's last row (99), the bottom row its first.
    EXPECT_EQ(logo->Bits[0], (99 * 7) & 0x33);
    EXPECT_EQ(logo->Bits[99 * 20 + 5], 5 & 0x33);
}

TEST(LogoFile, EightBitsThreeHundredByTwoHundred) {
    const Bytes file = MakeBmp({.Width = 300, .Height = 200, .Bits = 8});
    std::int32_t width = 0, height = 0;
    std::optional<Bitmap> logo = Decode(file, width, height);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->Stride, 300);
    ASSERT_EQ(logo->Bits.size(), 60000u);
    ASSERT_EQ(logo->Palette.size(), 256u);
    EXPECT_EQ(logo->Palette[200], Colour(200));
    EXPECT_EQ(logo->Bits[0], (199 * 7) & 0xFF);
    EXPECT_EQ(logo->Bits[199 * 300 + 299], 299 & 0xFF);
}

TEST(LogoFile, ShortColourTableIsTakenAtItsRealLengthSoThePictureIsNotShifted) {
    // Some writers leave a gap before the rows; only the file header's offset finds them.
    const Bytes file = MakeBmp(
        {.Width = 10, .Height = 4, .Bits = 8, .ColoursUsed = 4, .ColoursWritten = 4, .Gap = 6});
    ASSERT_EQ(file.size(), 14u + 40 + 16 + 6 + 12 * 4);
    std::int32_t width = 0, height = 0;
    std::optional<Bitmap> logo = Decode(file, width, height);
    ASSERT_TRUE(logo);
    ASSERT_EQ(logo->Palette.size(), 256u);  // every index has a colour
    EXPECT_EQ(logo->Palette[3], Colour(3));
    EXPECT_EQ(logo->Palette[4], 0xFF000000u);  // beyond the table: black, not a stray byte
    EXPECT_EQ(logo->Bits[0], 3 * 7);           // top row = stored row 3
    EXPECT_EQ(logo->Bits[3 * 12 + 9], 9);      // bottom row = stored row 0
}

// GIMP and ImageMagick write the longer headers of 108 and 124 bytes by default; the fields
// the loader reads stand where they stand in the 40-byte one, and the colour table follows
// the longer header. Colour count and pixel offset are honoured as for the common header.
TEST(LogoFile, LongerInformationHeadersLoadAsTheCommonOne) {
    const BmpShape shapes[] = {
        {.Width = 33, .Height = 100, .Bits = 4},
        {.Width = 10, .Height = 4, .Bits = 8, .ColoursUsed = 4, .ColoursWritten = 4, .Gap = 6},
        {.Width = 17, .Height = 3, .Bits = 1},
    };
    for (const BmpShape& common : shapes) {
        std::int32_t width = 0, height = 0;
        const std::optional<Bitmap> reference = Decode(MakeBmp(common), width, height);
        ASSERT_TRUE(reference);
        for (std::uint32_t headerSize : {108u, 124u}) {
            BmpShape longer = common;
            longer.InfoHeaderSize = headerSize;
            const std::optional<Bitmap> logo = Decode(MakeBmp(longer), width, height);
            ASSERT_TRUE(logo) << headerSize << "-byte header, " << common.Bits << " bits";
            EXPECT_EQ(width, common.Width);
            EXPECT_EQ(height, common.Height);
            EXPECT_EQ(logo->Palette, reference->Palette) << headerSize;
            EXPECT_EQ(logo->Bits, reference->Bits) << headerSize;
        }
    }
}

// A logo larger than any page keeps only the part a page can show, read from the file
// without the rest of its rows; its sizes are those of the kept part.
TEST(LogoFile, AHugeLogoKeepsThePartThePageShows) {
    const Bytes file = MakeBmp({.Width = 5000, .Height = 3000, .Bits = 1});
    std::int32_t width = 0, height = 0;
    std::optional<Bitmap> logo = Decode(file, width, height);
    ASSERT_TRUE(logo);
    EXPECT_EQ(width, 5000);
    EXPECT_EQ(height, 3000);
    EXPECT_EQ(logo->Width, LargestKeptSide);
    EXPECT_EQ(logo->Height, LargestKeptSide);
    EXPECT_EQ(logo->Stride, 276);  // 2200 pixels of one bit, padded to four bytes
    ASSERT_EQ(logo->Bits.size(), 276u * 2200);
    // The top row is the file's last (2999), each row its first bytes; mask 1 for one bit.
    EXPECT_EQ(logo->Bits[0], (2999 * 7) & 1);
    EXPECT_EQ(logo->Bits[1], (2999 * 7 + 1) & 1);
    EXPECT_EQ(logo->Bits[2199 * 276 + 275], (800 * 7 + 275) & 1);

    TempShop shop;
    TempShop::WriteFile("mylogo.bmp",
                        std::string(reinterpret_cast<const char*>(file.data()), file.size()));
    Logo loaded;
    LoadLogo("mylogo.bmp", loaded);
    ASSERT_TRUE(loaded.LogoBitmap);
    EXPECT_EQ(loaded.LogoWidth, LargestKeptSide);
    EXPECT_EQ(loaded.LogoHeight, LargestKeptSide);
    fake::RecordingSurface surface;
    CurrentInvoice invoice;
    FakeHost host;
    DrawCurrentInvoicePage(surface, invoice, loaded, host);
    EXPECT_EQ(surface.Ops()[2], "bitmap 20,-25,2220,-2225 2200x2200");
}

// The logo is held as the surfaces draw it, made once when it is loaded or pasted: 32-bit
// colours of its palette, opaque.
TEST(LogoFile, TheLoadedLogoIsHeldInTheFormThatIsDrawn) {
    const Bytes file = MakeBmp({.Width = 33, .Height = 100, .Bits = 4});
    TempShop shop;
    TempShop::WriteFile("mylogo.bmp",
                        std::string(reinterpret_cast<const char*>(file.data()), file.size()));
    Logo logo;
    LoadLogo("mylogo.bmp", logo);
    ASSERT_TRUE(logo.LogoBitmap);
    const Bitmap& shown = *logo.LogoBitmap;
    EXPECT_EQ(shown.BitsPerPixel, 32);
    EXPECT_TRUE(shown.Opaque);
    ASSERT_EQ(shown.Stride, 33 * 4);
    ASSERT_EQ(shown.Bits.size(), 33u * 4 * 100);
    auto pixel = [&shown](int x, int y) {
        std::uint32_t colour = 0;
        std::memcpy(&colour, shown.Bits.data() + y * shown.Stride + 4 * x, 4);
        return colour;
    };
    // Top row = stored row 99: bytes (99 * 7 + c) & 0x33, high nibble first.
    const std::uint32_t firstByte = (99 * 7) & 0x33;
    EXPECT_EQ(pixel(0, 0), Colour(firstByte >> 4));
    EXPECT_EQ(pixel(1, 0), Colour(firstByte & 0xF));
    const std::uint32_t lastByte = (0 * 7 + 16) & 0x33;  // bottom row, column 32 in byte 16
    EXPECT_EQ(pixel(32, 99), Colour(lastByte >> 4));
}

TEST(LogoFile, RefusedFilesGiveNoLogo) {
    struct Case {
        const char* What;
        Bytes File;
    };
    Bytes truncated = MakeBmp({.Width = 300, .Height = 200, .Bits = 8});
    truncated.pop_back();
    Bytes hugeSides = MakeBmp({.Width = 20, .Height = 20, .Bits = 8});
    Put32(hugeSides, 18, 30000);
    Put32(hugeSides, 22, 30000);
    Bytes overflowingRow = MakeBmp({.Width = 20, .Height = 20, .Bits = 8});
    Put32(overflowingRow, 18, 0x7FFFFFFF);
    Put32(overflowingRow, 22, 0x7FFFFFFF);
    Bytes pixelsBeyondTheFile = MakeBmp({.Width = 4, .Height = 4, .Bits = 8});
    Put32(pixelsBeyondTheFile, 10, 0xFFFFFFF0u);
    Bytes pixelsInsideTheTable = MakeBmp({.Width = 4, .Height = 4, .Bits = 8});
    Put32(pixelsInsideTheTable, 10, 54);
    Bytes tableBeyondTheFile = MakeBmp({.Width = 4, .Height = 1, .Bits = 8, .ColoursWritten = 2});
    const Case cases[] = {
        {"24 bits per pixel", MakeBmp({.Width = 8, .Height = 8, .Bits = 24})},
        {"12-byte header", MakeBmp({.Width = 8, .Height = 8, .Bits = 8, .InfoHeaderSize = 12})},
        {"64-byte header", MakeBmp({.Width = 8, .Height = 8, .Bits = 8, .InfoHeaderSize = 64})},
        {"124-byte header, compressed (RLE4)",
         MakeBmp({.Width = 8, .Height = 8, .Bits = 4, .Compression = 2, .InfoHeaderSize = 124})},
        {"108-byte header, top-down",
         MakeBmp({.Width = 8, .Height = -8, .Bits = 8, .InfoHeaderSize = 108})},
        {"top-down (negative height)", MakeBmp({.Width = 8, .Height = -8, .Bits = 8})},
        {"zero width", MakeBmp({.Width = 0, .Height = 8, .Bits = 8})},
        {"compressed (RLE8)", MakeBmp({.Width = 8, .Height = 8, .Bits = 8, .Compression = 1})},
        {"2 bits per pixel", MakeBmp({.Width = 8, .Height = 8, .Bits = 2})},
        {"truncated pixel rows", truncated},
        {"huge sides in a small file", hugeSides},
        {"sides whose row size overflows", overflowingRow},
        {"pixel offset beyond the file", pixelsBeyondTheFile},
        {"pixel offset inside the headers", pixelsInsideTheTable},
        {"colour table beyond the file", tableBeyondTheFile},
        {"no information header", Bytes{'B', 'M', 0, 0}},
        {"empty file", Bytes{}},
    };
    for (const Case& c : cases) {
        std::int32_t width = 0, height = 0;
        EXPECT_FALSE(Decode(c.File, width, height)) << c.What;
    }
}

TEST(LogoFile, SizesAreGivenBackEvenWhenThePictureIsRefused) {
    const Bytes file = MakeBmp({.Width = 8, .Height = -8, .Bits = 8});
    std::int32_t width = 0, height = 0;
    EXPECT_FALSE(Decode(file, width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, -8);
}

TEST(LogoFile, LoadLogoReadsTheFileAndAMissingOneGivesNoLogo) {
    TempShop shop;
    Logo logo;
    LoadLogo("mylogo.bmp", logo);
    EXPECT_FALSE(logo.LogoBitmap);

    const Bytes file = MakeBmp({.Width = 150, .Height = 60, .Bits = 8});
    TempShop::WriteFile("mylogo.bmp",
                        std::string(reinterpret_cast<const char*>(file.data()), file.size()));
    LoadLogo("mylogo.bmp", logo);
    ASSERT_TRUE(logo.LogoBitmap);
    EXPECT_EQ(logo.LogoWidth, 150);
    EXPECT_EQ(logo.LogoHeight, 60);

    ReleaseLogo(logo);
    EXPECT_FALSE(logo.LogoBitmap);
    ReleaseLogo(logo);  // releasing no logo is allowed
}

// Loads `name` as the logo and says whether a logo came and how long the load took. A load
// that waits on a pipe is set free after 3 s by a writer that opens the pipe and closes it,
// so that such a fault shows as a slow load instead of a test that never ends.
struct TimedLoad {
    bool Loaded = false;
    std::chrono::milliseconds Took{0};
};
TimedLoad LoadTimed(const char* name, const char* pipe) {
    std::atomic<bool> done{false};
    std::thread freer([&done, pipe] {
        const auto start = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
                continue;
            // Succeeds only while a reader waits in its open.
            const int writer = ::open(pipe, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
    });
    Logo logo;
    const auto start = std::chrono::steady_clock::now();
    LoadLogo(name, logo);
    const auto took = std::chrono::steady_clock::now() - start;
    done = true;
    freer.join();
    return {logo.LogoBitmap.has_value(),
            std::chrono::duration_cast<std::chrono::milliseconds>(took)};
}

// Only a regular file, after following links, is read as the logo: a pipe is never waited
// on and a folder never read; either gives no logo at once, as an unreadable file does.
TEST(LogoFile, OnlyARegularFileIsReadAsTheLogo) {
    TempShop shop;
    const Bytes file = MakeBmp({.Width = 150, .Height = 60, .Bits = 8});
    TempShop::WriteFile("picture.bmp",
                        std::string(reinterpret_cast<const char*>(file.data()), file.size()));
    ASSERT_EQ(::mkfifo("pipe", 0600), 0) << std::strerror(errno);
    ASSERT_EQ(::mkdir("folder", 0700), 0) << std::strerror(errno);
    for (const char* target : {"picture.bmp", "pipe", "folder", "nowhere"}) {
        ASSERT_EQ(::symlink(target, (std::string("link-to-") + target).c_str()), 0);
    }
    const std::vector<std::pair<const char*, bool>> cases = {
        {"picture.bmp", true},
        {"link-to-picture.bmp", true},
        {"pipe", false},
        {"link-to-pipe", false},
        {"folder", false},
        {"link-to-folder", false},
        {"link-to-nowhere", false},
    };
    for (const auto& [name, loads] : cases) {
        const TimedLoad load = LoadTimed(name, "pipe");
        EXPECT_EQ(load.Loaded, loads) << name;
        EXPECT_LT(load.Took.count(), 1000) << name << " held the load";
    }
}

// A device as the logo, made here as a node like /dev/zero's (endless zero bytes), is never
// read: no logo, at once.
TEST(LogoFile, ADeviceIsNotReadAsTheLogo) {
    TempShop shop;
    if (::mknod("zeros", S_IFCHR | 0600, makedev(1, 5)) != 0) {
        ASSERT_EQ(errno, EPERM) << std::strerror(errno);
        GTEST_SKIP() << "making a device node needs root (CAP_MKNOD); this test runs as root";
    }
    ASSERT_EQ(::symlink("zeros", "mylogo.bmp"), 0);
    for (const char* name : {"zeros", "mylogo.bmp"}) {
        const TimedLoad load = LoadTimed(name, "no-pipe");
        EXPECT_FALSE(load.Loaded) << name;
        EXPECT_LT(load.Took.count(), 1000) << name;
    }
}

Bitmap Picture(int width, int height) {
    return Bitmap{width, height,
                  32,    width * 4,
                  {},    std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0x80)};
}

TEST(PasteLogo, ClipboardImageBecomesTheLogoAndTheWindowRepaints) {
    FakeHost host;
    Logo logo;
    logo.LogoBitmap = Picture(5, 5);
    host.SetClipboard(Picture(200, 100));
    PasteLogo(host, logo);
    ASSERT_TRUE(logo.LogoBitmap);
    EXPECT_EQ(logo.LogoWidth, 200);
    EXPECT_EQ(logo.LogoHeight, 100);
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"cursor wait", "invalidate", "cursor arrow"}));

    // Two inches by one on the page.
    fake::RecordingSurface surface;
    CurrentInvoice invoice;
    DrawCurrentInvoicePage(surface, invoice, logo, host);
    EXPECT_EQ(surface.Ops()[2], "bitmap 20,-25,220,-125 200x100");
}

TEST(PasteLogo, AnIndexedClipboardImageIsHeldInTheFormThatIsDrawn) {
    FakeHost host;
    Logo logo;
    host.SetClipboard(Bitmap{3, 1, 1, 4, {0xFF000000u, 0xFFFFFFFFu}, {0xA0, 0, 0, 0}});
    PasteLogo(host, logo);
    ASSERT_TRUE(logo.LogoBitmap);
    EXPECT_EQ(logo.LogoBitmap->BitsPerPixel, 32);
    EXPECT_TRUE(logo.LogoBitmap->Opaque);
    std::uint32_t pixels[3];
    ASSERT_EQ(logo.LogoBitmap->Bits.size(), sizeof pixels);
    std::memcpy(pixels, logo.LogoBitmap->Bits.data(), sizeof pixels);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);  // bits 1, 0, 1 from the high end
    EXPECT_EQ(pixels[1], 0xFF000000u);
    EXPECT_EQ(pixels[2], 0xFFFFFFFFu);
}

TEST(PasteLogo, ClipboardWithTextOnlyLeavesNoLogo) {
    FakeHost host;
    Logo logo;
    logo.LogoBitmap = Picture(5, 5);
    host.SetClipboard(std::nullopt);
    PasteLogo(host, logo);
    EXPECT_FALSE(logo.LogoBitmap);
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"cursor wait", "invalidate", "cursor arrow"}));
}

TEST(PasteLogo, ImageThatDoesNotHoldItsPixelsIsRefused) {
    FakeHost host;
    Logo logo;
    Bitmap broken = Picture(10, 10);
    broken.Bits.resize(10);
    host.SetClipboard(broken);
    PasteLogo(host, logo);
    EXPECT_FALSE(logo.LogoBitmap);
}

}  // namespace
}  // namespace tw
