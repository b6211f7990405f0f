// The stand-in libraries' own allocation: a failed allocation throws
// std::bad_alloc, as the standard library expects, instead of answering null
// as the tool's does (base/Alloc.cpp). The stand-ins build the world's text,
// an image's hex and the parsed world in standard containers, which write
// through the block they are given; with null they would end the run. Linked
// only into the stand-in libraries, from an archive whose symbols the link
// keeps local (--exclude-libs), so every allocation of the stand-ins' own code
// binds here and the tool's stays the tool's. basic_string's members are
// instantiated in the stand-ins too (_GLIBCXX_ASSERTIONS lifts the standard
// library's extern template for it), so string growth binds here as well.
// The sanitizer builds keep the sanitizer's allocator.
#include <cstdlib>
#include <new>

namespace {

void* allocate(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* allocateOrNull(std::size_t size) noexcept {
    return std::malloc(size ? size : 1);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
