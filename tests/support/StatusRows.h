// The rows of a reply's detailed status as "drive status code message" texts,
// one per row, for tests that compare them as a list.
#pragma once
#include <string>
#include <vector>

#include "output/Json.h"

namespace support {

inline std::vector<std::string> statusRows(const json::Array& status) {
    std::vector<std::string> out;
    for (size_t i = 0; i < status.Size(); ++i) {
        const json::UnknownElement& row = status[i];
        out.push_back(std::string(static_cast<const json::String&>(row["Drive"]).Value()) + " " +
                      static_cast<const json::String&>(row["Status"]).Value() + " " +
                      std::to_string(static_cast<const json::Number&>(row["ErrCd"]).Value()) + " " +
                      static_cast<const json::String&>(row["ErrMsg"]).Value());
    }
    return out;
}

} // namespace support
