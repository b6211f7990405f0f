// /cx download file=<image> fwtype=2 [ResetNow] [nosigchk] [noverchk]:
// writes new firmware into the energy pack's gas-gauge module. The image
// holds one "BQMI" component; of sub-type "FEXP" it carries the module
// firmware and then the module's VPD, which follows the flash.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/image/ImageHandler.h"
#include "output/Json.h"

class Controller;
class KeyValueView;

class CtGGFlashCp : public JqCliRootCp {
public:
    CtGGFlashCp();

    int process(CommandContext& context) override;

    // Model (before the first 0, '.', '-' or '_' of the 8 bytes) and
    // revision (after it, at most 2 characters).
    static void extractModuleVersion(const char* source, char* model, char* revision);

private:
    struct Module {
        bool isModule = false; // sub-type "FEXP"
        uint32_t flashLength = 0;
        uint32_t vpdLength = 0;
        char version[10] = {};
    };

    int runFlash(KeyValueView& options, bool resetNow, Module& module, std::string* description);
    int checkModule(const Module& module, std::string* description);
    int getGGDesign();
    int updateGGvpd(const uint8_t* data, uint32_t length);
    int flashModule(Module& module, bool resetNow, std::string* description);
    void fillFlashRow(const std::string& status, int errCd, const std::string& image,
                      const std::string& module);

    Controller* ctrl;
    ImageHandler images;
    std::vector<uint8_t> info;
    json::Array rows;
    std::string name; // the component's name
    char packVersion[10];
    char packModel[10];
    char packRevision[10];
};
