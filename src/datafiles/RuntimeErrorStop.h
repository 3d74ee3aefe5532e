// The stop after a failed data-file step: a system-modal stop box
// "Runtime error %d at %04X:%04X." and the end of the program with the error number.
// Not responsible for finding out that a step failed; DataFileReader and DataFileWriter do.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Host.h"
#include "platform/PosixFiles.h"

namespace tw {

// Every checked file step. The two numbers of the stop message are the step's kind and its
// place within that kind, from the one table in RuntimeErrorStop.cpp, so a given message
// always names the same step.
enum class FileStep : std::uint16_t {
    OpenForReading,
    OpenForAppending,
    AppendTrimRead,
    AppendTrimCut,
    CreateScratch,
    ReadField,
    SkipLine,
    AtEnd,
    WriteField,
    EndLine,
    WriteInteger,
    CloseFlush,
    CloseHandle,
    ReplaceFlush,
    ReplaceSync,
    ReplaceClose,
    ReplaceRename,
    ReplaceSyncDirectory,
    ReplaceAccess,
    ReplaceBackup,
    AppendLineEnd,
    AppendSync,
};

struct FileStepCode {
    std::uint16_t Kind;  // the kind of step: 1 open, 2 read, 3 write, 4 close, 5 replace, 6 backup
    std::uint16_t Step;  // the step within its kind
};

FileStepCode CodeOfFileStep(FileStep step);

// The program's error number for an operating-system error (errno): 2 missing file,
// 3 missing path, 4 too many open files, 5 access denied, 101 disk full / short write,
// otherwise the system's own number.
int ErrorNumberFromErrno(int systemError);

// The program's error number for a failed call: ErrorNumberFromErrno of the system's error, and
// 140 for a file that is not a regular file (no system error has that number; it fits an exit
// code).
int ErrorNumberOf(SystemError error);

// "Runtime error 2 at 0003:0010."
std::string RuntimeErrorText(int errorNumber, FileStepCode code);

[[noreturn]] void RuntimeErrorStop(Host& host, int errorNumber, FileStepCode code);

// The stop for `step`, failed with `error`.
[[noreturn]] void RuntimeErrorStop(Host& host, FileStep step, SystemError error);

}  // namespace tw
