// Wires the command line, the real Qt host and the application together and runs them.
#include <iostream>

#include "app/CommandLine.h"
#include "app/InvoiceApp.h"
#include "platform/qt/QtHost.h"

int main(int argc, char** argv) {
    // Read before the toolkit starts, so --help and --version need no display.
    const tw::CommandLine line = tw::ParseCommandLine(argc, argv);
    if (line.What != tw::CommandLine::Action::Run)
        return tw::AnswerWithoutWindow(line, std::cout, std::cerr);

    // Every word was the program's own; the toolkit gets none to read as its options.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    tw::QtHost host(toolkitArgc, toolkitArgv);
    return tw::RunInvoiceApp(host, line.Folder);
}
