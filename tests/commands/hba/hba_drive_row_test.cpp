// The drive-table row of a host bus adapter's drive, from records a fake HBA
// library answers, with the identify data of SATA and NVMe drives.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "commands/hba/HbaDriveRow.h"
#include "commands/hba/HbaLibCommands.h"
#include "output/Json.h"
#include "transport/ControllerId.h"
#include "transport/PellixItDp.h"
#include "transport/abi/HxDriveRecords.h"

namespace {

const uint32_t kCtrlId = 3;

struct Fake {
    std::map<uint16_t, HX_PD_INFO> drives;
    std::string ataModel;  // IDENTIFY model, in text order
    std::string nvmeModel; // empty: the identify fails
};
Fake gFake;

uint32_t entry(QV_LIB_CMD_PARAM* r) {
    if (r->cmdType == QV_SYSTEM_CMD_TYPE)
        return 0;
    uint8_t* data = static_cast<uint8_t*>(r->pData);
    if (r->cmdType == QV_PD_CMD_TYPE && r->cmd == 0) {
        auto it = gFake.drives.find(r->devId);
        if (it == gFake.drives.end())
            return 12;
        std::memcpy(data, &it->second, sizeof(HX_PD_INFO));
        return 0;
    }
    if (r->cmdType == QV_PASSTHRU_CMD_TYPE && r->cmd == 0 && r->dataSize == 192 && data[12] == 0xA1) {
        // IDENTIFY DEVICE: the model at bytes 54..93, each word's bytes swapped.
        std::string model = gFake.ataModel;
        model.resize(40, ' ');
        for (size_t i = 0; i < 40; i += 2) {
            data[64 + 54 + i] = static_cast<uint8_t>(model[i + 1]);
            data[64 + 54 + i + 1] = static_cast<uint8_t>(model[i]);
        }
        return 0;
    }
    if (r->cmdType == QV_PASSTHRU_CMD_TYPE && r->cmd == 4 && r->dataSize == 4324 && data[10] == 0x06) {
        if (gFake.nvmeModel.empty())
            return 0x8001;
        std::string model = gFake.nvmeModel;
        model.resize(40, ' ');
        std::memcpy(data + 228 + 24, model.data(), 40);
        return 0;
    }
    return QV_ERR_INVALID_COMMAND;
}

HX_PD_INFO drive(uint16_t id, uint16_t encl, uint8_t slot, uint8_t intf) {
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.deviceId = id;
    info.enclDeviceId = encl;
    info.slotNumber = slot;
    reinterpret_cast<uint8_t*>(&info)[189] = static_cast<uint8_t>(intf << 4);
    std::memcpy(info.inquiryData + 16, "INQ PRODUCT\x01   X", 16);
    return info;
}

std::string rowOf(uint16_t id, int* status = nullptr, uint8_t* enclosure = nullptr) {
    json::Object row;
    uint8_t flag = 0;
    uint8_t logical[8] = {};
    hba::CommandRecords records(kLibTypeIt, kCtrlId);
    int s = hba::qvGetPdInfo(records, id, &row, &flag, logical);
    if (status)
        *status = s;
    if (enclosure)
        *enclosure = flag;
    std::string out;
    for (json::Object::const_iterator it = row.Begin(); it != row.End(); ++it) {
        out += it->name + "=";
        const json::UnknownElement& e = it->element;
        if (it->name == "DID")
            out += std::to_string(static_cast<const json::Number&>(e).Value());
        else
            out += static_cast<const json::String&>(e).Value();
        out += "|";
    }
    return out;
}

class HbaDriveRow : public ::testing::Test {
protected:
    void SetUp() override {
        gFake = Fake();
        PellixItDp::resetForTest(&entry, nullptr);
    }
    void TearDown() override { PellixItDp::resetForTest(nullptr, nullptr); }
};

TEST_F(HbaDriveRow, Rows) {
    HX_PD_INFO sas = drive(8, 252, 3, 2);
    sas.fwState = 0x18;
    sas.coercedSize = 3907029168ull;
    HX_PD_INFO big = drive(9, 252, 4, 2);
    big.blockSize = 4096;
    big.coercedSize = 976773168ull;
    big.fwState = 0x80;
    big.phyDeviceType = 1;
    reinterpret_cast<uint8_t*>(&big)[368] = 1;
    reinterpret_cast<uint8_t*>(&big)[408] = 0x10;
    big.powerState = 255;
    HX_PD_INFO direct = drive(40, 0xFFFF, 5, 0);
    direct.phyDeviceType = 2;
    direct.powerState = 1;
    gFake.drives = {{8, sas}, {9, big}, {40, direct}};
    EXPECT_EQ(rowOf(8), "EID:Slt=252:3|DID=8|State=Onln|DG=-|Size=1.819 TB|Intf=SAS|Med=HDD|SED=N|PI=N|"
                        "SeSz=512B|Model=INQ PRODUCT    X|Sp=U|");
    EXPECT_EQ(rowOf(9), "EID:Slt=252:4|DID=9|State=-|DG=-|Size=3.638 TB|Intf=SAS|Med=SSD|SED=Y|PI=Y|"
                        "SeSz=4 KB|Model=INQ PRODUCT    X|Sp=T|");
    // Outside an enclosure, media type 2 and interface 0: no Med, no Model.
    EXPECT_EQ(rowOf(40),
              "EID:Slt= :5|DID=40|State=UGood|DG=-|Size=0 KB|Intf=Unknown|SED=N|PI=N|SeSz=512B|Sp=D|");
}

TEST_F(HbaDriveRow, TheEnclosureDeviceTakesDashesAndIsFlagged) {
    gFake.drives = {{2, drive(2, 2, 8, 2)}};
    uint8_t flag = 0;
    EXPECT_EQ(
        rowOf(2, nullptr, &flag),
        "EID=2|DID=2|State=-|DG=-|Size=-|Intf=-|Med=ENCL|SED=-|PI=-|SeSz=-|Model=INQ PRODUCT    X|Sp=-|");
    EXPECT_EQ(flag, 1);
}

TEST_F(HbaDriveRow, IdentifyModelsAndTheirFailures) {
    gFake.drives = {{10, drive(10, 2, 0, 3)}, {11, drive(11, 2, 1, 5)}, {13, drive(13, 2, 3, 1)}};
    gFake.drives[13].deviceType = 1; // tape
    gFake.ataModel = "QUILLON QT960E";
    gFake.nvmeModel = "QUILLON QN3200 1.6TB";
    EXPECT_NE(rowOf(10).find("|Model=QUILLON QT960E|"), std::string::npos) << rowOf(10);
    int status = -2;
    EXPECT_NE(rowOf(11, &status).find("|Model=QUILLON QN3200 1.6TB                    |"), std::string::npos);
    EXPECT_EQ(status, 0);
    // A failed NVMe identify: the inquiry product and the identify's status.
    gFake.nvmeModel.clear();
    EXPECT_NE(rowOf(11, &status).find("|Model=INQ PRODUCT    X|"), std::string::npos);
    EXPECT_EQ(status, 0x8001);
    EXPECT_EQ(rowOf(13, &status), "");
    EXPECT_EQ(status, 0);
}

} // namespace
