// The notification icon's tip and balloon texts.
#include "timer/TrayText.h"

#include <cstdio>

#include "common/Product.h"

void FormatTrayTip(bool smokeAllowed, uint32_t minutesElapsed, int32_t interval, char* buffer, size_t size) {
    if (smokeAllowed) {
        std::snprintf(buffer, size, "%s\nSmoke! is allowed (%ld minutes)", kProductTitle,
                      static_cast<long>(minutesElapsed));
    } else {
        std::snprintf(buffer, size, "%s\n%ld of %ld minutes", kProductTitle, static_cast<long>(minutesElapsed),
                      static_cast<long>(interval));
    }
}
