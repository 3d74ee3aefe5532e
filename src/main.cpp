// Wires the command line, the hosts and the application together and runs them.
#include <cstdlib>
#include <iostream>

#include "app/InvoiceApp.h"
#include "books/BooksModes.h"
#include "books/CommandLine.h"
#include "books/ModeHost.h"
#include "platform/qt/QtHost.h"

int main(int argc, char** argv) {
    // Read before the toolkit starts, so --help, --version and the books modes need no display.
    const tw::CommandLine line = tw::ParseCommandLine(argc, argv);

    // Every word was the program's own; the toolkit gets none to read as its options.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};

    if (tw::IsBooksMode(line)) {
        if (line.What != tw::CommandLine::Action::Reprint &&
            line.What != tw::CommandLine::Action::Statement) {
            tw::ModeHost host(std::cerr);
            return tw::RunBooksMode(line, host, std::cout, std::cerr);
        }
        // The reprint and the statement draw with the toolkit, on no screen at all.
        // The toolkit's own notes (a runtime folder it had to choose) are no message of the
        // mode's, whose standard error says one line when it fails.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QT_LOGGING_RULES", "*.warning=false", 0);
        tw::QtHost pdfFiles(toolkitArgc, toolkitArgv);
        tw::ModeHost host(std::cerr, &pdfFiles);
        return tw::RunBooksMode(line, host, std::cout, std::cerr);
    }
    if (line.What != tw::CommandLine::Action::Run)
        return tw::AnswerWithoutWindow(line, std::cout, std::cerr);

    tw::QtHost host(toolkitArgc, toolkitArgv);
    return tw::RunInvoiceApp(host, line.Folder);
}
