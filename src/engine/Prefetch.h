#pragma once

namespace sparvel {

// Asks for the cache line at `address` to be read in ahead of its use.
inline void prefetchLine(const void* address) {
    // GCC takes a function that only prefetches for one without effect and
    // drops the calls to it; the empty statement that "uses" the address
    // keeps them.
    asm volatile("" : : "r"(address));
    __builtin_prefetch(address);
}

}  // namespace sparvel
