// Partitions and the host's SCSI devices as the IT library sees them.
#pragma once
#include <cstdint>

// Always QV_ERR_INVALID_COMMAND: adapters with initiator-target firmware have
// no partitions of their own.
uint32_t GetPartitionInfoFunc(uint32_t ctrlId, uint8_t deviceNumber, uint8_t* data, uint32_t dataSize);
// Replaces the program name in the buffer (length bytes) by the program's
// path in one of the host's fixed program folders; null when it is in none.
char* GetConfigUtility(char* name, uint32_t length);
// The adapter's SCSI host number from the old driver's proc tree.
uint32_t qv_proc_get_host_no(uint32_t ctrlId, uint32_t* hostNumber);
