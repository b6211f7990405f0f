// Helpers through which the HBA command processors talk to an adapter's
// library: each wrapper fills one library command record for one request,
// sends it through the library's provider and passes the library status back.
// Every wrapper is given the adapter's library type (15 IT, 16 IR3) and its
// library controller id, and looks the provider up itself.
#pragma once
#include <cstdint>

#include "transport/abi/HxLibRecords.h"

class ITUtils {
public:
    // Status returned when there is no provider for the library type or a
    // buffer is missing; nothing is sent then.
    static const int kNoRequest = -1;

    // The adapter's drive list: the header and the listed entries are copied
    // into out (a whole HX_PD_LIST). The count is held to the list's 256 entries.
    static int GetPdList(uint8_t type, uint32_t ctrlId, HX_PD_LIST* out);
    // The adapter's enclosure list, read into the caller's (zeroed) list.
    // Prints "Invalid controller ID" when the library does not know the id.
    static int GetEnclListFunc(uint8_t type, HX_ENCL_LIST* buffer, uint32_t ctrlId);
    // Sends one library command record (all other fields zero) through the
    // provider of the library type; kNoRequest without a provider. param0 is
    // the first command parameter byte; dataSize, when given, receives the
    // data size the library answered in the record.
    static int sendLibCommand(uint8_t type, uint8_t cmdType, uint8_t cmd, uint32_t ctrlId, uint16_t devId,
                              void* data, uint32_t size, uint8_t param0 = 0, uint32_t* dataSize = nullptr);

private:
    ITUtils() = delete;
};
