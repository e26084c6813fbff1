// The history benchmark: loads and saves histories of 10,000 and 100,000 records through the
// real main window's list under Wine, beside floors measured in the same run (the cheapest
// fill of the same list with the same rows, and reading the rows back), and checks the targets.
// Prints one line per figure; exits with 1 when a target is missed.
// With "press" first, it measures instead one press's append to a file of 10,000 and of
// 100,000 records through the real save, beside the same bytes appended bare (open, seek to
// the end, write, close) to a copy of the file, taking turns, and prints one table row per
// figure (figure, Quellar, floor, target, met, separated by tabs).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "history/DocumentsFolder.h"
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

struct Row {
    std::string tag, minutes, kind;
};

const char* const kKinds[] = {"Smoke", "Cheat", "Bulk"};

// The same records as a data file, and as the rows the load makes of them.
std::string FileBytes(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += std::to_string(60 + i % 240) + "\r\n" + kKinds[i % 3][0] + "\r\n";
    }
    return bytes;
}

std::vector<Row> RowsOf(int count, char tag) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({tag + std::to_string(i + 1), std::to_string(60 + i % 240) + "m", kKinds[i % 3]});
    }
    return rows;
}

void SetCell(HWND list, int row, int subItem, const std::string& text) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = subItem;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

// The cheapest fill: texts ready beforehand, room for every row reserved, no redrawing, no
// scrolling, no selection.
void FillCheaply(HWND list, const std::vector<Row>& rows) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_SETITEMCOUNT, rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<char*>(rows[i].tag.c_str());
        const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        SetCell(list, row, 1, rows[i].minutes);
        SetCell(list, row, 2, rows[i].kind);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

// Reading every cell of every row back, as the save must.
size_t ReadBack(HWND list) {
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    size_t total = 0;
    char text[260];
    for (int row = 0; row < count; ++row) {
        for (int subItem = 0; subItem < 3; ++subItem) {
            LVITEMA item = {};
            item.iSubItem = subItem;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            total += static_cast<size_t>(SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item)));
        }
    }
    return total;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double load, fill, save, read;
};

Figures Measure(HWND window, const std::string& dataFile, int count, int runs) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    const std::string bytes = FileBytes(count);
    const std::vector<Row> loaded = RowsOf(count, '>');
    const std::vector<Row> made = RowsOf(count, '#');
    std::vector<double> load, fill, save, read;
    for (int run = 0; run < runs; ++run) {
        // Load, then the floor for the same rows, taking turns.
        ClearHistoryList(window);
        qt::WriteFileBytes(dataFile, bytes);
        double start = Now();
        LoadHistory(window);
        load.push_back(Now() - start);
        if (SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) != count) {
            std::fprintf(stderr, "the load did not make %d rows\n", count);
            ExitProcess(2);
        }

        ClearHistoryList(window);
        start = Now();
        FillCheaply(list, loaded);
        fill.push_back(Now() - start);

        // Save a list of this run's rows into an existing empty file, then read the same back.
        ClearHistoryList(window);
        FillCheaply(list, made);
        qt::WriteFileBytes(dataFile, "");
        start = Now();
        SaveHistory(window);
        save.push_back(Now() - start);
        std::string written;
        qt::ReadFileBytes(dataFile, &written);
        if (written != bytes) {
            std::fprintf(stderr, "the save did not write the %d records\n", count);
            ExitProcess(2);
        }

        start = Now();
        ReadBack(list);
        read.push_back(Now() - start);
    }
    return {Median(load), Median(fill), Median(save), Median(read)};
}

// A press's record, with the time that every new record carries.
const char kPressRecord[] = "5 2026-12-23T15:04+01:00\r\nS\r\n";

void AppendBare(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, kPressRecord, sizeof kPressRecord - 1, &written, nullptr);
    CloseHandle(file);
}

struct PressFigures {
    double press, bare;
};

// One press after another, each beside a bare append of the same record to a copy of the file.
PressFigures MeasurePresses(HWND window, const std::string& dataFile, int count, int runs) {
    const std::string bytes = FileBytes(count);
    const std::string bareFile = dataFile + ".bare";
    qt::WriteFileBytes(dataFile, bytes);
    qt::WriteFileBytes(bareFile, bytes);
    ClearHistoryList(window);
    LoadHistory(window);
    std::vector<double> press, bare;
    for (int run = 0; run < runs; ++run) {
        AddHistoryEntry(window, EntryKind::Smoke, 5, false, MakeRecordTime({2026, 12, 23}, 15, 4, 60));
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

bool PressRow(const char* figure, double value, const char* floorText, double floor, double factor, const char* target) {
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

bool Report(const char* figure, double value, double floor, double factor) {
    const bool met = value <= factor * floor;
    std::printf("%-34s %9.1f ms   floor %9.1f ms   target <= %.1f x floor   %s\n", figure, value, floor, factor,
                met ? "met" : "MISSED");
    return met;
}

bool ReportGrowth(const char* figure, double small, double large) {
    // Ten times the records may take at most 15 times as long (per record at most 1.5 times).
    const double ratio = large / small;
    const bool met = ratio <= 15.0;
    std::printf("%-34s %9.1f x for 10 x the records   target <= 15 x   %s\n", figure, ratio, met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const bool presses = argc > 1 && std::strcmp(argv[1], "press") == 0;
    const int runsArgument = presses ? 2 : 1;
    const int runs = argc > runsArgument ? std::max(1, std::atoi(argv[runsArgument])) : presses ? 301 : 3;

    qt::ResetAppState();
    HWND window = qt::CreateMainWindow(); // a documents folder of its own, with a data file
    const std::string dataFile = std::string(g_app.documentsPath) + "\\[velloran]QuellarData\\Quellar.dta";

    bool met = true;
    if (presses) {
        const PressFigures small = MeasurePresses(window, dataFile, 10000, runs);
        const PressFigures large = MeasurePresses(window, dataFile, 100000, runs);
        met &= PressRow("press append, 100,000 records", large.press, "bare ", large.bare, 2.0, "at most 2 x floor");
        // No slower with ten times the records. Each size is taken beside its own bare append, so
        // that the machine's load at the time cancels out; the smaller file's ratio is the floor.
        met &= RatioRow("press append growth 10,000 to 100,000", large.press / large.bare, small.press / small.bare);
        DestroyWindow(window);
        return met ? 0 : 1;
    }
    const Figures small = Measure(window, dataFile, 10000, runs);
    const Figures large = Measure(window, dataFile, 100000, runs);
    std::printf("history benchmark, medians of %d runs\n", runs);
    met &= Report("load 10,000 records", small.load, small.fill, 3.0);
    met &= Report("load 100,000 records", large.load, large.fill, 3.0);
    met &= Report("save 10,000 records", small.save, small.read, 2.0);
    met &= Report("save 100,000 records", large.save, large.read, 2.0);
    met &= ReportGrowth("load growth 10,000 to 100,000", small.load, large.load);
    met &= ReportGrowth("save growth 10,000 to 100,000", small.save, large.save);
    DestroyWindow(window);
    return met ? 0 : 1;
}
