/*
 * Reads one shop file whole into memory and cuts its bytes into numbered lines. ScanShopFile fills
 * Bytes and hands over to ScanLines only when no error came up. The texts in Lines are views into
 * Bytes, so Bytes must stay unchanged for as long as they are used.
 */
#include "app/ShopFileLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafiles/DataFileNames.h"

namespace tw {

namespace {

constexpr char CtrlZ = 26;

}  // namespace

void ScanLines(ScannedFile& file) {
    file.Lines.clear();
    file.CtrlZLine = 0;
    std::string_view bytes = file.Bytes;
    const std::size_t ctrlZ = bytes.find(CtrlZ);
    if (ctrlZ != std::string_view::npos) {
        bytes = bytes.substr(0, ctrlZ);
    }
    std::size_t start = 0;
    int number = 0;
    // "A\r\nB" gives "A" ended by CrLf and "B" ended by None; a line end as the last bytes starts
    // no further, empty line.
    while (start < bytes.size()) {
        const std::size_t stop = bytes.find_first_of("\r\n", start);
        ScannedLine line;
        line.Number = ++number;
        if (stop == std::string_view::npos) {
            line.Text = bytes.substr(start);
            line.End = LineEnd::None;
            start = bytes.size();
        } else {
            line.Text = bytes.substr(start, stop - start);
            if (bytes[stop] == '\n') {
                line.End = LineEnd::Lf;
                start = stop + 1;
            } else if (stop + 1 < bytes.size() && bytes[stop + 1] == '\n') {
                line.End = LineEnd::CrLf;
                start = stop + 2;
            } else {
                line.End = LineEnd::Cr;
                start = stop + 1;
            }
        }
        file.Lines.push_back(line);
    }
    if (ctrlZ != std::string_view::npos && ctrlZ + 1 < file.Bytes.size()) {
        const bool onNewLine = file.Lines.empty() || file.Lines.back().End != LineEnd::None;
        file.CtrlZLine = onNewLine ? number + 1 : number;
    }
}

int ScanShopFile(std::string_view name, ScannedFile& file) {
    file = ScannedFile();
    const std::string path = ResolveDataFileName(name);
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; fstat then turns the pipe
    // away.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    struct stat info {};
    int error = 0;
    if (::fstat(descriptor, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    } else {
        file.Bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // A full buffer must grow before the next read, since asking for 0 bytes gives 0 and would
        // pass for the file's end.
        for (;;) {
            if (done == file.Bytes.size())
                file.Bytes.resize(done + 65536);  // a file that grew while it was read
            const ssize_t n =
                ::read(descriptor, file.Bytes.data() + done, file.Bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = errno;
                break;
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        file.Bytes.resize(done);
    }
    ::close(descriptor);
    if (error == 0)
        ScanLines(file);
    return error;
}

}  // namespace tw
