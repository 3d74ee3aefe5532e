// The stop after a failed data-file step: a system-modal stop box
// "Runtime error %d at %04X:%04X." and the end of the program with the error number.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Host.h"

namespace tw {

// Every checked file step, each with a stable code shown in the stop message.
enum class FileStep : std::uint16_t;

// The program's error number for an operating-system error (errno): 2 missing file,
// 3 missing path, 4 too many open files, 5 access denied, 101 disk full / short write,
// otherwise the system's own number.
int ErrorNumberFromErrno(int systemError);

// "Runtime error 2 at 0003:0010."
std::string RuntimeErrorText(int errorNumber, std::uint16_t segment, std::uint16_t offset);

[[noreturn]] void RuntimeErrorStop(Host& host, int errorNumber, std::uint16_t segment,
                                   std::uint16_t offset);

}  // namespace tw
