// The history benchmark, under Wine, through the real main window: the load of a data file of
// 10,000 and of 100,000 records, the save of 100,000 records made in the run, and the largest
// Bulk Smoke batch from its OK to its records saved. Each figure stands beside a floor measured
// in the same run, taking turns: for the load, reading and parsing the same file with no window;
// for the save, formatting and writing the same bytes bare; for the batch, the same dialog with
// a count of 0.
// Prints one table row per figure (figure, Quellar, floor, target, met, separated by tabs) and
// exits with 1 when a target is missed.
// With "press" first, it measures instead one press's append to a file of 10,000 and of
// 100,000 records through the real save, beside the same bytes appended bare (open, seek to
// the end, write, close) to a copy of the file, taking turns; and a whole press of Cheat, from
// the click to its record saved and the list and tip updated, with 100,000 records in the file
// beside the same press with none. It prints its rows the same way.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "Harness.h"
#include "app/AppState.h"
#include "history/DataFileFormat.h"
#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "timer/IntervalRules.h"

namespace {

double Now() {
    static LARGE_INTEGER frequency = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    ExitProcess(2);
}

const char* const kKinds[] = {"Smoke", "Cheat", "Bulk"};
const EntryKind kKindValues[] = {EntryKind::Smoke, EntryKind::Cheat, EntryKind::Bulk};

int MinutesOf(int i) { return 60 + i % 240; }

// Record i's time: the records of a file of 100,000 are spread over the last few years, as a
// smoker's would be, each with its own minute.
RecordTime TimeOf(int i) {
    return {qt::kFixedTime.localMinutes - 17 * (100000 - i), qt::kFixedTime.offsetMinutes};
}

std::string TimeTextOf(int i) {
    char text[kRecordTimeLength + 1];
    FormatRecordTime(TimeOf(i), text);
    return text;
}

// The records 0 to count - 1 as a data file holds them, each with its time.
std::string FileBytes(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += std::to_string(MinutesOf(i)) + " " + TimeTextOf(i) + "\r\n" + kKinds[i % 3][0] + "\r\n";
    }
    return bytes;
}

// A count as the table shows counts: 10,000.
std::string Grouped(long count) {
    std::string text = std::to_string(count);
    for (size_t at = text.size(); at > 3; at -= 3) {
        text.insert(at - 3, ",");
    }
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int ReadFromFile(void* context, char* buffer, int capacity) {
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(context), buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
        return -1;
    }
    return static_cast<int>(got);
}

// What any load has to do, with no window: open the file, read and parse every record with
// the same reader, average the long gaps, and count the records.
int ReadBare(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DataFileReader reader(ByteSource{file, ReadFromFile});
    HistoryAverage average;
    DataRecord record;
    int count = 0;
    while (reader.ReadRecord(&record) == RecordStatus::Record) {
        average.Add(record.minutes);
        ++count;
    }
    int32_t interval = 0;
    average.Interval(g_app.intervalCeiling, &interval);
    CloseHandle(file);
    return count;
}

