// The run's copies of firmware records and the table of which reads keep one.
#include "transport/RecordCache.h"

#include <cstring>
#include <new>

#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DcmdTables.h"
#include "transport/DpParams.h"

namespace {

// Spares the firmware repeated reads by keeping its answers in one table per controller, each
// found by the complete request that produced it. A caller tries answer() first, sends the command
// itself when that returns false, and then reports the outcome through noteDcmd(), or through
// noteOther() for a command that is not a DCMD. Both ways of reporting also carry invalidation:
// whatever may have changed the controller throws away that controller's whole table. classify()
// decides which of the three treatments a DCMD gets, from its opcode, mailbox and direction, so
// the row table here is what a new read command must be added to.
struct RecordRow {
    uint32_t opcode;
    RecordUse use;
};

// Reads that change nothing on the controller, sorted by opcode. Every other
// command counts as a change. Kept: what only a command of this run could
// change. Read anew: what the controller changes by itself, or what a caller
// reads again on purpose to see it now.
// clang-format off
const RecordRow kRecordRows[] = {
    {HX_DCMD_CTRL_GET_INFO, kRecordKept},
    {HX_DCMD_CTRL_GET_PROPERTIES, kRecordKept},
    {HX_DCMD_CTRL_ALARM_GET, kRecordKept},
    {HX_DCMD_CTRL_EVENT_GET_INFO, kRecordReadAnew},
    {HX_DCMD_CTRL_EVENT_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_EVENT_COUNT, kRecordReadAnew},
    {HX_DCMD_CTRL_PR_GET_STATUS, kRecordReadAnew},
    {HX_DCMD_CTRL_PR_GET_PROPERTIES, kRecordReadAnew},
    {HX_DCMD_CTRL_TIME_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_TTY_READ, kRecordReadAnew},
    {HX_DCMD_CTRL_TTY_LOG_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_BIOS_DATA_GET, kRecordKept},
    {HX_DCMD_CTRL_BIOS_WORD_GET, kRecordKept},
    {HX_DCMD_CTRL_MFC_DEFAULTS_GET, kRecordKept},
    {HX_DCMD_CTRL_MFC_MFG_GET, kRecordKept},
    {HX_DCMD_CTRL_MFC_MFG_2_GET, kRecordKept},
    {HX_DCMD_CTRL_OEM_INFO_GET, kRecordKept},
    {HX_DCMD_CTRL_GG_EEPROM_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_SSC_FLUSH_STATUS_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_PD_FW_STATUS_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_CC_SCHED_GET_STATUS, kRecordReadAnew},
    {HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES, kRecordKept},
    {HX_DCMD_CTRL_LOCK_KEY_KEYID_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_POWER_MONITOR_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_IOV_PRIVATE_INFO_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_HA_GET, kRecordReadAnew},
    {HX_DCMD_CTRL_PERSONALITY_GET, kRecordKept},
    {HX_DCMD_CTRL_SNAPDUMP_GET_PROPERTIES, kRecordReadAnew},
    {HX_DCMD_CTRL_SNAPDUMP_GET_DATA, kRecordReadAnew},
    {HX_DCMD_PD_GET_LIST, kRecordKept},
    {HX_DCMD_PD_LIST_QUERY, kRecordKept},
    {HX_DCMD_PD_GET_INFO, kRecordKept},
    {HX_DCMD_PD_GET_SMART_INFO, kRecordReadAnew},
    {HX_DCMD_PD_ERROR_STATS, kRecordReadAnew},
    {HX_DCMD_PD_GET_FAILURE_INFO, kRecordReadAnew},
    {HX_DCMD_PD_GET_PROGRESS, kRecordReadAnew},
    {HX_DCMD_PD_GET_ALLOWED_OPS, kRecordReadAnew},
    {HX_DCMD_LD_GET_LIST, kRecordKept},
    {HX_DCMD_LD_LIST_QUERY, kRecordKept},
    {HX_DCMD_LD_GET_LIST_EXT, kRecordKept},
    {HX_DCMD_LD_GET_INFO, kRecordKept},
    {HX_DCMD_LD_GET_SPAN_LIST, kRecordKept},
    {HX_DCMD_LD_GET_PROGRESS, kRecordReadAnew},
    {HX_DCMD_LD_GET_ALLOWED_OPS, kRecordReadAnew},
    {HX_DCMD_LD_PRESERVED_CACHE_GET, kRecordReadAnew},
    {HX_DCMD_LD_BBM_LOG_GET, kRecordReadAnew},
    {HX_DCMD_LD_BBM_LOG_LIST_GET, kRecordReadAnew},
    {HX_DCMD_LD_SSC_TARGET_IDS_GET, kRecordKept},
    {HX_DCMD_LD_MIRROR_GET_CONFIG, kRecordReadAnew},
    {HX_DCMD_CFG_READ, kRecordKept},
    {HX_DCMD_CFG_FOREIGN_SCAN, kRecordReadAnew},
    {HX_DCMD_CFG_FOREIGN_READ, kRecordReadAnew},
    {HX_DCMD_CFG_FOREIGN_PREVIEW, kRecordReadAnew},
    {HX_DCMD_CFG_ALLOWED_OPS_GET, kRecordReadAnew},
    {HX_DCMD_CFG_AUTO_PARAMS, kRecordKept},
    {HX_DCMD_BBU_GET_STATUS, kRecordKept},
    {HX_DCMD_BBU_GET_CAPACITY_INFO, kRecordReadAnew},
    {HX_DCMD_BBU_GET_DESIGN_INFO, kRecordKept},
    {HX_DCMD_BBU_GET_PROPERTIES, kRecordKept},
    {HX_DCMD_BBU_MODES_GET, kRecordKept},
    {HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, kRecordReadAnew},
    {HX_DCMD_SAS_CONFIG_MUX_GET, kRecordKept},
    {HX_DCMD_SAS_CONFIG_GET_CONNECTORS, kRecordKept},
    {HX_DCMD_ENCL_GET_LIST, kRecordKept},
    {HX_DCMD_DPM_GET_CONFIG, kRecordReadAnew},
    {HX_DCMD_DPM_GET_DATA, kRecordReadAnew},
    {HX_DCMD_OOB_GET_INFO, kRecordReadAnew},
    {HX_DCMD_PCIE_GET_LANE_CONNECTIONS, kRecordReadAnew},
    {HX_DCMD_PCIE_GET_LINK_CONFIG, kRecordReadAnew},
};
// clang-format on

} // namespace

