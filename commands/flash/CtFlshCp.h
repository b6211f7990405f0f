// /cx download file=<image> [fwtype=0|1] [ResetNow] [nosigchk] [noverchk]
// [force]: writes a controller or cache-protection module firmware image into
// the controller's flash after checking the controller's capabilities, the
// image's components, its check word and its versions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "commands/flash/FlashImageFile.h"
#include "dispatch/JqCliRootCp.h"

class Controller;
class CpController;
class FileHandle;

class CtFlshCp : public JqCliRootCp {
public:
    CtFlshCp();

    int process(CommandContext& context) override;

    // The OEM identity whose programmable-logic components are passed over.
    static const uint32_t kCpldSkippedOem = 0x0B;

private:
    struct Run {
        std::string path;
        int32_t size = -1;
        uint8_t fwType = 0;
        bool noSigChk = false, noVerChk = false, resetNow = false, force = false, locale = false;
        std::vector<uint8_t> info; // the controller information
        FileHandle* file = nullptr;
        uint32_t oem = 0;          // the controller's OEM identity
        std::string current, next; // the versions compared
        bool packageCompared = false, firmwareCompared = false, tooOld = false;
    };

    int checkRequest(CommandContext& context, Run& run);
    int checkImage(Run& run);
    int compareWithoutApp(Run& run, const flashimage::Header* cpld, const flashimage::Header* module);
    void compareApp(Run& run, const flashimage::Header& app);
    int transfer(Run& run);
    int flash(Run& run);
    int sendFlashCmd(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length);
    int readInfo(std::vector<uint8_t>& info);
    int closeTransfer();
    int reply(int status, const std::string& text);

    Controller* ctrl;
    std::vector<flashimage::Header> headers;
};
