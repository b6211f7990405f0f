#include "output/Resource.h"

#include <cstring>

namespace {

struct TermSet {
    const char* vd;
    const char* vdLong;
    const char* recon;
    const char* dg;
    const char* dgs;
    const char* ctrl;
    const char* epd;
    const char* jbod;
    const char* pd;
    const char* spare;
    const char* dataProtection;
    const char* bbu;
    const char* migrate;
    const char* spare2;
};

const int32_t kOemEdition = 3;

const TermSet kOemTerms = {
    "LD",   "Logical Drive", "Transformation", "Array",          "Arrays",      "Adapter",        "EPD",
    "JBOD", "Drive",         "Spare",          "Data Integrity", "Energy Pack", "Transformation", "Spare"};
const TermSet kOwnTerms = {
    "VD", "Virtual Drive", "Reconstruction",  "Drive Group", "drive groups", "Controller", "EPD", "JBOD",
    "PD", "Hot Spare",     "Data Protection", "BBU",         "Migrate",      "HotSpare"};

// Replaces every occurrence of the placeholder, left to right; the term is never
// longer than the placeholder, so the text does not grow.
void replaceAll(char* text, const char* placeholder, const char* term) {
    const size_t placeholderLength = strlen(placeholder);
    const size_t termLength = strlen(term);
    char* at = text;
    while ((at = strstr(at, placeholder)) != nullptr) {
        memmove(at + termLength, at + placeholderLength, strlen(at + placeholderLength) + 1);
        memcpy(at, term, termLength);
        at += termLength;
    }
}

} // namespace

Resource* Resource::getInstance() {
    static Resource instance;
    return &instance;
}

Resource::Resource() : edition(0) {
    memset(text, 0, sizeof(text));
    setTerms(0);
}

void Resource::setTerms(int32_t newEdition) {
    edition = newEdition;
    const TermSet& terms = newEdition == kOemEdition ? kOemTerms : kOwnTerms;
    vdTerm = terms.vd;
    vdLongTerm = terms.vdLong;
    reconTerm = terms.recon;
    dgTerm = terms.dg;
    dgsTerm = terms.dgs;
    ctrlTerm = terms.ctrl;
    epdTerm = terms.epd;
    jbodTerm = terms.jbod;
    pdTerm = terms.pd;
    spareTerm = terms.spare;
    dataProtectionTerm = terms.dataProtection;
    bbuTerm = terms.bbu;
    migrateTerm = terms.migrate;
    spare2Term = terms.spare2;
}

const char* Resource::getString(uint32_t id) {
    memset(text, 0, sizeof(text));
    if (id >= kRowCount)
        return text;
    strncpy(text, kResourceStrings[id].text, sizeof(text) - 1);
    const struct {
        const char* placeholder;
        const char* term;
    } replacements[] = {
        {"[STR_CTRL_OBJ]", ctrlTerm},     {"[STR_VD_OBJ]", vdTerm},       {"[STR_VD_DET_OBJ]", vdLongTerm},
        {"[STR_DG_OBJ]", dgTerm},         {"[STR_DGS_OBJ]", dgsTerm},     {"[STR_PD_OBJ]", pdTerm},
        {"[STR_RECON_OBJ]", reconTerm},   {"[STR_OBJ_SPARE]", spareTerm}, {"[STR_JBOD_OBJ]", jbodTerm},
        {"[STR_EPD_OBJ]", epdTerm},       {"[STR_OBJ_BBU]", bbuTerm},     {"[STR_OBJ_MIGRATE]", migrateTerm},
        {"[STR_OBJ_SPARE2]", spare2Term},
    };
    for (const auto& replacement : replacements)
        replaceAll(text, replacement.placeholder, replacement.term);
    return text;
}
