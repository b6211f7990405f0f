// Enclosure services of a simulated enclosure processor: the diagnostic pages
// of a device with a "ses" member (supported pages, Configuration, Enclosure
// Status, Threshold In) and the pages sent to it (Enclosure Control, Threshold
// Out), built from the world's description of the enclosure's elements, so
// that a change written into the world shows at the next read.
#include <algorithm>
#include <cstring>

#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const uint8_t kReceiveDiagnostic = 0x1C;
const uint8_t kSendDiagnostic = 0x1D;

// A temperature sensor's thresholds in degrees when the world gives none.
const int64_t kHighCritical = 60, kHighWarning = 50, kLowWarning = 5, kLowCritical = 0;

// The element groups of the configuration page, in the order they are listed.
struct Group {
    uint8_t type;
    // Either form may stand in the world: a list describes its elements one by one, a count gives
    // that many elements with default values.
    const char* member; // a list of elements, or a count
};
// The order fixes where each element lies in the status, threshold and control pages, since those
// pages carry no type codes; a reader finds an element by counting along the configuration page.
const Group kGroups[] = {
    {0x17, "slots"}, {0x01, "deviceSlots"},        {0x02, "powerSupplies"},
    {0x03, "fans"},  {0x04, "temperatureSensors"}, {0x06, "alarms"},
    {0x07, "sims"},  {0x11, "communicationPorts"}, {0x12, "voltageSensors"},
};

// One listed element type: its type code and the elements' descriptions.
struct Listed {
    uint8_t type;
    std::vector<Json> elements;
    std::string member; // the world member, empty for an extra type
};

// Both the page builders and the two appliers walk this list, so an offset means the same element
// in a page read and a page sent. The elements are copies: changing them does not change the
// world, which is why the appliers go through elementList.
std::vector<Listed> listedTypes(const Json& ses) {
    std::vector<Listed> out;
    for (const Group& g : kGroups) {
        if (!ses.contains(g.member))
            continue;
        const Json& value = ses[g.member];
        Listed listed{g.type, {}, g.member};
        if (value.is_array()) {
            // An entry that is not an object still takes its place, as an empty one, because the
            // position in the list is the element's index and, for slots, the slot number.
            for (const Json& e : value)
                listed.elements.push_back(e.is_object() ? e : Json::object());
        } else {
            // The configuration page gives the count one byte, hence the cap at 255.
            uint64_t count = std::min<uint64_t>(toNumber(value), 255);
            listed.elements.assign(count, Json()); // no member: every element as the defaults say
        }
        // An empty list or a count of 0 drops the type from the pages altogether, its overall
        // element included.
        if (!listed.elements.empty())
            out.push_back(listed);
    }
    // Further types as {"type": T, "count": n}: counted, every element OK.
    if (ses.contains("extraTypes") && ses["extraTypes"].is_array()) {
        for (const Json& extra : ses["extraTypes"]) {
            // The empty member name makes elementList return null for this type, so a sent page
            // steps over its elements but cannot change them.
            Listed listed{static_cast<uint8_t>(number(extra, "type")), {}, ""};
            // Unlike the groups above, a type with a count of 0 stays listed and then has its
            // overall element alone.
            listed.elements.assign(std::min<uint64_t>(number(extra, "count", 1), 255), Json::object());
            out.push_back(listed);
        }
    }
    return out;
}

// Bytes 2 and 3 stay zero until finishLength fills them. The generation goes out high byte first:
// 0x0102 becomes 00 00 01 02.
std::vector<uint8_t> header(uint8_t page, uint32_t generation) {
    std::vector<uint8_t> bytes(8, 0);
    bytes[0] = page;
    bytes[4] = static_cast<uint8_t>(generation >> 24);
    bytes[5] = static_cast<uint8_t>(generation >> 16);
    bytes[6] = static_cast<uint8_t>(generation >> 8);
    bytes[7] = static_cast<uint8_t>(generation);
    return bytes;
}

// Call this after the last byte is appended. The length leaves out the page's first four bytes, so
// a page of 48 bytes gets 44, written as 00 2C.
void finishLength(std::vector<uint8_t>& page) {
    uint32_t length = static_cast<uint32_t>(page.size() - 4);
    page[2] = static_cast<uint8_t>(length >> 8);
    page[3] = static_cast<uint8_t>(length);
}

