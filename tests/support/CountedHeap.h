// Every heap block of a test program counted, so that what a reading holds is an exact figure,
// never a timed one: the bytes in use now, and the most in use since the last ResetPeak. The
// global operator new and delete are replaced here, so one file of a test program includes
// this header, and only one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// The bytes of the blocks now in use, and the most in use since the last ResetPeak.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front of it, so that the plain delete can count it off.
constexpr std::size_t SizeRoom = alignof(std::max_align_t);

void ResetPeak() {
    peakBytes = liveBytes.load();
}

}  // namespace

// The replacements below are a matched pair over malloc and free; the compiler, seeing
// them inlined into a caller, takes free after new for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// For the same reason it takes the size in front of a block it sees made as a local object
// for a read outside that object.
#pragma GCC diagnostic ignored "-Warray-bounds"

void* operator new(std::size_t size) {
    void* block = std::malloc(size + SizeRoom);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t live = liveBytes += size;
    std::size_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + SizeRoom;
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - SizeRoom;
    liveBytes -= *static_cast<std::size_t*>(block);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}

// The nothrow forms too (std::stable_sort takes its buffer with one): a sanitizer's runtime
// would otherwise hand out such a block itself, and the plain delete above would look for a
// size in front of it that is not there.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    operator delete(pointer);
}
