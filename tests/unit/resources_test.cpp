// The program's resources as data: the dialog templates' ids, tab stops and default buttons,
// the menu's commands in order, and the pictures as well-formed XPM of the right size.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/AboutTemplate.h"
#include "resources/CommandIds.h"
#include "resources/ControlIds.h"
#include "resources/DeleteTemplate.h"
#include "resources/ExitMenuPicture.h"
#include "resources/MainMenu.h"
#include "resources/NewAccountTemplate.h"
#include "resources/PrinterIconPicture.h"
#include "resources/PrinterMenuPicture.h"
#include "resources/PrintingTemplate.h"
#include "resources/ProductCodeTemplate.h"
#include "resources/ProgramIconPicture.h"
#include "resources/PromptTemplates.h"
#include "resources/WaitingTemplate.h"

namespace tw {
namespace {

// What is expected of one dialog. The rows below fill it by position, so the order of the fields
// matters.
struct TemplateFacts {
    // Points at the template itself, which the template functions return by reference; nothing is
    // copied.
    const DialogTemplate* Dialog;
    std::set<int> RepeatedShadeIds;  // panels and rules that share one id
    std::vector<int> TabStops;       // in tab order
    int DefaultButton;               // 0: none
};

// The one table behind the checks that go over all dialogs; a new dialog is covered once it has a
// row here. Empty lists and a default of 0 are expectations too: the printing and waiting dialogs
// must have no tab stop and no default button.
std::vector<TemplateFacts> AllTemplates() {
    return {
        {&PromptTemplate(), {}, {PromptEditId, IdOk, IdCancel}, 1},
        {&AboutTemplate(), {}, {1}, 1},
        {&NewAccountTemplate(),
         {107},
         {AccountNumberEditId, CompanyNameEditId, POBoxEditId, AddressEditId, CityStateZipEditId},
         1},
        {&ProductCodeTemplate(),
         {308},
         {ProductCodeEditId, DescriptionEditId, UnitPriceEditId, TaxableYesId, TaxableNoId},
         1},
        {&DeleteTemplate(),
         {},
         {ListAccountsButtonId, ListCodesButtonId, DeleteInvoicesButtonId},
         2},
        {&PrintingTemplate(), {}, {}, 0},
        {&WaitingTemplate(), {}, {}, 0},
    };
}

TEST(DialogTemplates, EveryDialogHasTheGreyLook) {
    for (const auto& facts : AllTemplates())
        EXPECT_EQ(facts.Dialog->Look, DialogLook::Grey) << facts.Dialog->Name;
}

TEST(DialogTemplates, IdsAreUniqueExceptUnnamedControlsAndSharedShades) {
    for (const auto& facts : AllTemplates()) {
        SCOPED_TRACE(facts.Dialog->Name);
        std::map<int, int> uses;
        for (const auto& control : facts.Dialog->Controls) {
            // Controls with the id -1 are never looked up by number, so any number of them may
            // share it.
            if (control.Id == -1)
                continue;
            ++uses[control.Id];
            // Runs from an id's second use on: a repeat is allowed only when the table lists the
            // id and the control is a shade.
            if (uses[control.Id] > 1) {
                EXPECT_TRUE(facts.RepeatedShadeIds.count(control.Id)) << "id " << control.Id;
                EXPECT_EQ(control.Kind, ControlKind::Shade) << "id " << control.Id;
            }
        }
        // The other direction: an id listed as shared must really occur more than once, so a row
        // left behind after a dialog changed fails. An id that no control has counts as 0.
        for (const int id : facts.RepeatedShadeIds) EXPECT_GT(uses[id], 1) << "id " << id;
    }
}

TEST(DialogTemplates, TabStopsAndDefaultButton) {
    for (const auto& facts : AllTemplates()) {
        SCOPED_TRACE(facts.Dialog->Name);
        // Collected in the order of the template's controls, which is the order compared with the
        // table. Moving a control within the template can therefore fail this test.
        std::vector<int> tabStops;
        // A list and not a single id, so that a second default button fails as well.
        std::vector<int> defaults;
        for (const auto& control : facts.Dialog->Controls) {
            if (control.Flags & TabStop)
                tabStops.push_back(control.Id);
            if (control.Flags & DefaultButton)
                defaults.push_back(control.Id);
        }
        EXPECT_EQ(tabStops, facts.TabStops);
        EXPECT_EQ(defaults,
                  facts.DefaultButton ? std::vector<int>{facts.DefaultButton} : std::vector<int>{});
    }
}

TEST(DialogTemplates, ControlsLieInsideTheirDialogAndIconsHaveAPicture) {
    for (const auto& facts : AllTemplates()) {
        SCOPED_TRACE(facts.Dialog->Name);
        for (const auto& control : facts.Dialog->Controls) {
            EXPECT_GE(control.X, 0) << "id " << control.Id << " " << control.Text;
            EXPECT_GE(control.Y, 0) << "id " << control.Id << " " << control.Text;
            EXPECT_GT(control.Width, 0) << "id " << control.Id << " " << control.Text;
            EXPECT_GT(control.Height, 0) << "id " << control.Id << " " << control.Text;
            // A control may touch the right and bottom edges but not cross them.
            EXPECT_LE(control.X + control.Width, facts.Dialog->Width) << "id " << control.Id;
            EXPECT_LE(control.Y + control.Height, facts.Dialog->Height) << "id " << control.Id;
            // Comparing the two answers checks both ways: an icon must have a picture, and nothing
            // else may have one. The shade style below is held to the same rule.
            EXPECT_EQ(control.Kind == ControlKind::Icon, control.Picture != nullptr)
                << "id " << control.Id;
            EXPECT_EQ(control.Kind == ControlKind::Shade, control.ShadeStyle != 0)
                << "id " << control.Id;
        }
    }
}

TEST(DialogTemplates, TheEditsThatStopAtTheirEdge) {
    // The customer and product edits stop typing at their right edge; the prompt's edit
    // scrolls, since a description of 50 characters must fit in it.
    for (const auto* dialog : {&NewAccountTemplate(), &ProductCodeTemplate()}) {
        for (const auto& control : dialog->Controls) {
            if (control.Kind == ControlKind::Edit) {
                EXPECT_FALSE(control.Flags & AutoHScroll) << dialog->Name << " " << control.Id;
            }
        }
    }
    // Goes by position: the edit must be the prompt's first control, and the list below the delete
    // dialog's third. With too few controls at() throws and fails the test, where [] would read
    // out of bounds.
    EXPECT_TRUE(PromptTemplate().Controls.at(0).Flags & AutoHScroll);
    const auto& list = DeleteTemplate().Controls.at(2);
    ASSERT_EQ(list.Kind, ControlKind::ListBox);
    // An exact comparison, unlike the single-bit tests above: a further flag, such as a tab stop,
    // fails too.
    EXPECT_EQ(list.Flags, Border | VScroll | NotifySelection);
}

// One menu item with its pop-up's title beside it, so that the whole menu can be compared as a
// flat list in order.
struct MenuRow {
    std::string Popup;
    std::string Text;  // "-" for a separator
    int Command;
    XpmPicture Picture;
};

TEST(MainMenu, PopupsItemsAndCommandsInOrder) {
    const std::vector<MenuRow> expected = {
        {"&Invoice", "&Start Auto Invoice", CM_AUTO_INVOICE, nullptr},
        {"&Invoice", "S&tart Manual Invoice", CM_MANUAL_INVOICE, nullptr},
        {"&Invoice", "Enter &Invoice Date", CM_INVOICE_DATE, nullptr},
        {"&Invoice", "&New Code", CM_NEW_CODE, nullptr},
        {"&Invoice", "New &Customer", CM_NEW_CUSTOMER, nullptr},
        {"&Invoice", "&Report", CM_REPORT, nullptr},
        {"&Invoice", "&Delete", CM_DELETE, nullptr},
        {"&Invoice", "&Enter Tax", CM_ENTER_TAX, nullptr},
        {"&Invoice", "-", 0, nullptr},
        {"&Invoice", "E&xit   Alt-F4", CM_EXIT, ExitMenuPicture()},
        {"&Print", "         ", CM_PRINT_BLANK, nullptr},
        {"&Print", "-", 0, nullptr},
        {"&Print", "Print", CM_PRINT, PrinterMenuPicture()},
        {"&Header", "&Paste\tCtrl+Ins", CM_PASTE_HEADER, nullptr},
        {"Pa&yments", "&Record Payment", CM_RECORD_PAYMENT, nullptr},
        {"Pa&yments", "Apply &Credit", CM_APPLY_CREDIT, nullptr},
        {"Pa&yments", "Re&fund Credit", CM_REFUND_CREDIT, nullptr},
        {"Pa&yments", "&Void", CM_VOID_RECORD, nullptr},
        {"Pa&yments", "&Write Off", CM_WRITE_OFF, nullptr},
        {"Pa&yments", "-", 0, nullptr},
        {"Pa&yments", "Enter &Terms", CM_ENTER_TERMS, nullptr},
        {"Pa&yments", "-", 0, nullptr},
        {"Pa&yments", "&Unpaid Invoices", CM_UNPAID_INVOICES, nullptr},
        {"Pa&yments", "&Statement", CM_STATEMENT, nullptr},
        {"&About", "About", CM_ABOUT, nullptr},
    };
    const MenuTemplate& menu = MainMenuTemplate();
    EXPECT_EQ(menu.Id, 1100);
    std::vector<MenuRow> actual;
    for (const auto& popup : menu.Popups) {
        for (const auto& item : popup.Items) {
            // Separators are brought to one form, "-" with command 0, whatever text or command
            // their entry holds. Their picture is passed on as it is and must be null.
            actual.push_back({popup.Text, item.Separator ? "-" : item.Text,
                              item.Separator ? 0 : item.Command, item.Picture});
        }
    }
    // Must hold before the loop, which reads both lists by the same index.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i) + " " + expected[i].Text);
        EXPECT_EQ(actual[i].Popup, expected[i].Popup);
        EXPECT_EQ(actual[i].Text, expected[i].Text);
        EXPECT_EQ(actual[i].Command, expected[i].Command);
        // Compares pointers, not pixels: the item must use the very picture that the function
        // returns. The pixels are checked further down.
        EXPECT_EQ(actual[i].Picture, expected[i].Picture);
    }
    // The table above names this command by its constant, so a changed number would pass there;
    // this line holds the number itself.
    EXPECT_EQ(CM_PRINT_BLANK, 1);
}

// The letter after "&", lowered; 0 when there is none.
char AccessKey(const std::string& text) {
    const std::size_t at = text.find('&');
    // An "&" at the very end has no letter after it and counts as none. The cast is needed because
    // tolower is undefined for a negative char. "E&xit   Alt-F4" gives 'x'.
    return at == std::string::npos || at + 1 == text.size()
               ? 0
               : static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1])));
}

