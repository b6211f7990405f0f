// EPD and JBOD volumes (/cx/jbodx|jbodall show [all|unmap]): a summary row per
// volume, the detailed information of each, or whether SCSI unmap is enabled
// on each. The volumes are virtual drives with the EPD flag; the command names
// them as JBODs or as EPDs.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

class Adapter;
class VirtualDisk;

class ShowEpdInfoCp : public JqCliRootCp {
public:
    ShowEpdInfoCp() {}
    ~ShowEpdInfoCp() override {}

    int process(CommandContext& context) override;

private:
    enum Display { kSummary, kDetail, kUnmap };
    // What one command keeps while it walks its volumes.
    struct Run {
        Adapter* adapter;
        const char* kind; // "EPD" or "JBOD"
        bool isEpd, isVd, isAll;
        Display display;
        json::Array rows; // summary or unmap rows
        std::string legend;
    };
    // The volume's status row; a non-zero code sets the failure flag.
    void addStatusRow(const Run& run, uint8_t targetId, const char* operation, int32_t code,
                      const std::string& text);
    std::string firmwareText(int32_t status, const char* fallback);
    void showDetail(Run& run, VirtualDisk* vd, uint8_t targetId);
    // The unmap row of one volume; false with *status when the capability
    // cannot be read (the command ends without a reply of its own).
    bool showUnmap(Run& run, VirtualDisk* vd, uint8_t targetId, int* status);
    void showSummary(Run& run, VirtualDisk* vd, uint8_t targetId);

    bool failed = false;
};
