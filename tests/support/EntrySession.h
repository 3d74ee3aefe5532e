// Scripted entry sessions for the entry tests: a session is the list of what the program
// shows, in order (repaint requests, prompts with their initial texts, message boxes), each
// with what the user does there. The same list gives the fake host its script and the
// transcript the program must produce. Also a shop with a few customers and products, and a
// readable summary of CurrentInvoice.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "entry/AutoInvoice.h"
#include "entry/EnterTax.h"
#include "entry/InvoiceDate.h"
#include "entry/ManualInvoice.h"
#include "model/CurrentInvoice.h"
#include "platform/fake/FakeHost.h"
#include "support/PromptAnswer.h"
#include "support/TempShop.h"

namespace tw::test {

// The program's prompts: caption, prompt text and the most characters the edit takes.
struct PromptShape {
    std::string Prompt;
    int MaxChars;
};

inline const std::map<std::string, PromptShape>& Prompts() {
    static const std::map<std::string, PromptShape> prompts = {
        {"Account Number", {"Enter Account No:", 10}},
        {"ORDER  DATE", {"Enter Order Date:", 10}},
        {"PURCHASE ORDER", {"Enter Purchase Order:", 10}},
        {"CODE  NUMBER", {"Enter Product Code Number:", 10}},
        {"DESCRIPTION", {"Enter Product Description:", 50}},
        {"UNIT PRICE", {"Enter Product Price:", 10}},
        {"QUANITY", {"Enter Quanity of Product:", 10}},
        {"INVOICE  DATE", {"Enter Invoice Date:", 50}},
        {"TAXES", {"Enter Tax for Your Area:", 10}},
    };
    return prompts;
}

// What the user does at a prompt.
struct PromptAction {
    std::optional<std::string> Typed;  // typed over the selected initial text
    bool Confirmed = true;             // OK, or else Cancel
};
inline PromptAction Type(std::string text) {
    return {std::move(text), true};
}
inline PromptAction Keep() {
    return {std::nullopt, true};
}  // OK on the offered text
inline PromptAction Cancel() {
    return {std::nullopt, false};
}
inline PromptAction TypeThenCancel(std::string text) {
    return {std::move(text), false};
}

struct Step {
    enum class Kind { Repaint, Prompt, Message };
    Kind What = Kind::Repaint;
    // Prompt: caption and initial text. Message: caption, text, icon and buttons.
    std::string Caption;
    std::string Text;
    std::string IconAndButtons;
    bool AccountErrorCaption = false;  // the caption depends on the command (see Session)
    PromptAction Action;
    MessageResult Answer = MessageResult::Ok;
};

inline Step MessageStep(std::string caption, std::string text, std::string iconAndButtons,
                        MessageResult answer) {
    Step step;
    step.What = Step::Kind::Message;
    step.Caption = std::move(caption);
    step.Text = std::move(text);
    step.IconAndButtons = std::move(iconAndButtons);
    step.Answer = answer;
    return step;
}

inline Step Repaint() {
    return Step{};
}
inline Step Ask(std::string caption, std::string initial, PromptAction action) {
    Step step;
    step.What = Step::Kind::Prompt;
    step.Caption = std::move(caption);
    step.Text = std::move(initial);
    step.Action = std::move(action);
    return step;
}
// The error box of a rejected input, answered OK.
inline Step Error(std::string text, std::string caption = "ERROR") {
    return MessageStep(std::move(caption), std::move(text), "stop ok", MessageResult::Ok);
}
// The error box that asks whether to go on with a zero.
inline Step ErrorQuestion(std::string text, MessageResult answer) {
    return MessageStep("ERROR", std::move(text), "stop yes-no", answer);
}
inline Step Question(std::string caption, std::string text, MessageResult answer) {
    return MessageStep(std::move(caption), std::move(text), "question yes-no", answer);
}
inline Step Notice(std::string caption, std::string text) {
    return MessageStep(std::move(caption), std::move(text), "question ok", MessageResult::Ok);
}
inline Step CannotFindAccount() {
    Step step = Error("Cannot find Account");
    step.AccountErrorCaption = true;
    return step;
}
inline Step AnotherProduct(MessageResult answer) {
    return Question("More Products?", "Do another Product?", answer);
}
constexpr MessageResult Yes = MessageResult::Yes;
constexpr MessageResult No = MessageResult::No;

using Steps = std::vector<Step>;

inline Steps Join(std::initializer_list<Steps> parts) {
    Steps joined;
    for (const Steps& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Queues the user's side of `steps` and returns the transcript the program must produce.
// `accountErrorCaption` is the caption of "Cannot find Account" for the command under test.
inline std::vector<std::string> Script(fake::FakeHost& host, const Steps& steps,
                                       const std::string& accountErrorCaption = "ERROR") {
    std::vector<std::string> transcript;
    for (const Step& step : steps) {
        switch (step.What) {
            case Step::Kind::Repaint:
                transcript.push_back("invalidate");
                break;
            case Step::Kind::Prompt: {
                auto shape = Prompts().find(step.Caption);
                if (shape == Prompts().end()) {
                    ADD_FAILURE() << "no prompt with caption " << step.Caption;
                    continue;
                }
                transcript.push_back("dialog PROMPT owner=window caption=\"" + step.Caption +
                                     "\" 101=\"" + fake::Escaped(step.Text) + "\"/" +
                                     std::to_string(shape->second.MaxChars) + " 100=\"" +
                                     shape->second.Prompt + "\"");
                fake::DialogAnswer answer = Prompt(step.Caption);
                if (step.Action.Typed)
                    answer.Type(*step.Action.Typed);
                host.Answer(step.Action.Confirmed ? answer.Ok() : answer.Cancel());
                break;
            }
            case Step::Kind::Message: {
                std::string caption = step.AccountErrorCaption ? accountErrorCaption : step.Caption;
                transcript.push_back("message window " + step.IconAndButtons + " caption=\"" +
                                     fake::Escaped(caption) + "\" text=\"" +
                                     fake::Escaped(step.Text) + "\"");
                fake::MessageAnswer answer = fake::Message(step.Text);
                if (step.Answer == MessageResult::Yes)
                    answer.Yes();
                else if (step.Answer == MessageResult::No)
                    answer.No();
                else
                    answer.Ok();
                host.Answer(answer);
                break;
            }
        }
    }
    return transcript;
}

// What the program did, in the form of Script's transcript.
inline std::vector<std::string> Transcript(const fake::FakeHost& host) {
    std::vector<std::string> lines;
    for (const std::string& line : host.Log()) {
        if (line == "invalidate" || line.rfind("message ", 0) == 0 ||
            line.rfind("dialog PROMPT ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// CurrentInvoice in a few readable lines: flags; header; customer; the kept line texts;
// totals; then one line per item of the list.
inline std::vector<std::string> Summary(const CurrentInvoice& invoice) {
    auto flag = [](bool value) { return value ? "1" : "0"; };
    auto quoted = [](const std::string& text) { return "\"" + fake::Escaped(text) + "\""; };
    std::vector<std::string> lines = {
        std::string("flags header=") + flag(invoice.HeaderPresent) +
            " items=" + flag(invoice.ItemsPresent) + " logo=" + flag(invoice.LogoVisible),
        "header account=" + quoted(invoice.AccountText) + " order=" +
            quoted(invoice.OrderDateText) + " invoice=" + quoted(invoice.InvoiceDateText) +
            " po=" + quoted(invoice.PurchaseOrderText),
        "customer " + quoted(invoice.Customer.AccountNumber + "|" + invoice.Customer.CompanyName +
                             "|" + invoice.Customer.POBox + "|" + invoice.Customer.Address + "|" +
                             invoice.Customer.CityStateZip),
        "line code=" + quoted(invoice.CodeText) +
            " description=" + quoted(invoice.DescriptionText) +
            " price=" + quoted(invoice.PriceText) + " quantity=" + quoted(invoice.QuantityText),
        "totals sub=" + quoted(SubtotalText(invoice.Amounts)) +
            " tax=" + quoted(TaxTotalText(invoice.Amounts)) +
            " grand=" + quoted(GrandTotalText(invoice.Amounts)),
    };
    for (const LineItem& item : invoice.Items) {
        lines.push_back("item " + item.Quantity + "|" + item.Code + "|" + item.Description + "|" +
                        item.Price + "|" + item.Tax + "|" + item.Total + "|" + item.EndMark);
    }
    return lines;
}

inline std::vector<std::string> Concat(std::vector<std::string> head,
                                       const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A long line from the file: a PO box of 255 characters, the most a read keeps.
inline std::string LongPOBox() {
    return std::string(255, '9');
}
inline std::string LongDescription() {
    return "Hexagon bolt, zinc plated, 10 mm, box of one hundred pieces";  // 59 characters
}

// A shop holding three customers and five products, with today's date set to the last day
// of December of a year ending in 05.
class EntryShop : public ::testing::Test {
protected:
    void SetUp() override {
        TempShop::WriteFile("win_f1.pas",
                            "A100\r\nAcme Tools\r\n123\r\n1 Main St\r\nSpringfield IL 62701\r\n"
                            "B200\r\nBolt Bros\r\n\r\n2 Side Rd\r\nShelbyville IL 62565\r\n"
                            "C300\r\nCog Co\r\n" +
                                LongPOBox() + "\r\n3 Gear Ln\r\nOgdenville\r\n");
        TempShop::WriteFile("win_f3.pas",
                            "W1\r\nWidget\r\n1.25\r\nYES\r\n"
                            "G2\r\nGadget\r\n4.00\r\nNO\r\n"
                            "SP\r\nSpaced price\r\n12.50 \r\nYES\r\n"
                            "LOW\r\nLower-case tax word\r\n2.00\r\nyes\r\n"
                            "LONG\r\n" +
                                LongDescription() + "\r\n3.00000000E1\r\nYES\r\n");
        host.SetToday(2005, 12, 31);
        MakePreviousInvoice();
    }

    // The invoice a previous entry left on screen: complete, one line, kept texts in place.
    void MakePreviousInvoice() {
        invoice.AccountText = "B200";
        invoice.Customer = {"B200", "Bolt Bros", "", "2 Side Rd", "Shelbyville IL 62565"};
        invoice.OrderDateText = "01/01/94";
        invoice.InvoiceDateText = "January 2, 1994";
        invoice.PurchaseOrderText = "PO-7";
        invoice.TodayText = "01/02/94";
        invoice.CodeText = "G2";
        invoice.DescriptionText = "Gadget";
        invoice.PriceText = "4.00";
        invoice.QuantityText = "3";
        invoice.TaxRate = ParseAmount("0.07");
        invoice.HeaderPresent = true;
        StartNewItemList(invoice);
        invoice.Quantity = 3;
        invoice.Price = ParseAmount("4");
        ApplyLineAmounts(invoice);
        AppendCurrentLine(invoice, "END");
        invoice.ItemsPresent = true;
    }

    TempShop shop;
    fake::FakeHost host;
    CurrentInvoice invoice;
};

// The summary lines of the previous invoice that a new entry leaves alone.
inline const std::string PreviousCustomer =
    "customer \"B200|Bolt Bros||2 Side Rd|Shelbyville IL 62565\"";
inline const std::string PreviousLine =
    "line code=\"G2\" description=\"Gadget\" price=\"4.00\" quantity=\"3\"";
inline const std::string PreviousItem = "item 3|G2|Gadget|4.00|0.00|12.00|END";
inline const std::string AcmeCustomer =
    "customer \"A100|Acme Tools|PO Box 123|1 Main St|Springfield IL 62701\"";
inline const std::string ZeroTotals = "totals sub=\"0.00\" tax=\"0.00\" grand=\"$ 0.00\"";

// Account A100, the order date offered, purchase order PO-8: an accepted header.
inline Steps AcmeHeader() {
    return {
        Repaint(),
        Ask("Account Number", "B200", Type("A100")),
        Ask("ORDER  DATE", "12/31/05", Keep()),
        Ask("PURCHASE ORDER", "PO-7", Type("PO-8")),
    };
}
inline const std::string AcmeHeaderLine =
    "header account=\"A100\" order=\"12/31/05\" invoice=\"12/31/05\" po=\"PO-8\"";

}  // namespace tw::test
