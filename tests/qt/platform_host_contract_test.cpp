// One contract for both hosts: the same scripted dialogs run on the test host and on the real
// Qt host (offscreen, real clicks and keys), and the dialog object must hear exactly the same
// calls in the same order and end with the same result on both.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/FakeHost.h"
#include "platform/qt/QtDialogWindow.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {

using fake::DialogAction;
using fake::DialogAnswer;
using fake::DialogNamed;

// The expected calls below spell these ids out as text, such as "command 104" for YesRadio, so a
// changed number must be changed there too. OK and Cancel show up in the same way as 1 and 2.
constexpr int NameEdit = 101;
constexpr int YesRadio = 104;
constexpr int NoRadio = 105;
constexpr int ApplyButton = 103;
constexpr int Entries = 106;

// Built once, on first use, and kept until the program ends, so the reference stays valid for each
// dialog that returns it from Template().
const DialogTemplate& ContractTemplate() {
    static const DialogTemplate dialogTemplate{
        "CONTRACT",
        "Contract",
        DialogLook::Grey,
        10,
        10,
        180,
        110,
        "",
        0,
        DialogThinBorder,
        {
            {ControlKind::Static, -1, "Name:", 4, 6, 30, 10, AlignRight},
            {ControlKind::Edit, NameEdit, "", 40, 4, 120, 12, TabStop | Border | AutoHScroll},
            {ControlKind::RadioButton, YesRadio, "Yes", 6, 40, 30, 10, TabStop},
            {ControlKind::RadioButton, NoRadio, "No", 40, 40, 30, 10, TabStop},
            {ControlKind::ListBox, Entries, "", 110, 22, 60, 50,
             Border | VScroll | NotifySelection},
            {ControlKind::PushButton, ApplyButton, "&Apply", 4, 80, 40, 14, TabStop},
            {ControlKind::FaceButton, IdOk, "OK", 60, 80, 32, 20, TabStop | DefaultButton},
            {ControlKind::FaceButton, IdCancel, "Cancel", 100, 80, 32, 20, TabStop},
        }};
    return dialogTemplate;
}

// Writes down every call it receives, with what it reads from its controls at that moment,
// and answers as the case tells it.
class RecordingDialog : public Dialog {
public:
    const DialogTemplate& Template() const override { return ContractTemplate(); }
    void OnInit(Controls& controls) override {
        calls.push_back("init");
        // The limit is what turns the typed "abcdefg" into the "abcde" that CanClose later reads
        // back.
        controls.LimitText(NameEdit, 5);
        for (const char* entry : {"A100", "B200", "C300"}) controls.ListAppend(Entries, entry);
    }
    // The call is written down before onCommand runs, so the record shows the controls as the host
    // left them, not as the case then changes them. With no onCommand set it returns false,
    // leaving OK and Cancel to the host's own handling.
    bool OnCommand(int id, Notify notify, Controls& controls) override {
        if (notify == Notify::SelectionChanged) {
            const int index = controls.ListSelectedIndex(id);
            // With nothing selected the index is negative and "-" stands in for the text, so the
            // list is never asked for a row that does not exist.
            calls.push_back("selection " + std::to_string(id) + " " + std::to_string(index) + " " +
                            (index >= 0 ? controls.ListTextAt(id, index) : std::string("-")));
        } else {
            // Reading both radio buttons on every command also checks the order: the marks must
            // have moved before the host reports the click.
            calls.push_back(
                "command " + std::to_string(id) +
                " yes=" + std::to_string(controls.GetCheck(YesRadio) == CheckState::Checked) +
                " no=" + std::to_string(controls.GetCheck(NoRadio) == CheckState::Checked));
        }
        return onCommand ? onCommand(id, notify, controls) : false;
    }
    bool CanClose(Controls& controls) override {
        // Answers are used up from the front, and an empty list means yes. With {false, true} the
        // first call refuses, the second agrees, and so would each one after that.
        const bool answer = canClose.empty() || canClose.front();
        if (!canClose.empty())
            canClose.erase(canClose.begin());
        calls.push_back("can-close \"" + controls.GetText(NameEdit, 50) + "\" " +
                        (answer ? "yes" : "no"));
        return answer;
    }

