#include "datafiles/LineScanner.h"

#include <algorithm>
#include <cstring>

namespace tw {

std::size_t LineScanner::Reset(const char* data, std::size_t size, bool& ctrlZ) {
    const void* mark = size > 0 ? std::memchr(data, CtrlZ, size) : nullptr;
    ctrlZ = mark != nullptr;
    data_ = data;
    size_ = ctrlZ ? static_cast<std::size_t>(static_cast<const char*>(mark) - data) : size;
    crSearchedFrom_ = lfSearchedFrom_ = Unknown;
    return size_;
}

std::size_t LineScanner::Next(char c, std::size_t from, std::size_t& searchedFrom,
                              std::size_t& found) {
    // Between the start of the last search and what it found there is no `c`.
    if (searchedFrom != Unknown && searchedFrom <= from && from <= found)
        return found;
    searchedFrom = from;
    const void* hit = from < size_ ? std::memchr(data_ + from, c, size_ - from) : nullptr;
    found = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data_) : size_;
    return found;
}

std::size_t LineScanner::FindLineEnd(std::size_t from) {
    if (from >= size_)
        return size_;
    return std::min(Next('\r', from, crSearchedFrom_, nextCr_),
                    Next('\n', from, lfSearchedFrom_, nextLf_));
}

}  // namespace tw
