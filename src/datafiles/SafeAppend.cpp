#include "datafiles/SafeAppend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "datafiles/LineScanner.h"

namespace tw {

namespace {

constexpr std::size_t TrimWindow = 128;

}  // namespace

PreparedAppend PrepareAppend(int descriptor) {
    PreparedAppend prepared;
    off_t& length = prepared.Length;
    auto failed = [](FileStep step, SystemError error) { return PreparedAppend{{step, error}, 0}; };
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        return failed(FileStep::AppendTrimRead, SystemError::Last());
    const auto size = static_cast<std::size_t>(info.st_size);
    const std::size_t window = size < TrimWindow ? size : TrimWindow;
    char tail[TrimWindow];
    std::size_t got = 0;
    while (got < window) {
        ssize_t n =
            ::pread(descriptor, tail + got, window - got, static_cast<off_t>(size - window + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(FileStep::AppendTrimRead, SystemError::Last());
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    length = static_cast<off_t>(size);
    // A Ctrl-Z near the end (an editor's end mark) would hide everything appended after it.
    for (std::size_t i = 0; i < got; ++i) {
        if (tail[i] == CtrlZ) {
            length = static_cast<off_t>(size - window + i);
            if (::ftruncate(descriptor, length) != 0)
                return failed(FileStep::AppendTrimCut, SystemError::Last());
            got = i;
            break;
        }
    }
    // A file edited by hand may end without a line end; the next record must not be glued
    // to its last line.
    if (length == 0)
        return prepared;
    char last = got > 0 ? tail[got - 1] : '\0';
    if (got == 0) {
        for (;;) {
            ssize_t n = ::pread(descriptor, &last, 1, length - 1);
            if (n == 1)
                break;
            if (n < 0 && errno == EINTR)
                continue;
            return failed(FileStep::AppendTrimRead, SystemError::Of(n < 0 ? errno : EIO));
        }
    }
    if (last == '\r' || last == '\n')
        return prepared;
    if (const SystemError error = WriteAll(descriptor, "\r\n"); !error.Ok()) {
        CutBackAppend(descriptor, length);
        return failed(FileStep::AppendLineEnd, error);
    }
    return prepared;
}

void CutBackAppend(int descriptor, off_t length) {
    // Should even this fail, the stop that follows is all that is left to do.
    while (::ftruncate(descriptor, length) != 0 && errno == EINTR) {
    }
}

}  // namespace tw
