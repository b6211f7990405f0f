// The frame of the support log and its host sections.
#include "commands/supportlog/SwAliLogCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/FirmwareCommand.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/CtPrint.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"
#include "transport/System.h"

extern char** environ;

namespace {

const size_t kProductName = 1344;
const size_t kProductNameWidth = 80;
// The most of the host query's answer that is read.
const size_t kMaxQueryAnswer = 1 << 20;

void printText(const std::string& text) {
    CtMessage::print(1, text.c_str());
}

// The answer of the hypervisor's host query, run without a shell; empty when
// the tool is missing or fails to start.
std::string runHostQuery(const std::string& tool) {
    DebugScope scope("SwAliLogCp::runHostQuery");
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string command = tool;
    char argument[] = "hostsvc/hosthardware";
    char* argv[] = {&command[0], argument, nullptr};
    pid_t child = -1;
    int spawned = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string answer;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) {
            if (answer.size() < kMaxQueryAnswer)
                answer.append(buffer, static_cast<size_t>(n));
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(pipeEnds[0]);
    debugLog(4, "SwAliLogCp::runHostQuery spawn=%d bytes=%d", spawned, static_cast<int>(answer.size()));
    return answer;
}

// A value of the host query: at most length characters from byte at of the
// lines that contain the word, up to the end character or the line's end.
std::string hostQueryValue(const char* word, bool ignoreCase, size_t at, size_t length, char end) {
    DebugScope scope("SwAliLogCp::hostQueryValue");
    std::string lines =
        SwAliLogCp::matchingLines(runHostQuery(SwAliLogCp::hostPaths().hostQuery), word, ignoreCase);
    std::string value = lines.size() > at ? lines.substr(at, length) : "";
    for (char stop : {end, '\n', '\0'})
        value = value.substr(0, value.find(stop));
    return value;
}

} // namespace

SwAliLogCp::SwAliLogCp() : raidManager(nullptr) {
    std::memset(ctrlInfo, 0, sizeof(ctrlInfo));
    std::memset(bbuStatus, 0, sizeof(bbuStatus));
    std::memset(bbuDesign, 0, sizeof(bbuDesign));
}

SwAliLogCp::HostPaths SwAliLogCp::hostPaths() {
    DebugScope scope("SwAliLogCp::hostPaths");
    std::string root = System::getInstance()->getEnv("KELVANE_HOST_ROOT");
    HostPaths paths;
    paths.osVersion = root + "/proc/version";
    paths.driverVersion = root + "/sys/bus/pci/drivers/halvorn_sas/version";
    paths.hostQuery = root + "/bin/vim-cmd";
    return paths;
}

int SwAliLogCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("SwAliLogCp::process");
    raidManager = context.manager;
    if (!raidManager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance."));
    int replied = 0;
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the adapter.", &replied);
    if (!adapter)
        return scope.exit(replied);
    if (!gOemWording) {
        std::memset(bbuStatus, 0, sizeof(bbuStatus));
        if (fwcommand::sendDcmd(controller, HX_DCMD_BBU_GET_STATUS, 0, 0, 0, bbuStatus, sizeof(bbuStatus)) !=
            0)
            std::memset(bbuStatus, 0, sizeof(bbuStatus));
    }
    int status = fwcommand::sendDcmd(controller, HX_DCMD_CTRL_GET_INFO, 0, 0, 0, ctrlInfo, sizeof(ctrlInfo));
    if (status != 0) {
        std::memset(ctrlInfo, 0, sizeof(ctrlInfo));
        handleOuput(-1, "Failed to get ALILog Information.");
        return scope.exit(status);
    }
    std::memset(bbuDesign, 0, sizeof(bbuDesign));
    if (fwcommand::sendDcmd(controller, HX_DCMD_BBU_GET_DESIGN_INFO, 0, 0, 0, bbuDesign, sizeof(bbuDesign)) !=
        0)
        std::memset(bbuDesign, 0, sizeof(bbuDesign));
    return scope.exit(print(context, context.command.getControllerId()));
}

