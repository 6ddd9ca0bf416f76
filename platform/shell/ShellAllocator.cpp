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
    if (FLive.erase(block) == 0) {
        ++FForeignFrees;
        return;
    }
    ++FFrees;
    std::free(block);
}

namespace {
std::shared_ptr<ShellAllocator> &CurrentAllocator()
{
    static std::shared_ptr<ShellAllocator> allocator = std::make_shared<ShellAllocator>();
    return allocator;
}
} // namespace

std::shared_ptr<ShellAllocator> ShellGetMalloc()
{
    return CurrentAllocator();
}

std::shared_ptr<ShellAllocator> SetShellAllocator(std::shared_ptr<ShellAllocator> allocator)
{
    if (!allocator)
        allocator = std::make_shared<ShellAllocator>();
    return std::exchange(CurrentAllocator(), std::move(allocator));
}
