// File access: every file outside the debug log goes through FileIO, whose only
// implementation maps the operations onto the C library's buffered streams.
// Opening never blocks: a FIFO or another file that is neither regular nor a
// character device is refused at once.
#pragma once
#include <cstdint>
#include <cstdio>

class FileHandle {
public:
    virtual ~FileHandle() {}
};

class FileHandleLibStdC : public FileHandle {
public:
    FileHandleLibStdC() : stream(nullptr) {}
    explicit FileHandleLibStdC(FILE* file) : stream(file) {}
    FILE* getStream() const { return stream; }
    void setStream(FILE* file) { stream = file; }
    // Where writes go when not to the stream itself (an append held until commit).
    FILE* getWriteStream() const { return writeStream ? writeStream : stream; }
    void setWriteStream(FILE* file) { writeStream = file; }

private:
    FILE* stream;
    FILE* writeStream = nullptr;
};

// Origins of seek: kSeekStart and kSeekEnd; any other value is passed to fseek.
enum { kSeekStart = -2, kSeekEnd = -1 };

class FileIO {
public:
    static FileIO* getInstance();

    virtual FileHandle* open(const char* path, const char* mode) = 0;
    virtual int close(FileHandle* handle) = 0;
    virtual uint32_t read(void* buffer, uint32_t size, uint32_t count, FileHandle* handle) = 0;
    virtual uint32_t write(const void* buffer, uint32_t size, uint32_t count, FileHandle* handle) = 0;
    virtual int seek(FileHandle* handle, int32_t offset, int32_t origin) = 0;
    // The position in bytes (files past 4 GiB too); -1 on failure.
    virtual int64_t tell(FileHandle* handle) = 0;
    virtual int printf(FileHandle* handle, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    virtual char* gets(char* buffer, int32_t size, FileHandle* handle) = 0;
    virtual int error(FileHandle* handle) = 0;
    virtual int scanf(FileHandle* handle, const char* format, ...) __attribute__((format(scanf, 3, 4))) = 0;
    virtual int eof(FileHandle* handle) = 0;
    virtual int remove(const char* path) = 0;
    virtual int rename(const char* oldPath, const char* newPath) = 0;
    virtual ~FileIO() {}
};

class FileIOLibStdC : public FileIO {
public:
    FileHandle* open(const char* path, const char* mode) override;
    int close(FileHandle* handle) override;
    uint32_t read(void* buffer, uint32_t size, uint32_t count, FileHandle* handle) override;
    uint32_t write(const void* buffer, uint32_t size, uint32_t count, FileHandle* handle) override;
    int seek(FileHandle* handle, int32_t offset, int32_t origin) override;
    int64_t tell(FileHandle* handle) override;
    int printf(FileHandle* handle, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    char* gets(char* buffer, int32_t size, FileHandle* handle) override;
    int error(FileHandle* handle) override;
    int scanf(FileHandle* handle, const char* format, ...) override __attribute__((format(scanf, 3, 4)));
    int eof(FileHandle* handle) override;
    int remove(const char* path) override;
    int rename(const char* oldPath, const char* newPath) override;
};

// What a file opened by path must be: a regular file, unless a character device
// is allowed too; a trusted one is also owned by the effective user or root and
// not writable by group or others (it steers or records what a root process does).
enum { kRegularOnly = 0, kAllowCharDevice = 1, kTrustedOwner = 2 };
// Why the open file fails the rules (a short phrase), or null when it passes.
const char* fileRefusal(int fd, unsigned rules);

// The opens below take fopen's modes ("r", "rb", "a", "w+" ...), never block (a
// FIFO or a device answers at once) and refuse what fails their rules.

// A regular file whose last component is no symbolic link. Used for the files
// that a root process appends to, rotates or reads in the current directory.
FileHandle* openFileNoFollow(const char* path, const char* mode);
// The same, trusted (kTrustedOwner); a new file is created with mode 0644.
// refusal, when given, receives the reason a file that opened was refused.
FileHandle* openTrustedFileNoFollow(const char* path, const char* mode, const char** refusal);
// A file the user named (what FileIOLibStdC::open opens): links are followed; a
// regular file or a character device (such as /dev/full).
FileHandle* openOutputFile(const char* path, const char* mode);
