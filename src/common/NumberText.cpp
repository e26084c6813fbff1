// Reading the decimal numbers that users type into edit boxes.
#include "common/NumberText.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

int32_t ReadNumberText(const char* text) {
    const char* p = text;
    while (IsSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // The value stops at the 32-bit limit of its sign (the size of INT32_MIN or INT32_MAX), so
    // that any number of digits saturates instead of wrapping.
    const uint32_t limit = negative ? static_cast<uint32_t>(INT32_MAX) + 1 : static_cast<uint32_t>(INT32_MAX);
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const uint32_t digit = static_cast<uint32_t>(*p - '0');
        // value * 10 + digit, unless that would pass the limit.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : value);
}
