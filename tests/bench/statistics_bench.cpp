// The Statistics window's benchmark: opening the window over 100,000 records, until its first
// paint is done, in each period of its gap chart, beside the load of the same records into the
// real main window (LoadHistory), taking turns. Prints one table row for each period (figure,
// Quellar, floor, target, met, separated by tabs); exits with 1 when a target is missed.
//   statistics_bench.exe [RUNS]        (default 5; the medians are compared)
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/AppState.h"
#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "stats/TypicalGaps.h"

// The harness's minute ticks step a test clock. This bench keeps the real clock, since its
// records end on this machine's today, and never ticks.
namespace qt {
uint64_t g_uptimeMs = 0;
} // namespace qt

namespace {

constexpr int kRecords = 100000;
constexpr double kTarget = 1.5;

double Now() {
    static LARGE_INTEGER frequency = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A data file of timed records whose gaps run from 60 to 299 minutes, the last one made a
// minute ago on this machine's clock, so that the day chart has the last 30 days to count.
// They span about 34 years: the last 30 days are drawn record by record, the last 90 days and
// the last year day by day, and the whole history week by week.
std::string FileBytes(int count) {
    std::vector<int> gaps(count);
    ULONGLONG total = 0;
    for (int i = 0; i < count; ++i) {
        gaps[i] = 60 + i % 240;
        total += static_cast<ULONGLONG>(gaps[i]);
    }
    TIME_ZONE_INFORMATION zone = {};
    GetTimeZoneInformation(&zone);
    const long offset = -zone.Bias;
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    FILETIME nowFile = {};
    SystemTimeToFileTime(&now, &nowFile);
    constexpr ULONGLONG kMinute = 600000000ULL; // in 100 ns steps
    ULARGE_INTEGER at = {};
    at.LowPart = nowFile.dwLowDateTime;
    at.HighPart = nowFile.dwHighDateTime;
    at.QuadPart -= (total + 1) * kMinute;

    const char* const kinds[] = {"S", "C", "B"};
    std::string bytes;
    bytes.reserve(static_cast<size_t>(count) * 32);
    char line[64];
    for (int i = 0; i < count; ++i) {
        at.QuadPart += static_cast<ULONGLONG>(gaps[i]) * kMinute;
        FILETIME file = {at.LowPart, at.HighPart};
        SYSTEMTIME t = {};
        FileTimeToSystemTime(&file, &t);
        std::snprintf(line, sizeof line, "%d %04u-%02u-%02uT%02u:%02u%c%02ld:%02ld\r\n%s\r\n", gaps[i], t.wYear,
                      t.wMonth, t.wDay, t.wHour, t.wMinute, offset < 0 ? '-' : '+', std::labs(offset) / 60,
                      std::labs(offset) % 60, kinds[i % 3]);
        bytes += line;
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    qt::ResetAppState();
    HWND window = qt::CreateMainWindow(); // a documents folder of its own, with a data file
    ShowWindow(window, SW_SHOWNORMAL);     // as when its menu is used
    const std::string dataFile = qt::DocumentsPath() + "\\[velloran]QuellarData\\Quellar.dta";
    const std::string bytes = FileBytes(kRecords);

    std::vector<double> load, open[kChartPeriods];
    for (int run = 0; run < runs; ++run) {
        ClearHistoryList(window);
        qt::WriteFileBytes(dataFile, bytes);
        double start = Now();
        LoadHistory(window);
        load.push_back(Now() - start);
        if (g_app.history.Count() != static_cast<size_t>(kRecords)) {
            std::fprintf(stderr, "the load did not make %d records\n", kRecords);
            return 2;
        }

        for (int period = 0; period < kChartPeriods; ++period) {
            g_app.statistics.period = static_cast<ChartPeriod>(period); // the window opens in it
            start = Now();
            qt::Command(window, ID_STATISTICS);
            HWND stats = g_app.statistics.window;
            if (!stats) {
                std::fprintf(stderr, "the Statistics window did not open\n");
                return 2;
            }
            RedrawWindow(stats, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            open[period].push_back(Now() - start);
            DestroyWindow(stats);
        }
    }

    const double floor = Median(load);
    bool met = true;
    for (int period = 0; period < kChartPeriods; ++period) {
        const double value = Median(open[period]);
        const bool within = value <= kTarget * floor;
        met = met && within;
        std::printf("Statistics window opened, 100,000 records, %s\t%.1f ms\tload %.1f ms\tat most %.1f x floor\t%s\n",
                    PeriodName(static_cast<ChartPeriod>(period)), value, floor, kTarget, within ? "yes" : "no");
    }
    DestroyWindow(window);
    return met ? 0 : 1;
}
