// The clock that every in-process test exe links in place of the local one. Linked as an
// object of the exe, it comes before the program's library, whose own clock is then never used.
#include "FixedClock.h"

#include "shell/LocalClock.h"
#include "timer/UptimeClock.h"

namespace qt {

const RecordTime kFixedTime = MakeRecordTime({2026, 12, 23}, 15, 4, 60);
const char kFixedTimeText[] = "2026-12-23T15:04+01:00";
uint64_t g_uptimeMs = 1000 * 60000; // any start: only the clock's steps count

namespace {

RecordTime g_time = kFixedTime;
int g_step = 0;

} // namespace

ClockAt::ClockAt(RecordTime time, int stepMinutes) {
    g_time = time;
    g_step = stepMinutes;
}

ClockAt::~ClockAt() {
    g_time = kFixedTime;
    g_step = 0;
}

std::string Saved(const std::string& minutes, char kind) {
    return minutes + " " + kFixedTimeText + "\r\n" + kind + "\r\n";
}

} // namespace qt

RecordTime CurrentRecordTime() {
    const RecordTime now = qt::g_time;
    if (HasTime(qt::g_time)) {
        qt::g_time.localMinutes += qt::g_step;
    }
    return now;
}

int32_t CurrentLocalYear() {
    return HasTime(qt::g_time) ? CivilFromDays(LocalDay(qt::g_time)).year : 1970;
}

uint64_t UptimeMilliseconds() { return qt::g_uptimeMs; }