// The special cases come before the table search because one opcode can mean different things by
// its mailbox. The flash-erase test also precedes the direction test, so its query form is
// recognised whatever direction it is sent with.
RecordUse RecordCache::classify(uint32_t opcode, const uint32_t mbox[3], uint8_t direction) {
    DebugScope scope("RecordCache::classify");
    // The flash-erase command with mailbox byte 0 = 1 only asks whether an erase is possible.
    if (opcode == HX_DCMD_CTRL_FLASH_ERASE)
        return (mbox[0] & 0xFFu) == 1 ? kRecordReadAnew : kRecordChanges;
    // A table row describes an opcode only as a read. The same opcode sent with no data, with data
    // to the controller or with data both ways counts as a change.
    if (direction != kDirFromCtrl)
        return kRecordChanges;
    // The compact consistency-check schedule (mailbox byte 0 = 1) is read again at every operation.
    if (opcode == HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES && (mbox[0] & 0xFFu) == 1)
        return kRecordReadAnew;
    // Binary search over the half-open range low to high, so the rows must stay in ascending
    // opcode order. With four rows and the match in row 1, mid is 2, high drops to 2, and the next
    // mid of 1 hits. A row out of order could be missed, and its read would then drop the copies
    // instead of using them.
    size_t low = 0, high = sizeof(kRecordRows) / sizeof(kRecordRows[0]);
    while (low < high) {
        size_t mid = (low + high) / 2;
        if (kRecordRows[mid].opcode == opcode)
            return kRecordRows[mid].use;
        if (kRecordRows[mid].opcode < opcode)
            low = mid + 1;
        else
            high = mid;
    }
    // An opcode without a row lands here. The cost of a forgotten row is extra firmware reads, not
    // a stale copy.
    return kRecordChanges;
}

RecordCache::~RecordCache() {
    DebugScope scope("RecordCache::~RecordCache");
    clear();
}

// Compares field by field, leaving out any padding in Key, whose bytes keyOf() does not set. The
// length takes part, so the same list read with 32 bytes and with 2048 bytes makes two separate
// records.
bool RecordCache::Key::operator==(const Key& other) const {
    return opcode == other.opcode && classWord == other.classWord && direction == other.direction &&
           length == other.length && std::memcmp(mbox, other.mbox, sizeof(mbox)) == 0;
}

// Covers the same fields as operator==, as the map needs: equal keys must give equal hashes. A
// field added to one must be considered in the other.
size_t RecordCache::KeyHash::operator()(const Key& key) const {
    uint64_t h = 1469598103934665603ULL;
    const uint32_t words[] = {key.opcode,  key.classWord, key.mbox[0],  key.mbox[1],
                              key.mbox[2], key.length,    key.direction};
    for (uint32_t word : words)
        h = (h ^ word) * 1099511628211ULL;
    // Folds the upper half into the lower one, so that those bits still count where size_t has 32
    // bits and the cast cuts the value.
    return static_cast<size_t>(h ^ (h >> 32));
}

// The length is a parameter because the input's own transfer length changes meaning: before
// sending it is the length asked for, afterwards the count delivered. Look-up and storing must
// both pass the length asked for, or no stored record would be found again.
RecordCache::Key RecordCache::keyOf(const QV_DCMD_INPUT_S& input, uint32_t length) {
    Key key;
    key.opcode = input.opcode;
    key.classWord = input.classWord;
    std::memcpy(key.mbox, input.mbox, sizeof(key.mbox));
    key.direction = input.direction;
    key.length = length;
    return key;
}

