// The main window's logic through the fake host: its description, the start-up order, the
// command table and the close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "app/CommandTable.h"
#include "app/InvoiceApp.h"
#include "app/InvoiceWindow.h"
#include "datafiles/ShopLock.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/RecordingSurface.h"
#include "resources/CommandIds.h"
#include "resources/ControlIds.h"
#include "resources/MainMenu.h"
#include "support/AmountPrinting.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using fake::DialogNamed;
using fake::FakeHost;
using fake::Message;
using test::TempShop;

// A complete shop: the six data files and a small 8-bit logo of 2 x 1 pixels.
void WriteCompleteShop() {
    // The names are relative, so the caller's TempShop has to exist first. The number 41 and the
    // rate 0.0825 are the only contents among the data files; the other four are left empty and
    // still count as present.
    TempShop::WriteFile("win_f1.pas", "");
    TempShop::WriteFile("win_f2.pas", "41\r\n");
    TempShop::WriteFile("win_f3.pas", "");
    TempShop::WriteFile("win_f4.pas", "");
    TempShop::WriteFile("win_f5.pas", "0.0825\r\n");
    TempShop::WriteFile("win_f6.pas", "");
    // The size adds up a BMP's parts: a 14-byte file header, a 40-byte info header, 256 palette
    // entries of 4 bytes and one pixel row, whose 2 bytes are padded to 4. That makes 1082 bytes,
    // and the zero fill already gives an uncompressed picture with a black palette.
    std::string bmp(14 + 40 + 256 * 4 + 4, '\0');
    // BMP numbers are stored lowest byte first: the size 1082, 0x43A, goes in as 3A 04 00 00.
    auto put32 = [&bmp](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    // The pixels begin after both headers and the palette, at byte 1078; this has to change if the
    // palette size does.
    put32(10, 14 + 40 + 1024);
    put32(14, 40);
    put32(18, 2);
    put32(22, 1);
    // Planes and bits per pixel are 16-bit fields. Both values fit the low byte, and the high byte
    // is zero from the fill.
    bmp[26] = 1;
    bmp[28] = 8;
    TempShop::WriteFile("mylogo.bmp", bmp);
}

// The pictures the window draws on its page, each as "bitmap L,T,R,B WxH".
std::vector<std::string> BitmapsPainted(InvoiceWindow& window) {
    // Each call paints afresh, so the result shows the picture the window holds at that moment and
    // can be compared before and after a command.
    fake::RecordingSurface surface;
    window.Paint(surface);
    std::vector<std::string> bitmaps;
    for (const std::string& op : surface.Ops())
        if (op.starts_with("bitmap "))
            bitmaps.push_back(op);
    return bitmaps;
}

TEST(InvoiceWindow, DescribesTheMainWindow) {
    TempShop shop;
    WriteCompleteShop();
    FakeHost host;
    CurrentInvoice invoice;
    InvoiceWindow window(host, invoice);
    MainWindowSpec description = window.Description();
    EXPECT_EQ(description.Caption, "TALLYWICK");
    EXPECT_EQ(description.X, 0);
    EXPECT_EQ(description.Y, 0);
    EXPECT_EQ(description.Width, 640);
    EXPECT_EQ(description.Height, 480);
    // The addresses are compared, so the description has to point at the shared menu template; an
    // equal copy would fail.
    EXPECT_EQ(description.Menu, &MainMenuTemplate());
    EXPECT_EQ(description.Scroller.UnitX, 8);
    EXPECT_EQ(description.Scroller.UnitY, 15);
    EXPECT_EQ(description.Scroller.RangeX, 0);
    EXPECT_EQ(description.Scroller.RangeY, 20);
    EXPECT_EQ(description.Scroller.PageDepth, 797) << "the foot of the \"TOTAL\" caption";
}

TEST(InvoiceWindow, StartsWithTheStoredTaxRateAndTheLogoAndShowsNothingWhenAllFilesArePresent) {
    TempShop shop;
    WriteCompleteShop();
    FakeHost host;
    CurrentInvoice invoice;
    InvoiceWindow window(host, invoice);
    // The window was given the invoice by reference, and building it is what fills in the rate and
    // the logo flag. No other call comes between.
    EXPECT_EQ(invoice.TaxRate, ParseAmount("0.0825"));
    EXPECT_TRUE(invoice.LogoVisible);
    // An ASSERT, since the next line indexes the first element and must not run on an empty list.
    ASSERT_EQ(BitmapsPainted(window).size(), 1u);
    EXPECT_THAT(BitmapsPainted(window)[0], ::testing::EndsWith(" 2x1")) << "the shop's logo";
    EXPECT_TRUE(host.Log().empty());
}

TEST(InvoiceWindow, QuitAtTheStartUpCheckEndsBeforeTheWindowIsShown) {
    TempShop shop;
    WriteCompleteShop();
    std::filesystem::remove("mylogo.bmp");
    FakeHost host;
    // Answers are queued before the run, because the question is asked and answered inside
    // RunInvoiceApp and the test gets no turn in between.
    host.Answer(Message("**  MISSING  FILE  **\r\r MYLOGO.BMP.\r\r         Program will run\r"
                        "    DO YOU WANT TO QUIT ?")
                    .Yes());
    // Yes ends the program from within the start-up check, which the fake host turns into a
    // ProgramEnded exception. A plain return from RunInvoiceApp therefore means that the answer
    // was ignored.
    try {
        RunInvoiceApp(host);
        FAIL() << "the program went on";
    } catch (const fake::ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 0);
    }
    for (const std::string& line : host.Log()) {
        EXPECT_EQ(line.find("main-window"), std::string::npos) << line;
    }
}

