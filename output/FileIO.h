// File access: every file outside the debug log goes through FileIO, whose only
// implementation maps the operations onto the C library's buffered streams.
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

private:
    FILE* stream;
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
    virtual long tell(FileHandle* handle) = 0;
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
    long tell(FileHandle* handle) override;
    int printf(FileHandle* handle, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    char* gets(char* buffer, int32_t size, FileHandle* handle) override;
    int error(FileHandle* handle) override;
    int scanf(FileHandle* handle, const char* format, ...) override __attribute__((format(scanf, 3, 4)));
    int eof(FileHandle* handle) override;
    int remove(const char* path) override;
    int rename(const char* oldPath, const char* newPath) override;
};

// Opens like FileIO::open ("r", "rb", "a", "w" ...) but refuses a path whose last
// component is a symbolic link. Used for the files that a root process appends
// to, rotates or reads settings from in the current directory.
FileHandle* openFileNoFollow(const char* path, const char* mode);
