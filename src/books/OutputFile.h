// A file a mode writes outside the shop, whole or not at all: the bytes go to a scratch file
// beside it, which is synced and renamed over it at the end, so a failed mode leaves no half
// file ("-" is standard output, written as it comes). Not responsible for what is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/ModeHost.h"
#include "platform/Failure.h"
#include "platform/PosixFiles.h"

namespace tw {

class OutputFile {
public:
    explicit OutputFile(ModeHost& host) : host_(host) {}
    ~OutputFile();  // an uncommitted scratch file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Each step's failure is "cannot write FILE: <the system's words>"; once one failed, every
    // later step gives that first failure and writes nothing.
    // Makes the scratch file.
    [[nodiscard]] std::optional<Failure> Open(const std::string& path);
    // Collects bytes and writes them out in large pieces.
    [[nodiscard]] std::optional<Failure> Write(std::string_view bytes);
    // Writes what is left, syncs and renames the scratch file over the file.
    [[nodiscard]] std::optional<Failure> Commit();

private:
    std::optional<Failure> Flush();
    std::optional<Failure> Fail(SystemError error);
    // Where the bytes go: standard output, or the scratch file.
    int Descriptor() const;

    ModeHost& host_;
    std::string path_;
    std::string scratch_;
    bool toStandardOutput_ = false;
    FileDescriptor scratchFile_;
    std::string pending_;
    std::optional<Failure> failure_;
};

// `path` as seen from the folder the program was started in, so that it still names the same
// file once the working directory is the shop's ("-" stays as it is).
std::string FromStartFolder(const std::string& path);

}  // namespace tw
