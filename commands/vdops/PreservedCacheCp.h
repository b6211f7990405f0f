// Preserved (pinned) cache of virtual drives that went offline or missing
// with written data still in the controller's cache: /cx show preservedcache
// lists them, /cx/vx delete preservedcache [force] discards the data and,
// with force, deletes an offline drive after it.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class KeyValueView;
class RaidManager;
class VirtualDisk;

class PreservedCacheCp : public JqCliRootCp {
public:
    PreservedCacheCp() : bitmap(0), extended(0) {
        for (uint8_t& byte : extendedBitmap)
            byte = 0;
    }
    ~PreservedCacheCp() override {}

    int process(CommandContext& context) override;

    uint32_t getPrsrvdCacheBitmap(Adapter* adapter);
    bool isPrsrvdCacheEmpty();
    bool isLDinBitMap(int targetId);

private:
    void show(RaidManager* manager, Adapter* adapter, ArrayList<VirtualDisk*>* vds, bool epd);
    // What the delete loop hands back: the failure flag, the last result and
    // whether a drive was deleted.
    struct Discard {
        bool failed;
        bool deleted;
        bool cleared;
        int32_t last;
    };
    int deleteCache(RaidManager* manager, Adapter* adapter, KeyValueView& options, bool force, Discard* run);
    void discardOne(RaidManager* manager, Adapter* adapter, VirtualDisk* vd, uint8_t targetId, bool all,
                    bool force, Discard* run);

    uint8_t extendedBitmap[32];
    uint64_t bitmap;
    uint8_t extended;
};
