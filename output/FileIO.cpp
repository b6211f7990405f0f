/*
 * Opens files by path, checks them, and runs reads, writes and positioning on C library streams.
 * The three openers at the end differ only in the flags, creation mode and rules they pass to one
 * shared routine, which opens a descriptor, tests it and wraps it in a handle. The stream
 * operations unwrap that handle first and return 0 or null when it yields no stream. Reads and
 * positioning use the main stream, while writes go to the write stream, which is the same one
 * unless set apart.
 */
#include "output/FileIO.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The cast gives null both for a null handle and for a handle of another class, so callers need
// just one test.
FILE* streamOf(FileHandle* handle) {
    FileHandleLibStdC* own = dynamic_cast<FileHandleLibStdC*>(handle);
    return own ? own->getStream() : nullptr;
}

FILE* writeStreamOf(FileHandle* handle) {
    FileHandleLibStdC* own = dynamic_cast<FileHandleLibStdC*>(handle);
    return own ? own->getWriteStream() : nullptr;
}

} // namespace

// Built on the first call and owned by this function, so callers must not delete it.
FileIO* FileIO::getInstance() {
    static FileIOLibStdC instance;
    return &instance;
}

FileHandle* FileIOLibStdC::open(const char* path, const char* mode) {
    if (!path || !mode)
        return nullptr;
    return openOutputFile(path, mode);
}

// The handle is deleted even when fclose reports an error, such as a failed last flush, so it must
// not be used again. A separate write stream is not closed here.
int FileIOLibStdC::close(FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file)
        return 0;
    int result = fclose(file);
    delete handle;
    return result;
}

// Counts whole items, not bytes: with size 4, count 10 and 22 bytes left it returns 5. A short
// count can mean the end or a failure, which eof and error tell apart.
uint32_t FileIOLibStdC::read(void* buffer, uint32_t size, uint32_t count, FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file || !buffer)
        return 0;
    return static_cast<uint32_t>(fread(buffer, size, count, file));
}

uint32_t FileIOLibStdC::write(const void* buffer, uint32_t size, uint32_t count, FileHandle* handle) {
    FILE* file = writeStreamOf(handle);
    if (!file || !buffer)
        return 0;
    return static_cast<uint32_t>(fwrite(buffer, size, count, file));
}

int FileIOLibStdC::seek(FileHandle* handle, int32_t offset, int32_t origin) {
    FILE* file = streamOf(handle);
    if (!file)
        return 0;
    // Other origins pass unchanged, so SEEK_CUR works as it is.
    int whence = origin;
    if (origin == kSeekStart)
        whence = SEEK_SET;
    else if (origin == kSeekEnd)
        whence = SEEK_END;
    return fseeko(file, static_cast<off_t>(offset), whence);
}

int64_t FileIOLibStdC::tell(FileHandle* handle) {
    FILE* file = streamOf(handle);
    if (!file)
        return 0;
    return static_cast<int64_t>(ftello(file));
}

int FileIOLibStdC::printf(FileHandle* handle, const char* format, ...) {
    FILE* file = writeStreamOf(handle);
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
    FILE* writes = writeStreamOf(handle);
    if (!file)
        return 0;
    // A failed write marks only the write stream, so both are asked when they differ.
    return ferror(file) || (writes != file && ferror(writes));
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

namespace {

// Open flags of an fopen mode; false for a mode fopen does not know.
bool flagsOfMode(const char* mode, int* flags) {
    if (!mode || !*mode)
        return false;
    // The plus may follow the b or precede it: "r+b" and "rb+" both give O_RDWR.
    bool plus = strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        *flags = plus ? O_RDWR : O_RDONLY;
        return true;
    case 'w':
        *flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        return true;
    case 'a':
        *flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        return true;
    default:
        return false;
    }
}

// Opens without blocking (a FIFO or a device never holds the run up), checks
// what was opened and only then hands out a stream.
FileHandle* openChecked(const char* path, const char* mode, int extraFlags, mode_t createMode, unsigned rules,
                        const char** refusal) {
    if (refusal)
        *refusal = nullptr;
    int flags = 0;
    if (!path || !flagsOfMode(mode, &flags)) {
        errno = EINVAL;
        return nullptr;
    }
    int fd = ::open(path, flags | extraFlags | O_NONBLOCK | O_CLOEXEC, createMode);
    if (fd < 0)
        return nullptr;
    // The test works on the open descriptor, not the path, so the file tested is the one used even
    // if the path changes in between.
    const char* why = fileRefusal(fd, rules);
    if (why) {
        ::close(fd);
        if (refusal)
            *refusal = why;
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return nullptr;
    }
    // Left on, O_NONBLOCK could make stream reads and writes on a device fail with EAGAIN instead
    // of waiting.
    int status = fcntl(fd, F_GETFL);
    if (status >= 0)
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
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

} // namespace

const char* fileRefusal(int fd, unsigned rules) {
    struct stat info;
    if (fstat(fd, &info) != 0)
        return "cannot be examined";
    bool device = S_ISCHR(info.st_mode) && (rules & kAllowCharDevice);
    if (!S_ISREG(info.st_mode) && !device)
        return (rules & kAllowCharDevice) ? "is neither a regular file nor a character device"
                                          : "is not a regular file";
    if (rules & kTrustedOwner) {
        if (info.st_uid != geteuid() && info.st_uid != 0)
            return "is owned by another user";
        // Mode 0664 has the group write bit and is refused; 0644 passes.
        if (info.st_mode & (S_IWGRP | S_IWOTH))
            return "is writable by group or others";
    }
    return nullptr;
}

FileHandle* openFileNoFollow(const char* path, const char* mode) {
    return openChecked(path, mode, O_NOFOLLOW, 0666, kRegularOnly, nullptr);
}

// When the open itself fails, refusal is set to null and errno holds the cause.
FileHandle* openTrustedFileNoFollow(const char* path, const char* mode, const char** refusal) {
    // Created so that it passes its own check on the next run, whatever the umask.
    return openChecked(path, mode, O_NOFOLLOW, 0644, kTrustedOwner, refusal);
}

FileHandle* openOutputFile(const char* path, const char* mode) {
    return openChecked(path, mode, 0, 0666, kAllowCharDevice, nullptr);
}
