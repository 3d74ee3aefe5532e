// The prompt every entry command asks through, run on the scripted host: what it shows, and
// what each way of leaving it does to the caller's text.
#include <gtest/gtest.h>

#include <functional>

#include "entry/PromptDialog.h"
#include "platform/fake/FakeHost.h"
#include "support/PromptAnswer.h"

namespace tw {
namespace {

using fake::DialogAnswer;

// Plays a scripted user against RunPrompt on a FakeHost and checks the result code, the caller's
// string and the dialog that was logged. A row's User function adds the user's moves to a bare
// answer; that answer is queued with host.Answer before RunPrompt is called, since the call
// returns only once the dialog is over. A result of 1 hands the edited text back, while 2, from
// Cancel or the close box, leaves the string alone. The tests after the table cover a line end in
// the offered text and two prompts on one host.
struct PromptCase {
    const char* Name;
    // Counts one place beyond the longest text: 11 lets ten characters through, and the log shows
    // the edit's limit as 10.
    int Capacity;
    std::function<DialogAnswer(DialogAnswer)> User;
    int Result;
    std::string Text;  // the caller's text afterwards; it starts as "old"
};
void PrintTo(const PromptCase& row, std::ostream* out) {
    *out << row.Name;
}

// The over-long texts are one character above the limit, so the final X or Y is what must go
// missing.
const PromptCase PromptCases[] = {
    {"OkOnTheOfferedText", 11, [](DialogAnswer a) { return a.Ok(); }, 1, "old"},
    {"TypingReplacesTheOfferedText", 11, [](DialogAnswer a) { return a.Type("new").Ok(); }, 1,
     "new"},
    {"EmptiedEditGivesAnEmptyText", 11, [](DialogAnswer a) { return a.Type("").Ok(); }, 1, ""},
    {"TenCharactersAtCapacityEleven", 11, [](DialogAnswer a) { return a.Type("0123456789X").Ok(); },
     1, "0123456789"},
    {"FiftyCharactersAtCapacityFiftyOne", 51,
     [](DialogAnswer a) { return a.Type(std::string(50, 'x') + "Y").Ok(); }, 1,
     std::string(50, 'x')},
    {"SpacesAndLettersAreHandedBack", 11, [](DialogAnswer a) { return a.Type("  a b ").Ok(); }, 1,
     "  a b "},
    {"APastedLineEndCutsTheText", 11, [](DialogAnswer a) { return a.Type("PO1\r\n*9999").Ok(); }, 1,
     "PO1"},
    {"APastedLoneLineFeedCutsTheText", 11, [](DialogAnswer a) { return a.Type("PO1\n*9").Ok(); }, 1,
     "PO1"},
    {"CancelLeavesTheText", 11, [](DialogAnswer a) { return a.Type("new").Cancel(); }, 2, "old"},
    {"CloseBoxLeavesTheText", 11, [](DialogAnswer a) { return a.Type("new").CloseBox(); }, 2,
     "old"},
};

class Prompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(Prompt, HandsBackTheTextOnlyOnOk) {
    const PromptCase& row = GetParam();
    fake::FakeHost host;
    host.Answer(row.User(test::Prompt("Some Caption")));
    std::string text = "old";
    EXPECT_EQ(RunPrompt(host, "Some Caption", "Enter Something:", text, row.Capacity), row.Result);
    EXPECT_EQ(text, row.Text);
    // Stops the test here if fewer than two entries were logged, as the indexing below would then
    // read past the end.
    ASSERT_GE(host.Log().size(), 2u);
    EXPECT_EQ(host.Log()[0], "focus 101 all-selected");
    EXPECT_EQ(host.Log()[1], "dialog PROMPT owner=window caption=\"Some Caption\" 101=\"old\"/" +
                                 std::to_string(row.Capacity - 1) + " 100=\"Enter Something:\"");
}

INSTANTIATE_TEST_SUITE_P(Answers, Prompt, ::testing::ValuesIn(PromptCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A text read from a file may hold a lone line feed; the edit opens with its first line only,
// so OK never hands a line end back.
TEST(PromptText, AnOfferedTextWithALineEndComesBackAsItsFirstLine) {
    fake::FakeHost host;
    host.Answer(test::Prompt("DESCRIPTION").Ok());
    std::string text = "Claw hammer\nsteel";
    EXPECT_EQ(RunPrompt(host, "DESCRIPTION", "Enter Product Description:", text, 51), 1);
    EXPECT_EQ(text, "Claw hammer");
}

// Both prompts share one host, so a leftover "typed" from the first would show up as the second's
// offered text in place of "two".
TEST(PromptInARow, EachPromptIsANewDialogCarryingOnlyTheCallersText) {
    fake::FakeHost host;
    host.Answer(test::Prompt("First").Type("typed").Ok());
    host.Answer(test::Prompt("Second").Ok());
    std::string first = "one";
    std::string second = "two";
    EXPECT_EQ(RunPrompt(host, "First", "A:", first, 11), 1);
    EXPECT_EQ(RunPrompt(host, "Second", "B:", second, 51), 1);
    EXPECT_EQ(first, "typed");
    EXPECT_EQ(second, "two");
    EXPECT_EQ(host.Shown(),
              (std::vector<std::string>{
                  "dialog PROMPT owner=window caption=\"First\" 101=\"one\"/10 100=\"A:\"",
                  "dialog PROMPT owner=window caption=\"Second\" 101=\"two\"/50 100=\"B:\"",
              }));
}

}  // namespace
}  // namespace tw
