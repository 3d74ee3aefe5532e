#include "datafiles/NewShop.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/PosixFiles.h"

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

// The scratch file of `name`. The shop is locked while it is made, so no other copy makes one
// at the same time; earlier versions added their process number (".<name>.<pid>.new").
std::string ScratchOf(std::string_view name) {
    return "." + std::string(name) + ".new";
}

// Whether `entry` is the scratch file of a shop file, of this version or an earlier one.
bool IsScratchOfShopFile(std::string_view entry) {
    for (std::string_view name : ShopFileNames) {
        const std::size_t prefix = name.size() + 1;
        if (entry.size() < prefix + 4 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
            !entry.ends_with(".new")) {
            continue;
        }
        std::string_view between = entry.substr(prefix, entry.size() - prefix - 4);
        if (between.empty())
            return true;
        if (between[0] == '.' && between.size() > 1 &&
            between.find_first_not_of("0123456789", 1) == std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void RemoveScratchFiles() {
    DIR* directory = ::opendir(".");
    if (directory == nullptr)
        return;
    std::vector<std::string> scratch;
    while (dirent* entry = ::readdir(directory)) {
        if (IsScratchOfShopFile(entry->d_name))
            scratch.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    for (const std::string& name : scratch) ::unlink(name.c_str());
}

// A file made under `path` (never through a link, never over anything) that holds `bytes`,
// synced; on a failure it is removed again.
SystemError CreateSynced(const std::string& path, std::string_view bytes) {
    FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.Valid())
        return SystemError::Last();
    SystemError error = WriteAll(file.Get(), bytes);
    if (error.Ok())
        error = SyncFile(file.Get());
    // Once synced, a close cannot lose the bytes; its answer does not matter then.
    static_cast<void>(file.Close());
    if (!error.Ok())
        ::unlink(path.c_str());
    return error;
}

// One file, created whole under `name`.
SystemError CreateWhole(const std::string& name, std::string_view bytes) {
    const std::string scratch = ScratchOf(name);
    // One left by a making that was cut off is this shop's own scratch, never a shop file.
    if (::unlink(scratch.c_str()) != 0 && errno != ENOENT)
        return SystemError::Last();
    if (const SystemError error = CreateSynced(scratch, bytes); !error.Ok())
        return error;
    const SystemError error = NameWithoutReplacing(scratch, name);
    if (!error.Ok())
        ::unlink(scratch.c_str());
    return error;
}

// A shop file that a making cut off has left: the name given to a whole, synced file.
bool MadeBefore(std::string_view name) {
    struct stat entry;
    return ::lstat(std::string(name).c_str(), &entry) == 0 && S_ISREG(entry.st_mode);
}

constexpr std::string_view MarkerText =
    "TALLYWICK is making a new shop in this folder. While this file is here, the shop is not\r\n"
    "finished: the next start of TALLYWICK in this folder offers to finish it.\r\n";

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

bool HoldsUnfinishedNewShop() {
    struct stat entry;
    return ::lstat(std::string(NewShopMarkerName).c_str(), &entry) == 0;
}

SystemError MakeNewShop() {
    const std::string marker(NewShopMarkerName);
    const bool finishing = HoldsUnfinishedNewShop();
    std::vector<std::string> made;
    SystemError error;
    if (!finishing) {
        // The marker is on the disk before any shop file is, so no file of the shop can
        // stand without it until the shop is whole. It counts from the moment its name
        // exists, whatever it holds, so it is made in place.
        error = CreateSynced(marker, MarkerText);
        if (error.Ok())
            error = SyncFolder(".");
        if (!error.Ok()) {
            ::unlink(marker.c_str());
            return error;
        }
    }
    for (std::string_view name : ShopFileNames) {
        if (finishing && MadeBefore(name))
            continue;
        error = CreateWhole(std::string(name), NewShopContents(name));
        if (!error.Ok())
            break;
        made.emplace_back(name);
    }
    if (error.Ok())
        error = SyncFolder(".");
    if (!error.Ok()) {
        // Only names this call gave out: a file that was there before is never removed.
        for (const std::string& name : made) ::unlink(name.c_str());
        if (!finishing)
            ::unlink(marker.c_str());
        return error;
    }
    RemoveScratchFiles();
    // The marker goes last: up to here a cut-off start leaves a shop the next one finishes.
    if (::unlink(marker.c_str()) != 0)
        return SystemError::Last();
    return SyncFolder(".");
}

}  // namespace tw
