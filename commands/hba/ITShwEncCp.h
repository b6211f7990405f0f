// /cx/ex show [all] and /cx/eall show [all] on a host bus adapter: one row of
// element counts per enclosure, and in the all form a detail block each.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/hba/HbaLibCommands.h"
#include "dispatch/JqCliRootCp.h"

struct HX_ENCL_INFO;
struct HX_ENCL_LIST;
struct _HX_PD_INFO;
namespace json {
class Object;
class Array;
} // namespace json

class ITShwEncCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

    // The enclosure-list row of one enclosure ("EID", "State", the counts,
    // "ProdID", "VendorSpecific" of the enclosure device's inquiry data, "-"
    // when its drive record, taken from the command's records, cannot be
    // read). The adapter's "show all" lists its enclosures with the same rows.
    static void getEnclProperties(hba::CommandRecords& records, const HX_ENCL_INFO& entry, json::Object* row);
    static std::string getLegend();

private:
    // "Information" and "Inquiry Data" of one enclosure; neither when a read fails.
    void getEnclDetails(uint8_t type, uint32_t ctrlId, const HX_ENCL_INFO& entry, json::Object* detail);
    // The enclosure's configuration request; a failure is replied at once.
    int GetEnclConfigInfo(uint8_t type, uint16_t enclDeviceId, uint32_t ctrlId);
    void crtDtldStatusForEncl(uint8_t ctrl, uint8_t eid, uint32_t errorCode, const char* text,
                              json::Object* row);
    // The entry of the list as read with that device id, hidden ones included; null when none.
    static const HX_ENCL_INFO* findEnclosure(const HX_ENCL_LIST& list, uint32_t count, uint16_t deviceId);
    // The listed enclosures: those that are not hidden in the copy.
    int listEnclosures(uint8_t type, uint32_t ctrlId, const HX_ENCL_LIST& list, uint32_t count,
                       ArrayList<const HX_ENCL_INFO*>* listed);
    // One named enclosure: its row (and detail in the all form); false when it
    // was not found or its configuration request failed.
    bool showNamed(uint8_t type, uint32_t ctrlId, const HX_ENCL_LIST& list, uint32_t count, uint16_t eid,
                   bool all, json::Array* table);
    void showDetail(uint8_t type, uint32_t ctrlId, const HX_ENCL_INFO& entry, json::Array* table);
    void notFound(uint16_t eid);

    // The records of the command's adapter (process sets the adapter).
    hba::CommandRecords records{0, 0};
};
