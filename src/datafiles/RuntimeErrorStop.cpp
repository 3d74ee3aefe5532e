/*
 * Turns a failed file step into the message the user sees and then ends the program. The system's
 * error becomes the program's error number, the step is looked up in the table for its two-part
 * code, and both go into one line of text. Both stop functions end in the same message box and
 * exit, and neither returns to its caller.
 */
#include "datafiles/RuntimeErrorStop.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tw {

namespace {

struct StepEntry {
    FileStep Step;
    FileStepCode Code;
};

// The one table of step codes. The codes are what a user reads out from the stop message,
// so an existing entry never changes; new steps get new codes.
constexpr StepEntry StepTable[] = {
    {FileStep::OpenForReading, {0x0001, 0x0010}},
    {FileStep::OpenForAppending, {0x0001, 0x0030}},
    {FileStep::AppendTrimRead, {0x0001, 0x0031}},
    {FileStep::AppendTrimCut, {0x0001, 0x0032}},
    {FileStep::CreateScratch, {0x0001, 0x0040}},
    {FileStep::ReadField, {0x0002, 0x0010}},
    {FileStep::SkipLine, {0x0002, 0x0020}},
    {FileStep::AtEnd, {0x0002, 0x0030}},
    {FileStep::WriteField, {0x0003, 0x0010}},
    {FileStep::EndLine, {0x0003, 0x0020}},
    {FileStep::WriteInteger, {0x0003, 0x0030}},
    {FileStep::CloseFlush, {0x0004, 0x0010}},
    {FileStep::CloseHandle, {0x0004, 0x0020}},
    {FileStep::ReplaceFlush, {0x0005, 0x0010}},
    {FileStep::ReplaceSync, {0x0005, 0x0020}},
    {FileStep::ReplaceClose, {0x0005, 0x0030}},
    {FileStep::ReplaceRename, {0x0005, 0x0040}},
    {FileStep::ReplaceSyncDirectory, {0x0005, 0x0050}},
    {FileStep::ReplaceAccess, {0x0005, 0x0060}},
    {FileStep::ReplaceBackup, {0x0006, 0x0010}},
    {FileStep::AppendLineEnd, {0x0001, 0x0033}},
    {FileStep::AppendSync, {0x0004, 0x0030}},
};

// The code is printed as two groups of at least four hex digits, so {0x0001, 0x0010} appears as
// 0001:0010.
constexpr std::string_view StopText = "Runtime error %d at %04X:%04X.";
constexpr std::string_view StopCaption = "Error";

}  // namespace

FileStepCode CodeOfFileStep(FileStep step) {
    for (const StepEntry& entry : StepTable) {
        if (entry.Step == step)
            return entry.Code;
    }
    // A step without a table entry still gets a printable code, FFFF:FFFF, which no entry uses.
    return {0xFFFF, 0xFFFF};
}

// Several system errors share one number: a read-only file system and a busy file both give 5, as
// a refused permission does.
int ErrorNumberFromErrno(int systemError) {
    switch (systemError) {
        case ENOENT:
            return 2;
        case ENOTDIR:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case EEXIST:
        case ENOTEMPTY:
        case ETXTBSY:
        case EBUSY:
            return 5;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return 101;
        default:
            // Passed through unchanged, so a number outside the groups above depends on the
            // platform's errno values.
            return systemError;
    }
}

int ErrorNumberOf(SystemError error) {
    constexpr int NotARegularFileNumber = 140;
    return error.What == SystemError::Kind::NotARegularFile ? NotARegularFileNumber
                                                            : ErrorNumberFromErrno(error.Number);
}

std::string RuntimeErrorText(int errorNumber, FileStepCode code) {
    // The longest text is 39 characters, with an 11-character number such as -2147483648 and two
    // four-digit codes, so it fits with its terminating zero.
    char text[64];
    std::snprintf(text, sizeof text, StopText.data(), errorNumber, static_cast<unsigned>(code.Kind),
                  static_cast<unsigned>(code.Step));
    return text;
}

void RuntimeErrorStop(Host& host, int errorNumber, FileStepCode code) {
    // The box comes before EndProgram, since nothing can be shown once the program has ended.
    host.MessageBox(Owner::SystemModal(), RuntimeErrorText(errorNumber, code), StopCaption,
                    MessageIcon::Stop, MessageButtons::Ok);
    host.EndProgram(errorNumber);
    // A host whose EndProgram came back would let the failed command go on; never allow it.
    std::abort();
}

// A full disk during WriteField, for example, gives 101 from ENOSPC and the code 0003:0010, so the
// box reads "Runtime error 101 at 0003:0010."
void RuntimeErrorStop(Host& host, FileStep step, SystemError error) {
    RuntimeErrorStop(host, ErrorNumberOf(error), CodeOfFileStep(step));
}

}  // namespace tw
