// The press benchmark: one press's append to a data file of 10,000 and of 100,000 records,
// through the real main window's save, beside the same bytes appended bare (open, seek to the
// end, write, close) to a copy of the file in the same run, taking turns. Prints one table row
// per figure (figure, Quellar, floor, target, met, separated by tabs); exits with 1 when a
// target is missed.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Harness.h"
#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "shell/AppState.h"

namespace {

double Now() {
    static LARGE_INTEGER frequency = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string FileBytes(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += std::to_string(60 + i % 240) + "\r\n" + "SCB"[i % 3] + "\r\n";
    }
    return bytes;
}

const char kPressRecord[] = "5\r\nS\r\n";

void AppendBare(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, kPressRecord, sizeof kPressRecord - 1, &written, nullptr);
    CloseHandle(file);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double press, bare;
};

Figures Measure(HWND window, const std::string& dataFile, int count, int runs) {
    const std::string bytes = FileBytes(count);
    const std::string bareFile = dataFile + ".bare";
    qt::WriteFileBytes(dataFile, bytes);
    qt::WriteFileBytes(bareFile, bytes);
    ClearHistoryList(window);
    LoadHistory(window);
    std::vector<double> press, bare;
    for (int run = 0; run < runs; ++run) {
        AddHistoryEntry(window, EntryKind::Smoke, 5, false);
        double start = Now();
        SavePendingHistory(window);
        press.push_back(Now() - start);

        start = Now();
        AppendBare(bareFile);
        bare.push_back(Now() - start);
    }
    std::string written;
    std::string bareWritten;
    qt::ReadFileBytes(dataFile, &written);
    qt::ReadFileBytes(bareFile, &bareWritten);
    if (written != bareWritten || written.size() != bytes.size() + static_cast<size_t>(runs) * (sizeof kPressRecord - 1)) {
        std::fprintf(stderr, "the presses did not append their %d records\n", runs);
        ExitProcess(2);
    }
    DeleteFileA(bareFile.c_str());
    return {Median(press), Median(bare)};
}

bool Row(const char* figure, double value, const char* floorText, double floor, double factor, const char* target) {
    const bool met = value <= factor * floor;
    std::printf("%s\t%.3f ms\t%s%.3f ms\t%s\t%s\n", figure, value, floorText, floor, target, met ? "yes" : "no");
    return met;
}

bool RatioRow(const char* figure, double ratio, double floor) {
    const bool met = ratio <= 1.25 * floor;
    std::printf("%s\t%.2f x bare\tat 10,000: %.2f x bare\tat most 1.25 x floor\t%s\n", figure, ratio, floor,
                met ? "yes" : "no");
    return met;
}

} // namespace

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 301;

    qt::ResetAppState();
    HWND window = qt::CreateMainWindow(); // a documents folder of its own, with a data file
    const std::string dataFile = std::string(g_app.documentsPath) + "\\[velloran]QuellarData\\Quellar.dta";

    const Figures small = Measure(window, dataFile, 10000, runs);
    const Figures large = Measure(window, dataFile, 100000, runs);
    bool met = true;
    met &= Row("press append, 100,000 records", large.press, "bare ", large.bare, 2.0, "at most 2 x floor");
    // No slower with ten times the records. Each size is taken beside its own bare append, so
    // that the machine's load at the time cancels out; the smaller file's ratio is the floor.
    met &= RatioRow("press append growth 10,000 to 100,000", large.press / large.bare, small.press / small.bare);
    DestroyWindow(window);
    return met ? 0 : 1;
}
