#include "datafiles/NewShop.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tw {

namespace {

// A white picture of one pixel, two colours: the start-up check finds a logo, and the page
// shows none until the shop puts its own picture in its place.
constexpr char BlankLogo[] = {
    // File header: "BM", 66 bytes in all, the pixels at 62.
    'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
    // Information header: 40 bytes, 1 x 1, one plane, 1 bit, uncompressed, 4 bytes of pixels,
    // 96 dpi, two colours.
    40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0,
    static_cast<char>(0xc4), 0x0e, 0, 0, static_cast<char>(0xc4), 0x0e, 0, 0, 2, 0, 0, 0, 0, 0, 0,
    0,
    // Colour table: white, black.
    static_cast<char>(0xff), static_cast<char>(0xff), static_cast<char>(0xff), 0, 0, 0, 0, 0,
    // The one row, padded to four bytes: colour 0.
    0, 0, 0, 0};

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Gives the scratch file its final name unless that name is taken (by anything, a dangling
// link included). File systems without the no-replace rename get a hard link, which refuses
// a taken name just the same.
int NameWithoutReplacing(const std::string& scratch, const std::string& name) {
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(scratch.c_str(), name.c_str()) != 0)
        return errno;
    ::unlink(scratch.c_str());
    return 0;
}

// One file, created whole under `name`; 0 or the error.
int CreateWhole(const std::string& name, std::string_view bytes) {
    const std::string scratch = "." + name + "." + std::to_string(::getpid()) + ".new";
    const int descriptor =
        ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return errno;
    int error = 0;
    if (!WriteAll(descriptor, bytes) || ::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = NameWithoutReplacing(scratch, name);
    if (error != 0)
        ::unlink(scratch.c_str());
    return error;
}

int SyncWorkingDirectory() {
    const int descriptor = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int error = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return error;
}

}  // namespace

std::string_view NewShopContents(std::string_view name) {
    if (name == InvoiceNumberFileName)
        return "1001\r\n";
    if (name == TaxRateFileName)
        return "0\r\n";
    if (name == LogoFileName)
        return std::string_view(BlankLogo, sizeof BlankLogo);
    return {};  // no customers, no products, no invoices; the marker file is empty anyway
}

bool HoldsAnyShopFile() {
    for (std::string_view name : ShopFileNames) {
        if (ProbeDataFileName(name))
            return true;
    }
    return false;
}

int MakeNewShop() {
    std::vector<std::string> made;
    int error = 0;
    for (std::string_view name : ShopFileNames) {
        error = CreateWhole(std::string(name), NewShopContents(name));
        if (error != 0)
            break;
        made.emplace_back(name);
    }
    if (error == 0)
        error = SyncWorkingDirectory();
    if (error != 0) {
        // Only names this call gave out: a file that was there before is never removed.
        for (const std::string& name : made) ::unlink(name.c_str());
    }
    return error;
}

}  // namespace tw
