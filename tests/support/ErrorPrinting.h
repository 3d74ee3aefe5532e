// How a test names the program's results of a failed step in a failure: a SystemError as its
// number and words ("errno 28 (No space left on device)") or as not a regular file, and a
// Failure as its text.
#pragma once

#include <ostream>

#include "platform/Failure.h"
#include "platform/PosixFiles.h"

namespace tw {

inline void PrintTo(const SystemError& error, std::ostream* out) {
    switch (error.What) {
        case SystemError::Kind::None:
            *out << "no error";
            return;
        case SystemError::Kind::NotARegularFile:
            *out << "not a regular file";
            return;
        case SystemError::Kind::System:
            *out << "errno " << error.Number << " (" << error.Words() << ")";
            return;
    }
}

inline void PrintTo(const Failure& failure, std::ostream* out) {
    *out << "failure \"" << failure.Text << "\"";
}

}  // namespace tw