// The field has a fixed width and no terminator: with width 4, "AB" gains two spaces and "ABCDE"
// loses its last letter.
void padded(std::vector<uint8_t>& out, const std::string& value, size_t width) {
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(i < value.size() ? value[i] : ' '));
}

std::vector<uint8_t> configurationPage(const Json& device, const Json& ses) {
    std::vector<Listed> types = listedTypes(ses);
    std::vector<uint8_t> page = header(0x01, static_cast<uint32_t>(number(ses, "generation")));
    // The primary subenclosure's descriptor: 36 bytes after its first four.
    page.push_back(0x11);
    page.push_back(0);
    page.push_back(static_cast<uint8_t>(types.size()));
    // The 36 bytes are the logical identifier (8), vendor (8), model (16) and firmware (4); a
    // change to one of these widths must change this number too.
    page.push_back(36);
    uint64_t logicalId = number(ses, "logicalId", number(device, "sasAddress"));
    for (int i = 7; i >= 0; --i)
        page.push_back(static_cast<uint8_t>(logicalId >> (8 * i)));
    padded(page, text(device, "vendor"), 8);
    padded(page, text(device, "model"), 16);
    padded(page, text(device, "firmware"), 4);
    // The four-byte type headers come first as one block, and the type names follow as another. A
    // reader finds a name by adding up the lengths before it, so both loops must keep the same
    // order.
    for (const Listed& t : types) {
        page.push_back(t.type);
        page.push_back(static_cast<uint8_t>(t.elements.size()));
        page.push_back(0);
        page.push_back(static_cast<uint8_t>(t.member.size()));
    }
    for (const Listed& t : types)
        page.insert(page.end(), t.member.begin(), t.member.end());
    finishLength(page);
    return page;
}

bool slotOccupied(const Json& adapter, const Json& device, size_t slot) {
    return slotHoldsDrive(adapter, device, number(device, "enclosureHandle"), slot);
}

// The comparisons are strict, so a reading equal to its limit raises nothing. With the default
// limits 55 gives 0x04, 65 gives 0x0C (warning and critical together) and -1 gives 0x03.
uint8_t temperatureBits(const Json& e) {
    if (!e.contains("temperature"))
        return 0;
    // Signed, because readings and limits may lie below zero: applyThresholds stores a sent byte
    // of 0 as -20.
    int64_t t = static_cast<int64_t>(toNumber(e["temperature"]));
    auto limit = [&](const char* key, int64_t fallback) {
        return e.contains(key) ? static_cast<int64_t>(toNumber(e[key])) : fallback;
    };
    uint8_t bits = 0;
    if (t > limit("highCritical", kHighCritical))
        bits |= 0x08;
    if (t > limit("highWarning", kHighWarning))
        bits |= 0x04;
    if (t < limit("lowCritical", kLowCritical))
        bits |= 0x02;
    if (t < limit("lowWarning", kLowWarning))
        bits |= 0x01;
    return bits;
}

