// Allocation never throws: a failed allocation prints the out-of-memory line and
// yields null, and every caller tests for it. The sanitizer build keeps the
// sanitizer's own allocator so that it can track every block.
#include <cstdio>
#include <cstdlib>
#include <new>

extern const int gAllocationHooksLinked;
const int gAllocationHooksLinked = 1;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_KEEP_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_KEEP_SANITIZER_ALLOCATOR 1
#endif

#ifndef KELVANE_KEEP_SANITIZER_ALLOCATOR

namespace {

void* allocate(std::size_t size) {
    void* block = malloc(size ? size : 1);
    if (!block)
        puts("!!! SYSTEM IS OUT OF MEMORY !!!");
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void operator delete(void* block) noexcept {
    if (block)
        free(block);
}
void operator delete[](void* block) noexcept {
    if (block)
        free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    if (block)
        free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    if (block)
        free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    if (block)
        free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    if (block)
        free(block);
}

#endif
