// The shop folder at start: the one named on the command line becomes the working directory
// before any shop file is read, the shop is locked, and a folder without a shop (missing, or
// holding none of the seven files) or with a new shop cut off half made is offered a new,
// empty one. Not responsible for a shop with only some files missing: the main window's
// start-up check deals with that exactly as for a start without a folder.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "datafiles/ShopLock.h"
#include "platform/Host.h"

namespace tw {

enum class ShopOpening { Opened, Declined, InUse };

// The exit code of a copy that finds its shop in use ("in use" is what error 5 stands for).
inline constexpr int ShopInUseExitCode = 5;

// Makes `folder` (after ExpandHomeFolder, platform/HomeFolder.h; none: the working directory as it
// is) the working directory and takes `lock` on the shop there, before anything is made or read: a
// shop that another copy holds is named in the "Shop in use" message and gives InUse. A shop that
// only readers hold (a check, an export) is waited for, up to `readerWait`, in the box WAIT1; the
// message then says that they read it. When the folder
// holds no shop, or a new one not finished, asks whether to start one there: Yes makes the
// folder if needed and the shop in it (a shop cut off is finished) and gives Opened; No gives
// Declined and changes nothing. Without a folder named, only a shop not finished is offered.
// A folder that cannot be entered or made is shown in a stop box and ends the program with
// its error number.
inline constexpr std::chrono::milliseconds ReaderWait{5000};
ShopOpening OpenShopFolder(Host& host, const std::optional<std::string>& folder, ShopLock& lock,
                           std::chrono::milliseconds readerWait = ReaderWait);

}  // namespace tw