    std::vector<std::string> calls;
    std::vector<bool> canClose;
    std::function<bool(int, Notify, Controls&)> onCommand;
};

// The script has to be handed over before RunModal, which returns only once the dialog has ended.
struct FakeBackend {
    static int Run(RecordingDialog& dialog, const DialogAnswer& script) {
        fake::FakeHost host;
        host.Answer(script);
        return host.RunModal(Owner::MainWindow(), dialog);
    }
};

// The script done by hand on the real window: clicks with the mouse, keys with the keyboard,
// and the loop let round after each step, as between two things a user does.
struct QtBackend {
    // Runs while the dialog is modal. Both failures here are non-fatal, so the result and the
    // recorded calls are still compared afterwards and show how far the script got.
    static void Perform(qt::QtDialogWindow* window, const DialogAnswer& script) {
        for (const DialogAction& action : script.Actions()) {
            if (!window->isVisible()) {
                ADD_FAILURE() << "the dialog closed before the script ended";
                return;
            }
            QWidget* control = window->Control(action.Id);
            switch (action.What) {
                case DialogAction::Kind::Type: {
                    auto* edit = qobject_cast<QLineEdit*>(control);
                    edit->setFocus();
                    // Selecting everything first makes the typed keys replace the old text instead
                    // of adding to it. The focus set above also stays on the edit for a following
                    // Enter.
                    edit->selectAll();
                    QTest::keyClicks(edit, QString::fromLatin1(action.Text));
                    break;
                }
                case DialogAction::Kind::Press:
                case DialogAction::Kind::Check:
                    QTest::mouseClick(control, Qt::LeftButton);
                    break;
                case DialogAction::Kind::Select: {
                    auto* list = qobject_cast<QListWidget*>(control);
                    // The row travels as decimal text in the action. Its rectangle is in the
                    // viewport's coordinates, so the click must go to the viewport and not to the
                    // list itself.
                    const QRect item = list->visualItemRect(list->item(std::stoi(action.Text)));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
                    break;
                }
                case DialogAction::Kind::Close:
                    window->close();
                    break;
                case DialogAction::Kind::Focus:
                    control->setFocus();
                    break;
                case DialogAction::Kind::Enter:
                    // Goes to whatever has the focus, so its effect depends on the step before:
                    // Apply after a click on Apply, the default button after typing in the edit.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    break;
            }
            // Lets the step take full effect before the next visibility check and the next action.
            QApplication::processEvents();
        }
        if (window->isVisible()) {
            ADD_FAILURE() << "the dialog is still open after the script";
            // Without this the modal loop would go on waiting and the test would hang instead of
            // failing.
            window->done(IdCancel);
        }
    }
    static int Run(RecordingDialog& dialog, const DialogAnswer& script) {
        // Must be set up before RunModal, which blocks until the dialog ends. The script is
        // captured by copy.
        test::WhenModal<qt::QtDialogWindow>(
            [script](qt::QtDialogWindow* window) { Perform(window, script); });
        return test::TestHost().RunModal(Owner::None(), dialog);
    }
};

// A backend needs only a static Run that plays the script against the dialog and returns the modal
// result.
template <class Backend>
class HostContract : public ::testing::Test {
protected:
    void Expect(RecordingDialog& dialog, const DialogAnswer& script, int result,
                const std::vector<std::string>& calls) {
        EXPECT_EQ(Backend::Run(dialog, script), result);
        EXPECT_EQ(dialog.calls, calls);
    }
};

using Backends = ::testing::Types<FakeBackend, QtBackend>;
class BackendNames {
public:
    template <class T>
    static std::string GetName(int) {
        // These become part of the test names, so a test filter can pick out one host.
        return std::is_same_v<T, FakeBackend> ? "TestHost" : "QtHost";
    }
};
TYPED_TEST_SUITE(HostContract, Backends, BackendNames);

