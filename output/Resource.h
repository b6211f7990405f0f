// Short message texts by number, with the object names of the controller's
// edition in place of the placeholders ("[STR_VD_OBJ]" gives "VD" or "LD").
#pragma once
#include <cstdint>

class Resource {
public:
    static Resource* getInstance();
    virtual ~Resource() {}
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Edition 3 selects the OEM wording ("LD", "Array", "Adapter" ...), any other
    // value the tool's own ("VD", "Drive Group", "Controller" ...).
    void setTerms(int32_t edition);
    int32_t getEdition() const { return edition; }

    // Row id with every placeholder replaced; the buffer is overwritten by the
    // next call. Ids above 122 give the empty text.
    const char* getString(uint32_t id);

    enum { kTextSize = 200, kRowCount = 123 };

    char text[kTextSize];
    // The current terms, read directly by command code.
    const char* vdTerm;             // [STR_VD_OBJ]      "VD" / "LD"
    const char* vdLongTerm;         // [STR_VD_DET_OBJ]  "Virtual Drive" / "Logical Drive"
    const char* reconTerm;          // [STR_RECON_OBJ]   "Reconstruction" / "Transformation"
    const char* dgTerm;             // [STR_DG_OBJ]      "Drive Group" / "Array"
    const char* dgsTerm;            // [STR_DGS_OBJ]     "drive groups" / "Arrays"
    const char* ctrlTerm;           // [STR_CTRL_OBJ]    "Controller" / "Adapter"
    const char* epdTerm;            // [STR_EPD_OBJ]     "EPD"
    const char* jbodTerm;           // [STR_JBOD_OBJ]    "JBOD"
    const char* pdTerm;             // [STR_PD_OBJ]      "PD" / "Drive"
    const char* spareTerm;          // [STR_OBJ_SPARE]   "Hot Spare" / "Spare"
    const char* dataProtectionTerm; //                   "Data Protection" / "Data Integrity"
    const char* bbuTerm;            // [STR_OBJ_BBU]     "BBU" / "Energy Pack"
    const char* migrateTerm;        // [STR_OBJ_MIGRATE] "Migrate" / "Transformation"
    const char* spare2Term;         // [STR_OBJ_SPARE2]  "HotSpare" / "Spare"

private:
    Resource();
    int32_t edition;
};

struct ResourceRow {
    uint32_t id;
    char text[100];
};
extern const ResourceRow kResourceStrings[Resource::kRowCount];
