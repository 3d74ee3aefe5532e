/*
 * Checks what stands beside the shop files: the new-shop marker and the folders for backups and
 * kept copies. It works in two passes with the reading of the records between them.
 * CheckShopFolder lists the archive with every copy unmarked, and CheckArchiveFiles then warns of
 * the copies still unmarked and of the other names. Called before the records have marked their
 * copies, the second pass would warn of every one.
 */
#include "books/ShopFolderCheck.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "datafiles/Backup.h"
#include "datafiles/NewShop.h"
#include "printing/InvoiceArchive.h"

namespace tw {

namespace {

void Warn(std::vector<ShopFault>& faults, std::string file, std::string text) {
    faults.push_back(ShopFault{std::move(file), 0, false, std::move(text)});
}

// Whether `name` exists and is, or leads to, a folder; an error when it exists otherwise.
bool CheckFolder(std::string_view name, std::string_view use, std::vector<ShopFault>& faults) {
    const std::string path(name);
    struct stat entry {};
    // lstat looks at the entry itself, so a link that leads nowhere still counts as present and is
    // reported below. A folder that is missing gives false without a fault.
    if (::lstat(path.c_str(), &entry) != 0)
        return false;
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        return true;
    const std::string what =
        S_ISLNK(entry.st_mode) ? "a link that leads to no folder" : "not a folder";
    faults.push_back(ShopFault{path, 0, true,
                               what + ": the program cannot keep " + std::string(use) +
                                   " there (it must be a folder, or a link to one)"});
    return false;
}

// "1001" for "1001.pdf", as the kept copy of invoice 1001 is named; empty for another name.
std::string CopyNumber(std::string_view name) {
    constexpr std::string_view Suffix = ".pdf";
    if (!name.ends_with(Suffix))
        return {};
    const std::string_view number = name.substr(0, name.size() - Suffix.size());
    // The number is turned back into a copy's path and must give this very name, so a ".pdf" file
    // that the program would have named otherwise is not taken for a copy.
    if (KeptCopyName(number) != std::string(ArchiveFolderName) + "/" + std::string(name))
        return {};
    return std::string(number);
}

ArchiveFiles ReadArchive() {
    ArchiveFiles archive;
    const std::string folder(ArchiveFolderName);
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (directory == nullptr)
        return archive;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        const std::string number = CopyNumber(name);
        const std::string path = folder + "/" + name;
        // stat follows links, so a link to a regular file counts as a copy. A folder named
        // "1001.pdf" goes to Others.
        if (!number.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            archive.Copies.emplace(number, false);
        else
            archive.Others.push_back(name);
    }
    return archive;
}

}  // namespace

ArchiveFiles CheckShopFolder(std::vector<ShopFault>& faults) {
    if (HoldsUnfinishedNewShop())
        Warn(faults, std::string(NewShopMarkerName),
             "the marker of a new shop that was not finished: the next start offers to finish "
             "it");
    CheckFolder(BackupFolderName, "the backups", faults);
    if (CheckFolder(ArchiveFolderName, "the copies of posted invoices", faults))
        return ReadArchive();
    return {};
}

void CheckArchiveFiles(const ArchiveFiles& archive, std::vector<ShopFault>& faults) {
    std::vector<std::pair<std::string, std::string>> strays;  // name, why
    // A name in Others that still yields a number was turned away by ReadArchive for its file
    // type, not its name, which decides the reason given.
    for (const std::string& name : archive.Others)
        strays.emplace_back(name, CopyNumber(name).empty()
                                      ? "a scratch file left by a posting that was cut off, or "
                                        "a file put there"
                                      : "not a regular file");
    for (const auto& [number, posted] : archive.Copies) {
        if (!posted)
            strays.emplace_back(number + ".pdf", "the database holds no invoice of this number");
    }
    // Puts both kinds of stray into one order by name, compared as text: "1001.pdf" comes before
    // "999.pdf".
    std::sort(strays.begin(), strays.end());
    for (const auto& [name, why] : strays)
        Warn(faults, std::string(ArchiveFolderName) + "/" + name,
             "not the kept copy of a posted invoice (" + why + ")");
}

}  // namespace tw
