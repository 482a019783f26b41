// Counts every C++ operator new of the process and can make chosen ones fail, so tests and
// benchmarks can check that a frame allocates nothing and that start-up survives no memory.
// Link alloc_counter.cpp into the program itself: it replaces the global operator new and
// delete (all forms), which then also serve the shared libraries.
#pragma once

#include <cstdint>

namespace alloc_counter {

// Calls of any form of operator new since the program started, failed ones included.
std::uint64_t count();

// The next `allowed` calls of operator new succeed, the `failing` after them fail (the
// nothrow forms return null, the others throw std::bad_alloc), later ones succeed again.
// failNone() ends such a plan.
void failAfter(std::uint64_t allowed, std::uint64_t failing);
void failNone();

}  // namespace alloc_counter
