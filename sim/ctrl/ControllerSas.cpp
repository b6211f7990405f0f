// Controller-area opcodes of the SAS side (mux settings, connectors, PHY
// connections, link speeds, configuration pages, the loop-back test), PCIe
// lanes, drive-security keys and key identifiers, the allowed configuration
// operations, preserved cache, the SSD-cache target list and AEC capture, from
// the world controller's "sas", "lanes", "security", "cache" and "aec" members. Key material is never written
// into the journal or the world in the clear: the world keeps only whether a
// key is assigned and a digest to verify against.
#include <algorithm>
#include <functional>
#include <iterator>

#include "firmware/records/HxCacheRecords.h"
#include "firmware/records/HxSasRecords.h"
#include "firmware/records/HxSecurityKey.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

const uint32_t kFwLockKeyNotAssigned = 0x47;
const uint32_t kFwLockKeyInvalid = 0x48;

const Json& member(const Json& controller, const char* name) {
    static const Json empty = Json::object();
    return controller.contains(name) && controller[name].is_object() ? controller[name] : empty;
}

const Json& array(const Json& object, const char* name) {
    static const Json none = Json::array();
    return object.contains(name) && object[name].is_array() ? object[name] : none;
}

Json& writable(DcmdContext& context, const char* name) {
    Json& controller = context.controller;
    if (!controller.contains(name) || !controller[name].is_object())
        controller[name] = Json::object();
    context.world.markChanged();
    return controller[name];
}

// 0x07020100 HX_DCMD_SAS_CONFIG_MUX_GET: "sas.muxModes", one mode per muxed connector.
uint32_t getMux(DcmdContext& context) {
    const Json& modes = array(member(context.controller, "sas"), "muxModes");
    context.reply.assign(sizeof(HX_SAS_MUX_INFO), 0);
    ByteWriter out(context.reply);
    uint32_t n = 0;
    for (const Json& mode : modes) {
        if (n >= 4)
            break;
        out.u8(1 + n++, toNumber(mode));
    }
    out.u8(0, n);
    return kFwSuccess;
}

// 0x07020200 HX_DCMD_SAS_CONFIG_MUX_SET
uint32_t setMux(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    const Json& current = array(member(context.controller, "sas"), "muxModes");
    if (in.size() < sizeof(HX_SAS_MUX_INFO) || in[0] != current.size())
        return kFwInvalidArguments;
    Json modes = Json::array();
    for (size_t i = 0; i < current.size(); ++i) {
        // A connector without a mux keeps mode 0.
        if ((toNumber(current[i]) == 0) != (in[1 + i] == 0))
            return kFwInvalidArguments;
        modes.push_back(in[1 + i]);
    }
    writable(context, "sas")["muxModes"] = modes;
    return kFwSuccess;
}

// 0x07030000 HX_DCMD_SAS_CONFIG_GET_CONNECTORS: "sas.connectors" [{"name", "location"}].
uint32_t getConnectors(DcmdContext& context) {
    const Json& list = array(member(context.controller, "sas"), "connectors");
    context.reply.assign(sizeof(HX_SAS_CONNECTORS), 0);
    ByteWriter out(context.reply);
    uint32_t n = 0;
    for (const Json& connector : list) {
        if (n >= hxsas::kMaxConnectors)
            break;
        size_t at = offsetof(HX_SAS_CONNECTORS, connectors) + n * sizeof(HX_SAS_CONNECTOR);
        out.u8(at + offsetof(HX_SAS_CONNECTOR, location), number(connector, "location"));
        out.text(at + offsetof(HX_SAS_CONNECTOR, name), sizeof(HX_SAS_CONNECTOR::name),
                 text(connector, "name"));
        ++n;
    }
    out.u8(0, n);
    return kFwSuccess;
}

