/*
 * Hands out malloc'd blocks and records each live one in a set, so Free releases only its own
 * blocks and counts any other pointer. ShellGetMalloc returns the seam's replacement when one is
 * set, otherwise one process-wide allocator made on first use.
 */
#include "platform/shell/ShellAllocator.h"

#include <cstdlib>
#include <new>
#include <utility>

ShellAllocator::~ShellAllocator()
{
    // Whatever is still out at the end goes back with the allocator.
    for (void *block : FLive)
        std::free(block);
}

void *ShellAllocator::Alloc(std::size_t size)
{
    void *block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    FLive.insert(block);
    ++FAllocations;
    return block;
}

void ShellAllocator::Free(void *block)
{
    if (!block)
        return;
    // erase returns 0 for a pointer not in the live set (never handed out here, or already freed),
    // so a second Free of the same block is counted, not passed to free.
    if (FLive.erase(block) == 0) {
        ++FForeignFrees;
        return;
    }
    ++FFrees;
    std::free(block);
}

ReplaceableSeam<std::shared_ptr<ShellAllocator>> &ShellAllocatorSeam()
{
    static ReplaceableSeam<std::shared_ptr<ShellAllocator>> seam;
    return seam;
}

std::shared_ptr<ShellAllocator> ShellGetMalloc()
{
    if (const std::shared_ptr<ShellAllocator> &replacement = ShellAllocatorSeam().Replacement())
        return replacement;
    static const std::shared_ptr<ShellAllocator> processDefault = std::make_shared<ShellAllocator>();
    return processDefault;
}
