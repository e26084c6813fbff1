// The notification icon's tip and balloon texts.
#include "timer/TrayText.h"

#include "common/FormatText.h"
#include "common/Product.h"

namespace {

const char* Minutes(long count) {
    return count == 1 ? "minute" : "minutes";
}

} // namespace

void FormatTrayTip(bool smokeAllowed, uint32_t minutesElapsed, int32_t interval, char* buffer, size_t size) {
    const long counter = static_cast<long>(minutesElapsed);
    if (smokeAllowed) {
        FormatText(buffer, size, "%s\nSmoke! is allowed (%ld %s)", kProductTitle, counter, Minutes(counter));
    } else {
        // The unit goes with the interval: "0 of 1 minute", "12 of 45 minutes".
        FormatText(buffer, size, "%s\n%ld of %ld %s", kProductTitle, counter, static_cast<long>(interval),
                   Minutes(interval));
    }
}