// 0x07010000 HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS: "sas.phys"
// [{"sasAddress", "connector" (255 disabled), "port", "portValid", "linkSpeed",
// "attachedType", "attachedPhy"}].
uint32_t getPhyConnections(DcmdContext& context) {
    const Json& list = array(member(context.controller, "sas"), "phys");
    context.reply.assign(sizeof(HX_SAS_PHY_CONNECTIONS), 0);
    ByteWriter out(context.reply);
    uint32_t n = 0;
    for (const Json& phy : list) {
        if (n >= hxsas::kMaxPhys)
            break;
        size_t at = offsetof(HX_SAS_PHY_CONNECTIONS, phys) + n * sizeof(HX_SAS_PHY_CONNECTION);
        uint64_t address = number(phy, "sasAddress");
        out.u32(at + offsetof(HX_SAS_PHY_CONNECTION, first), address & 0xFFFFFFFFu);
        out.u32(at + offsetof(HX_SAS_PHY_CONNECTION, second), address >> 32);
        out.u8(at + offsetof(HX_SAS_PHY_CONNECTION, connectorIndex), number(phy, "connector"));
        uint32_t word = static_cast<uint32_t>((number(phy, "port") & 0x3F) << 11);
        word |= static_cast<uint32_t>((boolean(phy, "portValid") ? 1u : 0u) << 17);
        word |= static_cast<uint32_t>((number(phy, "linkSpeed") & 0x3F) << 18);
        // The attached device's SAS type (byte 12 bits 0-2) and its phy (byte 8).
        word |= static_cast<uint32_t>(number(phy, "attachedType") & 0x07);
        out.u32(at + offsetof(HX_SAS_PHY_CONNECTION, portWord), word);
        out.u8(at + offsetof(HX_SAS_PHY_CONNECTION, reserved08), number(phy, "attachedPhy"));
        ++n;
    }
    out.u32(0, n);
    return kFwSuccess;
}

// 0x07050000 HX_DCMD_SAS_CONFIG_SET_LINK_SPEED: mailbox byte 0 the PHY, byte 1 the speed code.
uint32_t setLinkSpeed(DcmdContext& context) {
    uint8_t phy = context.request.mboxByte(0);
    uint8_t speed = context.request.mboxByte(1);
    if (phy >= array(member(context.controller, "sas"), "phys").size() || speed > 8)
        return kFwInvalidArguments;
    writable(context, "sas")["phys"][phy]["linkSpeedLimit"] = speed;
    return kFwSuccess;
}

// 0x07040000 HX_DCMD_SAS_CONFIG_PAGE: SAS PHY page 1 (the error counters of
// "sas.phys[n].errors"), page headers, and manufacturing page 8 of
// "sas.mfgPage8" (hex of its bytes); other pages answer 0x03.
uint32_t configPage(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < hxsas::kPageHeader || in.size() != context.request.length)
        return kFwInvalidArguments;
    context.reply = in;
    ByteReader request(in.data(), in.size());
    ByteWriter out(context.reply);
    uint8_t access = static_cast<uint8_t>(request.u8(hxsas::kPageAccess));
    uint8_t type = static_cast<uint8_t>(request.u8(hxsas::kPageType));
    uint8_t number_ = static_cast<uint8_t>(request.u8(hxsas::kPageNumber));
    const Json& sas = member(context.controller, "sas");
    if (type == 0x0F && request.u8(hxsas::kPageExtType) == 0x13 && number_ == 1) {
        uint32_t phy = static_cast<uint32_t>(request.u32(hxsas::kPageAddress));
        if (request.u8(hxsas::kPageMpi2) == 0 && request.u8(hxsas::kPageHighPhy))
            phy += 8;
        const Json& phys = array(sas, "phys");
        if (phy >= phys.size())
            return kFwInvalidArguments;
        if (access == 0) {
            out.bytes(hxsas::kPageHeader, {1, hxsas::kPhyPageSize / 4, 1, 0x0F});
            return kFwSuccess;
        }
        const Json& errors = member(phys[phy], "errors");
        size_t at = hxsas::kPageHeader + 12;
        out.u32(at, number(errors, "invalidDword"));
        out.u32(at + 4, number(errors, "runningDisparity"));
        out.u32(at + 8, number(errors, "lossDwordSync"));
        out.u32(at + 12, number(errors, "phyResetProblem"));
        return kFwSuccess;
    }
    if (number_ == 8 && type == 9) {
        std::vector<uint8_t> page = hexBytes(text(sas, "mfgPage8"));
        page.resize(std::max<size_t>(page.size(), hxsas::kMfgPage8Size), 0);
        if (access == 0) {
            out.bytes(hxsas::kPageHeader, {1, static_cast<uint8_t>(page.size() / 4), 8, 9});
            return kFwSuccess;
        }
        // A request that carries page bytes writes them (reads send zeros).
        bool write = false;
        for (size_t i = hxsas::kPageHeader; i < in.size(); ++i)
            write = write || in[i] != 0;
        if (write) {
            std::vector<uint8_t> written(in.begin() + hxsas::kPageHeader, in.end());
            writable(context, "sas")["mfgPage8"] = toHex(written.data(), written.size());
            return kFwSuccess;
        }
        for (size_t i = 0; i + hxsas::kPageHeader < context.reply.size() && i < page.size(); ++i)
            context.reply[hxsas::kPageHeader + i] = page[i];
        return kFwSuccess;
    }
    return kFwInvalidArguments;
}

