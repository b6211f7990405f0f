#include "output/SizeFormat.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
const char* const kIecUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB", "ZiB", "YiB"};
const char* const kDecimalUnits[] = {"GB", "TB", "PB", "EB", "ZB", "YB"};

// The number of a size text into out (with its trailing blank); the unit index.
int formatSizeNumber(uint64_t value, char* out) {
    int index = 0;
    while (value > 1023) {
        ++index;
        if (value / 1024 <= 1023) {
            formatFraction(value, out);
            return index;
        }
        value /= 1024;
    }
    sprintf(out, "%llu ", static_cast<unsigned long long>(value));
    return index;
}

} // namespace

int formatFraction(uint64_t value, char* out) {
    uint32_t whole = static_cast<uint32_t>(value / 1024);
    uint64_t rest = value % 1024;
    char digits[3];
    for (int i = 0; i < 3; ++i) {
        rest *= 10;
        digits[i] = static_cast<char>('0' + rest / 1024);
        rest %= 1024;
    }
    sprintf(out, "%u.%c%c%c ", whole, digits[0], digits[1], digits[2]);
    return 0;
}

int formatSize(uint64_t sizeKb, char* out) {
    int index = formatSizeNumber(sizeKb, out);
    strcat(out, kUnits[index]);
    return 0;
}

int formatSizeIec(uint64_t sizeKb, char* out) {
    int index = formatSizeNumber(sizeKb, out);
    strcat(out, kIecUnits[index]);
    return 0;
}

int formatSizeSplit(uint64_t sizeKb, char* numberOut, char* unitOut) {
    int index = formatSizeNumber(sizeKb, numberOut);
    size_t length = strlen(numberOut);
    if (length > 0 && numberOut[length - 1] == ' ')
        numberOut[length - 1] = '\0';
    strcpy(unitOut, kUnits[index]);
    return 0;
}

int formatMarketingSize(uint64_t sectors, char* out, int32_t blockSize) {
    uint64_t block = blockSize > 0 ? static_cast<uint64_t>(blockSize) : 512;
    // Capacities of a few early drives that the formula does not give.
    static const struct {
        uint64_t sectors;
        uint64_t gigabytes;
    } kFixed[] = {{71132960ULL, 36}, {143374738ULL, 72}, {286749488ULL, 146}, {585937500ULL, 300}};

    double value = 0;
    bool fixed = false;
    for (const auto& row : kFixed) {
        if (sectors == row.sectors) {
            value = static_cast<double>(row.gigabytes);
            fixed = true;
        }
    }
    if (!fixed && sectors != 0) {
        // Drive makers' capacity formula: 97,696,368 + 1,953,504 x (GB - 50)
        // sectors of 512 bytes (and its 4 KB form), valid from the 50 GB point.
        const uint64_t base = 50020540416ULL / block;
        const uint64_t step = 1000194048ULL / block;
        if (sectors < base || step == 0)
            value = static_cast<double>(sectors) * static_cast<double>(block) / 1e9;
        else if (sectors <= 15628053168ULL)
            value = static_cast<double>((sectors - base) / step + 50);
        else
            value = static_cast<double>(sectors * block / 1000000000ULL);
    }
    float shown = static_cast<float>(value);
    size_t unit = 0;
    while (shown >= 1000 && unit + 1 < sizeof(kDecimalUnits) / sizeof(kDecimalUnits[0])) {
        shown /= 1000;
        ++unit;
    }
    sprintf(out, "%.2f %s", static_cast<double>(shown), kDecimalUnits[unit]);
    return 0;
}

int uintToDecimal(uint32_t value, char* out) {
    char reversed[11];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    out[count] = '\0';
    return 0;
}

uint32_t strLength(const char* text) {
    uint32_t length = 0;
    if (text) {
        while (text[length])
            ++length;
    }
    return length;
}

int parseDecimal(const char* text, uint64_t* whole, uint32_t* thousandths) {
    if (!text || !whole || !thousandths)
        return 0;
    *whole = static_cast<uint64_t>(static_cast<int64_t>(strtol(text, nullptr, 10)));
    *thousandths = 0;
    const char* point = strchr(text, '.');
    if (!point)
        return 0;
    // The digits typed after the point, as thousandths: 5 gives 500, 25 gives
    // 250, 05 gives 50, 125 gives 125; digits past the third are dropped.
    uint32_t value = 0;
    int digits = 0;
    for (const char* p = point + 1; isdigit(static_cast<unsigned char>(*p)); ++p) {
        if (digits < 3) {
            value = value * 10 + static_cast<uint32_t>(*p - '0');
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    for (; digits < 3; ++digits)
        value *= 10;
    *thousandths = value;
    return 0;
}

int sizeToSectors(int16_t unit, uint64_t whole, uint32_t thousandths, int8_t hasFraction, uint64_t* out) {
    if (!out)
        return 0;
    int shift;
    switch (unit) {
    case 0:
        shift = 11;
        break;
    case 1:
        shift = 21;
        break;
    case 2:
        shift = 31;
        break;
    default:
        return 0;
    }
    uint64_t sectors = whole << shift;
    // Only a size in MB is gated by the flag; GB and TB sizes always count their thousandths.
    if (hasFraction || unit != 0)
        sectors += (static_cast<uint64_t>(thousandths) << shift) / 1000;
    *out = sectors;
    return 0;
}

uint64_t hexToU64(const char* text) {
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    uint64_t value = 0;
    for (;; ++text) {
        int digit;
        if (*text >= '0' && *text <= '9')
            digit = *text - '0';
        else if (*text >= 'a' && *text <= 'f')
            digit = *text - 'a' + 10;
        else if (*text >= 'A' && *text <= 'F')
            digit = *text - 'A' + 10;
        else
            break;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}

const char* u16ToTextOrNA(uint16_t value) {
    static char text[8];
    if (value == 0xFFFF)
        strcpy(text, "N/A");
    else
        snprintf(text, sizeof(text), "%d", value);
    return text;
}

char* cutAtComment(char* line) {
    if (!line)
        return nullptr;
    for (char* p = line; *p && *p != '\n'; ++p) {
        if (*p == '#') {
            *p = '\0';
            return p;
        }
    }
    return nullptr;
}
