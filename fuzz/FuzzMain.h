// The libFuzzer side of a target: a private working directory for the data files the target
// writes, and a crash (which libFuzzer keeps as a reproducer) for every broken promise.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzSupport.h"

namespace tw::fuzz {

// Run by libFuzzer once per input. The working directory is the private one only while the
// target runs, so that paths given to libFuzzer (corpus, artifacts) keep their meaning.
inline int RunOneInput(std::string (*target)(Bytes), const std::uint8_t* data, std::size_t size) {
    // Made once per process under $TMPDIR, which the fuzz stage points at a directory it removes.
    static std::string made;
    static const int work = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallywick-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return -1;
        made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }();
    static const int start = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (work < 0 || start < 0 || ::fchdir(work) != 0) {
        std::fputs("fuzz: could not enter a working directory\n", stderr);
        std::abort();
    }
    const std::string findings = target(Bytes(data, size));
    if (::fchdir(start) != 0)
        std::abort();
    if (!findings.empty()) {
        std::fputs(findings.c_str(), stderr);
        std::abort();
    }
    return 0;
}

}  // namespace tw::fuzz

#define TW_FUZZ_TARGET(function)                                                        \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return tw::fuzz::RunOneInput(function, data, size);                             \
    }