// 0x01120600 HX_DCMD_CTRL_PHY_LOOPBACK_TEST: one entry per PHY of "sas.phys";
// a disabled PHY is not tested; "loopbackFailed" marks a failing one.
uint32_t phyLoopback(DcmdContext& context) {
    const Json& phys = array(member(context.controller, "sas"), "phys");
    uint32_t size = context.request.length;
    if (size < hxsas::kLoopbackHead)
        return kFwInvalidArguments;
    context.reply.assign(size, 0);
    ByteWriter out(context.reply);
    out.u32(0, size);
    uint32_t n = 0;
    for (const Json& phy : phys) {
        size_t at = hxsas::kLoopbackHead + static_cast<size_t>(n) * hxsas::kLoopbackEntry;
        if (at + hxsas::kLoopbackEntry > size)
            break;
        bool disabled = number(phy, "connector") == hxsas::kConnectorDisabled;
        out.u8(at, disabled ? 1 : 0);
        out.u8(at + 1, boolean(phy, "loopbackFailed") ? 1 : 0);
        out.u16(at + 2, number(phy, "linkSpeed"));
        const Json& errors = member(phy, "errors");
        out.u32(at + 4, number(errors, "invalidDword"));
        out.u32(at + 8, number(errors, "runningDisparity"));
        out.u32(at + 12, number(errors, "lossDwordSync"));
        out.u32(at + 16, number(errors, "phyResetProblem"));
        ++n;
    }
    out.u8(hxsas::kLoopbackCount, n);
    return kFwSuccess;
}

// 0x0C010000 HX_DCMD_PCIE_GET_LANE_CONNECTIONS: "lanes" [{"connector", "port",
// "valid", "wwid", "laneId", "supported", "current", "disabled"}].
uint32_t getLanes(DcmdContext& context) {
    const Json& lanes = context.controller.contains("lanes") && context.controller["lanes"].is_array()
                            ? context.controller["lanes"]
                            : Json::array();
    context.reply.assign(context.request.length, 0);
    ByteWriter out(context.reply);
    uint32_t n = 0;
    for (const Json& lane : lanes) {
        size_t at = 8 + static_cast<size_t>(n) * hxsas::kLaneEntrySize;
        if (at + hxsas::kLaneEntrySize > context.reply.size())
            break;
        out.u8(at + 11, number(lane, "connector"));
        out.u64(at, number(lane, "wwid"));
        out.u16(at + 8, number(lane, "laneId"));
        out.u8(at + 12, number(lane, "supported"));
        out.u8(at + 13, ((number(lane, "port") & 0x3F) << 1) | (boolean(lane, "valid") ? 0x80 : 0) |
                            (boolean(lane, "disabled") ? 0x01 : 0));
        out.u8(at + 14, number(lane, "current"));
        ++n;
    }
    out.u32(0, n);
    return kFwSuccess;
}

// Keys: the world keeps a digest, never the key.
std::string digest(const std::string& key) {
    return hex32(static_cast<uint32_t>(std::hash<std::string>()(key + "#kelvane-sim")));
}

std::string fieldText(const std::vector<uint8_t>& in, size_t offset, size_t width) {
    std::string out;
    for (size_t i = 0; i < width && offset + i < in.size() && in[offset + i]; ++i)
        out += static_cast<char>(in[offset + i]);
    return out;
}