// What any save of the records has to do, done bare: each record formatted by the C runtime
// (msvcrt's, as the program's own) into one buffer reserved beforehand, and the bytes written
// into an existing empty file (CreateFileA, WriteFile, CloseHandle).
std::string SaveBare(const std::string& path, int count) {
    constexpr size_t kLongest = 48;
    std::string bytes(static_cast<size_t>(count) * kLongest, '\0');
    size_t size = 0;
    for (int i = 0; i < count; ++i) {
        const RecordTime time = TimeOf(i);
        const CivilDate date = CivilFromDays(LocalDay(time));
        const int minuteOfDay = static_cast<int>(time.localMinutes - LocalDay(time) * 1440);
        size += static_cast<size_t>(_snprintf(&bytes[size], kLongest, "%d %04d-%02d-%02dT%02d:%02d+%02d:%02d\r\n%c\r\n",
                                              MinutesOf(i), static_cast<int>(date.year), date.month, date.day,
                                              minuteOfDay / 60, minuteOfDay % 60, time.offsetMinutes / 60,
                                              time.offsetMinutes % 60, kKinds[i % 3][0]));
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
    bytes.resize(size);
    return bytes;
}

// The records of FileBytes, made in this run, as a Bulk Smoke batch adds them.
void MakeRecords(HWND window, int count) {
    ClearHistoryList(window);
    const HistoryBatch batch = BeginHistoryBatch(window);
    for (int i = 0; i < count; ++i) {
        AddHistoryBatchEntry(batch, kKindValues[i % 3], MinutesOf(i), false, TimeOf(i));
    }
    EndHistoryBatch(batch);
}

struct LoadFigures {
    std::vector<double> load, read;
};

// One load of the file through the real main window, then the bare read of it.
void MeasureLoad(HWND window, const std::string& dataFile, const std::string& bytes, int count, LoadFigures* figures) {
    ClearHistoryList(window);
    qt::WriteFileBytes(dataFile, bytes);
    double start = Now();
    LoadHistory(window);
    figures->load.push_back(Now() - start);
    if (g_app.history.Count() != static_cast<size_t>(count) ||
        SendMessageA(GetDlgItem(window, IDC_HISTORY), LVM_GETITEMCOUNT, 0, 0) != count) {
        Fail("the load did not make " + std::to_string(count) + " rows");
    }

    start = Now();
    const int read = ReadBare(dataFile);
    figures->read.push_back(Now() - start);
    if (read != count) {
        Fail("the bare read did not find " + std::to_string(count) + " records");
    }
}

struct SaveFigures {
    std::vector<double> save, bare;
};

// The save of the records made in this run into an existing empty file, then the bare save of
// the same records into another; both files must end up holding exactly the same bytes.
void MeasureSave(HWND window, const std::string& dataFile, const std::string& bytes, int count, SaveFigures* figures) {
    MakeRecords(window, count);
    qt::WriteFileBytes(dataFile, "");
    double start = Now();
    SaveHistory(window);
    figures->save.push_back(Now() - start);
    std::string written;
    qt::ReadFileBytes(dataFile, &written);
    if (written != bytes) {
        Fail("the save did not write the " + std::to_string(count) + " records");
    }

    const std::string bareFile = dataFile + ".bare";
    qt::WriteFileBytes(bareFile, "");
    start = Now();
    const std::string formatted = SaveBare(bareFile, count);
    figures->bare.push_back(Now() - start);
    qt::ReadFileBytes(bareFile, &written);
    if (formatted != bytes || written != bytes) {
        Fail("the bare save did not write the " + std::to_string(count) + " records");
    }
    DeleteFileA(bareFile.c_str());
}

// Bulk Smoke through its dialog, from the moment OK is clicked with the count until the
// dialog has closed and the batch's records are saved, after a load of `loaded` records.
double MeasureBulk(HWND window, const std::string& dataFile, const std::string& bytes, int loaded, int count) {
    ClearHistoryList(window);
    qt::WriteFileBytes(dataFile, bytes);
    LoadHistory(window);
    g_app.minutesElapsed = 0;
    double start = 0;
    {
        qt::BoxScript boxes;
        boxes.OnDialog([&](HWND dialog) {
            qt::SetControlText(dialog, IDC_BULK_COUNT, std::to_string(count));
            start = Now();
            qt::PostClick(dialog, IDOK);
        });
        qt::Command(window, ID_BULK_SMOKE);
    }
    const double time = Now() - start;
    std::string written;
    qt::ReadFileBytes(dataFile, &written);
    std::string want = bytes;
    for (int i = 0; i < count; ++i) {
        want += qt::Saved("0", 'B'); // the batch's time, from the bench's fixed clock
    }
    if (start == 0 || g_app.history.Count() != static_cast<size_t>(loaded + count) || written != want) {
        Fail("the Bulk Smoke batch of " + std::to_string(count) + " did not reach the file");
    }
    return time;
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

// Cheat pressed after a load of `count` records, taking turns with a load of none: from the
// click until the press has returned, its record saved and the list and the icon's tip brought
// up to date; the first press after the load, which reads the file to judge its end (a write
// time that the load saw may also be another program's), and the next, which finds the file as
// the first left it. The file must hold every record once afterwards.
struct ClickFigures {
    double firstMany, firstNone, laterMany, laterNone;
};

double Click(HWND window) {
    EnableWindow(GetDlgItem(window, IDC_CHEAT), TRUE);
    HWND cheat = GetDlgItem(window, IDC_CHEAT);
    const double start = Now();
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_CHEAT, BN_CLICKED), reinterpret_cast<LPARAM>(cheat));
    return Now() - start;
}

void MeasureClick(HWND window, const std::string& dataFile, const std::string& bytes, int count, double* first,
                  double* later) {
    qt::WriteFileBytes(dataFile, bytes);
    ClearHistoryList(window);
    LoadHistory(window);
    *first = Click(window);
    *later = Click(window);
    std::string written;
    qt::ReadFileBytes(dataFile, &written);
    if (g_app.history.Count() != static_cast<size_t>(count) + 2 || written.size() <= bytes.size() ||
        written.compare(0, bytes.size(), bytes) != 0 || written.compare(written.size() - 3, 3, "C\r\n") != 0) {
        Fail("the presses after " + std::to_string(count) + " records did not reach the file");
    }
}