// Each menu-bar title and each item of a pop-up has an access key of its own; the Payments
// pop-up's items also clash with none of the menu bar's.
TEST(MainMenu, AccessKeysClashNowhere) {
    std::set<char> bar;
    for (const MenuPopup& popup : MainMenuTemplate().Popups) {
        // insert reports false in second when the letter is already there, which is the clash.
        EXPECT_TRUE(bar.insert(AccessKey(popup.Text)).second) << popup.Text;
        // Starts empty for each pop-up, as the same letter may serve in two of them: New &Customer
        // and Apply &Credit both use 'c'.
        std::set<char> items;
        for (const MenuItem& item : popup.Items) {
            const char key = AccessKey(item.Text);
            // Items without a key, such as "Print" and "About", are skipped; otherwise two of them
            // in one pop-up would clash on 0.
            if (!item.Separator && key != 0) {
                EXPECT_TRUE(items.insert(key).second) << popup.Text << ": " << item.Text;
            }
        }
    }
    // A second pass, because the menu bar's letters are complete only after the first.
    for (const MenuPopup& popup : MainMenuTemplate().Popups) {
        // Found by its title with the "&" in it, so a new title or access key must be changed here
        // too. Other pop-ups are not held to this rule: Enter &Invoice Date shares 'i' with the
        // Invoice title.
        if (popup.Text != "Pa&yments")
            continue;
        for (const MenuItem& item : popup.Items) {
            if (!item.Separator) {
                EXPECT_FALSE(bar.contains(AccessKey(item.Text))) << item.Text;
            }
        }
    }
}

