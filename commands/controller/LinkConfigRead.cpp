#include "commands/controller/LinkConfigRead.h"

#include "firmware/records/HxCtrlReadouts.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

int32_t readLinkConfig(Controller* controller, std::vector<uint8_t>& record, uint32_t length) {
    DebugScope scope("readLinkConfig");
    record.assign(length, 0);
    DcmdQmxDpParams params(HX_DCMD_PCIE_GET_LINK_CONFIG, 0, 0, 0, record.data(), length);
    params.setBufferSize(length);
    return scope.exit(static_cast<int32_t>(controller->execute(&params)));
}

uint32_t linkEntryCount(const std::vector<uint8_t>& record) {
    uint32_t n = record.size() > hxlink::kCount ? record[hxlink::kCount] : 0;
    if (n > hxlink::kMaxEntries)
        n = hxlink::kMaxEntries;
    uint32_t room = record.size() > hxlink::kEntries
                        ? static_cast<uint32_t>(record.size() - hxlink::kEntries) / hxlink::kEntrySize
                        : 0;
    return n < room ? n : room;
}