// One status element of a type from its description; "hex" gives the four
// bytes as they are.
void statusElement(const Json& adapter, const Json& device, uint8_t type, size_t index, const Json& e,
                   uint8_t* out) {
    // Fewer than four bytes leave the rest at the zeros statusPage put there, and more are cut
    // off. The "installed" and "status" members are not looked at in this case.
    if (e.contains("hex")) {
        std::vector<uint8_t> raw = hexBytes(text(e, "hex"));
        std::memcpy(out, raw.data(), std::min<size_t>(raw.size(), 4));
        return;
    }
    // The status codes used here are 1 for OK, 2 for critical, 3 for noncritical and 5 for not
    // installed.
    uint8_t code = 1;
    switch (type) {
    case 0x01:
    case 0x17:
        code = slotOccupied(adapter, device, index) ? 1 : 5;
        break;
    case 0x02:
        // The "off" member is the one applyControl writes, so a supply switched by a control page
        // shows it here at the next status read. Being off does not alter the status code; only
        // "fail" does.
        out[3] = static_cast<uint8_t>((boolean(e, "fail") ? 0x40 : 0) | (boolean(e, "off") ? 0x10 : 0x20) |
                                      (boolean(e, "acFail") ? 0x02 : 0));
        code = boolean(e, "fail") ? 2 : 1;
        break;
    case 0x03: {
        // The speed is sent in units of 10 rpm as an 11-bit number. The default of 6000 becomes
        // 600, or 0x258: 0x02 in byte 1 and 0x58 in byte 2.
        uint32_t rpm = static_cast<uint32_t>(number(e, "rpm", 6000)) / 10;
        out[1] = static_cast<uint8_t>((rpm >> 8) & 0x07);
        out[2] = static_cast<uint8_t>(rpm);
        out[3] = static_cast<uint8_t>((boolean(e, "fail") ? 0x40 : 0) | (boolean(e, "off") ? 0x10 : 0x20) |
                                      (number(e, "speedCode", 3) & 0x07));
        code = boolean(e, "fail") ? 2 : 1;
        break;
    }
    case 0x04: {
        uint8_t bits = temperatureBits(e);
        // Temperatures are sent with 20 added, so that readings down to -20 fit an unsigned byte;
        // the default 25 goes out as 45. That default raises no bits, since temperatureBits
        // returns 0 without the member.
        out[2] = static_cast<uint8_t>(number(e, "temperature", 25) + 20);
        out[3] = bits;
        // The mask 0x0A picks the two critical bits, which win over the warnings. A reading of 65
        // gives 0x0C and so code 2; 55 gives 0x04 and so code 3.
        code = bits & 0x0A ? 2 : bits ? 3 : 1;
        break;
    }
    case 0x11:
        out[3] = boolean(e, "disabled") ? 0x01 : 0x00;
        break;
    case 0x12: {
        // In hundredths of a volt, high byte first: the default 1200 is 0x04B0, sent as 04 B0.
        uint32_t v = static_cast<uint32_t>(number(e, "voltage", 1200));
        out[2] = static_cast<uint8_t>(v >> 8);
        out[3] = static_cast<uint8_t>(v);
        break;
    }
    default:
        break;
    }
    // Runs after the switch so that an element marked as not installed reports 5 whatever its type
    // worked out, a failure included.
    if (e.contains("installed") && !boolean(e, "installed", true))
        code = 5;
    // An explicit "status" overrides the code worked out above. Only the low four bits hold the
    // code; the upper bits of this byte are flags and stay clear.
    out[0] = static_cast<uint8_t>(number(e, "status", code) & 0x0F);
}

std::vector<uint8_t> statusPage(const Json& adapter, const Json& device, const Json& ses) {
    std::vector<uint8_t> page = header(0x02, static_cast<uint32_t>(number(ses, "generation")));
    page[1] = boolean(ses, "unrecoverable") ? 0x01 : 0x00;
    for (const Listed& t : listedTypes(ses)) {
        page.insert(page.end(), 4, 0); // the overall element
        for (size_t i = 0; i < t.elements.size(); ++i) {
            // Cleared for each element, because statusElement writes only the bytes its type uses.
            uint8_t element[4] = {0, 0, 0, 0};
            statusElement(adapter, device, t.type, i, t.elements[i], element);
            page.insert(page.end(), element, element + 4);
        }
    }
    finishLength(page);
    return page;
}

// The inverse of the subtraction in applyThresholds: 60 degrees become 80. Values outside the byte
// are held at its ends, so -30 gives 0 and 240 gives 255.
uint8_t encoded(const Json& e, const char* key, int64_t fallback) {
    int64_t value = e.contains(key) ? static_cast<int64_t>(toNumber(e[key])) : fallback;
    return static_cast<uint8_t>(std::max<int64_t>(0, std::min<int64_t>(255, value + 20)));
}

std::vector<uint8_t> thresholdPage(const Json& ses) {
    std::vector<uint8_t> page = header(0x05, static_cast<uint32_t>(number(ses, "generation")));
    for (const Listed& t : listedTypes(ses)) {
        page.insert(page.end(), 4, 0);
        for (const Json& e : t.elements) {
            uint8_t element[4] = {0, 0, 0, 0};
            // Other types keep four zero bytes per element, so that the sensors stay at the
            // offsets the configuration page implies.
            if (t.type == 0x04) {
                element[0] = encoded(e, "highCritical", kHighCritical);
                element[1] = encoded(e, "highWarning", kHighWarning);
                element[2] = encoded(e, "lowWarning", kLowWarning);
                element[3] = encoded(e, "lowCritical", kLowCritical);
            }
            page.insert(page.end(), element, element + 4);
        }
    }
    finishLength(page);
    return page;
}

