#include "books/OutputRefusal.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

#include "datafiles/Backup.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/NewShop.h"
#include "printing/InvoiceArchive.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// The names of the shop folder that hold the shop's own files.
constexpr std::string_view ShopNames[] = {
    CustomerFileName,  InvoiceNumberFileName,      ProductFileName,     RequiredMarkerFileName,
    TaxRateFileName,   InvoiceDatabaseFileName,    ScratchFileName,     LogoFileName,
    NewShopMarkerName, ReceivablesJournalFileName, PaymentTermsFileName};

// The shop's folders, every file in which is the shop's.
constexpr std::string_view ShopFolders[] = {BackupFolderName, ArchiveFolderName};

// As many links as the system follows in one name.
constexpr int MostLinks = 40;

// `path` with its links followed and "." and ".." taken out; the part that does not exist yet
// stays as it is written. A link that leads nowhere is followed too: a file written through it
// would be made where it leads.
fs::path Resolved(fs::path path) {
    std::error_code error;
    for (int link = 0; link < MostLinks; ++link) {
        const fs::path resolved = fs::weakly_canonical(path, error);
        if (error)
            return path.lexically_normal();
        const fs::path target = fs::read_symlink(resolved, error);
        if (error)
            return resolved;
        path = resolved.parent_path() / target;  // an absolute target stands for itself
    }
    return path.lexically_normal();
}

// What a name is on the disk, after its links; Exists false when nothing is there.
struct Identity {
    bool Exists = false;
    struct stat Info {};
};

Identity IdentityOf(const fs::path& path) {
    Identity identity;
    identity.Exists = ::stat(path.c_str(), &identity.Info) == 0;
    return identity;
}

bool Same(const Identity& a, const Identity& b) {
    return a.Exists && b.Exists && a.Info.st_dev == b.Info.st_dev && a.Info.st_ino == b.Info.st_ino;
}

bool NamesMatch(const fs::path& a, std::string_view b) {
    return ::strcasecmp(a.c_str(), std::string(b).c_str()) == 0;
}

// Whether `path` lies under `folder`, by their names.
bool IsUnder(const fs::path& path, const fs::path& folder) {
    const auto [inFolder, inPath] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return inFolder == folder.end() && inPath != path.end();
}

// Whether a folder that holds `path` (its own, the one above that, and so on) is `folder`.
bool LiesIn(const fs::path& path, const Identity& folder) {
    if (!folder.Exists)
        return false;
    for (fs::path above = path.parent_path(); !above.empty(); above = above.parent_path()) {
        if (Same(IdentityOf(above), folder))
            return true;
        if (above == above.root_path())
            break;
    }
    return false;
}

// Whether `folder` holds a name for the file `file` (a second link to it).
bool HoldsLinkTo(const std::string& folder, const Identity& file) {
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        if (::fstatat(::dirfd(entries), entry->d_name, &info, 0) == 0 &&
            info.st_dev == file.Info.st_dev && info.st_ino == file.Info.st_ino) {
            found = true;
            break;
        }
    }
    ::closedir(entries);
    return found;
}

}  // namespace

std::string OutputRefusal(const std::string& file) {
    const fs::path target = Resolved(file);
    const Identity output = IdentityOf(file);
    const fs::path shop = Resolved(".");
    const Identity shopFolder = IdentityOf(".");
    if (target == shop || Same(output, shopFolder))
        return "it is the shop folder";
    // By its folder's name and by the folder itself, so that a second name of the shop folder
    // (a bind mount, a letter case that the file system ignores) is the shop folder too.
    const bool inShopFolder =
        target.parent_path() == shop || Same(IdentityOf(target.parent_path()), shopFolder);

    for (std::string_view name : ShopNames) {
        const std::string entry = ResolveDataFileName(name);
        if ((inShopFolder && NamesMatch(target.filename(), name)) ||
            target == Resolved(shop / entry) || Same(output, IdentityOf(entry)))
            return "it is the shop's " + std::string(name);
    }
    for (std::string_view name : ShopFolders) {
        const std::string folder(name);
        const fs::path place = Resolved(shop / folder);
        const Identity there = IdentityOf(folder);
        if ((inShopFolder && NamesMatch(target.filename(), name)) || target == place ||
            Same(output, there))
            return "it is the shop's " + folder + " folder";
        if (IsUnder(target, place) || LiesIn(target, there) ||
            (output.Exists && output.Info.st_nlink > 1 && HoldsLinkTo(folder, output)))
            return "it is in the shop's " + folder + " folder";
    }

    // Written over, a device or a pipe would be replaced by a file (the same words as the PDF
    // host's, which looks again when it writes).
    if (output.Exists && S_ISDIR(output.Info.st_mode))
        return std::strerror(EISDIR);
    if (output.Exists && !S_ISREG(output.Info.st_mode))
        return "Not a regular file";
    return {};
}

bool MayWriteOutput(const std::string& file, std::ostream& err) {
    if (file == "-")
        return true;
    const std::string refusal = OutputRefusal(file);
    if (refusal.empty())
        return true;
    err << "tallywick: cannot write " << file << ": " << refusal << "\n";
    return false;
}

}  // namespace tw
