#include "output/FileIO.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

FILE* streamOf(FileHandle* handle) {
    FileHandleLibStdC* own = dynamic_cast<FileHandleLibStdC*>(handle);
    return own ? own->getStream() : nullptr;
}

} // namespace

FileIO* FileIO::getInstance() {
    static FileIOLibStdC instance;
    return &instance;
}

FileHandle* FileIOLibStdC::open(const char* path, const char* mode) {
    if (!path || !mode)
        return nullptr;
    FILE* file = fopen(path, mode);
    if (!file)
        return nullptr;
    FileHandleLibStdC* handle = new FileHandleLibStdC(file);
    if (!handle)
        fclose(file);
    return handle;
}

int FileIOLibStdC::close(FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file)
        return 0;
    int result = fclose(file);
    delete handle;
    return result;
}

uint32_t FileIOLibStdC::read(void* buffer, uint32_t size, uint32_t count, FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file || !buffer)
        return 0;
    return static_cast<uint32_t>(fread(buffer, size, count, file));
}

uint32_t FileIOLibStdC::write(const void* buffer, uint32_t size, uint32_t count, FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file || !buffer)
        return 0;
    return static_cast<uint32_t>(fwrite(buffer, size, count, file));
}

int FileIOLibStdC::seek(FileHandle* handle, int32_t offset, int32_t origin) {
    FILE* file = streamOf(handle);
    if (!file)
        return 0;
    int whence = origin;
    if (origin == kSeekStart)
        whence = SEEK_SET;
    else if (origin == kSeekEnd)
        whence = SEEK_END;
    return fseek(file, offset, whence);
}

long FileIOLibStdC::tell(FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file)
        return 0;
    return ftell(file);
}

int FileIOLibStdC::printf(FileHandle* handle, const char* format, ...) {
    FILE* file = streamOf(handle);
    if (!file || !format)
        return 0;
    va_list args;
    va_start(args, format);
    int result = vfprintf(file, format, args);
    va_end(args);
    return result;
}

char* FileIOLibStdC::gets(char* buffer, int32_t size, FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file || !buffer || size <= 0)
        return nullptr;
    return fgets(buffer, size, file);
}

int FileIOLibStdC::error(FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file)
        return 0;
    return ferror(file);
}

int FileIOLibStdC::scanf(FileHandle* handle, const char* format, ...) {
    FILE* file = streamOf(handle);
    if (!file || !format)
        return 0;
    va_list args;
    va_start(args, format);
    int result = vfscanf(file, format, args);
    va_end(args);
    return result;
}

int FileIOLibStdC::eof(FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file)
        return 0;
    return feof(file);
}

int FileIOLibStdC::remove(const char* path) {
    return path ? ::remove(path) : -1;
}

int FileIOLibStdC::rename(const char* oldPath, const char* newPath) {
    if (!oldPath || !newPath)
        return -1;
    return ::rename(oldPath, newPath);
}

FileHandle* openFileNoFollow(const char* path, const char* mode) {
    if (!path || !mode || !*mode)
        return nullptr;
    int flags = 0;
    bool plus = strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        flags = plus ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        errno = EINVAL;
        return nullptr;
    }
    int fd = ::open(path, flags | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, mode);
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    FileHandleLibStdC* handle = new FileHandleLibStdC(file);
    if (!handle)
        fclose(file);
    return handle;
}