// Checks the XPM header against its colour table and rows; returns the rows' strings.
std::vector<std::string> CheckXpm(XpmPicture picture, int width, int height) {
    // Gathers the header, the colours and the rows in the order in which an XPM file quotes them,
    // so that the caller can compare the result with a file.
    std::vector<std::string> strings;
    std::istringstream header(picture[0]);
    int w = 0, h = 0, colours = 0, charsPerPixel = 0;
    header >> w >> h >> colours >> charsPerPixel;
    EXPECT_FALSE(header.fail()) << "header \"" << picture[0] << "\"";
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(charsPerPixel, 1);
    EXPECT_GE(colours, 1);
    EXPECT_LE(colours, 17);  // sixteen colours, and transparency for an icon
    // The expectations above only record a failure and go on; ASSERT cannot be used in a function
    // that returns a value. The picture is a bare pointer without a length, so a size that does
    // not fit must end the check before the rows are read.
    if (header.fail() || w != width || h != height || charsPerPixel != 1)
        return strings;

    strings.push_back(picture[0]);
    std::set<char> defined;
    // The colours take the strings right after the header, from 1 to the count it gives.
    for (int i = 1; i <= colours; ++i) {
        const std::string line = picture[i];
        strings.push_back(line);
        // The shortest entry is the pixel's character, " c " and at least one character of colour,
        // five in all. A shorter one is left out before substr and line[0] rely on its length.
        EXPECT_GE(line.size(), 5u) << "colour \"" << line << "\"";
        if (line.size() < 5)
            continue;
        EXPECT_EQ(line.substr(1, 3), " c ") << "colour \"" << line << "\"";
        EXPECT_TRUE(defined.insert(line[0]).second) << "colour '" << line[0] << "' twice";
    }
    for (int row = 0; row < height; ++row) {
        // The rows follow the colours: with 16 colours, row 0 is string 17.
        const std::string line = picture[1 + colours + row];
        strings.push_back(line);
        EXPECT_EQ(line.size(), static_cast<std::size_t>(width)) << "row " << row;
        for (const char pixel : line) {
            // A character without an entry in the colour table would have no colour to be drawn
            // in.
            EXPECT_TRUE(defined.count(pixel)) << "row " << row << " uses '" << pixel << "'";
        }
    }
    return strings;
}

