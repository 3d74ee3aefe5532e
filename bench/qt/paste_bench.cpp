// A paste of 2,000 and of 32,767 characters (the most a Qt edit holds) with Ctrl+V into the
// description edit of the New Code dialog, which has no length limit and stops at its right
// edge, and into the prompt's edit (the description prompt, 50 characters): the long paste
// against the short one in each edit, and the New Code edit against the prompt for the long
// paste. A timed paste is what the user waits for: the text put on the clipboard, Ctrl+V in the
// emptied edit, and the edit repainted with what it took; a last figure leaves the repaint out.
// Needs a Qt platform for its fonts; with none set it uses the offscreen one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

#include "../PairedRuns.h"
#include "QtBench.h"
#include "platform/qt/QtDialogWindow.h"
#include "resources/ControlIds.h"
#include "resources/ProductCodeTemplate.h"
#include "resources/PromptTemplates.h"

namespace {

using namespace tw::bench;

constexpr int ShortPaste = 2000;
constexpr int LongPaste = 32767;
constexpr int DescriptionPromptLimit = 50;

// Words and blanks, as a description copied from somewhere else reads.
QString PastedText(int length) {
    return QStringLiteral("Widget deluxe, brass ").repeated(length / 21 + 1).left(length);
}

// A dialog window of the program, shown, without a dialog object behind it: its edits take
// keys and pastes as in the running program.
class ShownDialog {
public:
    explicit ShownDialog(const tw::DialogTemplate& dialogTemplate)
        : window_(dialogTemplate, nullptr, nullptr, nullptr) {
        window_.show();
        QApplication::processEvents();
    }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(window_.Control(id)); }
    tw::qt::QtDialogWindow& Window() { return window_; }

private:
    tw::qt::QtDialogWindow window_;
};

enum class Repaint { With, Without };

void PasteInto(QLineEdit* edit, const QString& text, Repaint repaint) {
    QGuiApplication::clipboard()->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(edit, &release);
    if (repaint == Repaint::With)
        edit->repaint();
}

void PasteIntoTheEdits(benchmark::State& state) {
    ShownDialog newCode(tw::ProductCodeTemplate());
    ShownDialog prompt(tw::PromptTemplate());
    prompt.Window().LimitText(tw::PromptEditId, DescriptionPromptLimit);
    QLineEdit* description = newCode.Edit(tw::DescriptionEditId);
    QLineEdit* promptEdit = prompt.Edit(tw::PromptEditId);
    if (description == nullptr || promptEdit == nullptr) {
        state.SkipWithError("an edit is missing");
        return;
    }
    const QString shortText = PastedText(ShortPaste);
    const QString longText = PastedText(LongPaste);
    bool allTaken = true;
    // Each paste goes into an emptied edit and must leave a start of the text in it.
    const auto paste = [&](QLineEdit* edit, const QString& text, Repaint repaint = Repaint::With) {
        return [&allTaken, edit, &text, repaint] {
            PasteInto(edit, text, repaint);
            allTaken = allTaken && !edit->text().isEmpty() && text.startsWith(edit->text());
        };
    };
    const auto emptyBoth = [&] {
        description->clear();
        promptEdit->clear();
    };
    const Pair pairs[] = {
        {"paste of 32767 against 2000 characters into the New Code description", "32767", "2000",
         paste(description, longText), paste(description, shortText), emptyBoth},
        {"paste of 32767 against 2000 characters into the prompt", "32767", "2000",
         paste(promptEdit, longText), paste(promptEdit, shortText), emptyBoth},
        {"paste of 32767 characters, the New Code description against the prompt", "New Code",
         "prompt", paste(description, longText), paste(promptEdit, longText), emptyBoth},
        // The edits' own work alone, for the record: the New Code edit measures what fits
        // (twice, to be exact at the edge), which the scrolling prompt never needs to.
        {"paste of 32767 characters without the repaint, the New Code description against the "
         "prompt",
         "New Code", "prompt", paste(description, longText, Repaint::Without),
         paste(promptEdit, longText, Repaint::Without), emptyBoth},
    };
    RunPair(state, pairs[state.range(0)]);
    if (!allTaken)
        state.SkipWithError("a paste left the edit empty or with other text");
}

BENCHMARK(PasteIntoTheEdits)
    ->ArgName("pair")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunQtBenchmarks(argc, argv);
}
