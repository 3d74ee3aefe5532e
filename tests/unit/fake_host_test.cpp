// The scripted test host itself: answers are taken in order, what was shown is recorded, and
// anything the script did not foresee fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fake/FakeHost.h"
#include "support/ErrorPrinting.h"

namespace tw::fake {
namespace {

// A captioned dialog of 100 x 50 in the system font, with the given controls.
DialogTemplate TestTemplate(std::string name, std::string caption,
                            std::vector<ControlTemplate> controls) {
    return DialogTemplate{
        std::move(name), std::move(caption), DialogLook::Plain, 0, 0, 100, 50, "", 0,
        DialogCaption,   std::move(controls)};
}

// The template is built once, on the first call, and lives until the program ends, so the
// reference that Template() hands out stays valid however short-lived the dialog is. SmallDialog
// and the scripted answers address these controls by number: 101 is the edit, 304 and 305 the
// radio buttons, 403 the list.
const DialogTemplate& SmallTemplate() {
    static const DialogTemplate dialogTemplate = TestTemplate(
        "SMALL", "Small",
        {
            {ControlKind::Edit, 101, "", 1, 1, 50, 10, TabStop | Border},
            {ControlKind::RadioButton, 304, "Yes", 1, 20, 10, 10, TabStop},
            {ControlKind::RadioButton, 305, "No", 20, 20, 10, 10, TabStop},
            {ControlKind::ListBox, 403, "", 1, 30, 50, 10, Border},
            {ControlKind::FaceButton, IdOk, "OK", 60, 1, 20, 10, TabStop | DefaultButton},
            {ControlKind::FaceButton, IdCancel, "Cancel", 60, 20, 20, 10, TabStop},
        });
    return dialogTemplate;
}

// Copies what the script did out of the controls and into public fields, which the test can still
// read once RunModal has returned.
class SmallDialog : public Dialog {
public:
    const DialogTemplate& Template() const override { return SmallTemplate(); }
    void OnInit(Controls& controls) override {
        // Replaces the template's caption "Small". The line recorded in Shown() carries "Asked",
        // so the host has to record the dialog after OnInit has run.
        controls.SetCaption("Asked");
        controls.LimitText(101, 3);
        controls.ListAppend(403, "a");
        controls.ListAppend(403, "b");
    }
    // Reads the selection at the moment the list reports it. Select(403, 1) gives index 1, counted
    // from zero, so `selected` becomes "b". It stays empty if no such notification comes.
    bool OnCommand(int id, Notify notify, Controls& controls) override {
        if (id == 403 && notify == Notify::SelectionChanged) {
            selected = controls.ListTextAt(403, controls.ListSelectedIndex(403));
        }
        return false;
    }
    // Runs on every OK, so the fields hold what the controls held at the latest one. The counter
    // is raised before it is compared: the first OK gives 1 > 1 and is refused, the second gives 2
    // > 1 and closes the dialog.
    bool CanClose(Controls& controls) override {
        // Asks for more than the limit of 3 set in OnInit, so a shortened text comes from the
        // limit and not from this read.
        text = controls.GetText(101, 10);
        yes = controls.GetCheck(304) == CheckState::Checked;
        no = controls.GetCheck(305) == CheckState::Checked;
        return ++okPresses > 1;  // refuses the first OK
    }
    std::string text, selected;
    bool yes = false, no = false;
    int okPresses = 0;
};

TEST(FakeHost, RunsScriptedDialogAndMessagesInOrderAndRecordsThem) {
    FakeHost host;
    // Ok() stands twice because SmallDialog refuses the first. Six characters are typed into an
    // edit limited to three, and both radio buttons are checked in turn, so that the later one has
    // to clear the earlier.
    host.Answer(
        DialogNamed("SMALL").Type(101, "abcdef").Check(304).Check(305).Select(403, 1).Ok().Ok());
    // Queued second because the message box comes after the dialog; answers are taken in the order
    // in which they were given.
    host.Answer(Message("Sure?\rReally").No());
    SmallDialog dialog;
    EXPECT_EQ(host.RunModal(Owner::MainWindow(), dialog), IdOk);
    EXPECT_EQ(host.MessageBox(Owner::Edit(101), "Sure?\rReally", "Q", MessageIcon::Question,
                              MessageButtons::YesNo),
              MessageResult::No);
    EXPECT_EQ(dialog.text, "abc");  // the limit refuses what is typed beyond it
    // Checking 305 unchecked 304, as radio buttons of one group exclude each other.
    EXPECT_FALSE(dialog.yes);
    EXPECT_TRUE(dialog.no);
    EXPECT_EQ(dialog.selected, "b");
    EXPECT_EQ(dialog.okPresses, 2);
    // One line for each thing shown. The edit appears as it was before the script typed, empty,
    // with its limit after the slash. The carriage return in the message is recorded as a visible
    // backslash and r.
    EXPECT_EQ(host.Shown(), (std::vector<std::string>{
                                "dialog SMALL owner=window caption=\"Asked\" 101=\"\"/3",
                                "message edit:101 question yes-no caption=\"Q\" text=\"Sure?\\r"
                                "Really\"",
                            }));
}

// An edit that takes texts as it is given them, and one whose dialog checks the characters.
const DialogTemplate& EditsTemplate() {
    // The two edits differ, apart from id and place, only in OwnCharacterCheck, so any difference
    // between their texts comes from that flag.
    static const DialogTemplate dialogTemplate = TestTemplate(
        "EDITS", "Edits",
        {
            {ControlKind::Edit, 101, "", 1, 1, 50, 10, TabStop | Border},
            {ControlKind::Edit, 102, "", 1, 20, 50, 10, TabStop | Border | OwnCharacterCheck},
            {ControlKind::FaceButton, IdOk, "OK", 60, 1, 20, 10, TabStop | DefaultButton},
        });
    return dialogTemplate;
}

// Sets `offered` into both edits, then reads what each holds on OK.
class EditsDialog : public Dialog {
public:
    explicit EditsDialog(std::string offered) : offered_(std::move(offered)) {}
    const DialogTemplate& Template() const override { return EditsTemplate(); }
    // The texts are set before the limits, and `shown` is read after both. A text longer than six
    // characters therefore has to survive a limit set later: "Widget\x1a deluxe" is expected back
    // whole from edit 102.
    void OnInit(Controls& controls) override {
        controls.SetText(101, offered_);
        controls.SetText(102, offered_);
        controls.LimitText(101, 6);
        controls.LimitText(102, 6);
        shown = {controls.GetText(101, 50), controls.GetText(102, 50)};
    }
    // Accepts the first OK, so one Ok() in the script is enough to close this dialog.
    bool CanClose(Controls& controls) override {
        taken = {controls.GetText(101, 50), controls.GetText(102, 50)};
        return true;
    }
    // In both pairs the first text is edit 101's and the second edit 102's, the order in which the
    // test pairs Plain with Checked.
    std::pair<std::string, std::string> shown, taken;

private:
    std::string offered_;
};

TEST(FakeHost, EditsTakeTypedAndSetTextsUpToAControlCharacterUnlessTheyCheckThemselves) {
    using namespace std::string_literals;
    // The texts are std::string rather than character pointers because one case holds a zero byte,
    // at which a plain C string would end.
    struct Case {
        std::string Text;
        std::string Plain;    // what an edit without a character check holds
        std::string Checked;  // what an edit whose dialog checks the characters holds
    };
    // Some literals are split after a hex escape because the next character is itself a hex digit:
    // "\x7fB" in one piece would be read as a single escape. In the plain edit a tab becomes a
    // space and other control characters end the text. A line break ends it in both edits, as
    // "PO\r\n1" shows.
    const std::vector<Case> cases = {
        {"Widget\x1a deluxe", "Widget", "Widget\x1a deluxe"},
        {"PO\r\n1", "PO", "PO"},
        {"Gate\x1b", "Gate", "Gate\x1b"},
        {"A\x7f"
         "B",
         "A",
         "A\x7f"
         "B"},
        {"A\0B"s, "A", "A\0B"s},
        {"\x1f"
         "1",
         "",
         "\x1f"
         "1"},
        {"a\tb", "a b", "a\tb"},
        {"\t\x1a", " ", "\t\x1a"},
        {"Caf\xe9 ~", "Caf\xe9 ~", "Caf\xe9 ~"},  // Latin-1 and the last printable ASCII
    };
    // Each text goes through twice, first set by the dialog itself, then typed by the script. Only
    // the typed one is cut to the limit.
    for (const Case& c : cases) {
        const auto cut = [](std::string text) { return text.substr(0, 6); };  // the limit
        FakeHost host;
        host.Answer(DialogNamed("EDITS").Ok());
        EditsDialog set(c.Text);
        host.RunModal(Owner::MainWindow(), set);
        // No cut here, since a set text is not shortened by the limit. Escaped makes the control
        // characters readable in a failure message.
        EXPECT_EQ(set.shown, std::pair(c.Plain, c.Checked)) << Escaped(c.Text);

        // The first answer has been used up by now, so the same host can take a second one.
        host.Answer(DialogNamed("EDITS").Type(101, c.Text).Type(102, c.Text).Ok());
        // Starts with empty edits, so `taken` holds nothing but what the script typed.
        EditsDialog typed("");
        host.RunModal(Owner::MainWindow(), typed);
        // The character check is applied before the limit: "Widget\x1a deluxe" is cut to "Widget"
        // in both edits, while "a\tb" stays within six characters and still differs between them.
        EXPECT_EQ(typed.taken, std::pair(cut(c.Plain), cut(c.Checked))) << Escaped(c.Text);
    }
}

// A dialog with one edit the user answers names it once, and Type(text) then types there; an
// answer that names none cannot type without an id.
TEST(FakeHost, TypeWithoutAnIdGoesToTheEditTheAnswerNames) {
    FakeHost host;
    // TypingInto(102) names the edit once; the Type that follows carries no id and must land
    // there, leaving 101 empty.
    host.Answer(DialogNamed("EDITS").TypingInto(102).Type("second").Ok());
    EditsDialog dialog("");
    host.RunModal(Owner::MainWindow(), dialog);
    EXPECT_EQ(dialog.taken, std::pair(std::string(), std::string("second")));

    // The failure is raised while the answer is being built, so no host or dialog is needed to
    // provoke it.
    EXPECT_NONFATAL_FAILURE(DialogNamed("EDITS").Type("lost"),
                            "the answer for dialog EDITS types \"lost\" without naming the edit");
}

TEST(FakeHost, UnexpectedMessageBoxFailsTheTest) {
    // The macro passes when the block raises exactly one non-fatal failure whose message contains
    // the given text. The catch inside the block keeps a std::logic_error from the host from
    // ending the test itself.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeHost host;
            try {
                host.MessageBox(Owner::MainWindow(), "Surprise", "", MessageIcon::Stop,
                                MessageButtons::Ok);
            } catch (const std::logic_error&) {
            }
        },
        "no answer scripted for message window stop ok caption=\"\" text=\"Surprise\"");
}