// A percentage stored as the rate is named once the question about missing files is answered,
// before the window is shown.
TEST(InvoiceWindow, NamesAStoredRateThatIsNoRateAfterTheMissingFilesQuestion) {
    TempShop shop;
    WriteCompleteShop();
    // This replaces the good rate with a percentage: 8.25 % as a rate is 8.25 / 100 = 0.0825,
    // while 8.25 itself lies outside 0 to below 1.
    TempShop::WriteFile("win_f5.pas", "8.25\r\n");
    std::filesystem::remove("mylogo.bmp");
    FakeHost host;
    const std::string missing =
        "**  MISSING  FILE  **\r\r MYLOGO.BMP.\r\r         Program will run\r"
        "    DO YOU WANT TO QUIT ?";
    const std::string rate =
        "The tax rate stored in WIN_F5.PAS is 8.25,\rnot a rate from 0 to below 1: for 8.25 % it "
        "is 0.0825.\r\rLines are taxed at it until Enter Tax sets the rate.";
    host.Answer(Message(missing).No());
    host.Answer(Message(rate).Ok());
    EXPECT_EQ(RunInvoiceApp(host), 0);
    // Comparing the whole log pins the order as well as the texts: question, warning, window.
    EXPECT_EQ(
        host.Log(),
        (std::vector<std::string>{
            "message none stop yes-no caption=\"ERROR - FILE(S) MISSING\" text=\"" +
                fake::Escaped(missing) + "\"",
            "message none warning ok caption=\"Tax Rate\" text=\"" + fake::Escaped(rate) + "\"",
            "main-window caption=\"TALLYWICK\" 0,0 640x480"}));
    // The warning leaves the stored text alone; start-up does not correct the file.
    EXPECT_EQ(TempShop::ReadFile("win_f5.pas"), "8.25\r\n");
}

TEST(InvoiceWindow, RunsTheMainWindowAfterConstruction) {
    TempShop shop;
    WriteCompleteShop();
    FakeHost host;
    EXPECT_EQ(RunInvoiceApp(host), 0);
    EXPECT_EQ(host.Log(),
              (std::vector<std::string>{"main-window caption=\"TALLYWICK\" 0,0 640x480"}));
}

// Every entry of the working directory and its bytes.
std::map<std::string, std::string> ShopEntries() {
    // A map sorts by name, so two snapshots compare equal whatever order the directory is listed
    // in.
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        entries[name] = TempShop::ReadFile(name);
    }
    return entries;
}

