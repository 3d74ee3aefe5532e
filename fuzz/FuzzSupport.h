// What every fuzz target shares: writing the input where the program looks for its files, and
// collecting the broken promises of one run as text. Not responsible for where the working
// directory is; the caller (a libFuzzer program or the corpus replay test) chose it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tw::fuzz {

using Bytes = std::span<const std::uint8_t>;

// Replaces `name` in the working directory with exactly `bytes`; false when it could not.
inline bool WriteInputFile(const char* name, Bytes bytes) {
    int descriptor = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(descriptor);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(descriptor) == 0;
}

// The broken promises of one run, one per line; empty when every promise held.
class Findings {
public:
    void Expect(bool holds, std::string_view what) {
        if (!holds) {
            text_ += what;
            text_ += '\n';
        }
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A libFuzzer input as a string, for keys and first lines.
inline std::string_view AsText(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace tw::fuzz