// 0x01150100 HX_DCMD_CTRL_LOCK_KEY_CREATE; an all-zero record asks the
// external key manager, when "security.ekm" is set.
uint32_t createKey(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < sizeof(HX_LOCK_KEY_CREATE_PARAMS))
        return kFwInvalidArguments;
    const Json& current = member(context.controller, "security");
    std::string key = fieldText(in, offsetof(HX_LOCK_KEY_CREATE_PARAMS, securityKey), 36);
    if (key.empty() && !boolean(current, "ekm"))
        return kFwInvalidArguments;
    if (boolean(current, "keyAssigned") && context.request.mboxByte(0) != 4)
        return kFwInvalidArguments;
    Json& security = writable(context, "security");
    // Mode 4 on a controller with a key stages the new key; the rekey that
    // quotes the current key (or the key manager's) puts it in place.
    if (boolean(security, "keyAssigned")) {
        security["pendingDigest"] = key.empty() ? "ekm" : digest(key);
        return kFwSuccess;
    }
    security["keyAssigned"] = true;
    security["keyDigest"] = key.empty() ? "ekm" : digest(key);
    security["keyIdSet"] = !fieldText(in, offsetof(HX_LOCK_KEY_CREATE_PARAMS, keyId), 256).empty();
    security["passPhrase"] = !fieldText(in, offsetof(HX_LOCK_KEY_CREATE_PARAMS, passPhrase), 72).empty();
    return kFwSuccess;
}

// 0x01150200 HX_DCMD_CTRL_LOCK_KEY_SUGGEST
uint32_t suggestKey(DcmdContext& context) {
    context.reply.assign(kHxSuggestedKeySize, 0);
    ByteWriter(context.reply)
        .text(0, 32, text(member(context.controller, "security"), "suggestedKey", "Kv7#Simulated-Key"));
    return kFwSuccess;
}

// 0x01150302 HX_DCMD_CTRL_LOCK_KEY_KEYID_SET
uint32_t setKeyId(DcmdContext& context) {
    if (context.request.in.size() < kHxKeyIdBufferSize)
        return kFwInvalidArguments;
    if (!boolean(member(context.controller, "security"), "keyAssigned"))
        return kFwLockKeyNotAssigned;
    writable(context, "security")["keyIdSet"] = true;
    return kFwSuccess;
}

uint32_t keyRecord(DcmdContext& context, std::string* key) {
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < sizeof(HX_LOCK_KEY_PARAMS))
        return kFwInvalidArguments;
    *key = fieldText(in, 0, sizeof(HX_LOCK_KEY_PARAMS::key));
    return kFwSuccess;
}

// 0x01150500 HX_DCMD_CTRL_LOCK_KEY_VERIFY
uint32_t verifyKey(DcmdContext& context) {
    std::string key;
    uint32_t status = keyRecord(context, &key);
    if (status != kFwSuccess)
        return status;
    const Json& security = member(context.controller, "security");
    if (!boolean(security, "keyAssigned"))
        return kFwLockKeyNotAssigned;
    return text(security, "keyDigest") == digest(key) ? kFwSuccess : kFwLockKeyInvalid;
}

// 0x01150700 HX_DCMD_CTRL_LOCK_KEY_REKEY: with a key staged by a create of
// mode 4, the record quotes the current key (all zero: the external key
// manager) and the staged key takes its place; without one the record's key
// replaces the old one.
uint32_t rekey(DcmdContext& context) {
    std::string key;
    uint32_t status = keyRecord(context, &key);
    if (status != kFwSuccess)
        return status;
    const Json& current = member(context.controller, "security");
    if (!boolean(current, "keyAssigned"))
        return kFwLockKeyNotAssigned;
    if (current.contains("pendingDigest")) {
        // A staged key: the record quotes the current key, empty for the key manager.
        if (key.empty() ? !boolean(current, "ekm") : text(current, "keyDigest") != digest(key))
            return kFwLockKeyInvalid;
        Json& security = writable(context, "security");
        security["keyDigest"] = security["pendingDigest"];
        security.erase("pendingDigest");
        return kFwSuccess;
    }
    writable(context, "security")["keyDigest"] = key.empty() ? "ekm" : digest(key);
    return kFwSuccess;
}

