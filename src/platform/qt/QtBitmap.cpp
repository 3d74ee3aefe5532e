/*
 * Converts between the program's Bitmap and Qt's QImage. On the way to Qt, the sizes a bitmap
 * states are first checked against the bytes it holds, and a mismatch gives a null image. Bitmaps
 * of 1, 4 or 8 bits become 8-bit indexed images with a colour table, and 32-bit ones keep their
 * pixel bytes. The way back always yields 32 bits per pixel.
 */
#include "platform/qt/QtBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tw::qt {

namespace {

bool SizesAddUp(const Bitmap& bitmap) {
    const int bits = bitmap.BitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 32)
        return false;
    if (bitmap.Width <= 0 || bitmap.Height <= 0 || bitmap.Stride <= 0)
        return false;
    // Rounds up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2. The 64-bit arithmetic
    // keeps large widths from overflowing, here and in the total below.
    const std::int64_t rowBytes = (static_cast<std::int64_t>(bitmap.Width) * bits + 7) / 8;
    if (bitmap.Stride < rowBytes)
        return false;
    // The last row must be present at its full stride too, padding included.
    const std::int64_t total = static_cast<std::int64_t>(bitmap.Stride) * bitmap.Height;
    return total <= static_cast<std::int64_t>(bitmap.Bits.size());
}

// Every index a row can hold names a colour, so no pixel reads past the table.
QList<QRgb> FullPalette(const Bitmap& bitmap) {
    // Gives 2, 16 or 256 entries; 32-bit bitmaps must not come here, as the shift would overflow.
    // Colours missing from the palette stay black and surplus ones are ignored.
    const int entries = 1 << bitmap.BitsPerPixel;
    QList<QRgb> table(entries, qRgb(0, 0, 0));
    const int known = std::min<int>(entries, static_cast<int>(bitmap.Palette.size()));
    // The OR sets the alpha byte to 255, so that palette colours are drawn opaque.
    for (int i = 0; i < known; ++i)
        table[i] = bitmap.Palette[static_cast<std::size_t>(i)] | 0xFF000000u;
    return table;
}

}  // namespace

QImage ToQImage(const Bitmap& bitmap) {
    if (!SizesAddUp(bitmap))
        return {};
    const int width = bitmap.Width;
    const int height = bitmap.Height;
    if (bitmap.BitsPerPixel == 32) {
        QImage image(width, height, QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        // Copied row by row because the bitmap's stride may exceed width * 4, so the rows of the
        // two buffers need not line up.
        for (int y = 0; y < height; ++y) {
            std::memcpy(image.scanLine(y),
                        bitmap.Bits.data() + static_cast<std::size_t>(y) * bitmap.Stride,
                        static_cast<std::size_t>(width) * 4);
        }
        return image;
    }
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.setColorTable(FullPalette(bitmap));
    const int bits = bitmap.BitsPerPixel;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bitmap.Bits.data() + static_cast<std::size_t>(y) * bitmap.Stride;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // With 4 bits per pixel, x = 0 gives shift 8 - 4 * 1 = 4 and x = 1 gives 0, so the
            // high half of the byte comes first.
            const int shift = 8 - bits * (x % perByte + 1);  // leftmost pixel in the high bits
            out[x] = static_cast<uchar>((row[x / perByte] >> shift) & mask);
        }
    }
    return image;
}

// A valid 32-bit bitmap is wrapped without copying, so its Bits must stay alive and unmoved while
// the returned image is in use. In the other cases ToQImage returns an image with its own pixels,
// or a null one if the sizes don't fit.
QImage DrawableImage(const Bitmap& bitmap) {
    if (bitmap.BitsPerPixel != 32 || !SizesAddUp(bitmap))
        return ToQImage(bitmap);
    // Opaque pixels are the same bytes in Qt's opaque format, which it draws without blending.
    return QImage(bitmap.Bits.data(), bitmap.Width, bitmap.Height, bitmap.Stride,
                  bitmap.Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

Bitmap FromQImage(const QImage& image) {
    Bitmap bitmap;
    if (image.isNull())
        return bitmap;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    bitmap.Width = argb.width();
    bitmap.Height = argb.height();
    bitmap.BitsPerPixel = 32;
    bitmap.Stride = argb.width() * 4;
    // Asked of the source image, because the converted one has an alpha channel in every case.
    bitmap.Opaque = !image.hasAlphaChannel();
    bitmap.Bits.resize(static_cast<std::size_t>(bitmap.Stride) * bitmap.Height);
    // Rows are packed without padding, at 4 bytes per pixel, whatever the spacing of Qt's scan
    // lines.
    for (int y = 0; y < bitmap.Height; ++y) {
        std::memcpy(bitmap.Bits.data() + static_cast<std::size_t>(y) * bitmap.Stride,
                    argb.constScanLine(y), static_cast<std::size_t>(bitmap.Stride));
    }
    return bitmap;
}

}  // namespace tw::qt
