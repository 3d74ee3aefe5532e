#include "app/ShopFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "datafiles/NewShop.h"
#include "datafiles/RuntimeErrorStop.h"
#include "platform/HomeFolder.h"
#include "resources/WaitingTemplate.h"

namespace tw {

namespace {

constexpr std::string_view NewShopCaption = "New Shop";
constexpr std::string_view FolderErrorCaption = "TALLYWICK";
constexpr std::string_view UnfinishedText = "holds a new shop that was not finished.";
constexpr std::chrono::milliseconds ReaderWaitStep{100};

// Message texts are Latin-1; folder names and the system's error texts are UTF-8. What
// Latin-1 cannot show becomes '?', and a byte that is not UTF-8 stays as it is.
std::string Latin1FromUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        bool valid = length > 0 && i + length <= text.size();
        // The mask strips the length bits from the lead byte. For C3 A9 the length is 2 and C3 &
        // 1F gives 3; the loop makes 3 * 64 + 0x29 = 0xE9, one Latin-1 character. A code above
        // 0xFF, such as U+0141, becomes '?'.
        unsigned code = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        if (!valid) {
            // Only the lead byte is copied, so decoding starts afresh at the very next byte.
            out += text[i++];
            continue;
        }
        out += code <= 0xff ? static_cast<char>(code) : '?';
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The folder as the user will recognise it: whole from the root, without "." and "..".
std::string ShownFolder(std::string_view folder) {
    std::error_code ignored;
    std::filesystem::path path = std::filesystem::absolute(std::string(folder), ignored);
    if (path.empty())
        path = std::string(folder);
    // Works on the text alone and leaves symbolic links unresolved: "/shops/./a/../b/" becomes
    // "/shops/b/", and the loop takes off the last slash but keeps a bare "/".
    std::string shown = path.lexically_normal().string();
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    return Latin1FromUtf8(shown);
}

[[noreturn]] void StopOnFolder(Host& host, std::string_view what, const std::string& shown,
                               int error) {
    const std::string text =
        std::string(what) + "\r" + shown + "\r(" + Latin1FromUtf8(std::strerror(error)) + ")";
    host.MessageBox(Owner::None(), text, FolderErrorCaption, MessageIcon::Stop, MessageButtons::Ok);
    host.EndProgram(ErrorNumberFromErrno(error));
    std::abort();  // a host whose EndProgram came back must not let start-up go on
}

enum class FolderState { Missing, WithoutShop, Unfinished };

bool AskForNewShop(Host& host, const std::string& shown, FolderState state) {
    const std::string_view what = state == FolderState::Missing       ? "does not exist."
                                  : state == FolderState::WithoutShop ? "holds no shop."
                                                                      : UnfinishedText;
    const std::string text =
        "The folder\r" + shown + "\r" + std::string(what) + "\r\rStart a new, empty shop there?";
    // Any answer other than Yes counts as a refusal.
    return host.MessageBox(Owner::None(), text, NewShopCaption, MessageIcon::Question,
                           MessageButtons::YesNo) == MessageResult::Yes;
}

void EnterFolder(Host& host, const std::string& folder, const std::string& shown) {
    // Uses the folder's own bytes, never `shown`, which may have lost characters on the way to
    // Latin-1.
    if (::chdir(folder.c_str()) != 0)
        StopOnFolder(host, "Cannot open the shop folder", shown, errno);
}

void MakeShopHere(Host& host, const std::string& shown) {
    if (const SystemError error = MakeNewShop(); !error.Ok())
        StopOnFolder(host, "Cannot start a new shop in the folder", shown, error.Number);
}

// A check or an export holds the shop only while it reads, so a window waits for it, in a
// box that says so, for up to `readerWait` (one more try at least).
bool LockShop(Host& host, ShopLock& lock, std::chrono::milliseconds readerWait) {
    if (lock.Acquire())
        return true;
    if (lock.RefusedByReaders()) {
        const std::unique_ptr<ModelessDialog> box =
            host.ShowModeless(Owner::None(), WaitingTemplate());
        const auto until = std::chrono::steady_clock::now() + readerWait;
        do {
            std::this_thread::sleep_for(ReaderWaitStep);
            if (lock.Acquire())
                return true;
        } while (lock.RefusedByReaders() && std::chrono::steady_clock::now() < until);
    }
    const std::string_view text = lock.RefusedByReaders()
                                      ? "A check or an export is reading this shop:\r"
                                      : "This shop is already open in another window:\r";
    host.MessageBox(Owner::None(), std::string(text) + Latin1FromUtf8(lock.RefusedPath()),
                    "Shop in use", MessageIcon::Stop, MessageButtons::Ok);
    return false;
}

// In the shop's folder, locked: a new shop is offered where there is none or where one was
// cut off half made.
ShopOpening OfferNewShop(Host& host, const std::string& shown, bool anyFolder) {
    FolderState state;
    // Asked first, because a half-made shop may already hold some shop files and would then pass
    // for a finished one in the next test. With anyFolder false, a directory without shop files is
    // simply opened, and nothing is asked.
    if (HoldsUnfinishedNewShop())
        state = FolderState::Unfinished;
    else if (anyFolder && !HoldsAnyShopFile())
        state = FolderState::WithoutShop;
    else
        return ShopOpening::Opened;
    if (!AskForNewShop(host, shown, state))
        return ShopOpening::Declined;
    MakeShopHere(host, shown);
    return ShopOpening::Opened;
}

}  // namespace

ShopOpening OpenShopFolder(Host& host, const std::optional<std::string>& given, ShopLock& lock,
                           std::chrono::milliseconds readerWait) {
    if (!given) {
        if (!LockShop(host, lock, readerWait))
            return ShopOpening::InUse;
        return OfferNewShop(host, ShownFolder("."), false);
    }
    const std::string folder = ExpandHomeFolder(*given, UserHomeFolder());
    // Named before the working directory changes, so a relative folder is shown rightly.
    const std::string shown = ShownFolder(folder);
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            StopOnFolder(host, "Cannot open the shop folder", shown, ENOTDIR);
        EnterFolder(host, folder, shown);
        if (!LockShop(host, lock, readerWait))
            return ShopOpening::InUse;
        return OfferNewShop(host, shown, true);
    }
    if (errno != ENOENT)
        StopOnFolder(host, "Cannot open the shop folder", shown, errno);

    if (!AskForNewShop(host, shown, FolderState::Missing))
        return ShopOpening::Declined;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        StopOnFolder(host, "Cannot make the shop folder", shown, error.value());
    EnterFolder(host, folder, shown);
    // Another copy may have been answered Yes for the same folder meanwhile.
    if (!LockShop(host, lock, readerWait))
        return ShopOpening::InUse;
    if (HoldsAnyShopFile() && !HoldsUnfinishedNewShop())
        return ShopOpening::Opened;
    MakeShopHere(host, shown);
    return ShopOpening::Opened;
}

}  // namespace tw
