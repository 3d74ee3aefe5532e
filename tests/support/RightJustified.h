// The tests' one way to write a field as the data files hold it: right-justified in its column,
// or whole when it is wider than the column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::test {

inline std::string RightJustified(std::string_view text, std::size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + std::string(text);
}

}  // namespace tw::test
