#include "printing/KeptCopyRecovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/PostedInvoiceReader.h"
#include "model/Amount.h"
#include "platform/PosixFiles.h"
#include "printing/InvoiceArchive.h"

namespace tw {

namespace {

constexpr std::string_view CopyEnding = ".pdf";
constexpr std::string_view ScratchMark = ".new-";
constexpr std::string_view PartialEnding = ".partial";
// The random part of a scratch name made beside one that was taken ("XXXXXX").
constexpr std::size_t UniquePartLength = 6;

bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

bool IsPdfBlank(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0';
}

std::string_view WithoutBlanksAtEnd(std::string_view text) {
    while (!text.empty() && IsPdfBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Up to `length` bytes of the open file from `at`: fewer only at its end or on a failed read.
std::string ReadAt(int descriptor, off_t at, std::size_t length) {
    std::string bytes(length, '\0');
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(descriptor, bytes.data() + got, length - got, at + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

struct ScratchCopy {
    std::string Name;  // in the archive folder
    std::string Number;
};

// The scratch copies in the archive folder (a folder, not a link: its caller looked), by name
// order.
std::vector<ScratchCopy> ListScratchCopies() {
    std::vector<ScratchCopy> found;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(
        ::opendir(std::string(ArchiveFolderName).c_str()), ::closedir);
    if (directory == nullptr)
        return found;
    while (dirent* entry = ::readdir(directory.get())) {
        if (std::optional<std::string> number = ScratchCopyNumber(entry->d_name))
            found.push_back({entry->d_name, *number});
    }
    std::sort(found.begin(), found.end(),
              [](const ScratchCopy& a, const ScratchCopy& b) { return a.Name < b.Name; });
    return found;
}

// The numbers of the posted invoices among `wanted`; nothing at all when the shop has no
// database, so that no copy is judged without one.
std::optional<std::set<std::string>> PostedAmong(Host& host, const std::set<std::string>& wanted) {
    if (!ProbeDataFileName(InvoiceDatabaseFileName))
        return std::nullopt;
    std::set<std::string> posted;
    ReadPostedInvoices(host, [&](const PostedInvoice& invoice) {
        if (wanted.contains(invoice.InvoiceNumber))
            posted.insert(invoice.InvoiceNumber);
    });
    return posted;
}

// Gives a whole scratch copy its name, its bytes synced first (a copy cut off before its own
// sync may still stand only in memory). True when the folder changed.
bool FinishCopy(const std::string& scratch, const std::string& kept) {
    OpenedFile opened = OpenRegularFile(scratch, O_RDONLY | O_NOFOLLOW);
    if (!opened.Error.Ok())
        return false;
    if (!SyncFile(opened.File.Get()).Ok() || !opened.File.Close().Ok())
        return false;
    const SystemError named = NameWithoutReplacing(scratch, kept);
    // A copy that took its name before the cut leaves its scratch name behind only in a
    // folder without the no-replace rename: the copy is there, so the spare name goes.
    if (named.Is(EEXIST))
        return ::unlink(scratch.c_str()) == 0;
    return named.Ok();
}

}  // namespace

std::optional<std::string> ScratchCopyNumber(std::string_view name) {
    const std::size_t mark = name.find(ScratchMark);
    if (mark == std::string_view::npos || mark < CopyEnding.size())
        return std::nullopt;
    const std::string_view copy = name.substr(0, mark);
    std::string_view rest = name.substr(mark + ScratchMark.size());
    const std::string_view number = copy.substr(0, copy.size() - CopyEnding.size());
    if (copy.substr(number.size()) != CopyEnding || !IsPlainDigits(number))
        return std::nullopt;
    if (rest.size() > PartialEnding.size() &&
        rest.substr(rest.size() - PartialEnding.size()) == PartialEnding) {
        rest.remove_suffix(PartialEnding.size());
        // "PID.XXXXXX": the unique part that a taken scratch name makes its file take.
        const std::size_t dot = rest.find('.');
        if (dot != std::string_view::npos) {
            if (rest.size() - dot - 1 != UniquePartLength)
                return std::nullopt;
            rest = rest.substr(0, dot);
        }
    }
    if (!IsPlainDigits(rest))
        return std::nullopt;
    return std::string(number);
}

bool IsWholePdfFile(const std::string& path) {
    constexpr std::size_t TailLength = 1024;
    const OpenedFile opened = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
    if (!opened.Error.Ok())
        return false;
    const FileDescriptor& file = opened.File;
    const auto size = static_cast<std::size_t>(opened.Info.st_size);
    if (!StartsWith(ReadAt(file.Get(), 0, 5), "%PDF-"))
        return false;
    const std::size_t tailStart = size > TailLength ? size - TailLength : 0;
    const std::string tailBytes = ReadAt(file.Get(), off_t(tailStart), size - tailStart);
    std::string_view tail = WithoutBlanksAtEnd(tailBytes);
    constexpr std::string_view End = "%%EOF";
    if (tail.size() < End.size() || tail.substr(tail.size() - End.size()) != End)
        return false;
    tail = WithoutBlanksAtEnd(tail.substr(0, tail.size() - End.size()));
    std::size_t digits = 0;
    while (digits < tail.size() && IsPlainDigits(tail.substr(tail.size() - digits - 1, 1)))
        ++digits;
    // More digits than any file's offset has are no offset.
    if (digits == 0 || digits > 18)
        return false;
    std::size_t offset = 0;
    for (char c : tail.substr(tail.size() - digits)) offset = offset * 10 + std::size_t(c - '0');
    tail = WithoutBlanksAtEnd(tail.substr(0, tail.size() - digits));
    constexpr std::string_view StartXref = "startxref";
    if (tail.size() < StartXref.size() || tail.substr(tail.size() - StartXref.size()) != StartXref)
        return false;
    return offset < size && ReadAt(file.Get(), off_t(offset), 4) == "xref";
}

void FinishInterruptedKeptCopies(Host& host) {
    struct stat folder {};
    const std::string folderName(ArchiveFolderName);
    if (::lstat(folderName.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return;
    const std::vector<ScratchCopy> scratches = ListScratchCopies();
    if (scratches.empty())
        return;
    std::set<std::string> numbers;
    for (const ScratchCopy& scratch : scratches) numbers.insert(scratch.Number);
    const std::optional<std::set<std::string>> posted = PostedAmong(host, numbers);
    if (!posted)
        return;

    bool changed = false;
    for (const ScratchCopy& scratch : scratches) {
        const std::string path = folderName + "/" + scratch.Name;
        const std::string kept = KeptCopyName(scratch.Number);
        struct stat existing {};
        const bool keptThere = ::lstat(kept.c_str(), &existing) == 0;
        if (!keptThere && posted->contains(scratch.Number) && IsWholePdfFile(path))
            changed = FinishCopy(path, kept) || changed;
        else
            changed = ::unlink(path.c_str()) == 0 || changed;
    }
    // As after a copy written in full: a folder that cannot be synced does not undo the names,
    // and a later posting syncs it again.
    if (changed)
        static_cast<void>(SyncFolder(folderName));
}

}  // namespace tw