// The pointer refers into the table and stays valid until the entry is erased, so it must not be
// held across dropController() or clear(). An unknown controller gives null and gets no empty
// table.
const RecordCache::Entry* RecordCache::find(uint32_t ctrlId, const QV_DCMD_INPUT_S& input,
                                            uint32_t length) const {
    DebugScope scope("RecordCache::find");
    auto table = controllers.find(ctrlId);
    if (table == controllers.end())
        return nullptr;
    auto entry = table->second.find(keyOf(input, length));
    return entry == table->second.end() ? nullptr : &entry->second;
}

bool RecordCache::answer(uint32_t ctrlId, QV_DCMD_INPUT_S* input) {
    DebugScope scope("RecordCache::answer");
    if (!input || !input->pData)
        return false;
    // The transfer length must still be the length asked for at this point, since it is part of
    // the key. A miss leaves the input untouched, ready to be sent.
    const Entry* e = find(ctrlId, *input, input->dataTransferLength);
    if (!e)
        return false;
    // The copy fits the caller's buffer: the key matches on the length asked for, and noteDcmd()
    // keeps no answer longer than that. An empty answer has no data block, hence the test.
    if (e->delivered)
        std::memcpy(input->pData, e->data.get(), e->delivered);
    // Overwrites the length asked for, as a real transfer would. If 2048 bytes were asked for and
    // 1500 came the first time, the caller sees 1500 again and must set 2048 before reusing the
    // input.
    input->dataTransferLength = e->delivered;
    debugLog(1, "RecordCache::answer DCMD=%lx from the run's copy, %lu bytes",
             static_cast<unsigned long>(input->opcode), static_cast<unsigned long>(e->delivered));
    return true;
}

void RecordCache::noteDcmd(uint32_t ctrlId, const QV_DCMD_INPUT_S& input, uint32_t requested,
                           uint32_t status) {
    DebugScope scope("RecordCache::noteDcmd");
    RecordUse use = classify(input.opcode, input.mbox, input.direction);
    // Tested before the status, so a command that failed drops the copies too; it may have taken
    // effect in part.
    if (use == kRecordChanges) {
        dropController(ctrlId);
        return;
    }
    // Only a successful answer that fits what was asked for is kept; a record
    // of fixed length only when it came whole (a short one fails its reader,
    // who reads again).
    if (use != kRecordKept || status != 0 || !input.pData || input.dataTransferLength > requested ||
        find(ctrlId, input, requested))
        return;
    // Variable-length records may be kept short, which takes a row with a rule other than
    // kLenFixed. An opcode without a row is held to the full length, like a fixed record.
    const DcmdTableRow* row = dcmdtables::findGeneral(input.opcode);
    if (input.dataTransferLength < requested && (!row || row->rule == kLenFixed))
        return;
    Entry e;
    // A successful answer of zero bytes is kept as well, with a null data pointer and a count of
    // 0.
    if (input.dataTransferLength) {
        // Failing to get memory only means that this record is not kept. The caller already has
        // its answer, and the next read goes to the firmware.
        e.data.reset(new (std::nothrow) uint8_t[input.dataTransferLength]);
        if (!e.data)
            return;
        std::memcpy(e.data.get(), input.pData, input.dataTransferLength);
    }
    e.delivered = input.dataTransferLength;
    // The index operator creates the controller's table with its first kept record. The find()
    // above ruled out an existing entry, so emplace does insert, and the entry takes over the data
    // block.
    controllers[ctrlId].emplace(keyOf(input, requested), std::move(e));
}

void RecordCache::noteOther(uint32_t ctrlId, uint8_t frameCmd, uint8_t direction) {
    DebugScope scope("RecordCache::noteOther");
    // All conditions must hold to spare the copies. A drive write, an SMP frame or a driver
    // command with frame command 0 fails the test and drops them.
    bool driveRead = (frameCmd == kFrameCmdLdScsi || frameCmd == kFrameCmdPdScsi ||
                      frameCmd == kFrameCmdStp || frameCmd == kFrameCmdNvme) &&
                     direction == kDirFromCtrl;
    if (!driveRead)
        dropController(ctrlId);
}

// Drops the whole table, since nothing here records which command affects which record. Erasing a
// controller that has no table does nothing.
void RecordCache::dropController(uint32_t ctrlId) {
    DebugScope scope("RecordCache::dropController");
    controllers.erase(ctrlId);
}

void RecordCache::clear() {
    DebugScope scope("RecordCache::clear");
    controllers.clear();
}

// Counts distinct requests, so one opcode read with two mailboxes counts twice. A controller never
// seen, or just dropped, gives 0.
uint32_t RecordCache::getCount(uint32_t ctrlId) const {
    DebugScope scope("RecordCache::getCount");
    auto table = controllers.find(ctrlId);
    return table == controllers.end() ? 0 : static_cast<uint32_t>(table->second.size());
}
