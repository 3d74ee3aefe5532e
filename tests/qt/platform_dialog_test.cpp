// Template dialogs on the real Qt backend: controls at their dialog-unit places, the keyboard's
// OK / Cancel routing, the refusal to close, typing limits, radio runs and list notifications.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/QtDialogWindow.h"
#include "support/QtTestApp.h"

namespace tw {

// Runs one small dialog template through the Qt host and checks placement, focus, key and mouse
// routing, closing, text limits, radio states, list notifications and frames. A test builds a
// ScriptedDialog from SmallTemplate, hands WhenModal a callback that will act on the open window,
// and only then calls RunModal, which gives its result once the dialog has ended. The callback
// therefore has to be registered first, and it or the dialog's own handler has to end the dialog.
// Commands and control states are gathered in the dialog object or in captured locals while it
// runs and compared afterwards. PrintTo makes gtest name a CheckState in its failure messages.
void PrintTo(CheckState state, std::ostream* os) {
    *os << (state == CheckState::Checked ? "Checked" : "Unchecked");
}

namespace {

using qt::QtDialogWindow;
using test::TestHost;
using test::WhenModal;

// The system font: 2 pixels per dialog unit both ways.
DialogTemplate SmallTemplate(std::uint32_t frame = 0) {
    DialogTemplate t;
    t.Name = "SMALL";
    t.WindowText = "Small Dialog";
    t.Look = DialogLook::Grey;
    t.X = 10;
    t.Y = 20;
    t.Width = 180;
    t.Height = 110;
    t.Flags = frame;
    // The order of the entries matters: the Tab test expects focus to follow it, and 104 and 105
    // stand side by side as one radio run. The list box 106 has no TabStop, so Tab passes it by.
    // Of the two edits only 102 has AutoHScroll, which is what the typing test relies on to tell a
    // character limit from the right edge.
    t.Controls = {
        {ControlKind::Static, 100, "Name:", 4, 6, 30, 10, AlignRight, 0, nullptr},
        {ControlKind::Edit, 101, "", 40, 4, 40, 12, TabStop | Border, 0, nullptr},
        {ControlKind::Edit, 102, "", 40, 20, 120, 12, TabStop | Border | AutoHScroll, 0, nullptr},
        {ControlKind::Shade, 107, "", 2, 36, 100, 30, 0, ShadeRecessedPanel, nullptr},
        {ControlKind::RadioButton, 104, "Yes", 6, 40, 30, 10, TabStop, 0, nullptr},
        {ControlKind::RadioButton, 105, "No", 40, 40, 30, 10, TabStop, 0, nullptr},
        {ControlKind::ListBox, 106, "", 110, 36, 60, 40, Border | VScroll | NotifySelection, 0,
         nullptr},
        {ControlKind::PushButton, 103, "&Apply", 4, 80, 40, 14, TabStop, 0, nullptr},
        {ControlKind::FaceButton, 1, "", 60, 80, 32, 20, TabStop | DefaultButton, 0, nullptr},
        {ControlKind::FaceButton, 2, "", 100, 80, 32, 20, TabStop, 0, nullptr},
    };
    return t;
}

// A dialog object that records what reached it and answers as told.
class ScriptedDialog : public Dialog {
public:
    // The template is taken by value and moved into the object, so a test can go on using or
    // changing its own copy.
    explicit ScriptedDialog(DialogTemplate t) : template_(std::move(t)) {}
    const DialogTemplate& Template() const override { return template_; }
    // The fixed texts and limits are set before the test's hook runs, so the hook has the last
    // word, for example on which edit holds the focus.
    void OnInit(Controls& controls) override {
        controls.SetText(101, "abc");
        controls.LimitText(102, 10);
        if (onInit)
            onInit(controls);
    }
    // The command is logged before the hook sees it, so even one the hook handles shows up in the
    // log. A selection change of control 106 would be logged as "106 selection", a plain press of
    // 103 as "103". Without a hook the answer is false, which leaves OK and Cancel to the window's
    // own handling.
    bool OnCommand(int id, Notify notify, Controls& controls) override {
        commands.push_back(std::to_string(id) +
                           (notify == Notify::SelectionChanged ? " selection" : ""));
        if (onCommand)
            return onCommand(id, notify, controls);
        return false;
    }
    // Counts the question even when no answer was scripted; an empty script means yes.
    bool CanClose(Controls&) override {
        ++canCloseAsked;
        return canCloseAnswers.empty() ? true : Next();
    }