TEST(FakeHost, MessageBoxWithOtherTextThanScriptedFailsTheTest) {
    // Exactly one failure is allowed, so the answer for "Expected", which is not used here, must
    // not be reported a second time when the host is destroyed at the end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeHost host;
            host.Answer(Message("Expected").Ok());
            try {
                host.MessageBox(Owner::MainWindow(), "Other", "", MessageIcon::Stop,
                                MessageButtons::Ok);
            } catch (const std::logic_error&) {
            }
        },
        "the next scripted answer is for text=\"Expected\"");
}

TEST(FakeHost, UnusedScriptedAnswerFailsTheTest) {
    // Nothing is asked of the host, so the failure comes from its destructor. The host has to live
    // inside the block for the macro to see it.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeHost host;
            host.Answer(Message("Never asked").Yes());
        },
        "scripted answers left unused:\n  message text=\"Never asked\" answered yes");
}

TEST(FakeHost, DialogLeftOpenByTheScriptFailsTheTest) {
    // SmallDialog refuses its first OK and the script has no further action, so RunModal cannot
    // finish and has to report the dialog as still open.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeHost host;
            host.Answer(DialogNamed("SMALL").Ok());  // the first OK is refused
            SmallDialog dialog;
            try {
                host.RunModal(Owner::MainWindow(), dialog);
            } catch (const std::logic_error&) {
            }
        },
        "dialog SMALL is still open after its scripted actions");
}

