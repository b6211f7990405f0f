// Texts of controller connectors: the first number a connector text holds,
// and two connector texts joined in order ("C0.0 x4 & C1.0 x4").
#pragma once
#include <cstddef>
#include <cstdint>

// 0 and the number of the first run of digits (saturated below 0xFFFFFFFF),
// or 1 and 0xFFFFFFFF when the text has no digit.
uint32_t firstConnectorNumber(const char* text, uint32_t* number);
// "a & b" ordered by their first numbers (signed), else in byte order when both
// are non-empty; the one non-empty text alone; out unchanged when both are
// empty. Never writes past `room` bytes.
void joinConnectorNames(const char* a, const char* b, char* out, size_t room);
