// Drive-security key records sent to the controller: key creation
// (0x01150100) and the one-key record of verify (0x01150500), rekey
// (0x01150700) and recovery from escrow (0x01150800).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_LOCK_KEY_CREATE_PARAMS {
    char securityKey[36]; // 0x00
    char passPhrase[72];  // 0x24
    char keyId[256];      // 0x6C
};

struct HX_LOCK_KEY_PARAMS {
    char key[104]; // 0x00
};
#pragma pack(pop)

// The key identifier travels as a NUL-terminated text in a 256-byte buffer;
// the suggested key comes back the same way.
enum : uint32_t { kHxKeyIdBufferSize = 256, kHxSuggestedKeySize = 256 };

static_assert(sizeof(HX_LOCK_KEY_CREATE_PARAMS) == 364, "HX_LOCK_KEY_CREATE_PARAMS size");
static_assert(offsetof(HX_LOCK_KEY_CREATE_PARAMS, passPhrase) == 36, "passPhrase");
static_assert(offsetof(HX_LOCK_KEY_CREATE_PARAMS, keyId) == 108, "keyId");
static_assert(sizeof(HX_LOCK_KEY_PARAMS) == 104, "HX_LOCK_KEY_PARAMS size");