// 0x01150800 HX_DCMD_CTRL_LOCK_KEY_FROM_ESCROW
uint32_t keyFromEscrow(DcmdContext& context) {
    std::string key;
    uint32_t status = keyRecord(context, &key);
    if (status != kFwSuccess)
        return status;
    if (key.empty())
        return kFwInvalidArguments;
    // The escrowed key opens the drives that a foreign key locked; it does not
    // become the controller's own key.
    Json& controller = context.controller;
    if (controller.contains("drives") && controller["drives"].is_array()) {
        for (Json& drive : controller["drives"]) {
            if (!drive.is_object() || !drive.contains("security") || !drive["security"].is_object())
                continue;
            Json& driveSecurity = drive["security"];
            if (boolean(driveSecurity, "foreignKey") && boolean(driveSecurity, "locked")) {
                driveSecurity["locked"] = false;
                context.world.markChanged();
            }
        }
    }
    return kFwSuccess;
}

// 0x01150900 HX_DCMD_CTRL_LOCK_KEY_DESTROY
uint32_t destroyKey(DcmdContext& context) {
    if (!boolean(member(context.controller, "security"), "keyAssigned"))
        return kFwLockKeyNotAssigned;
    Json& security = writable(context, "security");
    security["keyAssigned"] = false;
    security.erase("keyDigest");
    security["keyIdSet"] = false;
    return kFwSuccess;
}

// 0x04070000 HX_DCMD_CFG_ALLOWED_OPS_GET: "allowedConfigOps" {"add", "clear"} (both by default).
uint32_t getAllowedOps(DcmdContext& context) {
    const Json& ops = member(context.controller, "allowedConfigOps");
    uint32_t word = (boolean(ops, "add", true) ? 1u : 0u) | (boolean(ops, "clear", true) ? 2u : 0u);
    context.reply.assign(4, 0);
    ByteWriter(context.reply).u32(0, word);
    return kFwSuccess;
}

// 0x030D0000 HX_DCMD_LD_PRESERVED_CACHE_GET: a bit per target id of "cache.preserved".
uint32_t getPreservedCache(DcmdContext& context) {
    context.reply.assign(context.request.length, 0);
    ByteWriter out(context.reply);
    for (const Json& id : array(member(context.controller, "cache"), "preserved")) {
        uint64_t target = toNumber(id);
        if (target / 8 < context.reply.size())
            out.bit(target / 8, target % 8, true);
    }
    return kFwSuccess;
}

// 0x030D0100 HX_DCMD_LD_PRESERVED_CACHE_CLEAR: mailbox byte 0 the target id, byte 1 = 1.
uint32_t clearPreservedCache(DcmdContext& context) {
    uint64_t target = context.request.mboxByte(0);
    const Json& list = array(member(context.controller, "cache"), "preserved");
    Json kept = Json::array();
    bool found = false;
    for (const Json& id : list) {
        if (toNumber(id) == target)
            found = true;
        else
            kept.push_back(id);
    }
    if (!found || context.request.mboxByte(1) != 1)
        return kFwInvalidArguments;
    writable(context, "cache")["preserved"] = kept;
    return kFwSuccess;
}

// The AEC capture states by code: the set command's actions 0 to 2 and the
// settings' state.
const char* const kAecStates[] = {"disabled", "stopped", "running"};

// 0x01180100 HX_DCMD_CTRL_AEC_SET: word 0 the action (0 disable, 1 stop, 2
// start, 3 capture mode, 4 filter mask, 5 clear mask); the completed mailbox
// keeps word 2, the mask now in force.
uint32_t setAec(DcmdContext& context) {
    uint32_t action = context.request.mbox[0];
    if (action > 5)
        return kFwInvalidArguments;
    Json& aec = writable(context, "aec");
    if (action <= 2)
        aec["state"] = kAecStates[action];
    else if (action == 3)
        aec["captureMode"] = context.request.mbox[1];
    else if (action == 4)
        aec["mask"] = number(aec, "mask") | context.request.mbox[2];
    else
        aec["mask"] = number(aec, "mask") & ~static_cast<uint64_t>(context.request.mbox[2]);
    return kFwSuccess;
}