int SwAliLogCp::print(const CommandContext& context, uint8_t ctrlNumber) {
    DebugScope scope("SwAliLogCp::print");
    CpController* controller = context.wrapper;
    CtPrint::printText("\n      SAS RAID Management Tool Command Line Utilities \n");
    CtPrint::printText("     ===================================================");
    CtMessage::print(2);
    CtMessage::print(2);
    CtMessage::print(0x12, ctrlNumber);
    PrintDateTime();
    GetOSVersion(true);
    GetMemInfo();
    GetOSVersion(false);
    GetDrvInfo();
    CtMessage::print(2);
    GetProcessorInfo();
    CtMessage::print(2);
    CtMessage::print(2);
    char title[160];
    std::string product;
    for (size_t i = 0; i < kProductNameWidth && ctrlInfo[kProductName + i]; ++i)
        product += static_cast<char>(ctrlInfo[kProductName + i]);
    snprintf(title, sizeof(title), "     RAID Controller %s Information \n", product.c_str());
    printText(title);
    printText("     =======================================================\n\n");
    printControllerSection();
    int status = PrintPDInfo(controller);
    if (status != 0)
        return scope.exit(status);
    CtMessage::print(2);
    status = PrintLDInfo(controller);
    if (status != 0)
        return scope.exit(status);
    CtMessage::print(2);
    status = PrintEventDetails(context);
    if (status != 0)
        return scope.exit(status);
    CtMessage::print(2);
    CtMessage::print(2);
    printTermLog(controller, ctrlNumber);
    CtMessage::print(2);
    CtMessage::print(2);
    PrintDateTime();
    CtMessage::print(2);
    CtMessage::print(2);
    return scope.exit(0);
}

std::string SwAliLogCp::dateTimeLine(const struct tm& local) {
    DebugScope scope("SwAliLogCp::dateTimeLine");
    struct tm shown = local;
    const char* half = shown.tm_hour >= 12 ? "PM" : "AM";
    if (shown.tm_hour > 12)
        shown.tm_hour -= 12;
    else if (shown.tm_hour == 0)
        shown.tm_hour = 12;
    char stamp[64] = {};
    asctime_r(&shown, stamp);
    char line[128];
    snprintf(line, sizeof(line), "%-20s%.19s %s\n", "Date/Time:", stamp, half);
    return line;
}

void SwAliLogCp::PrintDateTime() {
    DebugScope scope("SwAliLogCp::PrintDateTime");
    time_t now = time(nullptr);
    struct tm local = {};
    if (!localtime_r(&now, &local))
        return;
    printText(dateTimeLine(local));
}

void SwAliLogCp::GetOSVersion(bool asSystem) {
    DebugScope scope("SwAliLogCp::GetOSVersion");
    FILE* file = fopen(hostPaths().osVersion.c_str(), "r");
    if (!file)
        return;
    if (fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return;
    }
    char text[101] = {};
    size_t n = fread(text, 1, 100, file);
    char* open = static_cast<char*>(memchr(text, '(', n));
    if (open)
        *open = '\0';
    debugLog(4, "SwAliLogCp::GetOSVersion =%s", text);
    char line[160];
    snprintf(line, sizeof(line), "%-20s%s\n", asSystem ? "Operating System:" : "Operating Version:", text);
    printText(line);
    fclose(file);
}

std::string SwAliLogCp::matchingLines(const std::string& answer, const char* word, bool ignoreCase) {
    DebugScope scope("SwAliLogCp::matchingLines");
    std::string lines;
    std::string needle = word;
    size_t start = 0;
    while (start < answer.size()) {
        size_t end = answer.find('\n', start);
        std::string line = answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string haystack = line;
        if (ignoreCase) {
            for (char& c : haystack)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : needle)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (haystack.find(needle) != std::string::npos)
            lines += line + "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

void SwAliLogCp::GetMemInfo() {
    DebugScope scope("SwAliLogCp::GetMemInfo");
    char line[96];
    snprintf(line, sizeof(line), "%-20s%s KB\n",
             "Physical Memory:", hostQueryValue("memorySize", true, 16, 15, ',').c_str());
    printText(line);
}

void SwAliLogCp::GetProcessorInfo() {
    DebugScope scope("SwAliLogCp::GetProcessorInfo");
    char line[320];
    snprintf(line, sizeof(line), "%-20s%s",
             "Processor:", hostQueryValue("description", false, 24, 254, '"').c_str());
    printText(line);
}

void SwAliLogCp::GetDrvInfo() {
    DebugScope scope("SwAliLogCp::GetDrvInfo");
    FILE* file = fopen(hostPaths().driverVersion.c_str(), "r");
    if (!file)
        return;
    char version[256] = {};
    if (!fgets(version, 255, file))
        version[0] = '\0';
    size_t n = strlen(version);
    if (n && version[n - 1] == '\n')
        version[n - 1] = '\0';
    printText("Driver Name:        ");
    printText("halvorn_sas");
    CtMessage::print(2);
    printText("Driver Version:     ");
    printText(version);
    fclose(file);
}
