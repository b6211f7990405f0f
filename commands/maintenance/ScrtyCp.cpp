#include "commands/maintenance/ScrtyCp.h"

#include "base/ParseResults.h"
#include "commands/maintenance/MaintenanceReply.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

namespace {

// The texts of the last command that named them; they stay for the next
// controller of the same run (/call).
std::string gPassphrase, gSecurityKey, gKeyId, gOldSecurityKey;

// What the key records hold: a key of at most 32 characters (the strength
// rule's limit) and a key id of at most 255 (its buffer with the terminator).
const size_t kMaxKeyLength = 32;
const size_t kMaxKeyIdLength = 255;
// The binding of a key held by an external key manager.
const uint8_t kExternalKeyManager = 4;

bool isSpecial(unsigned char c) {
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

} // namespace

const uint32_t ScrtyCp::kPassphraseAsKeyOem = 0x0A;

int ScrtyCp::validatePasswordStrength(const std::string& text, const char* label) {
    DebugScope scope("ScrtyCp::validatePasswordStrength");
    debugLog(3, "Entering ScrtyCp::validatePasswordStrength for %s", label);
    if (text.size() < 8 || text.size() > kMaxKeyLength)
        return scope.exit(0);
    bool digit = false, lower = false, upper = false, special = false;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        digit = digit || (c >= '0' && c <= '9');
        lower = lower || (c >= 'a' && c <= 'z');
        upper = upper || (c >= 'A' && c <= 'Z');
        special = special || isSpecial(c);
    }
    return scope.exit(digit && lower && upper && special ? 1 : 0);
}

int ScrtyCp::commonCrtChgSecurityKey(uint32_t oem) {
    DebugScope scope("ScrtyCp::commonCrtChgSecurityKey");
    if (gKeyId.size() > kMaxKeyIdLength)
        return scope.exit(-1);
    if (!validatePasswordStrength(gSecurityKey, "Security Key"))
        return scope.exit(-1);
    if (oem != kPassphraseAsKeyOem && !gPassphrase.empty() &&
        !validatePasswordStrength(gPassphrase, "Passphrase"))
        return scope.exit(-1);
    return scope.exit(0);
}

void ScrtyCp::replyEarly(maintenance::MethodRows& rows, const std::string& text) {
    DebugScope scope("ScrtyCp::replyEarly");
    rows.publish(detailedStatus, responseObject);
    handleOuput(1, text);
}

int ScrtyCp::handleChangeSecurityKey(const CommandContext& context) {
    DebugScope scope("ScrtyCp::handleChangeSecurityKey");
    std::string oldKey = gOldSecurityKey;
    maintenance::Target target = maintenance::findAdapter(context);
    if (!target.adapter)
        return scope.exit(-1);
    uint8_t binding = 0;
    target.adapter->getlockKeyBinding(&binding);
    int status = static_cast<int>(target.adapter->createLockKey(gSecurityKey, gPassphrase, gKeyId, 4));
    debugLog(4, "ScrtyCp::handleChangeSecurityKey lockKeyBinding=%d createLockKey(REKEY) ret with=%d",
             binding, status);
    if (status == 0) {
        status = binding == kExternalKeyManager ? static_cast<int>(target.adapter->RekeyLockKeyinEKMS())
                                                : static_cast<int>(target.adapter->rekeyLock(oldKey));
    }
    return scope.exit(status);
}

int ScrtyCp::handleSet(const CommandContext& context, Adapter* adapter, uint32_t oem,
                       maintenance::MethodRows& rows, bool* early) {
    DebugScope scope("ScrtyCp::handleSet");
    *early = true;
    const char* method = "Set Security";
    uint8_t enabled = 0;
    int status = static_cast<int>(adapter->isSecurityEnabled(&enabled));
    if (!enabled) {
        rows.failure(0, method, "Security Not Enabled");
        replyEarly(rows, "");
        return scope.exit(status);
    }
    uint8_t assigned = 0;
    adapter->isLockKeyAssigned(&assigned);
    debugLog(4, "ScrtyCp::process processing lockKeystatus=%d", assigned);
    if (gOldSecurityKey.empty() && assigned && gKeyId.empty()) {
        rows.failure(0, method, "FW Already Has Key");
        replyEarly(rows, "");
        return scope.exit(status);
    }
    if (oem == kPassphraseAsKeyOem && !gPassphrase.empty())
        gSecurityKey = gPassphrase;
    if (gSecurityKey.empty() && !gKeyId.empty()) {
        if (gKeyId.size() > kMaxKeyIdLength) {
            rows.failure(0, "set Keyid", "KeyId Wrong Length");
            replyEarly(rows, "");
            return scope.exit(status);
        }
        *early = false;
        status = static_cast<int>(adapter->setKeyID(&gKeyId));
        if (status == 0)
            rows.success("set Keyid", "Success");
        else
            rows.failure(status, "set Keyid", getfwerrordescription(status));
        return scope.exit(status);
    }
    if (commonCrtChgSecurityKey(oem) != 0) {
        rows.failure(-1, method, "Invalid Key");
        replyEarly(rows, "Invalid Key");
        return scope.exit(-1);
    }
    if (gOldSecurityKey.empty()) {
        *early = false;
        status = static_cast<int>(adapter->createLockKey(gSecurityKey, gPassphrase, gKeyId, 0));
        if (status == 0)
            rows.success("set Key", "Success");
        else
            rows.failure(status, "set Key", "createLockKey failed");
        return scope.exit(status);
    }
    // The old key goes into a record of its own: refused, not cut, when longer.
    if (gOldSecurityKey.size() > kMaxKeyLength) {
        rows.failure(-1, "update Key", "Old Key Wrong Length");
        replyEarly(rows, "");
        return scope.exit(-1);
    }
    *early = false;
    status = handleChangeSecurityKey(context);
    if (status == 0)
        rows.success("update Key", "Success");
    else
        rows.failure(status, "update Key", "rekeyLock failed");
    return scope.exit(status);
}

