// The logo file read from the shop folder: a missing one gives no logo, and only a regular file,
// after following links, is read; a pipe, a folder or a device gives no logo, at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "logo/Logo.h"
#include "support/LogoBitmaps.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::Bytes;
using test::MakeBmp;
using test::TempShop;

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

}  // namespace
}  // namespace tw