ClickFigures MeasureClicks(HWND window, const std::string& dataFile, int count, int runs) {
    const std::string many = FileBytes(count);
    std::vector<double> firstMany, firstNone, laterMany, laterNone;
    for (int run = 0; run < runs; ++run) {
        double first = 0;
        double later = 0;
        MeasureClick(window, dataFile, many, count, &first, &later);
        firstMany.push_back(first);
        laterMany.push_back(later);
        MeasureClick(window, dataFile, "", 0, &first, &later);
        firstNone.push_back(first);
        laterNone.push_back(later);
    }
    return {Median(firstMany), Median(firstNone), Median(laterMany), Median(laterNone)};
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
    const bool presses = argc > 1 && std::strcmp(argv[1], "press") == 0;
    const int runsArgument = presses ? 2 : 1;
    const int runs = argc > runsArgument ? std::max(1, std::atoi(argv[runsArgument])) : presses ? 301 : 5;

    qt::ResetAppState();
    HWND window = qt::CreateMainWindow(); // a documents folder of its own, with a data file
    const std::string dataFile = qt::DocumentsPath() + "\\[velloran]QuellarData\\Quellar.dta";

    bool met = true;
    if (presses) {
        const PressFigures small = MeasurePresses(window, dataFile, 10000, runs);
        const PressFigures large = MeasurePresses(window, dataFile, 100000, runs);
        met &= Row("press append, 100,000 records", large.press, "bare ", large.bare, 2.0, "at most 2 x floor");
        // No slower with ten times the records. Each size is taken beside its own bare append, so
        // that the machine's load at the time cancels out; the smaller file's ratio is the floor.
        met &= RatioRow("press append growth 10,000 to 100,000", large.press / large.bare, small.press / small.bare);
        // A click's load is a whole file's load each run: fewer runs than the appends take.
        const ClickFigures clicks = MeasureClicks(window, dataFile, 100000, std::max(3, runs / 20));
        std::printf("press, click to saved, 100,000 records, first after the load\t%.3f ms\tno records: %.3f ms\t"
                    "printed\tyes\n",
                    clicks.firstMany, clicks.firstNone);
        met &= Row("press, click to saved, 100,000 records, a later one", clicks.laterMany, "no records: ",
                   clicks.laterNone, 1.5, "at most 1.5 x floor");
        DestroyWindow(window);
        return met ? 0 : 1;
    }

    const std::string small = FileBytes(10000);
    const std::string large = FileBytes(100000);
    LoadFigures smallLoad, largeLoad;
    SaveFigures save;
    std::vector<double> bulk, bulkNone;
    // One of each per run, so that a change in the machine's load falls on every figure alike.
    for (int run = 0; run < runs; ++run) {
        MeasureLoad(window, dataFile, small, 10000, &smallLoad);
        MeasureLoad(window, dataFile, large, 100000, &largeLoad);
        MeasureSave(window, dataFile, large, 100000, &save);
        bulk.push_back(MeasureBulk(window, dataFile, large, 100000, kLargestBulkCount));
        bulkNone.push_back(MeasureBulk(window, dataFile, large, 100000, 0));
    }
    const double loadSmall = Median(smallLoad.load);
    const double loadLarge = Median(largeLoad.load);
    met &= Row("load 100,000 records", loadLarge, "bare read ", Median(largeLoad.read), 3.0, "at most 3 x floor");
    // Ten times the records may take at most ten times as long: no record costs more than the
    // ones before it.
    const double growth = loadLarge / loadSmall;
    std::printf("load growth 10,000 to 100,000 (time ratio)\t%.2f x\t10 x the records\tat most 10 x\t%s\n", growth,
                growth <= 10.0 ? "yes" : "no");
    met &= growth <= 10.0;
    met &= Row("save 100,000 records into an empty file", Median(save.save), "bare save ", Median(save.bare), 2.0,
               "at most 2 x floor");
    const double largest = Median(bulk);
    std::printf("Bulk Smoke of %s after 100,000 records, OK to saved\t%.1f ms\tcount 0: %.1f ms\tunder 100 ms\t%s\n",
                Grouped(kLargestBulkCount).c_str(), largest, Median(bulkNone), largest < 100.0 ? "yes" : "no");
    met &= largest < 100.0;
    DestroyWindow(window);
    return met ? 0 : 1;
}
