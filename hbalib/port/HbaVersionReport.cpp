#include "hbalib/port/HbaVersionReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaScope.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint32_t kOsName = 12, kOsVersion = 28, kDriverName = 40, kDriverVersion = 60, kDriverEnd = 92;
const uint32_t kComponentCount = 180, kComponents = 184, kComponentSize = 72, kComponentVersion = 8;
const uint32_t kNameWidth = 8, kVersionWidth = 32;

// The text of [from, to) of a record of size bytes, up to its first zero.
std::string textAt(const uint8_t* record, uint32_t size, uint32_t from, uint32_t to) {
    if (!record || from >= size)
        return std::string();
    if (to > size)
        to = size;
    const char* text = reinterpret_cast<const char*>(record + from);
    return std::string(text, strnlen(text, to - from));
}

std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    return text;
}

} // namespace

void HbaReadDriverTexts(const uint8_t* record, uint32_t size, HbaVersionFacts* facts) {
    HbaScope scope(HbaCallingKind(), "HbaReadDriverTexts");
    facts->osName = textAt(record, size, kOsName, kOsVersion);
    facts->osVersion = textAt(record, size, kOsVersion, kDriverName);
    facts->driverName = textAt(record, size, kDriverName, kDriverVersion);
    facts->driverVersion = textAt(record, size, kDriverVersion, kDriverEnd);
}

std::vector<HbaImageComponent> HbaReadImageComponents(const uint8_t* info, uint32_t size) {
    HbaScope scope(HbaCallingKind(), "HbaReadImageComponents");
    std::vector<HbaImageComponent> components;
    if (!info || size < kComponents)
        return components;
    uint32_t count = ByteReader(info, size).u32(kComponentCount);
    const uint32_t room = (size - kComponents) / kComponentSize;
    if (count > room)
        count = room;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = kComponents + kComponentSize * i;
        components.push_back(
            {textAt(info, size, at, at + kNameWidth),
             textAt(info, size, at + kComponentVersion, at + kComponentVersion + kVersionWidth)});
    }
    return components;
}

HbaVersionFacts
HbaCollectVersionFacts(uint32_t firstCtrlId, uint32_t count, uint32_t (*driverInfo)(QV_LIB_CMD_PARAM* record),
                       const std::function<uint32_t(uint32_t index, uint8_t* block)>& ctrlInfo) {
    HbaScope scope(HbaCallingKind(), "HbaCollectVersionFacts");
    HbaVersionFacts facts;
    uint8_t driver[QV_DRIVER_INFO_SIZE];
    std::memset(driver, 0, sizeof(driver));
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_GET_DRIVER_INFO;
    record.ctrlId = firstCtrlId;
    record.dataSize = sizeof(driver);
    record.pData = driver;
    if (driverInfo(&record) != 0)
        HbaLog(HbaCallingKind(), "HbaCollectVersionFacts: no driver information");
    HbaReadDriverTexts(driver, sizeof(driver), &facts);
    std::unique_ptr<uint8_t[]> info(new (std::nothrow) uint8_t[kHbaCtrlInfoBlock]());
    for (uint32_t i = 0; i < count; ++i) {
        std::vector<HbaImageComponent> components;
        if (info && ctrlInfo(i, info.get()) == 0)
            components = HbaReadImageComponents(info.get(), kHbaCtrlInfoBlock);
        facts.controllers.push_back(components);
    }
    return facts;
}

std::vector<std::string> HbaVersionLines(HbaReportWording wording, const char* prefix,
                                         const HbaVersionFacts& facts) {
    // No entry or exit line: the library writes the report between its
    // "Library version" line and these, as one block.
    std::vector<std::string> lines;
    lines.push_back(line("OS Name : %s   OS Version : %s\n", facts.osName.c_str(), facts.osVersion.c_str()));
    lines.push_back(line("Driver Name : %s   Driver Version : %s\n", facts.driverName.c_str(),
                         facts.driverVersion.c_str()));
    for (size_t c = 0; c < facts.controllers.size(); ++c) {
        const std::vector<HbaImageComponent>& components = facts.controllers[c];
        if (wording == HbaReportWording::It)
            lines.push_back(line("%s: Controller %d", prefix, static_cast<int>(c)));
        else
            lines.push_back(line("Controller %d\n", static_cast<int>(c)));
        for (size_t i = 0; i < components.size(); ++i) {
            const char* name = components[i].name.c_str();
            const char* version = components[i].version.c_str();
            if (wording == HbaReportWording::It)
                lines.push_back(line("%s: ImageComponent[%d] => Name : %.8s    Version : %.32s", prefix,
                                     static_cast<int>(i), name, version));
            else
                lines.push_back(line("ImageComponent[%d] => Name : %s   Version : %s\n", static_cast<int>(i),
                                     name, version));
        }
    }
    return lines;
}