TEST(Pictures, AreWellFormedXpmOfTheirSize) {
    // A picture with the size it must have; the name only labels a failure.
    struct Case {
        const char* Name;
        XpmPicture Picture;
        int Width;
        int Height;
    };
    const Case cases[] = {
        {"1102", PrinterMenuPicture(), 40, 40},
        {"1103", ExitMenuPicture(), 140, 34},
        {"A1901", ProgramIconPicture(), 32, 32},
        {"PRTICON", PrinterIconPicture(), 32, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // CheckXpm reads the first string at once, so a null picture has to stop the test here.
        ASSERT_NE(c.Picture, nullptr);
        CheckXpm(c.Picture, c.Width, c.Height);
    }
}

TEST(Pictures, TheDesktopIconIsTheProgramIcon) {
    // Three steps up from this source file, out of unit and then tests, lead to the root that
    // holds packaging. Moving the test to another depth breaks the path.
    const auto file = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                      "packaging" / "tallywick.xpm";
    std::ifstream in(file);
    ASSERT_TRUE(in) << "cannot read " << file;
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    // Finding the mark at position 0 means that the file begins with it.
    EXPECT_EQ(text.rfind("/* XPM */", 0), 0u);
    std::vector<std::string> quoted;
    // Collects the texts between pairs of quotes, going on after each closing one until no quote
    // is left. Escapes are not undone, so the icon's strings must contain no quote or backslash.
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        // An opening quote without its partner would otherwise send substr and the next search off
        // from a position that does not exist.
        ASSERT_NE(close, std::string::npos);
        quoted.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    // Header, colours and rows must match string by string, so a change to the program's icon has
    // to be made in the packaged file as well.
    EXPECT_EQ(quoted, CheckXpm(ProgramIconPicture(), 32, 32));
}

}  // namespace
}  // namespace tw
