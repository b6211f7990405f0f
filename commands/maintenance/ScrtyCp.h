// /cx set securitykey=... [passphrase=...] [keyid=...] [oldsecuritykey=...],
// /cx set securitykey keyid=..., /cx delete securitykey, /cx compare
// securitykey=...: the controller's drive-security key. No key, old key, pass
// phrase or key id reaches a log or a row.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class CmdObject;
namespace maintenance {
class MethodRows;
}

class ScrtyCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

    // 1 when the text has 8 to 32 characters with a digit, a lower-case and an
    // upper-case letter and a printable punctuation character, else 0.
    static int validatePasswordStrength(const std::string& text, const char* label);
    // The OEM identity whose controllers take the pass phrase as the key.
    static const uint32_t kPassphraseAsKeyOem;

private:
    // 0 when the key id, the key and the pass phrase pass the checks, else -1.
    int commonCrtChgSecurityKey(uint32_t oem);
    int handleSet(const CommandContext& context, Adapter* adapter, uint32_t oem,
                  maintenance::MethodRows& rows, bool* early);
    int handleDelete(Adapter* adapter, maintenance::MethodRows& rows, bool* early);
    int handleCompare(Adapter* adapter, maintenance::MethodRows& rows);
    int handleChangeSecurityKey(const CommandContext& context);
    // The early reply: the failure rows and Status "Failure".
    void replyEarly(maintenance::MethodRows& rows, const std::string& text);
};