int ScrtyCp::handleDelete(Adapter* adapter, maintenance::MethodRows& rows, bool* early) {
    DebugScope scope("ScrtyCp::handleDelete");
    uint8_t enabled = 0;
    adapter->isSecurityEnabled(&enabled);
    if (!enabled) {
        *early = true;
        rows.failure(0, "", "Security Not Enabled");
        replyEarly(rows, "");
        return scope.exit(-1);
    }
    const char* method = "delete Key";
    uint8_t assigned = 0;
    adapter->isLockKeyAssigned(&assigned);
    if (!assigned) {
        rows.failure(0, method, "There is no Security key");
        return scope.exit(0);
    }
    int status = static_cast<int>(adapter->destroyLockKey());
    if (status == 0) {
        rows.success(method, "Success");
    } else {
        std::string text = getfwerrordescription(status);
        rows.failure(status, method, text.empty() ? "Delete security key failed" : text);
    }
    return scope.exit(status);
}

int ScrtyCp::handleCompare(Adapter* adapter, maintenance::MethodRows& rows) {
    DebugScope scope("ScrtyCp::handleCompare");
    const char* method = "compare Key";
    // The key goes into a record of its own: refused, not cut, when longer.
    if (gSecurityKey.size() > kMaxKeyLength) {
        rows.failure(-1, method, "Key Wrong Length");
        return scope.exit(-1);
    }
    int status = static_cast<int>(adapter->verifyLockKey(gSecurityKey, 0));
    if (status == 0)
        rows.success(method, "Success");
    else
        rows.failure(status, method, getfwerrordescription(status));
    return scope.exit(status);
}

int ScrtyCp::process(CommandContext& context) {
    DebugScope scope("ScrtyCp::process");
    uint16_t verb = context.command.getTokenId();
    maintenance::MethodRows rows(getCtrlIndex());
    maintenance::Target target = maintenance::findAdapter(context);
    if (!target.manager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance."));
    if (!target.adapter)
        return scope.exit(handleOuput(-1, "Failed to communicate with the adapter."));
    // A controller whose OEM identity cannot be read is taken as any other.
    uint32_t oem = 0;
    if (target.adapter->getOem(&oem) != 0)
        oem = 0;
    KeyValueView& options = context.options;
    debugLog(4, "ScrtyCp::process attr_count=%d OEM=%d tokenId=%d", options.size(), static_cast<int>(oem),
             verb);
    for (int i = 0; i < options.size(); ++i) {
        KeyValue* option = options.at(static_cast<uint32_t>(i));
        if (!option)
            continue;
        debugLog(4, "ScrtyCp::process processing subTokenId=%d", option->getKeyId());
        switch (option->getKeyId()) {
        case TOKEN_KEYID:
            gKeyId = option->getValue();
            break;
        case TOKEN_OLDSECURITYKEY:
            gOldSecurityKey = option->getValue();
            break;
        case TOKEN_PASSPHRASE:
            gPassphrase = option->getValue();
            break;
        case TOKEN_SECURITYKEY:
            gSecurityKey = option->getValue();
            break;
        default:
            break;
        }
    }

    int status = 0;
    bool early = false;
    if (verb == TOKEN_SET)
        status = handleSet(context, target.adapter, oem, rows, &early);
    else if (verb == TOKEN_DELETE)
        status = handleDelete(target.adapter, rows, &early);
    else if (verb == TOKEN_COMPARE)
        status = handleCompare(target.adapter, rows);
    if (early)
        return scope.exit(status);
    rows.publish(detailedStatus, responseObject);
    handleOuput(rows.anyFailed() ? 1 : 0, "");
    return scope.exit(status);
}
