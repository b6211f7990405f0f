// The block store of each virtual drive: READ(10) to a virtual drive answers
// its blocks, zeroes unless the world gives bytes ("blocks" of the virtual
// drive: [{"lba": n, "hex": "..."}], 512-byte blocks).
#include "sim/LittleEndian.h"
#include "sim/Passthru.h"
#include "sim/SimStatus.h"
#include "sim/config/ConfigModel.h"

namespace sim {

namespace {

enum : uint32_t { kBlockSize = 512, kRead10 = 0x28 };

uint32_t read10(PassContext& context) {
    const PassRequest& request = context.request;
    if (request.physical || request.command.size() < 10) {
        context.scsiStatus = 2; // only virtual drives keep a block store here
        return kFwSuccess;
    }
    Json* vd = config::findVd(context.controller, request.target);
    if (!vd)
        return kFwDeviceNotFound;
    const std::vector<uint8_t>& cdb = request.command;
    uint64_t lba = (uint64_t(cdb[2]) << 24) | (uint64_t(cdb[3]) << 16) | (uint64_t(cdb[4]) << 8) | cdb[5];
    uint32_t blocks = (uint32_t(cdb[7]) << 8) | cdb[8];
    uint64_t size = number(*vd, "sizeBlocks");
    if (lba + blocks > size) {
        context.scsiStatus = 2; // LBA out of range
        return kFwSuccess;
    }
    context.reply.assign(uint64_t(blocks) * kBlockSize, 0);
    auto given = vd->find("blocks");
    if (given != vd->end() && given->is_array()) {
        for (const Json& block : *given) {
            uint64_t at = number(block, "lba", ~0ULL);
            if (at < lba || at >= lba + blocks)
                continue;
            std::vector<uint8_t> bytes = hexBytes(text(block, "hex"));
            ByteWriter out(context.reply.data() + (at - lba) * kBlockSize, kBlockSize);
            out.bytes(0, bytes);
        }
    }
    return kFwSuccess;
}

} // namespace

void registerVdBlockAnswers(PassTable& table) {
    table.add(PassKind::Scsi, kRead10, &read10);
}

} // namespace sim