// The elements of a listed world member, made a list of objects so that a
// sent page can change them.
Json* elementList(Json& ses, const std::string& member) {
    // Null means there is nothing in the world to change; both appliers test for it in their loop
    // condition. Otherwise the pointer leads into the world itself, not to a copy.
    if (member.empty() || !ses.contains(member))
        return nullptr;
    Json& value = ses[member];
    // A count cannot hold settings for single elements, so it is replaced by that many empty
    // objects: 2 becomes [{}, {}]. The cap matches listedTypes, which keeps the indexes in step
    // with the page.
    if (!value.is_array()) {
        Json list = Json::array();
        for (uint64_t i = 0; i < std::min<uint64_t>(toNumber(value), 255); ++i)
            list.push_back(Json::object());
        value = list;
    }
    // An entry that is a string or a number cannot be given a member by key, so it is replaced
    // before the appliers assign to it.
    for (Json& e : value)
        if (!e.is_object())
            e = Json::object();
    return &value;
}

// Enclosure Control: a selected power supply (or the overall element, for
// all of them) is switched on or off by RQST ON.
bool applyControl(Json& ses, const uint8_t* page, size_t size, Json& line) {
    bool changed = false;
    // The elements begin after the eight-byte header. A page that ends there selects nothing,
    // because the first overall element no longer fits.
    size_t at = 8;
    // The list is a copy made before the loop starts, so elementList may rewrite the member while
    // it is walked.
    for (const Listed& t : listedTypes(ses)) {
        size_t overall = at;
        // Moved on before the type is tested, so that skipped types still count. With four slots
        // listed first, the supplies' overall element is at 8 + 4 * 5 = 28 and the first supply's
        // own at 32.
        at += 4 * (1 + t.elements.size());
        if (t.type != 0x02 || overall + 4 > size)
            continue;
        Json* list = elementList(ses, t.member);
        for (size_t i = 0; list && i < list->size(); ++i) {
            size_t own = overall + 4 * (1 + i);
            // The supply's own element counts only when it lies wholly within the page and has its
            // select bit (0x80) set; otherwise the overall element stands in and must pass the
            // same select test below.
            const uint8_t* element = own + 4 <= size && (page[own] & 0x80) ? page + own : page + overall;
            if (!(element[0] & 0x80))
                continue;
            (*list)[i]["off"] = (element[3] & 0x20) == 0;
            // Set for a selected supply even when it was already in the requested state.
            changed = true;
        }
    }
    line["ses"] = changed ? "power supplies switched" : "nothing selected";
    return changed;
}

// Threshold Out: a non-zero temperature threshold element (the overall one
// for every sensor) sets that sensor's four thresholds.
bool applyThresholds(Json& ses, const uint8_t* page, size_t size, Json& line) {
    bool changed = false;
    size_t at = 8;
    for (const Listed& t : listedTypes(ses)) {
        size_t overall = at;
        at += 4 * (1 + t.elements.size());
        if (t.type != 0x04 || overall + 4 > size)
            continue;
        Json* list = elementList(ses, t.member);
        for (size_t i = 0; list && i < list->size(); ++i) {
            size_t own = overall + 4 * (1 + i);
            const uint8_t* element = page + overall;
            // Threshold elements have no select bit, so a non-zero byte marks one as meant. The
            // size test comes first, to keep the four reads inside the page.
            if (own + 4 <= size && (page[own] | page[own + 1] | page[own + 2] | page[own + 3]))
                element = page + own;
            // Here the overall element is all zero as well, and the sensor keeps the thresholds it
            // has.
            if (!(element[0] | element[1] | element[2] | element[3]))
                continue;
            Json& e = (*list)[i];
            // The bytes 80, 70, 25 and 20 give 60, 50, 5 and 0 degrees. All four are stored
            // together, so a zero byte beside a non-zero one sets that threshold to -20.
            e["highCritical"] = static_cast<int>(element[0]) - 20;
            e["highWarning"] = static_cast<int>(element[1]) - 20;
            e["lowWarning"] = static_cast<int>(element[2]) - 20;
            e["lowCritical"] = static_cast<int>(element[3]) - 20;
            changed = true;
        }
    }
    line["ses"] = changed ? "thresholds set" : "nothing set";
    return changed;
}