TYPED_TEST(HostContract, OkAsksCanCloseAndARefusalKeepsTheDialogOpen) {
    RecordingDialog dialog;
    dialog.canClose = {false, true};
    // The first OK is refused and leaves the dialog open, which is why the second can still be
    // clicked and the whole command and question pair appears twice.
    this->Expect(dialog, DialogNamed("CONTRACT").Type(NameEdit, "abcdefg").Ok().Ok(), IdOk,
                 {"init", "command 1 yes=0 no=0", "can-close \"abcde\" no", "command 1 yes=0 no=0",
                  "can-close \"abcde\" yes"});
}

TYPED_TEST(HostContract, ADialogThatEndsItselfOnOkIsNotAskedCanClose) {
    RecordingDialog dialog;
    dialog.onCommand = [](int id, Notify, Controls& controls) {
        if (id == IdOk)
            controls.EndDialog(7);
        // The host has to notice the ended dialog despite the false; otherwise a "can-close" entry
        // would follow and the result would not be 7.
        return false;  // not handled, yet ended
    };
    this->Expect(dialog, DialogNamed("CONTRACT").Ok(), 7, {"init", "command 1 yes=0 no=0"});
}

TYPED_TEST(HostContract, AHandledCancelKeepsTheDialogOpenAndTheCloseBoxThenEndsItWith2) {
    RecordingDialog dialog;
    int cancels = 0;
    dialog.onCommand = [&cancels](int id, Notify, Controls&) {
        // The count goes up only for Cancel. The first time 1 == 1 reports it handled and the
        // dialog stays; the close box then arrives as a second Cancel, 2 == 1 is false, and the
        // dialog ends without CanClose being asked.
        return id == IdCancel && ++cancels == 1;
    };
    this->Expect(dialog, DialogNamed("CONTRACT").Cancel().CloseBox(), IdCancel,
                 {"init", "command 2 yes=0 no=0", "command 2 yes=0 no=0"});
}

TYPED_TEST(HostContract, ButtonsAndRadioButtonsReportTheirClickAndEnterPressesTheFocusedButton) {
    RecordingDialog dialog;
    // Clicking No also clears Yes, yet only 105 is reported. Command 103 comes twice, once from
    // the mouse and once from Enter.
    this->Expect(
        dialog,
        DialogNamed("CONTRACT")
            .Check(YesRadio)
            .Check(NoRadio)
            .Press(ApplyButton)
            .Enter()  // the focus is on Apply, which was just clicked
            .Type(NameEdit, "x")
            .Enter(),  // on the edit: the default button, OK
        IdOk,
        {"init", "command 104 yes=1 no=0", "command 105 yes=0 no=1", "command 103 yes=0 no=1",
         "command 103 yes=0 no=1", "command 1 yes=0 no=1", "can-close \"x\" yes"});
}

TYPED_TEST(HostContract, TheUsersSelectionsReachTheDialogAndItsOwnListChangesDoNot) {
    RecordingDialog dialog;
    int deleted = 0;
    dialog.onCommand = [&deleted](int id, Notify notify, Controls& controls) {
        if (id == Entries && notify == Notify::SelectionChanged) {
            const int index = controls.ListSelectedIndex(Entries);
            // Deleting row 1 of A100, B200, C300 moves C300 up to row 1, so the same Select finds
            // a different entry next time. Were the deletion itself reported, an extra "selection
            // 106 -1 -" would break the expected list.
            controls.ListDeleteAt(Entries, index);  // leaves nothing selected, and says nothing
            if (++deleted == 2)
                controls.EndDialog(9);
        }
        return false;
    };
    this->Expect(dialog, DialogNamed("CONTRACT").Select(Entries, 1).Select(Entries, 1), 9,
                 {"init", "selection 106 1 B200", "selection 106 1 C300"});
}

}  // namespace
}  // namespace tw
