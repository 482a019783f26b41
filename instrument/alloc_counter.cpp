// Replacement global operator new and delete that count calls and fail on request.
#include "instrument/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Each form of new ends in allocate, which takes the next number from this shared counter, checks
// it against the failure window and only then asks the C library for memory. The throwing forms go
// through allocateOrThrow, which turns a null into std::bad_alloc, while the nothrow forms hand
// the null back. failAfter sets the window relative to the current count, and each form of delete
// returns its block with free.
std::atomic<std::uint64_t> calls{0};
// Failure plan: calls numbered [failFrom, failUntil) fail. Both 0: none.
std::atomic<std::uint64_t> failFrom{0};
std::atomic<std::uint64_t> failUntil{0};

// Null when this call is planned to fail or malloc has nothing.
void* allocate(std::size_t size, std::size_t alignment)
{
    // fetch_add gives the value before the increment, so the first call is number 0 and no two
    // threads share a number. A call that then fails has already been counted.
    const std::uint64_t number = calls.fetch_add(1, std::memory_order_relaxed);
    if (number >= failFrom.load(std::memory_order_relaxed) &&
        number < failUntil.load(std::memory_order_relaxed))
        return nullptr;
    // malloc(0) may return null, which the callers would take for a failure.
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    // For example, 100 bytes at alignment 64 become 163 / 64 * 64 = 128.
    return std::aligned_alloc(alignment, rounded);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* block = allocate(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace

namespace alloc_counter {

std::uint64_t count() { return calls.load(std::memory_order_relaxed); }

void failAfter(std::uint64_t allowed, std::uint64_t failing)
{
    // With 10 calls counted, allowed 2 and failing 3, calls 10 and 11 succeed, 12 to 14 fail and
    // 15 succeeds.
    const std::uint64_t from = count() + allowed;
    // An end of 0 empties the window while its start moves, so no call is judged by a new start
    // and an old end.
    failUntil.store(0, std::memory_order_relaxed);
    failFrom.store(from, std::memory_order_relaxed);
    failUntil.store(from + failing, std::memory_order_relaxed);
}

void failNone()
{
    failFrom.store(0, std::memory_order_relaxed);
    failUntil.store(0, std::memory_order_relaxed);
}

}  // namespace alloc_counter

// Forms without an alignment argument pass this value, which sends them down the malloc branch.
constexpr std::size_t plainAlignment = alignof(std::max_align_t);

void* operator new(std::size_t size) { return allocateOrThrow(size, plainAlignment); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, plainAlignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, plainAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, plainAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

// Memory from malloc and from aligned_alloc both goes back through free, so the size and alignment
// arguments below are ignored.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
