// Drive-security keys: create (also with an external key manager), rekey,
// recovery from escrow, verify, destroy, and the key the controller suggests.
// Keys, pass phrases and key identifiers are never logged; every record that
// carried one is cleared before it is released. A text that does not fit its
// field is refused, not cut.
#include <cstring>
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxSecurityKey.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

using adpq::mailbox;

namespace {
// Written through a volatile pointer because a compiler may drop a plain memset on memory that is
// not read again, and the secret would then stay behind.
void wipe(void* buffer, size_t size) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(buffer);
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

// Copies a text with its terminator into a zeroed field; false when it does not fit.
bool putText(char* field, size_t width, const std::string& text) {
    // A text exactly as long as the field is refused too, since its last byte has to stay zero as
    // the terminator: a field of 32 takes at most 31 characters. A refused text leaves the field
    // untouched.
    if (text.size() >= width)
        return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

HX_DCMD_MBOX modeMailbox(uint32_t mode) {
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[0] = static_cast<uint8_t>(mode);
    return mbox;
}
} // namespace

// Clears the record whether or not the command succeeded, so it cannot be sent a second time; a
// retry has to build it again.
uint32_t AdapterDataQmx::sendKeyRecord(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* record,
                                       uint32_t size) {
    uint32_t status = sendSized(opcode, mbox, record, size, size);
    wipe(record, size);
    return status;
}

// All three texts are checked before anything is sent, so the controller never sees a partly
// filled record.
uint32_t AdapterDataQmx::createLockKey(const std::string& securityKey, const std::string& passphrase,
                                       const std::string& keyId, uint32_t mode) {
    DebugScope scope("AdapterDataQmx::createLockKey");
    HX_LOCK_KEY_CREATE_PARAMS params = {};
    if (!putText(params.securityKey, sizeof(params.securityKey), securityKey) ||
        !putText(params.passPhrase, sizeof(params.passPhrase), passphrase) ||
        !putText(params.keyId, sizeof(params.keyId), keyId)) {
        // When a later text is refused, the ones before it are already in params, so the record
        // has to be cleared on this path as well.
        wipe(&params, sizeof(params));
        debugLog(2, "AdapterDataQmx::createLockKey a text does not fit its field");
        return kAdpFailure;
    }
    return scope.exit(
        sendKeyRecord(HX_DCMD_CTRL_LOCK_KEY_CREATE, modeMailbox(mode), &params, sizeof(params)));
}

// Uses the same command as createLockKey but takes no text from the caller: the record goes out
// zeroed and mode is the one thing passed on.
uint32_t AdapterDataQmx::createLockKeyUseEKMS(uint32_t mode) {
    DebugScope scope("AdapterDataQmx::createLockKeyUseEKMS");
    HX_LOCK_KEY_CREATE_PARAMS params = {};
    return scope.exit(
        sendKeyRecord(HX_DCMD_CTRL_LOCK_KEY_CREATE, modeMailbox(mode), &params, sizeof(params)));
}

namespace {
// Zeroes the record itself, so callers may hand in an uninitialised one. On false nothing of the
// key was copied, which is why they can return without wiping.
bool keyRecord(HX_LOCK_KEY_PARAMS* params, const std::string& key) {
    std::memset(params, 0, sizeof(*params));
    return putText(params->key, sizeof(params->key), key);
}
} // namespace

uint32_t AdapterDataQmx::rekeyLock(const std::string& key) {
    DebugScope scope("AdapterDataQmx::rekeyLock");
    HX_LOCK_KEY_PARAMS params;
    if (!keyRecord(&params, key))
        return kAdpFailure;
    return scope.exit(sendKeyRecord(HX_DCMD_CTRL_LOCK_KEY_REKEY, mailbox(), &params, sizeof(params)));
}

// Same command as rekeyLock, with the key field left zero in place of a key from the caller.
uint32_t AdapterDataQmx::RekeyLockKeyinEKMS() {
    DebugScope scope("AdapterDataQmx::RekeyLockKeyinEKMS");
    HX_LOCK_KEY_PARAMS params = {};
    return scope.exit(sendKeyRecord(HX_DCMD_CTRL_LOCK_KEY_REKEY, mailbox(), &params, sizeof(params)));
}

uint32_t AdapterDataQmx::lockKeyFromEscrow(const std::string& key) {
    DebugScope scope("AdapterDataQmx::lockKeyFromEscrow");
    HX_LOCK_KEY_PARAMS params;
    if (!keyRecord(&params, key))
        return kAdpFailure;
    return scope.exit(sendKeyRecord(HX_DCMD_CTRL_LOCK_KEY_FROM_ESCROW, mailbox(), &params, sizeof(params)));
}

// The one command among those built with keyRecord that also passes a mode, in byte 0 of the
// mailbox.
uint32_t AdapterDataQmx::verifyLockKey(const std::string& key, uint32_t mode) {
    DebugScope scope("AdapterDataQmx::verifyLockKey");
    HX_LOCK_KEY_PARAMS params;
    if (!keyRecord(&params, key))
        return kAdpFailure;
    return scope.exit(
        sendKeyRecord(HX_DCMD_CTRL_LOCK_KEY_VERIFY, modeMailbox(mode), &params, sizeof(params)));
}

// Carries no record, so it goes straight to sendSized and there is nothing to wipe.
uint32_t AdapterDataQmx::destroyLockKey() {
    DebugScope scope("AdapterDataQmx::destroyLockKey");
    return sendSized(HX_DCMD_CTRL_LOCK_KEY_DESTROY, mailbox(), nullptr, 0, 0);
}

// key is assigned on success and otherwise keeps its content. The local buffer is wiped in both
// cases, but the copy in *key is the caller's to clear.
uint32_t AdapterDataQmx::getSuggestedSecurityKey(std::string* key) {
    DebugScope scope("AdapterDataQmx::getSuggestedSecurityKey");
    char buffer[kHxSuggestedKeySize] = {};
    uint32_t status = sendSized(HX_DCMD_CTRL_LOCK_KEY_SUGGEST, mailbox(), buffer, 0, sizeof(buffer));
    if (status == 0) {
        // The search stops one byte short of the buffer, so the last byte is never taken as part
        // of the key, even if no terminator came back.
        if (key)
            key->assign(buffer, strnlen(buffer, sizeof(buffer) - 1));
    }
    wipe(buffer, sizeof(buffer));
    return status;
}
