// The print job under every print command: the body once per copy, each copy a document of
// its own, nothing after a cancel or after the copy that failed.
#include <gtest/gtest.h>

#include "platform/fake/FakeHost.h"
#include "printing/PrintJob.h"

namespace tw {
namespace {

using fake::FakeHost;
using fake::Message;
using fake::PrintSetupAnswer;

TEST(PrintJob, RunsTheBodyOncePerCopyInsideItsOwnDocument) {
    FakeHost host;
    host.Answer(PrintSetupAnswer::Copies(2));
    int bodies = 0;
    EXPECT_TRUE(RunPrintJob(host, "Invoice 41", [&](Printer& printer) {
        ++bodies;
        for (int page = 0; page < 2; ++page) {
            printer.StartPage();
            printer.PageSurface().DrawText(0, -page, "x");
            printer.EndPage();
        }
    }));
    EXPECT_EQ(bodies, 2);
    ASSERT_EQ(host.Printed().size(), 2u);
    EXPECT_EQ(host.Printed()[1].Pages.size(), 2u);

    host.Answer(PrintSetupAnswer::Cancel());
    EXPECT_FALSE(RunPrintJob(host, "Invoice 41", [&](Printer&) { ++bodies; }));
    EXPECT_EQ(bodies, 2);

    host.Answer(PrintSetupAnswer::Copies(3).FailsToComplete(2, ""));
    host.Answer(Message("Printing failed at copy 2 of 3.").Ok());
    EXPECT_FALSE(RunPrintJob(host, "Invoice 41", [&](Printer&) { ++bodies; }));
    EXPECT_EQ(bodies, 4) << "no copy is tried after the one that failed";
}

}  // namespace
}  // namespace tw