TEST(InvoiceApp, ASecondCopyOnTheSameShopSaysSoAndEndsTouchingNothing) {
    TempShop shop;
    WriteCompleteShop();
    // Taken before either copy starts, so anything that taking the lock left in the folder would
    // show up as a difference too.
    const auto before = ShopEntries();
    const std::string folder = std::filesystem::current_path().string();

    // The first copy, in a process of its own that holds the shop until it is killed.
    int ready[2];
    // The child reports through this pipe whether it got the lock, so the parent needs no guessed
    // delay.
    ASSERT_EQ(pipe(ready), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ShopLock lock;
        char held = lock.Acquire() ? 'y' : 'n';
        ssize_t ignored = write(ready[1], &held, 1);
        (void)ignored;
        // The lock lasts as long as the object on the child's stack, so the child sleeps here
        // until the SIGKILL. Should pause ever return, _exit leaves without running the
        // destructors of the test's objects, such as the shop folder's, in the child.
        pause();
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has tried the lock; starting the second copy earlier would be a race
    // for the shop.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    FakeHost host;
    host.Answer(Message("This shop is already open in another window:\r" + folder).Ok());
    EXPECT_EQ(RunInvoiceApp(host), 5);
    EXPECT_EQ(host.Log(), (std::vector<std::string>{
                              "message none stop ok caption=\"Shop in use\" text=\"This shop is "
                              "already open in another window:\\r" +
                              folder + "\""}));
    // Checked while the first copy still holds the shop: neither the held lock nor the refused
    // start may add or change an entry.
    EXPECT_EQ(ShopEntries(), before);

    // A copy that ends, even killed, leaves the shop free at once.
    kill(first, SIGKILL);
    // Waits until the killed process is really gone. Without it the next start could run while the
    // lock is still held.
    waitpid(first, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    FakeHost next;
    EXPECT_EQ(RunInvoiceApp(next), 0);
    EXPECT_EQ(next.Log(),
              (std::vector<std::string>{"main-window caption=\"TALLYWICK\" 0,0 640x480"}));
    EXPECT_EQ(ShopEntries(), before);
}

TEST(InvoiceApp, EachShopHasALockOfItsOwn) {
    TempShop shop;
    ShopLock first;
    ASSERT_TRUE(first.Acquire());
    // A second lock object is refused even within the same process, so holding the shop belongs to
    // the ShopLock object and not to the process.
    ShopLock second;
    EXPECT_FALSE(second.Acquire());
    {
        // The inner shop becomes the current folder while the first lock is still held. Acquire
        // takes no path, so it has to lock the folder it is called in.
        TempShop otherShop;
        ShopLock other;
        EXPECT_TRUE(other.Acquire());
    }
}

TEST(CommandTable, HoldsEveryMenuCommandInMenuOrder) {
    std::vector<int> numbers;
    for (const Command& command : CommandTable()) numbers.push_back(command.Number);
    // The order is that of the menu, not of the numbers: 1206 and 1207 come before 1201, and 24340
    // before 1300. A new menu command needs its number added here in its menu place.
    EXPECT_EQ(numbers, (std::vector<int>{1200, 1206, 1207, 1201, 1202, 1203, 1204, 1205, 24340,
                                         1300, 1400, 1500}));
    // Every command item of the menu has its row; the blank item 1 has none.
    for (const MenuPopup& popup : MainMenuTemplate().Popups) {
        for (const MenuItem& item : popup.Items) {
            if (item.Separator)
                continue;
            if (item.Command == CM_PRINT_BLANK) {
                EXPECT_EQ(FindCommand(item.Command), nullptr);
            } else {
                EXPECT_NE(FindCommand(item.Command), nullptr) << item.Text;
            }
        }
    }
}

TEST(InvoiceWindow, CommandsRunTheirFunctionsAndUnknownNumbersDoNothing) {
    TempShop shop;
    WriteCompleteShop();
    FakeHost host;
    CurrentInvoice invoice;
    InvoiceWindow window(host, invoice);
    // Neither number has a row in the command table, and an empty log shows that nothing was
    // opened, asked or closed.
    window.OnCommand(CM_PRINT_BLANK);
    window.OnCommand(9999);
    EXPECT_TRUE(host.Log().empty());

    host.Answer(DialogNamed(AboutTemplateName).Ok());
    window.OnCommand(CM_ABOUT);
    host.Answer(DialogNamed(AboutTemplateName).Cancel());
    window.OnCommand(CM_ABOUT);
    window.OnCommand(CM_EXIT);
    // OK is logged as button 1 and Cancel as button 2, and either one ends the dialog. The last
    // line is only the request to close, so the window object can still be used below.
    EXPECT_EQ(host.Log(), (std::vector<std::string>{
                              "dialog ABOUT owner=window caption=\"\"",
                              "press 1",
                              "dialog-end ABOUT 1",
                              "dialog ABOUT owner=window caption=\"\"",
                              "press 2",
                              "dialog-end ABOUT 2",
                              "close-main-window",
                          }));
    EXPECT_TRUE(window.CanClose());

    // A command that takes the logo is given the window's own: the pasted picture is drawn.
    host.SetClipboard(Bitmap{3, 4, 32, 12, {}, std::vector<std::uint8_t>(48, 0x80)});
    window.OnCommand(CM_PASTE_HEADER);
    // Still one picture: the pasted 3x4 one has taken the place of the 2x1 logo read at the start.
    ASSERT_EQ(BitmapsPainted(window).size(), 1u);
    EXPECT_THAT(BitmapsPainted(window)[0], ::testing::EndsWith(" 3x4"));
}

TEST(InvoiceWindow, DestroyReleasesTheLogoAndTheItems) {
    TempShop shop;
    WriteCompleteShop();
    FakeHost host;
    CurrentInvoice invoice;
    InvoiceWindow window(host, invoice);
    // Without an item in the list, the check for an empty list below would prove nothing about
    // OnDestroy.
    invoice.Items.Append({"1", "C", "D", "1.00", "0.00", "1.00", "END"});
    window.OnDestroy();
    EXPECT_TRUE(BitmapsPainted(window).empty());
    EXPECT_TRUE(invoice.Items.Empty());
}

}  // namespace
}  // namespace tw
