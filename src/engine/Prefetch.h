#pragma once
#include <cstddef>

namespace sparvel {

// Asks for the cache line at `address` to be read in ahead of its use.
inline void prefetchLine(const void* address) {
    // GCC takes a function that only prefetches for one without effect and
    // drops the calls to it; the empty statement that "uses" the address
    // keeps them.
    asm volatile("" : : "r"(address));
    __builtin_prefetch(address);
}

// Asks for every cache line of `value` to be read in.
template <typename Value>
void prefetchLines(const Value& value) {
    const char* bytes = reinterpret_cast<const char*>(&value);
    for (size_t offset = 0; offset < sizeof(Value); offset += 64) prefetchLine(bytes + offset);
    prefetchLine(bytes + sizeof(Value) - 1);
}

}  // namespace sparvel