TEST(FakeHost, EndProgramThrowsTheExitCode) {
    FakeHost host;
    try {
        host.EndProgram(101);
        // Reached only if EndProgram comes back to its caller; it has to leave by throwing
        // ProgramEnded.
        FAIL() << "EndProgram returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 101);
    }
    // The log is read after the throw, so the entry must have been made before the exception left
    // EndProgram.
    EXPECT_EQ(host.Log().back(), "end-program 101");
}

TEST(FakeHost, PrinterRecordsDocumentsAndPages) {
    FakeHost host;
    // The first number is the count of copies, the second the printable height that the printer
    // then reports.
    host.Answer(PrintSetupAnswer::Copies(2, 900));
    host.Answer(PrintSetupAnswer::Cancel());
    {
        std::unique_ptr<Printer> printer = host.PrintSetup(Owner::MainWindow(), "Invoice 7");
        // Stops the test on a null printer, since the lines below dereference it.
        ASSERT_TRUE(printer);
        EXPECT_EQ(printer->Copies(), 2);
        EXPECT_EQ(printer->PrintableHeight(), 900);
        // An empty optional means that the step succeeded; a failure would be returned in it.
        EXPECT_EQ(printer->StartDocument(), std::nullopt);
        printer->StartPage();
        printer->PageSurface().DrawText(1, -2, "hi");
        printer->EndPage();
        EXPECT_EQ(printer->EndDocument(), std::nullopt);
    }
    // The second answer is a cancel, which gives the caller a null printer instead of an error.
    EXPECT_EQ(host.PrintSetup(Owner::MainWindow(), "Invoice 7"), nullptr);
    // The cancelled setup adds no document, so only the first one counts. Asserting the size also
    // protects the index below.
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].Pages,
              (std::vector<std::vector<std::string>>{{"text 1,-2 \"hi\""}}));
    EXPECT_EQ(host.Log().back(), "print-setup owner=window cancel");
}

}  // namespace
}  // namespace tw::fake
