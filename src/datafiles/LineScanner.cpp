#include "datafiles/LineScanner.h"

#include <algorithm>
#include <cstring>

namespace tw {

ScanWindow LineScanner::Reset(const char* data, std::size_t size) {
    const void* mark = size > 0 ? std::memchr(data, CtrlZ, size) : nullptr;
    const bool ctrlZ = mark != nullptr;
    data_ = data;
    size_ = ctrlZ ? static_cast<std::size_t>(static_cast<const char*>(mark) - data) : size;
    crSearchedFrom_ = lfSearchedFrom_ = Unknown;
    return {size_, ctrlZ};
}

}  // namespace tw
