// A file a mode writes outside the shop, whole or not at all: the bytes go to a scratch file
// beside it, which is synced and renamed over it at the end, so a failed mode leaves no half
// file ("-" is standard output, written as it comes). Not responsible for what is written.
#pragma once

#include <string>
#include <string_view>

#include "books/ModeHost.h"
#include "platform/PosixFiles.h"

namespace tw {

class OutputFile {
public:
    explicit OutputFile(ModeHost& host) : host_(host) {}
    ~OutputFile();  // an uncommitted scratch file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with Error() set, when the scratch file cannot be made.
    bool Open(const std::string& path);
    // Collects bytes and writes them out in large pieces; false once a write failed.
    bool Write(std::string_view bytes);
    // Writes what is left, syncs and renames the scratch file over the file.
    bool Commit();
    // "cannot write FILE: <the system's words>"
    const std::string& Error() const { return error_; }

private:
    bool Flush();
    bool Fail(int systemError);
    // Where the bytes go: standard output, or the scratch file.
    int Descriptor() const;

    ModeHost& host_;
    std::string path_;
    std::string scratch_;
    bool toStandardOutput_ = false;
    FileDescriptor scratchFile_;
    std::string pending_;
    std::string error_;
};

// `path` as seen from the folder the program was started in, so that it still names the same
// file once the working directory is the shop's ("-" stays as it is).
std::string FromStartFolder(const std::string& path);

}  // namespace tw