// 0x01180200 HX_DCMD_CTRL_AEC_GET: the captured entries of "aec.entries" (hex each).
uint32_t getAec(DcmdContext& context) {
    context.reply.assign(context.request.length, 0);
    ByteWriter out(context.reply);
    size_t at = 0;
    for (const Json& entry : array(member(context.controller, "aec"), "entries")) {
        std::vector<uint8_t> bytes = hexBytes(entry.is_string() ? entry.get<std::string>() : "");
        if (at + bytes.size() > context.reply.size())
            break;
        out.bytes(at, bytes);
        at += bytes.size();
    }
    return kFwSuccess;
}

// 0x01180300 HX_DCMD_CTRL_AEC_SETTINGS_GET
uint32_t getAecSettings(DcmdContext& context) {
    const Json& aec = member(context.controller, "aec");
    context.reply.assign(sizeof(HX_AEC_SETTINGS), 0);
    ByteWriter out(context.reply);
    const int state = aecStateCode(text(aec, "state"));
    out.u32(0, state < 0 ? 0 : static_cast<uint32_t>(state));
    out.u32(4, number(aec, "captureMode"));
    out.u32(8, number(aec, "mask"));
    return kFwSuccess;
}

} // namespace

int aecStateCode(const std::string& name) {
    for (size_t code = 0; code < std::size(kAecStates); ++code) {
        if (name == kAecStates[code])
            return static_cast<int>(code);
    }
    return -1;
}

void registerControllerSas(DcmdTable& table) {
    table.add(0x07010000, "HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS", &getPhyConnections);
    table.add(0x07020100, "HX_DCMD_SAS_CONFIG_MUX_GET", &getMux);
    table.add(0x07020200, "HX_DCMD_SAS_CONFIG_MUX_SET", &setMux);
    table.add(0x07030000, "HX_DCMD_SAS_CONFIG_GET_CONNECTORS", &getConnectors);
    table.add(0x07040000, "HX_DCMD_SAS_CONFIG_PAGE", &configPage);
    table.add(0x07050000, "HX_DCMD_SAS_CONFIG_SET_LINK_SPEED", &setLinkSpeed);
    table.add(0x01120600, "HX_DCMD_CTRL_PHY_LOOPBACK_TEST", &phyLoopback);
    table.add(0x0C010000, "HX_DCMD_PCIE_GET_LANE_CONNECTIONS", &getLanes);
    table.add(0x01150100, "HX_DCMD_CTRL_LOCK_KEY_CREATE", &createKey);
    table.add(0x01150200, "HX_DCMD_CTRL_LOCK_KEY_SUGGEST", &suggestKey);
    table.add(0x01150302, "HX_DCMD_CTRL_LOCK_KEY_KEYID_SET", &setKeyId);
    table.add(0x01150500, "HX_DCMD_CTRL_LOCK_KEY_VERIFY", &verifyKey);
    table.add(0x01150700, "HX_DCMD_CTRL_LOCK_KEY_REKEY", &rekey);
    table.add(0x01150800, "HX_DCMD_CTRL_LOCK_KEY_FROM_ESCROW", &keyFromEscrow);
    table.add(0x01150900, "HX_DCMD_CTRL_LOCK_KEY_DESTROY", &destroyKey);
    table.add(0x04070000, "HX_DCMD_CFG_ALLOWED_OPS_GET", &getAllowedOps);
    table.add(0x030D0000, "HX_DCMD_LD_PRESERVED_CACHE_GET", &getPreservedCache);
    table.add(0x030D0100, "HX_DCMD_LD_PRESERVED_CACHE_CLEAR", &clearPreservedCache);
    table.add(0x01180100, "HX_DCMD_CTRL_AEC_SET", &setAec);
    table.add(0x01180200, "HX_DCMD_CTRL_AEC_GET", &getAec);
    table.add(0x01180300, "HX_DCMD_CTRL_AEC_SETTINGS_GET", &getAecSettings);
    table.journalData(0x07020200);
}

} // namespace sim
