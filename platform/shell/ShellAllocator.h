#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <cstddef>
#include <memory>
#include <unordered_set>

// The shell's task allocator: every buffer the shell hands out (wide names)
// and every text a control keeps for the shell's sake (node paths) comes from
// it and goes back to it. It counts what it hands out and takes back, and
// refuses (and counts) a pointer it does not own instead of corrupting the heap.
class ShellAllocator
{
public:
    ShellAllocator() = default;
    ~ShellAllocator();
    ShellAllocator(const ShellAllocator &) = delete;
    ShellAllocator &operator=(const ShellAllocator &) = delete;

    // size writable bytes (at least one byte, so that every call is counted).
    void *Alloc(std::size_t size);
    // Releases memory from Alloc; nullptr is ignored.
    void Free(void *block);

    std::size_t Allocations() const { return FAllocations; }
    std::size_t Frees() const { return FFrees; }
    std::size_t Live() const { return FLive.size(); }
    std::size_t ForeignFrees() const { return FForeignFrees; }

private:
    std::unordered_set<void *> FLive;
    std::size_t FAllocations = 0;
    std::size_t FFrees = 0;
    std::size_t FForeignFrees = 0;
};

// The allocator the shell uses now. Holding the pointer keeps it alive for
// the operation, the way a caller holds the shell's allocator interface.
std::shared_ptr<ShellAllocator> ShellGetMalloc();

// An allocator in place of the shell's own (a fresh one gives a test clean
// counts); without a replacement, the process's default allocator.
ReplaceableSeam<std::shared_ptr<ShellAllocator>> &ShellAllocatorSeam();
