// /cx show dequeuelog file=<path>: the controller's debug-queue log, its
// header and contents as read, into a file.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class FileHandle;

class DeqLgCp : public JqCliRootCp {
public:
    DeqLgCp() = default;

    int process(CommandContext& context) override;

    // One debug-queue read into the buffer; a read that delivers fewer bytes
    // than asked for fails.
    int sendTTYLogCmd(uint32_t dataLength, uint32_t mailboxWord0, uint32_t mailboxWord1, void* buffer,
                      CpController* controller);

private:
    // Writes the bytes as one item; false (the reply out, the file closed) when that fails.
    bool writeItem(const void* bytes, uint32_t length, FileHandle* file);
};
