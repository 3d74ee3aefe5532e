// The logo's bitmap files, written by the tests themselves, good and bad: what each decodes to,
// and that a bad file gives no logo, without a crash and without a big allocation.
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
#include "support/LogoBitmaps.h"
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
using test::BmpShape;
using test::Bytes;
using test::Colour;
using test::MakeBmp;
using test::Put32;
using test::TempShop;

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

}  // namespace
}  // namespace tw
