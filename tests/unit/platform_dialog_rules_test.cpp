// The dialog rules both hosts share, where no host can show them by a script: a list change
// that comes due while the dialog answers another command waits for that answer, changes
// before the loop comes round make one notification, and nothing reaches an ended dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/DialogRules.h"
#include "support/StubControls.h"

namespace tw {
namespace {

using test::StubControls;

// Control ids that the tests use. The template below has no control 107, so Other serves only as a
// second id in the notes of selection changes.
constexpr int Apply = 103;
constexpr int List = 106;
constexpr int Other = 107;

const DialogTemplate& RulesTemplate(bool withDefault) {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const DialogTemplate plain{
        "RULES",
        "",
        DialogLook::Plain,
        0,
        0,
        100,
        50,
        "",
        0,
        0,
        {
            {ControlKind::Edit, 101, "", 1, 1, 50, 10, TabStop},
            {ControlKind::PushButton, Apply, "Apply", 1, 20, 20, 10, TabStop},
            {ControlKind::ListBox, List, "", 1, 30, 50, 10, NotifySelection},
            {ControlKind::FaceButton, IdOk, "OK", 60, 1, 20, 10, TabStop},
            {ControlKind::FaceButton, IdCancel, "Cancel", 60, 20, 20, 10, TabStop},
        }};
    static const DialogTemplate defaulted = [] {
        DialogTemplate t = plain;
        // back() reaches Cancel only while it stands last in the list above. A control added after
        // it would take the flag instead and change what Enter presses.
        t.Controls.back().Flags |= DefaultButton;  // Cancel is the default, as in DELETE
        return t;
    }();
    return withDefault ? defaulted : plain;
}

// The backend's part: EndDialog goes back to the rules, as on every host.
class EndingControls : public StubControls {
public:
    // The base class records the result first, then the rules learn of the end, so a dialog that
    // ends itself through its Controls also changes what Ended() and Result() answer.
    void EndDialog(int result) override {
        StubControls::EndDialog(result);
        if (rules)
            rules->End(result);
    }
    DialogRules* rules = nullptr;
};

// Writes each call down as text, with an entry at the start and one at the end of a command, so
// that a call nested inside an answer would show up between the two.
class CallLog : public Dialog {
public:
    explicit CallLog(bool withDefault = false) : withDefault_(withDefault) {}
    const DialogTemplate& Template() const override { return RulesTemplate(withDefault_); }
    bool OnCommand(int id, Notify notify, Controls& controls) override {
        calls.push_back((notify == Notify::SelectionChanged ? "selection " : "command ") +
                        std::to_string(id));
        // An empty std::function throws when called, so tests that set no action skip it.
        if (during)
            during(id, controls);
        calls.push_back("end " + std::to_string(id));
        return false;
    }
    bool CanClose(Controls&) override {
        calls.push_back("can-close");
        return true;
    }
    std::vector<std::string> calls;
    std::function<void(int, Controls&)> during;

private:
    bool withDefault_;
};

// The members are built in the order they are declared: rules comes last because it is given the
// other two. controls.rules is set before Start, so that even an end during the start would reach
// the rules.
struct Fixture {
    explicit Fixture(bool withDefault = false) : dialog(withDefault), rules(dialog, controls) {
        controls.rules = &rules;
        rules.Start();
    }
    CallLog dialog;
    EndingControls controls;
    DialogRules rules;
};

TEST(DialogRules, AChangeThatComesDueWhileACommandIsAnsweredWaitsForTheAnswerToReturn) {
    Fixture f;
    f.dialog.during = [&f](int id, Controls&) {
        // The selection of List comes through here too. Without this check its answer would note
        // yet another change.
        if (id != Apply)
            return;
        // The loop comes round inside the answer, as it does under a message box.
        EXPECT_TRUE(f.rules.NoteSelectionChange(List));
        f.rules.DeliverNotifications();
    };
    f.rules.Press(Apply);
    // The delivery asked for inside the answer adds nothing between "command 103" and "end 103".
    // Selection 106 follows without a further call from the test, so Press itself hands on what
    // waited.
    EXPECT_EQ(f.dialog.calls,
              (std::vector<std::string>{"command 103", "end 103", "selection 106", "end 106"}));
}

TEST(DialogRules, ChangesBeforeTheLoopComesRoundMakeOneNotificationPerListInTheirOrder) {
    Fixture f;
    EXPECT_TRUE(f.rules.NoteSelectionChange(Other));
    EXPECT_FALSE(f.rules.NoteSelectionChange(List)) << "only the first asks for a delivery";
    // The repeated 107 keeps its first place, ahead of 106, and adds no second notification.
    EXPECT_FALSE(f.rules.NoteSelectionChange(Other));
    f.rules.DeliverNotifications();
    // The first delivery emptied the list, so this one must add no calls.
    f.rules.DeliverNotifications();
    EXPECT_EQ(f.dialog.calls,
              (std::vector<std::string>{"selection 107", "end 107", "selection 106", "end 106"}));
}

TEST(DialogRules, NothingReachesADialogOnceItHasEnded) {
    Fixture f;
    f.dialog.during = [](int id, Controls& controls) {
        if (id == List)
            controls.EndDialog(4);
    };
    f.rules.NoteSelectionChange(List);
    f.rules.NoteSelectionChange(Other);
    f.rules.DeliverNotifications();  // the first ends the dialog; the second is dropped
    EXPECT_FALSE(f.rules.NoteSelectionChange(List));
    f.rules.DeliverNotifications();
    f.rules.Press(IdOk);
    f.rules.PressEscape();
    f.rules.PressEnter(Apply);
    EXPECT_TRUE(f.rules.Ended());
    EXPECT_EQ(f.rules.Result(), 4);
    // "end 106" is still there because the answer that ended the dialog runs to its own return.
    EXPECT_EQ(f.dialog.calls, (std::vector<std::string>{"selection 106", "end 106"}));
    EXPECT_EQ(f.controls.Ended, (std::vector<int>{4}));
}

TEST(DialogRules, EnterPressesTheFocusedButtonElseTheDefaultButtonElseOk) {
    struct Case {
        bool WithDefault;
        int Focused;
        int Pressed;
    };
    // Focus on the edit 101 gives OK without a default button and Cancel with one. A focused Apply
    // wins over the default, and 0, which is no control here, falls through to OK.
    const Case cases[] = {
        {false, Apply, Apply}, {false, IdCancel, IdCancel}, {false, 101, IdOk},   {false, 0, IdOk},
        {true, 101, IdCancel}, {true, List, IdCancel},      {true, Apply, Apply},
    };
    for (const Case& c : cases) {
        Fixture f(c.WithDefault);
        EXPECT_EQ(f.rules.EnterTarget(c.Focused), c.Pressed)
            << "focus on " << c.Focused << (c.WithDefault ? " with" : " without")
            << " a default button";
    }
}

}  // namespace
}  // namespace tw
