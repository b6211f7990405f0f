// The IOC status texts both HBA libraries take from one table: each keeps its
// own wording of status 74, and a status without a row has no text.
#include <gtest/gtest.h>

#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/it/QvConfigPage.h"

TEST(HbaStatusTexts, OneTableWithEachLibrarysWordingOfTaskManagement) {
    struct Case {
        uint32_t status;
        const char* it;
        const char* ir3;
    } cases[] = {
        {0, "Success", "Success"},
        {10, "Insufficient Power", "Insufficient Power"},
        {37, "Can't Commit", "Can't Commit"},
        {74, "Task Management Failed", "Task Managment Failed"},
        {76, "Externally Terminated", "Externally Terminated"},
        {160, "Diagnostic Buffer Released", "Diagnostic Buffer Released"},
        {5, "", ""},
        {65, "", ""},
        {0x4022, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetIOCStatusString(c.status), c.it) << c.status;
        EXPECT_STREQ(__VEK_PELLIX_IR3__::GetIOCStatusString(c.status), c.ir3) << c.status;
    }
}