// Check Condition with fixed-format sense data: sense key 5 is Illegal Request, and the code 0x24
// at byte 12 is Invalid Field in CDB.
void illegalRequest(SesAnswer* answer) {
    answer->scsiStatus = 2;
    answer->sense = {0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x24, 0x00};
}

} // namespace

// Returns false when the command is not one for the enclosure services, leaving the answer
// untouched. True means the request was dealt with, refusals included; answer->changed then tells
// whether the world held in memory was altered.
bool answerSes(Json& adapter, Json& device, const uint8_t* cdb, const uint8_t* dataOut, uint32_t dataOutSize,
               SesAnswer* answer, Json& line) {
    if ((cdb[0] != kReceiveDiagnostic && cdb[0] != kSendDiagnostic) || !device.contains("ses") ||
        !device["ses"].is_object())
        return false;
    Json& ses = device["ses"];
    if (!boolean(ses, "answers", true)) {
        answer->iocStatus = 0x0048; // the request was terminated: no answer
        line["ses"] = "no answer";
        return true;
    }
    if (cdb[0] == kReceiveDiagnostic) {
        uint8_t code = cdb[2];
        // Without the page code valid bit only code 0, the list of supported pages, is answered.
        if (!(cdb[1] & 0x01) && code != 0x00) {
            illegalRequest(answer);
            return true;
        }
        switch (code) {
        case 0x00:
            // Four bytes follow the header, one for each page code answered here; a new case in
            // this switch needs its code added and the length raised.
            answer->data = {0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0x02, 0x05};
            break;
        case 0x01:
            answer->data = configurationPage(device, ses);
            break;
        case 0x02: {
            answer->data = statusPage(adapter, device, ses);
            // A status page shorter than its length says.
            uint64_t shortBy = std::min<uint64_t>(number(ses, "statusShortBy"), answer->data.size());
            // Cut after finishLength has run, so the length field still gives the full size. The
            // cap above keeps the subtraction from going below zero.
            answer->data.resize(answer->data.size() - shortBy);
            break;
        }
        case 0x05:
            answer->data = thresholdPage(ses);
            break;
        default:
            illegalRequest(answer);
            break;
        }
        return true;
    }
    // SEND DIAGNOSTIC with PF: the parameter list is one page.
    uint32_t length = (static_cast<uint32_t>(cdb[3]) << 8) | cdb[4];
    // At least four bytes are needed because the page's own length is read from bytes 2 and 3, and
    // the buffer must hold as much as the command announces.
    if (!(cdb[1] & 0x10) || length < 4 || !dataOut || dataOutSize < length) {
        illegalRequest(answer);
        return true;
    }
    uint32_t pageLength = ((static_cast<uint32_t>(dataOut[2]) << 8) | dataOut[3]) + 4;
    // The smaller length rules: bytes after the page are not taken for elements, and a page
    // claiming more than was sent is not read past its end. With 64 bytes sent and a length field
    // of 40, the size is 44.
    size_t size = std::min<size_t>(length, pageLength);
    line["sentPage"] = dataOut[0];
    if (dataOut[0] == 0x02)
        answer->changed = applyControl(ses, dataOut, size, line);
    else if (dataOut[0] == 0x05)
        answer->changed = applyThresholds(ses, dataOut, size, line);
    else
        illegalRequest(answer);
    return true;
}

void patchSesInquiry(const Json& device, const uint8_t* cdb, std::vector<uint8_t>* data) {
    // Only standard inquiry data is changed, not a vital product data page. The minimum of 50
    // bytes is the offset 44 plus the six letters written there.
    if (cdb[0] != 0x12 || (cdb[1] & 0x01) || data->size() < 50 || !boolean(device, "safte"))
        return;
    (*data)[0] = 0x03; // processor
    std::memcpy(data->data() + 44, "SAF-TE", 6);
}

} // namespace hba
} // namespace sim