    std::vector<std::string> commands;
    // Answers are used up from the front, one per question: {false, true} refuses the first close
    // and allows the second.
    std::vector<bool> canCloseAnswers;
    int canCloseAsked = 0;
    // Optional hooks: an empty std::function is skipped, since calling one would throw.
    std::function<void(Controls&)> onInit;
    std::function<bool(int, Notify, Controls&)> onCommand;

private:
    // Needs at least one answer left, because front() on an empty vector is undefined; CanClose
    // checks that first. The answer is copied out before the erase.
    bool Next() {
        const bool answer = canCloseAnswers.front();
        canCloseAnswers.erase(canCloseAnswers.begin());
        return answer;
    }
    DialogTemplate template_;
};

// Looks the control up by its object name, "id101" for 101, and by its widget class. The result is
// null if either does not match, so asking for the wrong class fails just as a missing control
// does.
template <class W>
W* Find(QtDialogWindow* window, int id) {
    return window->findChild<W*>(QStringLiteral("id%1").arg(id));
}

TEST(TemplateDialog, ControlsStandAtTheirDialogUnitPlacesWithNamesAndFocus) {
    TestHost();
    ScriptedDialog dialog(SmallTemplate());
    WhenModal<QtDialogWindow>([](QtDialogWindow* window) {
        struct Place {
            int Id;
            QRect Rect;
        };
        // Pixel places are the template's units doubled: edit 101 at 40, 4 with size 40 x 12
        // becomes 80, 8 with size 80 x 24. They are relative to the client widget, so the window's
        // border does not shift them.
        const Place places[] = {
            {100, QRect(8, 12, 60, 20)},    {101, QRect(80, 8, 80, 24)},
            {102, QRect(80, 40, 240, 24)},  {104, QRect(12, 80, 60, 20)},
            {106, QRect(220, 72, 120, 80)}, {103, QRect(8, 160, 80, 28)},
            {1, QRect(120, 160, 64, 40)},   {2, QRect(200, 160, 64, 40)},
        };
        for (const Place& p : places) {
            QWidget* control = window->Control(p.Id);
            ASSERT_NE(control, nullptr) << p.Id;
            EXPECT_EQ(control->geometry(), p.Rect) << "control " << p.Id;
            EXPECT_EQ(control->parentWidget(), window->Client());
            EXPECT_EQ(control->objectName(), QStringLiteral("id%1").arg(p.Id));
        }
        // Without a title bar the client sits inside a one-pixel border.
        EXPECT_EQ(window->Client()->geometry(), QRect(1, 1, 360, 220));
        // 180 x 110 units give a client of 360 x 220, and one pixel of border on each side makes
        // 362 x 222.
        EXPECT_EQ(window->size(), QSize(362, 222));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(window->pos(), QPoint(20, 40));  // no owner: from the screen's corner

        auto* edit = Find<QLineEdit>(window, 101);
        // The first tab stop in the template, 101, has the focus on opening, with the text that
        // OnInit gave it selected.
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("abc"));
        EXPECT_EQ(edit->accessibleName(), QStringLiteral("Name:"));
        // The face buttons have an empty text in the template, so their accessible names have to
        // come from somewhere else than the template's text.
        EXPECT_EQ(Find<QPushButton>(window, 1)->accessibleName(), QStringLiteral("OK"));
        EXPECT_EQ(Find<QPushButton>(window, 2)->accessibleName(), QStringLiteral("Cancel"));
        EXPECT_EQ(window->accessibleName(), QStringLiteral("Small Dialog"));

        // Tab walks the tab stops in template order; the list box is not one.
        const int order[] = {102, 104, 105, 103, 1, 2, 101};
        for (int id : order) {
            // The key goes to whichever widget has the focus at that moment, so one wrong step
            // also moves the starting point of the steps after it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), window->Control(id))
                << "after Tab expected " << id;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(TestHost().RunModal(Owner::None(), dialog), IdCancel);
    EXPECT_EQ(dialog.commands, (std::vector<std::string>{"2"}));
}

TEST(TemplateDialog, TheGreyLookGivesTheWindowALightGreyFaceAndPlainTheSystemOne) {
    const QColor grey(192, 192, 192);
    for (const DialogLook look : {DialogLook::Grey, DialogLook::Plain}) {
        SCOPED_TRACE(look == DialogLook::Grey ? "grey" : "plain");
        DialogTemplate t = SmallTemplate();
        t.Look = look;
        ScriptedDialog dialog(t);
        WhenModal<QtDialogWindow>([&](QtDialogWindow* window) {
            // Compares two truth values, so it checks both directions: the grey look must have
            // exactly this colour, and the plain look must not have it.
            EXPECT_EQ(window->palette().color(QPalette::Window) == grey, look == DialogLook::Grey);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_EQ(TestHost().RunModal(Owner::None(), dialog), IdCancel);
    }
}

TEST(TemplateDialog, EnterAsksCanCloseAndARefusalKeepsTheDialogOpen) {
    ScriptedDialog dialog(SmallTemplate());
    // One refusal, then one consent, so the dialog needs two Enters to close.
    dialog.canCloseAnswers = {false, true};
    WhenModal<QtDialogWindow>([&dialog](QtDialogWindow* window) {
        QTest::keyClick(Find<QLineEdit>(window, 101), Qt::Key_Return);
        EXPECT_TRUE(window->isVisible()) << "closed although CanClose refused";
        EXPECT_EQ(dialog.canCloseAsked, 1);
        // Qt reports the keypad's Enter as a key of its own, Key_Enter rather than Key_Return, so
        // both have to lead to OK.
        QTest::keyClick(Find<QLineEdit>(window, 101), Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_EQ(TestHost().RunModal(Owner::None(), dialog), IdOk);
    EXPECT_EQ(dialog.commands, (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(dialog.canCloseAsked, 2);
}

TEST(TemplateDialog, ButtonsEscapeAndTheCloseBoxRouteByNumber) {
    struct Case {
        const char* What;
        std::function<void(QtDialogWindow*)> Do;
        int Result;
        std::vector<std::string> Commands;
    };
    // Closing by the close box has to arrive as the Cancel command, "2", just as a click on Cancel
    // does. Apply is logged as "103" and leaves the dialog open, so those cases need a second
    // click to end.
    const Case cases[] = {
        {"Apply, then Cancel",
         [](QtDialogWindow* w) {
             QTest::mouseClick(Find<QPushButton>(w, 103), Qt::LeftButton);
             EXPECT_TRUE(w->isVisible());
             QTest::mouseClick(Find<QPushButton>(w, 2), Qt::LeftButton);
         },
         IdCancel,
         {"103", "2"}},
        {"the close box", [](QtDialogWindow* w) { w->close(); }, IdCancel, {"2"}},
        {"Enter on a focused Apply presses Apply, not OK",
         [](QtDialogWindow* w) {
             // The focus is moved first because Enter belongs to the focused button; from an edit
             // the same key would give "1".
             Find<QPushButton>(w, 103)->setFocus();
             QTest::keyClick(Find<QPushButton>(w, 103), Qt::Key_Return);
             EXPECT_TRUE(w->isVisible());
             QTest::mouseClick(Find<QPushButton>(w, 1), Qt::LeftButton);
         },
         IdOk,
         {"103", "1"}},
    };
    for (const Case& c : cases) {
        ScriptedDialog dialog(SmallTemplate());
        WhenModal<QtDialogWindow>(c.Do);
        EXPECT_EQ(TestHost().RunModal(Owner::None(), dialog), c.Result) << c.What;
        EXPECT_EQ(dialog.commands, c.Commands) << c.What;
    }
}

TEST(TemplateDialog, AHandledOkKeepsTheDialogOpenUntilItEndsItself) {
    ScriptedDialog dialog(SmallTemplate());
    int oks = 0;
    // Returning true says the command is dealt with, so the window neither closes nor asks
    // CanClose, which is why the count stays 0. The first OK only raises oks to 1; the second
    // makes it 2 and ends the dialog with 7, a result that is neither IdOk nor IdCancel.
    dialog.onCommand = [&oks](int id, Notify, Controls& controls) {
        if (id != IdOk)
            return false;
        if (++oks == 2)
            controls.EndDialog(7);
        return true;
    };
    WhenModal<QtDialogWindow>([](QtDialogWindow* window) {
        QTest::keyClick(Find<QLineEdit>(window, 102), Qt::Key_Return);
        EXPECT_TRUE(window->isVisible());
        QTest::keyClick(Find<QLineEdit>(window, 102), Qt::Key_Return);
    });
    EXPECT_EQ(TestHost().RunModal(Owner::None(), dialog), 7);
    EXPECT_EQ(dialog.canCloseAsked, 0);
}

TEST(TemplateDialog, EditsStopAtTheirLimitAndAtTheRightEdge) {
    ScriptedDialog dialog(SmallTemplate());
    std::string limited, narrow, cut;
    dialog.onInit = [](Controls& controls) { controls.SelectAllAndFocus(102); };
    dialog.canCloseAnswers = {true};
    // The texts are read while OK is being handled, when the controls still exist. The last
    // argument of GetText bounds the length: 50 is more than either edit holds here, while 4 cuts
    // "0123456789" to "0123".
    dialog.onCommand = [&](int id, Notify, Controls& controls) {
        if (id == IdOk) {
            limited = controls.GetText(102, 50);
            narrow = controls.GetText(101, 50);
            cut = controls.GetText(102, 4);
        }
        return false;
    };
    WhenModal<QtDialogWindow>([](QtDialogWindow* window) {
        auto* autoScrolling = Find<QLineEdit>(window, 102);
        EXPECT_EQ(QApplication::focusWidget(), autoScrolling) << "OnInit's focus is kept";
        EXPECT_EQ(Find<QLineEdit>(window, 101)->selectedText(), QString())
            << "only the first tab stop is preselected";
        // Eleven characters against the limit of 10 set in OnInit, so the X is dropped.
        QTest::keyClicks(autoScrolling, "0123456789X");
        auto* fixed = Find<QLineEdit>(window, 101);
        // Removes the "abc" from OnInit, so that only the typed letters count towards the width.
        fixed->clear();
        QTest::keyClicks(fixed, QString(40, QLatin1Char('W')));
        // The edit is 80 pixels wide, so with 8 taken off for its frame and margins the text may
        // be at most 72 wide. The check measures with the edit's own font, so it does not depend
        // on how many letters fit.
        const int room = fixed->width() - 8;
        EXPECT_LE(fixed->fontMetrics().horizontalAdvance(fixed->text()), room);
        // Guards against an edit that passes the width check by taking next to nothing.
        EXPECT_GT(fixed->text().size(), 2);
        EXPECT_LT(fixed->text().size(), 40) << "typing went on past the right edge";
        QTest::keyClick(autoScrolling, Qt::Key_Return);
    });
    EXPECT_EQ(TestHost().RunModal(Owner::None(), dialog), IdOk);
    EXPECT_EQ(limited, "0123456789");
    EXPECT_EQ(cut, "0123");
    EXPECT_FALSE(narrow.empty());
}

TEST(TemplateDialog, RadioRunsAreExclusiveStartUncheckedAndReadAsRadioButtons) {
    // A third radio button that starts a group of its own right after the Yes / No run.
    DialogTemplate t = SmallTemplate();
    // Relies on the template holding 105; with no match the iterator would be end() and adding 1
    // to it would be invalid.
    const auto no = std::find_if(t.Controls.begin(), t.Controls.end(),
                                 [](const ControlTemplate& c) { return c.Id == 105; });
    // The Group flag is what separates 108 from the run before it. The insert may move the
    // vector's storage, so the iterator is not used after this.
    t.Controls.insert(no + 1, {ControlKind::RadioButton, 108, "Other", 70, 40, 30, 10,
                               TabStop | Group, 0, nullptr});
    ScriptedDialog dialog(t);
    std::vector<std::vector<CheckState>> states;
    // Takes a snapshot of the three buttons at each radio command and at OK. Cancel is left out,
    // so closing with Escape adds no row.
    dialog.onCommand = [&](int id, Notify, Controls& controls) {
        if (id == 104 || id == 105 || id == 108 || id == IdOk)
            states.push_back(
                {controls.GetCheck(104), controls.GetCheck(105), controls.GetCheck(108)});
        return false;
    };
    using enum CheckState;
    WhenModal<QtDialogWindow>([](QtDialogWindow* window) {
        for (int id : {104, 105, 108}) {
            QAccessibleInterface* radio =
                QAccessible::queryAccessibleInterface(window->Control(id));
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(radio->role(), QAccessible::RadioButton) << id;
        }
        QTest::keyClick(Find<QLineEdit>(window, 101), Qt::Key_Return);
    });
    EXPECT_EQ(TestHost().RunModal(Owner::None(), dialog), IdOk);
    // Exactly one row: opening the dialog sent no radio command, and OK found nothing checked.
    EXPECT_EQ(states, (std::vector<std::vector<CheckState>>{{Unchecked, Unchecked, Unchecked}}));

    // The same dialog object is run again, so the row from the first run has to go. The first
    // click below also shows that the new run starts unchecked.
    states.clear();
    WhenModal<QtDialogWindow>([](QtDialogWindow* window) {
        // Checking 108 leaves 104 checked, since it is in another group; 105 then clears 104 but
        // not 108.
        for (int id : {104, 108, 105, 105})
            QTest::mouseClick(Find<QRadioButton>(window, id), Qt::LeftButton);
        QTest::keyClick(Find<QLineEdit>(window, 101), Qt::Key_Escape);
    });
    TestHost().RunModal(Owner::None(), dialog);
    EXPECT_EQ(states, (std::vector<std::vector<CheckState>>{
                          {Checked, Unchecked, Unchecked},
                          {Checked, Unchecked, Checked},
                          {Unchecked, Checked, Checked},
                          {Unchecked, Checked, Checked},  // a second click keeps it checked
                      }));
}

TEST(TemplateDialog, FramesHaveATitleAndACloseBoxOnlyWithASystemMenu) {
    struct Case {
        const char* What;
        std::uint32_t Frame;
        bool Frameless;
        bool CloseBox;
    };
    // Only the first case has DialogSysMenu and so a close button; a caption alone gives a title
    // bar without one.
    const Case cases[] = {
        {"caption and system menu", DialogCaption | DialogSysMenu | DialogModalFrame, false, true},
        {"caption only", DialogCaption, false, false},
        {"no caption", DialogThinBorder, true, false},
    };
    for (const Case& c : cases) {
        ScriptedDialog dialog(SmallTemplate(c.Frame));
        WhenModal<QtDialogWindow>([&c](QtDialogWindow* window) {
            const Qt::WindowFlags flags = window->windowFlags();
            EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.Frameless) << c.What;
            EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.CloseBox) << c.What;
            if (!c.Frameless) {
                // Without this hint Qt adds its default title bar buttons, and leaving out the
                // close button would have no effect.
                EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << c.What;
                EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << c.What;
            }
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << c.What;
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << c.What;
            // The dialog can be ended this way even in the cases that show no close button.
            window->close();
        });
        TestHost().RunModal(Owner::None(), dialog);
    }
}

TEST(TemplateDialog, ListSelectionByTheUserIsReportedAndTheProgramsChangesAreNot) {
    ScriptedDialog dialog(SmallTemplate());
    // Three entries are appended without any of them being expected in the log.
    dialog.onInit = [](Controls& controls) {
        for (const char* text : {"A100", "B200", "C300"}) controls.ListAppend(106, text);
    };
    std::vector<std::string> seen;
    // Deletes an entry from inside the notification about it, so the list changes while the
    // selection is still being reported. The index and text are read before the deletion, as
    // afterwards index 1 would be another entry.
    dialog.onCommand = [&](int id, Notify notify, Controls& controls) {
        if (id == 106 && notify == Notify::SelectionChanged) {
            const int index = controls.ListSelectedIndex(106);
            seen.push_back(std::to_string(index) + " " + controls.ListTextAt(106, index));
            if (index == 1)
                controls.ListDeleteAt(106, 1);
        }
        return false;
    };
    WhenModal<QtDialogWindow>([&](QtDialogWindow* window) {
        auto* list = Find<QListWidget>(window, 106);
        EXPECT_FALSE(list->isSortingEnabled());
        EXPECT_NE(list->focusPolicy(), Qt::StrongFocus);
        list->setFocus();  // the caret on the first entry, nothing selected
        // Down moves from A100 to B200 at index 1, which logs "1 B200" and deletes it. A100 and
        // C300 remain, so the count is 2, and the deletion itself must not add a log entry.
        QTest::keyClick(list, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(list->count(), 2);
        EXPECT_TRUE(list->selectedItems().isEmpty()) << "a deletion leaves nothing selected";
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list. Item 1 is now C300, which gives "1 C300".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QApplication::processEvents();
        QTest::keyClick(list, Qt::Key_Escape);
    });
    TestHost().RunModal(Owner::None(), dialog);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 B200", "1 C300"}));
}

TEST(TemplateDialog, TitledDialogShowsItsCaptionAndOwnsTheBoxesItAsksFor) {
    ScriptedDialog dialog(SmallTemplate(DialogCaption | DialogSysMenu));
    // Replaces the template's "Small Dialog"; both the title and the accessible name have to
    // follow.
    dialog.onInit = [](Controls& controls) { controls.SetCaption("ORDER  DATE"); };
    MessageResult answer = MessageResult::Ok;
    dialog.onCommand = [&](int id, Notify, Controls&) {
        if (id != 103)
            return false;
        QtDialogWindow* self = TestHost().InnermostDialog();
        // Registered before MessageBox is called, because that call returns only when the box has
        // been answered. This runs inside the command handler, so the box opens on top of a dialog
        // that is still running.
        WhenModal<QMessageBox>([self](QMessageBox* box) {
            EXPECT_EQ(box->parentWidget(), self);
            EXPECT_EQ(box->text(), QStringLiteral("Invalid character"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        // The owner is named as edit 101, yet the box's parent has to be the dialog window itself.
        answer = TestHost().MessageBox(Owner::Edit(101), "Invalid character", "Data error",
                                       MessageIcon::Warning, MessageButtons::Ok);
        return true;
    };
    WhenModal<QtDialogWindow>([](QtDialogWindow* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("ORDER  DATE"));
        EXPECT_EQ(window->accessibleName(), QStringLiteral("ORDER  DATE"));
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        // With a title bar the client starts at 0, 0, without the one-pixel border of the
        // frameless dialog.
        EXPECT_EQ(window->Client()->geometry(), QRect(0, 0, 360, 220));
        QTest::mouseClick(Find<QPushButton>(window, 103), Qt::LeftButton);
        QTest::keyClick(Find<QLineEdit>(window, 101), Qt::Key_Escape);
    });
    TestHost().RunModal(Owner::None(), dialog);
    EXPECT_EQ(answer, MessageResult::Ok);
    // Once the run is over the host must no longer know the dialog, whose window was the innermost
    // one while it ran.
    EXPECT_EQ(TestHost().InnermostDialog(), nullptr);
}

}  // namespace
}  // namespace tw
