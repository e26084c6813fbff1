// The documents folder and the history data file, through the real registry, real files and
// the real main window: resolving the folder, the load at start-up and the save at the end.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "Harness.h"
#include "HistoryTexts.h"
#include "app/AppState.h"
#include "history/DataPaths.h"
#include "history/DocumentsFolder.h"
#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "shell/LocalClock.h"

namespace {

constexpr UINT kNotice = MB_ICONWARNING | MB_OK;
constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;

const char kStructure[] = "ERROR - history data corrupted [structure].";
const char kData[] = "ERROR - history data corrupted [data].";

using qt::ExploreQuestion;
using qt::FinalRetry;
using qt::kCannotOpen;
using qt::kDocumentsPrompt;
using qt::RunningRetry;
using qt::Saved;

using Rows = std::vector<std::vector<std::string>>;

// The Windows form of a Unix path (Wine's Z: drive is the Unix root).
std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(qt::ReadFileBytes(path, &bytes)) << path;
    return bytes;
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
}

class HistoryFileTest : public testing::Test {
protected:
    void SetUp() override {
        qt::ResetAppState();
        UseDocuments(qt::MakeTempFolder("docs"));
    }
    void TearDown() override {
        if (window) {
            DestroyWindow(window);
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // Points the registry at the folder and resolves it, as start-up does.
    void UseDocuments(const std::string& folder) {
        documents = folder;
        qt::SetDocumentsValue(folder);
        ResolveDocumentsFolder();
    }
    std::string DataFolder() const { return documents + "\\[velloran]QuellarData"; }
    std::string DataFile() const { return DataFolder() + "\\Quellar.dta"; }
    std::string Backup() const { return DataFile() + ".old.txt"; }
    std::string Cuts() const { return DataFile() + ".cuts.txt"; }
    // What the cuts file keeps of one cut: a line that says when, the bytes, a line end.
    static std::string CutEntry(const std::string& bytes) {
        return std::string("--- cut from the end of Quellar.dta ") + qt::kFixedTimeText + "\r\n" + bytes + "\r\n";
    }
    void WriteData(const std::string& bytes) {
        CreateDirectoryA(DataFolder().c_str(), nullptr);
        ASSERT_TRUE(qt::WriteFileBytes(DataFile(), bytes));
    }

    // The main window as start-up creates it, with the load inside its initialisation.
    void Open() {
        window = qt::CreateMainWindow(false);
        ASSERT_NE(window, nullptr);
    }
    HWND List() const { return GetDlgItem(window, IDC_HISTORY); }
    Rows ListRows() const { return qt::ListRows(List()); }
    std::string Interval() const { return qt::ControlText(window, IDC_INTERVAL); }
    std::string Modified() const { return qt::ControlText(window, IDC_FILE_MODIFIED); }
    // A record made in this run, with the time that the test's clock gives, as a press makes it.
    void Add(EntryKind kind, int32_t minutes) { AddHistoryEntry(window, kind, minutes, false, CurrentRecordTime()); }
    void Quit() { SendMessageA(window, WM_QUIT, 0, 0); }

    // The last-modified line, worked out with other calls than the program's.
    std::string ExpectedModifiedLine() const {
        WIN32_FILE_ATTRIBUTE_DATA data;
        EXPECT_TRUE(GetFileAttributesExA(DataFile().c_str(), GetFileExInfoStandard, &data));
        FILETIME local;
        SYSTEMTIME time;
        FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
        FileTimeToSystemTime(&local, &time);
        char text[96];
        wsprintfA(text, "Last (Read) Data Modified Time:\n%02d/%02d/%d  %02d:%02d", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute);
        return text;
    }

    std::string documents;
    HWND window = nullptr;
};

// ---- The documents folder -----------------------------------------------------------------

TEST_F(HistoryFileTest, DocumentsValueRules) {
    const std::string existing = qt::MakeTempFolder("existing");
    struct Case {
        const char* what;
        std::string data;  // bytes stored, exactly
        DWORD type;
        std::string path;  // documentsPath afterwards
        bool valid;
    };
    const std::string tooLong(300, 'x');
    const Case cases[] = {
        {"an existing folder", existing + std::string(1, '\0'), REG_SZ, existing, true},
        {"a folder that does not exist", existing + "-gone" + std::string(1, '\0'), REG_SZ, existing + "-gone", false},
        {"an empty string", std::string(1, '\0'), REG_SZ, "BLEUGH", false},
        {"an expandable string", existing + std::string(1, '\0'), REG_EXPAND_SZ, "BLEUGH", false},
        {"a value longer than the buffer", tooLong + std::string(1, '\0'), REG_SZ, "BLEUGH", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SetRegBytes(HKEY_CURRENT_USER, qt::kShellFoldersKey, "Personal", c.data.data(),
                        static_cast<DWORD>(c.data.size()), c.type);
        g_app.documentsValid = false;
        ResolveDocumentsFolder();
        EXPECT_EQ(qt::DocumentsPath(), c.path);
        EXPECT_EQ(g_app.documentsValid, c.valid);
    }

    // A missing value is unusable too.
    qt::DeleteRegValue(HKEY_CURRENT_USER, qt::kShellFoldersKey, "Personal");
    ResolveDocumentsFolder();
    EXPECT_EQ(qt::DocumentsPath(), "BLEUGH");
    EXPECT_FALSE(g_app.documentsValid);

    // "BLEUGH" never counts, even with a folder of that name in the current directory.
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    SetCurrentDirectoryA(existing.c_str());
    CreateDirectoryA("BLEUGH", nullptr);
    qt::SetRegString(HKEY_CURRENT_USER, qt::kShellFoldersKey, "Personal", "");
    ResolveDocumentsFolder();
    EXPECT_EQ(qt::DocumentsPath(), "BLEUGH");
    EXPECT_FALSE(g_app.documentsValid);
    SetCurrentDirectoryA(current);
}

TEST_F(HistoryFileTest, MissingShellFoldersKeyLeavesTheFolderAsItWas) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", 0,
                            KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(key, "Shell Folders"), ERROR_SUCCESS);
    RegCloseKey(key);
    g_app = AppState{};
    ResolveDocumentsFolder();
    EXPECT_EQ(qt::DocumentsPath(), "");
    EXPECT_FALSE(g_app.documentsValid);
    // Even a path left from before stays, but never becomes usable without the key.
    qt::SetDocumentsPath(documents);
    ResolveDocumentsFolder();
    EXPECT_EQ(qt::DocumentsPath(), documents);
    EXPECT_FALSE(g_app.documentsValid);
}

TEST_F(HistoryFileTest, PromptRepeatsUntilFixedOrDeclined) {
    const std::string good = documents;
    qt::SetRegString(HKEY_CURRENT_USER, qt::kShellFoldersKey, "Personal", good + "\\missing");
    ResolveDocumentsFolder();
    ASSERT_FALSE(g_app.documentsValid);
    {
        // Yes while still broken asks again; Yes after the folder exists goes on.
        qt::BoxScript boxes({{kDocumentsPrompt, kQuestion, IDYES},
                             {kDocumentsPrompt, kQuestion, IDYES,  "Quellar v1.27",
                              [&] { CreateDirectoryA((good + "\\missing").c_str(), nullptr); }}});
        EXPECT_TRUE(EnsureDocumentsFolder(nullptr));
    }
    EXPECT_TRUE(g_app.documentsValid);
    EXPECT_EQ(qt::DocumentsPath(), good + "\\missing");
    {
        qt::BoxScript none; // usable: no prompt at all
        EXPECT_TRUE(EnsureDocumentsFolder(nullptr));
    }
    g_app.documentsValid = false;
    {
        qt::BoxScript boxes({{kDocumentsPrompt, kQuestion, IDNO}});
        EXPECT_FALSE(EnsureDocumentsFolder(nullptr));
    }
}

// A value longer than Windows allows for a path is refused like any unusable one, and the
// prompt says why; once the value is mended, the prompt says it no more.
TEST_F(HistoryFileTest, PromptNamesAValueTooLongForAPath) {
    const std::string good = documents;
    qt::SetRegString(HKEY_CURRENT_USER, qt::kShellFoldersKey, "Personal", good + "\\" + std::string(300, 'x'));
    ResolveDocumentsFolder();
    ASSERT_FALSE(g_app.documentsValid);
    const std::string head = "ERROR - 'My Documents' location invalid (could not read registry key).";
    const std::string tooLong = head + qt::kTooLong + std::string(kDocumentsPrompt).substr(head.size());
    {
        qt::BoxScript boxes({{tooLong, kQuestion, IDYES, "Quellar v1.27",
                              [&] { qt::SetRegString(HKEY_CURRENT_USER, qt::kShellFoldersKey, "Personal", good + "\\gone"); }},
                             {kDocumentsPrompt, kQuestion, IDNO}});
        EXPECT_FALSE(EnsureDocumentsFolder(nullptr));
    }
}

// ---- Loading ------------------------------------------------------------------------------

TEST_F(HistoryFileTest, FirstRunHasNoFileAndThenCreatesIt) {
    {
        qt::BoxScript boxes({{kCannotOpen, kNotice, IDOK}});
        Open();
        boxes.Finish();
        EXPECT_EQ(boxes.OwnerOf(0), window);
    }
    EXPECT_TRUE(ListRows().empty());
    EXPECT_EQ(Interval(), "9999999");
    EXPECT_EQ(Modified(), "File Last Modified");

    Add(EntryKind::Smoke, 42);
    EXPECT_EQ(ListRows(), (Rows{{"#1", "42m", "Smoke"}}));
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), Saved("42", 'S'));
}

TEST_F(HistoryFileTest, LoadsRecordsAndSetsTheIntervalFromLongGaps) {
    WriteData("121\r\nS\r\n130\r\nC\r\n60\r\nB\r\n-5\nS\n");
    {
        qt::BoxScript none;
        Open();
    }
    EXPECT_EQ(ListRows(), (Rows{{">1", "121m", "Smoke"}, {">2", "130m", "Cheat"}, {">3", "60m", "Bulk"},
                                {">4", "-5m", "Smoke"}}));
    // (121 + 130) / 2 + 7; the 60 and the negative value are no long gaps.
    EXPECT_EQ(Interval(), "132");
    EXPECT_EQ(g_app.defaultInterval, 132);
    EXPECT_EQ(Modified(), ExpectedModifiedLine());
    EXPECT_EQ(g_app.nextEntryNumber, 5);

    Add(EntryKind::Cheat, 5);
    EXPECT_EQ(ListRows().back(), (std::vector<std::string>{"#5", "5m", "Cheat"}));
}

TEST_F(HistoryFileTest, LoadWithoutLongGapsOrRecords) {
    struct Case { const char* what; std::string bytes; size_t rows; };
    const Case cases[] = {
        {"empty file", "", 0},
        {"only short gaps", "120\r\nS\r\n5\r\nC\r\n", 2},
        {"unterminated last record dropped", "200\r\nS\r\n300\r\nC", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::ResetAppState();
        UseDocuments(documents);
        WriteData(c.bytes);
        {
            qt::BoxScript none;
            Open();
        }
        EXPECT_EQ(ListRows().size(), c.rows);
        EXPECT_EQ(Interval(), c.rows == 1 ? "207" : "9999999");
        EXPECT_EQ(Modified(), ExpectedModifiedLine());
        DestroyWindow(window);
        window = nullptr;
    }
}

TEST_F(HistoryFileTest, CorruptFileIsReportedBackedUpAndLeftAlone) {
    struct Case { const char* what; std::string bytes; const char* message; };
    const Case cases[] = {
        {"kind line that is no letter", "200\r\nS\r\n300\r\ns\r\n", kData},
        {"line beginning with NUL", std::string("200\r\nS\r\n\0\r\nS\r\n", 14), kStructure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::ResetAppState();
        UseDocuments(documents);
        WriteData(c.bytes);
        ASSERT_TRUE(qt::WriteFileBytes(Backup(), "an older backup, replaced"));
        {
            qt::BoxScript boxes({{c.message, kNotice, IDOK}});
            Open();
        }
        EXPECT_TRUE(ListRows().empty());
        EXPECT_EQ(g_app.nextEntryNumber, 1);
        EXPECT_EQ(Interval(), "9999999");
        EXPECT_EQ(Modified(), "File Last Modified");
        EXPECT_EQ(ReadAll(DataFile()), c.bytes);
        EXPECT_EQ(ReadAll(Backup()), c.bytes);

        // The rows of this run are appended to the corrupt file as to any other.
        Add(EntryKind::Smoke, 9);
        EXPECT_EQ(ListRows(), (Rows{{"#1", "9m", "Smoke"}}));
        Quit();
        EXPECT_EQ(ReadAll(DataFile()), c.bytes + Saved("9", 'S'));
        DestroyWindow(window);
        window = nullptr;
    }
}

TEST_F(HistoryFileTest, DeclinedDocumentsPromptSkipsLoadAndSave) {
    WriteData("200\r\nS\r\n");
    qt::SetDocumentsValue(documents + "\\nowhere");
    ResolveDocumentsFolder();
    {
        qt::BoxScript boxes({{kDocumentsPrompt, kQuestion, IDNO}});
        Open();
    }
    EXPECT_TRUE(ListRows().empty());
    EXPECT_EQ(Modified(), "File Last Modified");
    Add(EntryKind::Smoke, 1);
    {
        qt::BoxScript boxes({{kDocumentsPrompt, kQuestion, IDNO}});
        Quit();
    }
    EXPECT_FALSE(qt::FileExists(documents + "\\nowhere"));
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n");
}

// A batch load leaves the list exactly as adding the same rows one by one does.
TEST_F(HistoryFileTest, LoadedListLooksAsRowsAddedOneByOne) {
    for (int count : {3, 40, 7000}) {
        SCOPED_TRACE(count);
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            bytes += std::to_string(i) + "\r\n" + "SCB"[i % 3] + "\r\n";
        }
        qt::ResetAppState();
        UseDocuments(documents);
        WriteData(bytes);
        Open();
        HWND loaded = window;

        qt::ResetAppState();
        HWND single = qt::CreateMainWindow();
        for (int i = 0; i < count; ++i) {
            AddHistoryEntry(single, i % 3 == 0 ? EntryKind::Smoke : i % 3 == 1 ? EntryKind::Cheat : EntryKind::Bulk, i,
                            true);
        }
        HWND a = GetDlgItem(loaded, IDC_HISTORY);
        HWND b = GetDlgItem(single, IDC_HISTORY);
        EXPECT_EQ(qt::ListRows(a), qt::ListRows(b));
        EXPECT_EQ(qt::SelectedRow(a), count - 1);
        EXPECT_EQ(qt::SelectedRow(a), qt::SelectedRow(b));
        EXPECT_EQ(qt::FocusedRow(a), qt::FocusedRow(b));
        EXPECT_EQ(SendMessageA(a, LVM_GETSELECTEDCOUNT, 0, 0), 1);
        EXPECT_EQ(SendMessageA(a, LVM_GETTOPINDEX, 0, 0), SendMessageA(b, LVM_GETTOPINDEX, 0, 0));
        EXPECT_EQ(SendMessageA(a, LVM_GETSELECTIONMARK, 0, 0), SendMessageA(b, LVM_GETSELECTIONMARK, 0, 0));
        // The newest row is in view, after the load and after one more row.
        for (int last : {count - 1, count}) {
            if (last == count) AddHistoryEntry(loaded, EntryKind::Smoke, 5, false);
            const LRESULT top = SendMessageA(a, LVM_GETTOPINDEX, 0, 0);
            EXPECT_LE(top, last);
            EXPECT_GT(top + SendMessageA(a, LVM_GETCOUNTPERPAGE, 0, 0), last);
        }
        DestroyWindow(single);
        window = loaded;
        DestroyWindow(window);
        window = nullptr;
    }
}

// ---- Saving -------------------------------------------------------------------------------

TEST_F(HistoryFileTest, SaveAppendsOnlyThisRunsRows) {
    const std::string stored = "121\r\nS\r\n130\r\nC\r\n60\r\nB\r\n";
    WriteData(stored);
    Open();
    Add(EntryKind::Smoke, 42);
    Add(EntryKind::Cheat, 0);
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), stored + Saved("42", 'S') + Saved("0", 'C'));
}

TEST_F(HistoryFileTest, SaveRebuildsADeletedFileFromTheWholeList) {
    WriteData("121\r\nS\r\n130\r\nC\r\n");
    Open();
    Add(EntryKind::Bulk, 7);
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    RemoveDirectoryA(DataFolder().c_str()); // the save makes the folder again
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), "121\r\nS\r\n130\r\nC\r\n" + Saved("7", 'B'));
}

// The load keeps each record's time, or its lack of one, and a file rebuilt from the list
// writes them back. A time that did not read is lost with the rest of its line's text.
TEST_F(HistoryFileTest, LoadedTimesSurviveARewriteOfADeletedFile) {
    WriteData("200\r\nS\r\n42 2026-06-30T08:15-04:00\r\nC\r\n7 2026-06-31T08:15-04:00\r\nB\r\n");
    Open();
    ASSERT_EQ(g_app.history.Count(), 3u);
    EXPECT_FALSE(HasTime(g_app.history[0].time));
    EXPECT_EQ(g_app.history[1].time.localMinutes, MakeRecordTime({2026, 6, 30}, 8, 15, -240).localMinutes);
    EXPECT_EQ(g_app.history[1].time.offsetMinutes, -240);
    EXPECT_FALSE(HasTime(g_app.history[2].time));
    Add(EntryKind::Smoke, 3);
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n42 2026-06-30T08:15-04:00\r\nC\r\n7\r\nB\r\n" + Saved("3", 'S'));
}

// Smoke! and Cheat each write the time at which they were pressed, and a Bulk batch one time
// for all of its records, while the clock moves on seven minutes at every reading.
TEST_F(HistoryFileTest, PressesAndABatchWriteTheirTimes) {
    WriteData("200\r\nS\r\n");
    Open();
    qt::ClockAt clock(MakeRecordTime({2026, 12, 23}, 23, 55, 60), 7);
    qt::SetControlText(window, IDC_INTERVAL, "60");
    qt::Tick(window, 61);
    ASSERT_TRUE(qt::IsEnabled(window, IDC_SMOKE));
    qt::Press(window, IDC_SMOKE);
    qt::Tick(window, 30);
    ASSERT_TRUE(qt::IsEnabled(window, IDC_CHEAT));
    qt::Press(window, IDC_CHEAT);
    qt::Tick(window, 30);
    {
        qt::BoxScript boxes;
        boxes.OnDialog([](HWND dialog) {
            qt::SetControlText(dialog, IDC_BULK_COUNT, "3");
            qt::PostClick(dialog, IDOK);
        });
        qt::Command(window, ID_BULK_SMOKE);
    }
    const std::string bulk = "10 2026-12-24T00:09+01:00\r\nB\r\n";
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n61 2026-12-23T23:55+01:00\r\nS\r\n30 2026-12-24T00:02+01:00\r\nC\r\n" +
                                       bulk + bulk + bulk);
}

TEST_F(HistoryFileTest, EmptyListStillCreatesFolderAndFile) {
    {
        qt::BoxScript boxes({{kCannotOpen, kNotice, IDOK}});
        Open();
    }
    Quit();
    EXPECT_TRUE(qt::FileExists(DataFile()));
    EXPECT_EQ(ReadAll(DataFile()), "");
}

// Log-off sends WM_QUERYENDSESSION and then the quit, a forced log-off WM_ENDSESSION alone, and
// setup both before the quit: every row still reaches the file once.
TEST_F(HistoryFileTest, SecondSaveOfTheRunAppendsOnlyRowsNotYetWritten) {
    struct Ending { const char* what; std::vector<std::pair<UINT, WPARAM>> messages; };
    const Ending endings[] = {
        {"log-off", {{WM_QUERYENDSESSION, 0}}},
        {"forced log-off", {{WM_ENDSESSION, TRUE}}},
        {"setup", {{WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, TRUE}}},
    };
    struct Case { const char* what; bool fileExists; };
    for (const Ending& ending : endings)
    for (const Case& c : {Case{"file there", true}, Case{"file missing: first save writes every row", false}}) {
        SCOPED_TRACE(std::string(ending.what) + ", " + c.what);
        qt::ResetAppState();
        UseDocuments(qt::MakeTempFolder("twice"));
        WriteData("200\r\nS\r\n");
        Open();
        if (!c.fileExists) {
            DeleteFileA(DataFile().c_str());
        }
        Add(EntryKind::Smoke, 1);
        for (const auto& [message, wParam] : ending.messages) {
            SendMessageA(window, message, wParam, ENDSESSION_CLOSEAPP);
        }
        MSG msg;
        EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        // Either way the file ends up holding the loaded row and the new one once.
        const std::string afterFirst = "200\r\nS\r\n" + Saved("1", 'S');
        EXPECT_EQ(ReadAll(DataFile()), afterFirst);
        Quit();
        EXPECT_EQ(ReadAll(DataFile()), afterFirst);

        // A row made between two saves is written by the second one only.
        Add(EntryKind::Cheat, 2);
        Quit();
        Quit();
        EXPECT_EQ(ReadAll(DataFile()), afterFirst + Saved("2", 'C'));
        DestroyWindow(window);
        window = nullptr;
    }
}

// A log-off that another program refused ends with WM_ENDSESSION FALSE: Quellar carries on.
TEST_F(HistoryFileTest, CancelledEndOfSessionChangesNothing) {
    WriteData("200\r\nS\r\n");
    Open();
    Add(EntryKind::Smoke, 1);
    SendMessageA(window, WM_ENDSESSION, FALSE, 0);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n");
}

TEST_F(HistoryFileTest, ClearHistoryThenSaveKeepsTheFileAndAppendsNewRows) {
    WriteData("200\r\nS\r\n");
    Open();
    Add(EntryKind::Smoke, 1);
    Quit();
    ClearHistoryList(window);
    Add(EntryKind::Cheat, 2);
    EXPECT_EQ(ListRows(), (Rows{{"#1", "2m", "Cheat"}}));
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n" + Saved("1", 'S') + Saved("2", 'C'));
}

TEST_F(HistoryFileTest, AppendStartsOnANewLineAfterAHandEditedEnd) {
    struct Case { std::string stored; std::string expected; };
    const Case cases[] = {
        {"200\r\nS", "200\r\nS\r\n" + Saved("5", 'B')},
        {"200\r\nS\r", "200\r\nS\r\n" + Saved("5", 'B')},
        {"200\nS\n", "200\nS\n" + Saved("5", 'B')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        qt::ResetAppState();
        UseDocuments(documents);
        WriteData(c.stored);
        Open();
        Add(EntryKind::Bulk, 5);
        Quit();
        EXPECT_EQ(ReadAll(DataFile()), c.expected);
        DestroyWindow(window);
        window = nullptr;
    }
}

TEST_F(HistoryFileTest, FolderInPlaceOfTheFileAsksToExploreOnceThenRetries) {
    WriteData("200\r\nS\r\n");
    Open();
    Add(EntryKind::Smoke, 3);
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    ASSERT_TRUE(CreateDirectoryA(DataFile().c_str(), nullptr));
    qt::ResetStandInLog();
    {
        qt::BoxScript boxes({{ExploreQuestion(DataFile()), kQuestion, IDYES},
                             {FinalRetry(DataFile()), kQuestion, IDYES},
                             {FinalRetry(DataFile()), kQuestion, IDYES, "Quellar v1.27",
                              [&] { RemoveDirectoryA(DataFile().c_str()); }}});
        Quit();
        boxes.Finish();
        for (size_t i = 0; i < boxes.Seen().size(); ++i) {
            EXPECT_EQ(boxes.OwnerOf(i), window);
        }
    }
    // The probe found no file, so the whole list went in.
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n" + Saved("3", 'S'));
    // Explorer is started twice, the file and then its folder; the two stand-ins run side by
    // side, so the order in which they record is theirs, not the program's.
    std::vector<std::string> launches = qt::StandInLaunches(2);
    std::sort(launches.begin(), launches.end());
    EXPECT_EQ(launches, (std::vector<std::string>{"/select,\"" + DataFolder() + "\"",
                                                  "/select,\"" + DataFile() + "\""}));
}

TEST_F(HistoryFileTest, DecliningTheRetryWritesNothing) {
    WriteData("200\r\nS\r\n");
    Open();
    Add(EntryKind::Smoke, 3);
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    ASSERT_TRUE(CreateDirectoryA(DataFile().c_str(), nullptr));
    qt::ResetStandInLog();
    {
        qt::BoxScript boxes({{ExploreQuestion(DataFile()), kQuestion, IDNO}, {FinalRetry(DataFile()), kQuestion, IDNO}});
        Quit();
    }
    EXPECT_TRUE(qt::StandInLaunches(1, 300).empty());
    // The declined rows are still unwritten for a later save of the run.
    ASSERT_TRUE(RemoveDirectoryA(DataFile().c_str()));
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n" + Saved("3", 'S'));
}

// Windows refuses a path of more than 259 characters: Quellar refuses it itself, and says why
// (no offer to Explore, which could not show it either).
TEST_F(HistoryFileTest, PathsLongerThanWindowsAllowsAreRefusedWithTheReason) {
    // A real folder whose data file path is longer than 259 characters.
    std::string deep = qt::MakeTempFolder("deep");
    while (deep.size() < 235) {
        deep += "\\" + std::string(std::min<size_t>(40, 235 - deep.size() + 1), 'd');
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << deep;
    }
    UseDocuments(deep);
    ASSERT_TRUE(g_app.documentsValid);
    const DataPath file = DataFilePath();
    ASSERT_FALSE(file.fits);
    const std::string named = qt::Narrow(file.text);
    {
        qt::BoxScript boxes({{qt::CannotOpenTooLong(named), kNotice, IDOK}});
        Open();
    }
    Add(EntryKind::Smoke, 3);
    {
        qt::BoxScript boxes({{FinalRetry(named, qt::kTooLong), kQuestion, IDYES},
                             {FinalRetry(named, qt::kTooLong), kQuestion, IDNO}});
        Quit();
    }
}

// Another program holds the file open without sharing: the save asks, and once the lock is
// gone it appends this run's rows once; an existing file is never written whole.
TEST_F(HistoryFileTest, LockedFileIsRetriedAndGetsEachRowOnce) {
    const std::string stored = "200\r\nS\r\n130\r\nC\r\n";
    WriteData(stored);
    Open();
    Add(EntryKind::Smoke, 3);
    HANDLE lock = CreateFileA(DataFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        qt::BoxScript boxes({{ExploreQuestion(DataFile()), kQuestion, IDNO},
                             {FinalRetry(DataFile()), kQuestion, IDYES},
                             {FinalRetry(DataFile()), kQuestion, IDYES, "Quellar v1.27", [&] { CloseHandle(lock); }}});
        Quit();
        boxes.Finish();
    }
    EXPECT_EQ(ReadAll(DataFile()), stored + Saved("3", 'S'));
}

// Clear History while saves fail: the rows that the file has not got are not lost with the
// list, and the first save that succeeds writes them, each once, before the new ones.
TEST_F(HistoryFileTest, ClearHistoryWhileSavesFailKeepsTheUnwrittenRows) {
    const std::string stored = "200\r\nS\r\n";
    WriteData(stored);
    Open();
    HANDLE lock = CreateFileA(DataFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        qt::BoxScript boxes({{ExploreQuestion(DataFile()), kQuestion, IDNO},
                             {RunningRetry(DataFile()), kQuestion, IDNO},
                             {"Clear History?\n\nContinue?", kQuestion, IDYES},
                             {"Clear History?\n\nAre you sure?", kQuestion, IDYES},
                             {"Clear History?\n\nAre you really sure?", kQuestion, IDYES}});
        Add(EntryKind::Smoke, 3);
        SavePendingHistory(window);
        Add(EntryKind::Cheat, 4);
        SavePendingHistory(window); // the same stretch of failures: quiet
        SendMessageA(window, WM_COMMAND, ID_CLEAR_HISTORY, 0);
        boxes.Finish();
    }
    EXPECT_EQ(ListRows(), Rows{});
    CloseHandle(lock);
    EXPECT_EQ(ReadAll(DataFile()), stored);

    Add(EntryKind::Bulk, 5);
    SavePendingHistory(window);
    const std::string saved = stored + Saved("3", 'S') + Saved("4", 'C') + Saved("5", 'B');
    EXPECT_EQ(ReadAll(DataFile()), saved);
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), saved);
}

// Another program's opens, tried from inside the append: at its first write, while it holds
// the file open.
struct OpensDuringTheAppend {
    static std::string path;
    static qt::ImportPatch* patch;
    static bool tried;
    static DWORD writerError;
    static bool readerOpened;

    static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED at) {
        if (!tried) {
            tried = true;
            HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
            writerError = writer == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
            if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
            HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
            readerOpened = reader != INVALID_HANDLE_VALUE;
            if (readerOpened) CloseHandle(reader);
        }
        using WriteFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
        return reinterpret_cast<WriteFn>(patch->Original())(file, bytes, length, written, at);
    }
};
std::string OpensDuringTheAppend::path;
qt::ImportPatch* OpensDuringTheAppend::patch = nullptr;
bool OpensDuringTheAppend::tried = false;
DWORD OpensDuringTheAppend::writerError = 0;
bool OpensDuringTheAppend::readerOpened = false;

TEST_F(HistoryFileTest, AppendHoldsTheFileAgainstOtherWritersOnly) {
    WriteData("200\r\nS\r\n");
    Open();
    Add(EntryKind::Smoke, 3);
    OpensDuringTheAppend::path = DataFile();
    {
        qt::ImportPatch patch("kernel32.dll", "WriteFile", reinterpret_cast<void*>(&OpensDuringTheAppend::Write));
        OpensDuringTheAppend::patch = &patch;
        Quit();
    }
    ASSERT_TRUE(OpensDuringTheAppend::tried);
    EXPECT_EQ(OpensDuringTheAppend::writerError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(OpensDuringTheAppend::readerOpened);
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n" + Saved("3", 'S'));
}

// What an append cuts from the file's end goes to the cuts file, after every earlier cut; the
// corruption backup is never touched; the records follow the last whole record.
TEST_F(HistoryFileTest, CutEndsGoToTheCutsFileAndTheBackupStaysAlone) {
    struct Case { const char* what; std::string stored; std::string kept; };
    const Case cases[] = {
        {"a lone minutes line", "200\r\nS\r\n130\r\n", "200\r\nS\r\n"},
        {"half a line and NUL bytes", std::string("200\r\nS\r\n1\0\0", 11), "200\r\nS\r\n"},
        {"a final Ctrl-Z", "200\r\nS\r\n\x1a", "200\r\nS\r\n"},
    };
    DeleteFileA(Cuts().c_str());
    std::string cuts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::ResetAppState();
        UseDocuments(documents);
        WriteData(c.stored);
        ASSERT_TRUE(qt::WriteFileBytes(Backup(), "the copy of a corrupt file"));
        Open();
        Add(EntryKind::Bulk, 5);
        Quit();
        EXPECT_EQ(ReadAll(DataFile()), c.kept + Saved("5", 'B'));
        cuts += CutEntry(c.stored.substr(c.kept.size()));
        EXPECT_EQ(ReadAll(Cuts()), cuts);
        EXPECT_EQ(ReadAll(Backup()), "the copy of a corrupt file");
        EXPECT_FALSE(qt::FileExists(Cuts() + ".part"));
        DestroyWindow(window);
        window = nullptr;
    }
}

// The user deletes a corrupt file to stop the message; its backup is the only copy of the old
// history, and a later cut (half a line left by another program) leaves it whole.
TEST_F(HistoryFileTest, ACutAfterACorruptionKeepsTheBackupWhole) {
    const std::string corrupt = "200\r\nS\r\n300\r\nSmoke\r\n400\r\nC\r\n";
    WriteData(corrupt);
    {
        qt::BoxScript boxes({{kData, kNotice, IDOK}});
        Open();
    }
    ASSERT_EQ(ReadAll(Backup()), corrupt);
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    Add(EntryKind::Smoke, 1);
    SavePendingHistory(window);
    ASSERT_TRUE(qt::WriteFileBytes(DataFile(), ReadAll(DataFile()) + "13"));
    Add(EntryKind::Cheat, 2);
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), Saved("1", 'S') + Saved("2", 'C'));
    EXPECT_EQ(ReadAll(Cuts()), CutEntry("13"));
    EXPECT_EQ(ReadAll(Backup()), corrupt);
}

// A copy that stops half-way, as a kill or a full disk stops it, leaves the copy that was there
// before, and no part of the new one.
struct HalfCopy {
    static qt::ImportPatch* patch;
    static BOOL WINAPI Copy(LPCWSTR from, LPCWSTR to, BOOL) {
        std::string bytes;
        qt::ReadFileBytes(qt::Narrow(from), &bytes);
        qt::WriteFileBytes(qt::Narrow(to), bytes.substr(0, bytes.size() / 2));
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
};
qt::ImportPatch* HalfCopy::patch = nullptr;

TEST_F(HistoryFileTest, ACopyThatStopsHalfWayLeavesTheEarlierCopyWhole) {
    std::string corrupt = "200\r\nS\r\n300\r\nSmoke\r\n";
    corrupt += std::string(4000, 'x');
    WriteData(corrupt);
    ASSERT_TRUE(qt::WriteFileBytes(Backup(), "an older backup"));
    qt::ImportPatch patch("kernel32.dll", "CopyFileW", reinterpret_cast<void*>(&HalfCopy::Copy));
    HalfCopy::patch = &patch;
    {
        // The user is told that no copy shows what the load found.
        qt::BoxScript boxes({{std::string(kData) + "\n\nCould not copy the file to '" + Backup() + "'.", kNotice, IDOK}});
        Open();
    }
    EXPECT_EQ(ReadAll(Backup()), "an older backup");
    EXPECT_FALSE(qt::FileExists(Backup() + ".part"));
}

// A backup whose own path fits but whose part's does not: no copy is tried, and the message
// names the backup with the reason.
TEST_F(HistoryFileTest, ABackupWhosePartPathIsTooLongIsNotTriedAndSaysWhy) {
    // Documents of 216 units: the data file's path takes 250, the backup's 258, the part's 263.
    const size_t length = 250 - std::strlen("\\[velloran]QuellarData\\Quellar.dta");
    std::string deep = qt::MakeTempFolder("deep");
    while (deep.size() < length) {
        const size_t left = length - deep.size();
        deep += "\\" + std::string(left > 41 ? 20 : left - 1, 'd');
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << deep;
    }
    UseDocuments(deep);
    ASSERT_TRUE(BackupFilePath().fits);
    ASSERT_FALSE(ComposePartPath(BackupFilePath()).fits);
    WriteData("200\r\nS\r\n300\r\nSmoke\r\n");
    {
        qt::BoxScript boxes(
            {{std::string(kData) + "\n\nCould not copy the file to '" + Backup() + "'." + qt::kTooLong, kNotice, IDOK}});
        Open();
    }
    EXPECT_FALSE(qt::FileExists(Backup()));
}

// A cut that cannot be written whole to the cuts file (a full disk) takes its bytes back from
// it: the cuts file keeps exactly its earlier cuts, nothing is cut from the data file, and the
// retry keeps the cut after them.
struct HalfWrite {
    static bool active;
    static qt::ImportPatch* patch;
    static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED at) {
        using WriteFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
        const auto write = reinterpret_cast<WriteFn>(patch->Original());
        if (!active) {
            return write(file, bytes, length, written, at);
        }
        active = false;
        write(file, bytes, length / 2, written, at);
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
};
bool HalfWrite::active = false;
qt::ImportPatch* HalfWrite::patch = nullptr;

TEST_F(HistoryFileTest, ACutThatCannotBeWrittenWholeLeavesTheCutsFileAsItWas) {
    WriteData("200\r\nS\r\n");
    ASSERT_TRUE(qt::WriteFileBytes(Cuts(), CutEntry("an older cut")));
    Open();
    ASSERT_TRUE(qt::WriteFileBytes(DataFile(), "200\r\nS\r\n13"));
    Add(EntryKind::Smoke, 1);
    std::string cutsDuringRetry;
    std::string dataDuringRetry;
    {
        qt::ImportPatch patch("kernel32.dll", "WriteFile", reinterpret_cast<void*>(&HalfWrite::Write));
        HalfWrite::patch = &patch;
        HalfWrite::active = true; // the first write of the append is the cut's
        qt::BoxScript boxes({{ExploreQuestion(Cuts()), kQuestion, IDNO},
                             {FinalRetry(Cuts()), kQuestion, IDYES, "Quellar v1.27", [&] {
                                  cutsDuringRetry = ReadAll(Cuts());
                                  dataDuringRetry = ReadAll(DataFile());
                              }}});
        Quit();
        boxes.Finish();
    }
    EXPECT_EQ(cutsDuringRetry, CutEntry("an older cut"));
    EXPECT_EQ(dataDuringRetry, "200\r\nS\r\n13");
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n" + Saved("1", 'S'));
    EXPECT_EQ(ReadAll(Cuts()), CutEntry("an older cut") + CutEntry("13"));
    EXPECT_FALSE(qt::FileExists(Cuts() + ".part"));
}

// What a kill leaves of a cut (no line end after it) is set apart by the next cut's line.
TEST_F(HistoryFileTest, TheNextCutStartsOnALineOfItsOwn) {
    WriteData("200\r\nS\r\n13");
    ASSERT_TRUE(qt::WriteFileBytes(Cuts(), "--- cut from the end of Quellar.dta 2026-12-23T15:04+01:00\r\n7"));
    Open();
    Add(EntryKind::Smoke, 1);
    Quit();
    EXPECT_EQ(ReadAll(Cuts()), "--- cut from the end of Quellar.dta 2026-12-23T15:04+01:00\r\n7\r\n" + CutEntry("13"));
}

// A cuts file that another program holds: the save names that file, offers to explore to it,
// and cuts nothing until it can keep the cut.
TEST_F(HistoryFileTest, AHeldCutsFileIsNamedAndNothingIsCut) {
    const std::string stored = "200\r\nS\r\n130\r\n";
    WriteData(stored);
    Open();
    Add(EntryKind::Smoke, 3);
    ASSERT_TRUE(qt::WriteFileBytes(Cuts(), ""));
    HANDLE lock = CreateFileA(Cuts().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    std::string duringRetry;
    qt::ResetStandInLog();
    {
        qt::BoxScript boxes({{ExploreQuestion(Cuts()), kQuestion, IDYES},
                             {FinalRetry(Cuts()), kQuestion, IDYES, "Quellar v1.27", [&] {
                                  duringRetry = ReadAll(DataFile());
                                  CloseHandle(lock);
                              }}});
        Quit();
        boxes.Finish();
    }
    EXPECT_EQ(duringRetry, stored);
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n" + Saved("3", 'S'));
    EXPECT_EQ(ReadAll(Cuts()), CutEntry("130\r\n"));
    std::vector<std::string> launches = qt::StandInLaunches(2);
    std::sort(launches.begin(), launches.end());
    EXPECT_EQ(launches, (std::vector<std::string>{"/select,\"" + DataFolder() + "\"", "/select,\"" + Cuts() + "\""}));
}

// A file that another program changed since the last save is judged again, even at its old
// length and with its old last bytes: only its write time tells.
TEST_F(HistoryFileTest, FileChangedBetweenSavesIsJudgedAgain) {
    WriteData("200\r\nS\r\n");
    Open();
    Add(EntryKind::Smoke, 1);
    Quit();
    const std::string saved = "200\r\nS\r\n" + Saved("1", 'S');
    ASSERT_EQ(ReadAll(DataFile()), saved);
    // The same length and the same last four bytes, but now a lone kind line after a record.
    const std::string record = "7" + std::string(saved.size() - 8 - 9, ' ') + "\r\nC\r\n";
    struct Case { const char* what; std::string changed; std::string kept; };
    const Case cases[] = {
        {"same length and end, now a lone last line", "200\r\nS\r\n" + record + "S\r\n", "200\r\nS\r\n" + record},
        {"longer, a last letter without its line end", "9\r\nC", "9\r\nC\r\n"},
    };
    ASSERT_EQ(cases[0].changed.size(), saved.size());
    ASSERT_EQ(cases[0].changed.substr(saved.size() - 4), saved.substr(saved.size() - 4));
    std::string before = saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string changed = c.changed.size() == saved.size() ? c.changed : before + c.changed;
        const std::string kept = c.changed.size() == saved.size() ? c.kept : before + c.kept;
        ASSERT_TRUE(qt::WriteFileBytes(DataFile(), changed));
        Add(EntryKind::Cheat, 2);
        Quit();
        EXPECT_EQ(ReadAll(DataFile()), kept + Saved("2", 'C'));
        before = ReadAll(DataFile());
    }
}

// A last record without its final line end is completed by the next append, and from then on
// it is a record like the others: in the list, before this run's rows, and in a rebuilt file.
TEST_F(HistoryFileTest, ARecordCompletedByAnAppendJoinsTheHistory) {
    WriteData("200\r\nS\r\n130\r\nC");
    Open();
    ASSERT_EQ(ListRows(), (Rows{{">1", "200m", "Smoke"}}));
    Add(EntryKind::Smoke, 3);
    SavePendingHistory(window);
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n130\r\nC\r\n" + Saved("3", 'S'));
    EXPECT_EQ(ListRows(), (Rows{{">1", "200m", "Smoke"}, {">2", "130m", "Cheat"}, {"#3", "3m", "Smoke"}}));
    EXPECT_EQ(qt::SelectedRow(List()), 2);
    EXPECT_EQ(g_app.nextEntryNumber, 4);
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n130\r\nC\r\n" + Saved("3", 'S'));
}

// Log-off where the session does not end after all: the No given to its save stands, and the
// quit that follows asks nothing, though it still tries.
TEST_F(HistoryFileTest, ADeclinedSaveAtLogOffIsNotAskedAgainAtTheQuit) {
    WriteData("200\r\nS\r\n");
    Open();
    Add(EntryKind::Smoke, 1);
    HANDLE lock = CreateFileA(DataFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        qt::BoxScript boxes({{ExploreQuestion(DataFile()), kQuestion, IDNO}, {FinalRetry(DataFile()), kQuestion, IDNO}});
        SendMessageA(window, WM_QUERYENDSESSION, 0, 0);
        boxes.Finish();
    }
    {
        qt::BoxScript none;
        Quit();
    }
    CloseHandle(lock);
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n");
    // The same for a documents prompt declined at log-off.
    qt::ResetAppState();
    UseDocuments(documents + "\\nowhere");
    DestroyWindow(window);
    {
        qt::BoxScript boxes({{kDocumentsPrompt, kQuestion, IDNO}});
        Open();
    }
    Add(EntryKind::Smoke, 1);
    {
        qt::BoxScript boxes({{kDocumentsPrompt, kQuestion, IDNO}});
        SendMessageA(window, WM_QUERYENDSESSION, 0, 0);
        boxes.Finish();
    }
    qt::BoxScript none;
    Quit();
}

// Failing to write the file, while the program runs, asks only Retry; a later failure to open
// it at the end still offers to explore to it.
struct FailingWrites {
    static bool active;
    static qt::ImportPatch* patch;
    static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED at) {
        if (active) {
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        using WriteFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
        return reinterpret_cast<WriteFn>(patch->Original())(file, bytes, length, written, at);
    }
};
bool FailingWrites::active = false;
qt::ImportPatch* FailingWrites::patch = nullptr;

TEST_F(HistoryFileTest, ExploreIsOfferedAtTheEndWhenOnlyRetryWasAsked) {
    const std::string stored = "200\r\nS\r\n";
    WriteData(stored);
    Open();
    {
        qt::ImportPatch patch("kernel32.dll", "WriteFile", reinterpret_cast<void*>(&FailingWrites::Write));
        FailingWrites::patch = &patch;
        FailingWrites::active = true;
        qt::BoxScript boxes({{RunningRetry(DataFile()), kQuestion, IDNO}});
        Add(EntryKind::Smoke, 1);
        SavePendingHistory(window);
        boxes.Finish();
        FailingWrites::active = false;
    }
    EXPECT_EQ(ReadAll(DataFile()), stored);
    HANDLE lock = CreateFileA(DataFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        qt::BoxScript boxes({{ExploreQuestion(DataFile()), kQuestion, IDNO},
                             {FinalRetry(DataFile()), kQuestion, IDYES, "Quellar v1.27", [&] { CloseHandle(lock); }}});
        Quit();
        boxes.Finish();
    }
    EXPECT_EQ(ReadAll(DataFile()), stored + Saved("1", 'S'));
}

// A file that a save created for the whole history and could not fill, and that another
// program then keeps from being removed, is still no record of the user's: the retry writes
// the whole history into it, not only the new row.
struct HeldNewFile {
    static std::string path;
    static HANDLE held;
    static qt::ImportPatch* patch;
    static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED at) {
        if (held == nullptr) {
            held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        using WriteFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
        return reinterpret_cast<WriteFn>(patch->Original())(file, bytes, length, written, at);
    }
};
std::string HeldNewFile::path;
HANDLE HeldNewFile::held = nullptr;
qt::ImportPatch* HeldNewFile::patch = nullptr;

TEST_F(HistoryFileTest, ANewFileThatCannotBeRemovedStillGetsTheWholeHistory) {
    const std::string stored = "200\r\nS\r\n130\r\nC\r\n";
    WriteData(stored);
    Open();
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    HeldNewFile::path = DataFile();
    HeldNewFile::held = nullptr;
    bool existed = false;
    {
        qt::ImportPatch patch("kernel32.dll", "WriteFile", reinterpret_cast<void*>(&HeldNewFile::Write));
        HeldNewFile::patch = &patch;
        qt::BoxScript boxes({{RunningRetry(DataFile()), kQuestion, IDYES, "Quellar v1.27", [&] {
                                  existed = qt::FileExists(DataFile());
                                  CloseHandle(HeldNewFile::held);
                              }}});
        Add(EntryKind::Smoke, 1);
        SavePendingHistory(window);
        boxes.Finish();
    }
    ASSERT_NE(HeldNewFile::held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(existed); // the empty file stayed while it was held
    EXPECT_EQ(ReadAll(DataFile()), stored + Saved("1", 'S'));
    Add(EntryKind::Cheat, 2);
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), stored + Saved("1", 'S') + Saved("2", 'C'));
}

// A folder where the file should be is there, though even root cannot open it as a file: it is
// not a file that is gone, so with nothing waiting the end asks nothing and writes nothing.
TEST_F(HistoryFileTest, AFolderInPlaceOfTheFileIsNotAGoneFile) {
    WriteData("200\r\nS\r\n");
    Open();
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    ASSERT_TRUE(CreateDirectoryA(DataFile().c_str(), nullptr));
    {
        qt::BoxScript none;
        Quit();
    }
    EXPECT_EQ(GetFileAttributesA(DataFile().c_str()) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(qt::FileExists(DataFile() + "\\Quellar.dta"));
}

// Rows made while the documents folder is unusable wait; the first press after it exists
// resolves it again by itself, with no question, and writes them all.
TEST_F(HistoryFileTest, RowsWaitingForTheDocumentsFolderGoOutOnceItExists) {
    const std::string later = documents + "\\later";
    UseDocuments(later);
    {
        qt::BoxScript boxes({{kDocumentsPrompt, kQuestion, IDNO}});
        Open();
    }
    {
        qt::BoxScript none;
        Add(EntryKind::Smoke, 1);
        SavePendingHistory(window);
        ASSERT_TRUE(CreateDirectoryA(later.c_str(), nullptr));
        Add(EntryKind::Cheat, 2);
        SavePendingHistory(window);
    }
    EXPECT_EQ(ReadAll(later + "\\[velloran]QuellarData\\Quellar.dta"), Saved("1", 'S') + Saved("2", 'C'));
}

// A close that fails after the writes: when every byte of the append reached the file, it
// counts as written, and neither a question nor a retry writes a row twice; when the close lost
// the end of it, only that append's own bytes are taken back, and the retry writes them once.
struct FailingClose {
    static int calls;
    static uint64_t keep; // bytes that the failed close leaves; all of them when 0
    static qt::ImportPatch* patch;
    static BOOL WINAPI Close(HANDLE handle) {
        using CloseFn = BOOL(WINAPI*)(HANDLE);
        const auto close = reinterpret_cast<CloseFn>(patch->Original());
        if (++calls > 1) {
            return close(handle);
        }
        if (keep > 0) {
            LARGE_INTEGER at;
            at.QuadPart = static_cast<LONGLONG>(keep);
            SetFilePointerEx(handle, at, nullptr, FILE_BEGIN);
            SetEndOfFile(handle);
        }
        close(handle);
        SetLastError(ERROR_NETNAME_DELETED);
        return FALSE;
    }
};
int FailingClose::calls = 0;
uint64_t FailingClose::keep = 0;
qt::ImportPatch* FailingClose::patch = nullptr;

TEST_F(HistoryFileTest, AFailedCloseNeitherLosesNorDoublesARow) {
    const std::string stored = "200\r\nS\r\n";
    for (const bool lostEnd : {false, true}) {
        SCOPED_TRACE(lostEnd ? "the close lost the append's end" : "every byte arrived");
        qt::ResetAppState();
        UseDocuments(documents);
        WriteData(stored);
        Open();
        Add(EntryKind::Smoke, 1);
        Add(EntryKind::Cheat, 2);
        FailingClose::calls = 0;
        FailingClose::keep = lostEnd ? stored.size() + 5 : 0;
        std::string duringRetry;
        {
            qt::ImportPatch patch("kernel32.dll", "CloseHandle", reinterpret_cast<void*>(&FailingClose::Close));
            FailingClose::patch = &patch;
            std::vector<qt::ExpectedBox> steps;
            if (lostEnd) {
                steps.push_back({FinalRetry(DataFile()), kQuestion, IDYES, "Quellar v1.27",
                                 [&] { duringRetry = ReadAll(DataFile()); }});
            }
            qt::BoxScript boxes(steps);
            Quit();
            boxes.Finish();
        }
        if (lostEnd) {
            EXPECT_EQ(duringRetry, stored);
        }
        EXPECT_EQ(ReadAll(DataFile()), stored + Saved("1", 'S') + Saved("2", 'C'));
        Quit();
        EXPECT_EQ(ReadAll(DataFile()), stored + Saved("1", 'S') + Saved("2", 'C'));
        DestroyWindow(window);
        window = nullptr;
    }
}

// A copy that a kill stopped leaves its part: the next start removes the parts of Quellar's own
// names, and nothing else.
TEST_F(HistoryFileTest, TheStartRemovesThePartsThatACopyLeft) {
    WriteData("200\r\nS\r\n");
    const std::vector<std::string> parts = {Backup() + ".part", Cuts() + ".part"};
    const std::vector<std::string> others = {Cuts() + ".part.txt", DataFolder() + "\\notes.part", DataFile() + ".part"};
    for (const std::string& name : parts) {
        ASSERT_TRUE(qt::WriteFileBytes(name, std::string(5000, 'p')));
    }
    for (const std::string& name : others) {
        ASSERT_TRUE(qt::WriteFileBytes(name, "the user's"));
    }
    Open();
    for (const std::string& name : parts) {
        EXPECT_FALSE(qt::FileExists(name)) << name;
    }
    for (const std::string& name : others) {
        EXPECT_EQ(ReadAll(name), "the user's") << name;
    }
    EXPECT_EQ(ListRows().size(), 1u);
}

// A history longer than memory can hold (a 32-bit program runs out of room for it at some
// millions of records): the list shows what it holds, the user is told once how many, and every
// record made later still reaches the file, once.
struct NoRoomBeyond {
    static size_t limit;
    static qt::ImportPatch* patch;
    static void* __cdecl Realloc(void* block, size_t size) {
        if (size >= limit) {
            return nullptr;
        }
        using ReallocFn = void*(__cdecl*)(void*, size_t);
        return reinterpret_cast<ReallocFn>(patch->Original())(block, size);
    }
};
size_t NoRoomBeyond::limit = 0;
qt::ImportPatch* NoRoomBeyond::patch = nullptr;

TEST_F(HistoryFileTest, AFullHistoryStillSavesEveryNewRecordAndSaysSoOnce) {
    std::string stored;
    for (int i = 0; i < 4100; ++i) {
        stored += "100\r\nS\r\n";
    }
    WriteData(stored);
    qt::ImportPatch patch("msvcrt.dll", "realloc", reinterpret_cast<void*>(&NoRoomBeyond::Realloc));
    NoRoomBeyond::patch = &patch;
    NoRoomBeyond::limit = 8192 * sizeof(HistoryRecord); // the records grow to 4,096 and no further
    const char full[] = "WARNING - history list full: only the first 4096 records are shown.\n\n"
                        "New entries are still saved to the history data file.";
    {
        qt::BoxScript boxes({{full, kNotice, IDOK}});
        Open();
        boxes.Finish();
    }
    EXPECT_EQ(g_app.history.Count(), 4096u);
    EXPECT_EQ(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0), 4096);
    {
        qt::BoxScript none;
        Add(EntryKind::Smoke, 1);
        SavePendingHistory(window);
        const HistoryBatch batch = BeginHistoryBatch(window);
        AddHistoryBatchEntry(batch, EntryKind::Bulk, 2, false, CurrentRecordTime());
        AddHistoryBatchEntry(batch, EntryKind::Bulk, 3, false, CurrentRecordTime());
        EndHistoryBatch(batch);
        SavePendingHistory(window);
        Quit();
    }
    EXPECT_EQ(g_app.history.Count(), 4096u);
    const std::string bytes = ReadAll(DataFile());
    ASSERT_EQ(bytes.compare(0, stored.size(), stored), 0);
    EXPECT_EQ(bytes.substr(stored.size()), Saved("1", 'S') + Saved("2", 'B') + Saved("3", 'B'));
}

// ---- File systems that refuse the write (mounted for this test by its fixture) -------------

class MountedHistoryTest : public HistoryFileTest {
protected:
    void SetUp() override {
        HistoryFileTest::SetUp();
        const char* mounts = std::getenv("QUELLAR_HISTORY_MOUNTS");
        root = mounts ? WindowsPath(mounts) : "";
        if (root.empty() || !qt::FileExists(root + "\\ready")) {
            if (std::getenv("QUELLAR_REQUIRE_MOUNTS")) {
                FAIL() << "no small file systems mounted, and QUELLAR_REQUIRE_MOUNTS is set";
            }
            GTEST_SKIP() << "no small file systems mounted (the ctest fixture mounts them when run as root)";
        }
    }
    std::string root;
    // The mounts' Unix folder, for commands run on the Linux side.
    static std::string UnixRoot() { return std::getenv("QUELLAR_HISTORY_MOUNTS"); }
    static bool RunUnix(const std::string& command) { return qt::RunUnix(command); }
    // 3,000 records of long gaps, without times.
    static std::string ThreeThousandRecords() {
        std::string stored;
        for (int i = 0; i < 3000; ++i) {
            stored += std::to_string(100 + i % 50) + "\r\n" + "SCB"[i % 3] + "\r\n";
        }
        return stored;
    }
};

TEST_F(MountedHistoryTest, FullDiskCutsTheFileBackAndRetries) {
    const std::string disk = root + "\\full";
    RemoveTree(disk + "\\docs");
    DeleteFileA((disk + "\\filler").c_str());
    ASSERT_TRUE(CreateDirectoryA((disk + "\\docs").c_str(), nullptr));
    UseDocuments(disk + "\\docs");
    const std::string stored = "200\r\nS\r\n130\r\nC";
    WriteData(stored);
    Open();
    std::string records;
    for (int i = 0; i < 3000; ++i) {
        Add(EntryKind::Bulk, 100000 + i);
        records += Saved(std::to_string(100000 + i), 'B');
    }

    qt::FillDisk(disk + "\\filler");

    std::string duringRetry;
    {
        qt::BoxScript boxes({{FinalRetry(DataFile()), kQuestion, IDYES, "Quellar v1.27",
                              [&] { duringRetry = ReadAll(DataFile()); }},
                             {FinalRetry(DataFile()), kQuestion, IDYES, "Quellar v1.27",
                              [&] { DeleteFileA((disk + "\\filler").c_str()); }}});
        Quit();
        boxes.Finish();
    }
    // While the question was up, the file held exactly what it held before the save.
    EXPECT_EQ(duringRetry, stored);
    EXPECT_EQ(ReadAll(DataFile()), stored + "\r\n" + records);
}

// The data file deleted while Quellar runs, then a save that creates it on a full disk and
// cannot fill it: the empty file it made is not taken for the user's, and once there is room,
// the whole history goes in, every record once, from a press or at the end.
TEST_F(MountedHistoryTest, ADeletedFileOnAFullDiskGetsTheWholeHistoryOnceThereIsRoom) {
    const std::string disk = root + "\\full";
    const std::string filler = disk + "\\filler";
    std::string stored;
    for (int i = 0; i < 3000; ++i) {
        stored += std::to_string(100 + i % 50) + "\r\n" + "SCB"[i % 3] + "\r\n";
    }
    for (const bool atExit : {false, true}) {
        SCOPED_TRACE(atExit ? "at Exit" : "at a press");
        RemoveTree(disk + "\\docs");
        DeleteFileA(filler.c_str());
        ASSERT_TRUE(CreateDirectoryA((disk + "\\docs").c_str(), nullptr));
        qt::ResetAppState();
        UseDocuments(disk + "\\docs");
        WriteData(stored);
        Open();
        ASSERT_EQ(g_app.history.Count(), 3000u);
        ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
        qt::FillDisk(filler);
        std::string duringRetry = "not asked";
        {
            const std::string question = atExit ? FinalRetry(DataFile()) : RunningRetry(DataFile());
            qt::BoxScript boxes({{question, kQuestion, IDYES, "Quellar v1.27", [&] {
                                      duringRetry = qt::FileExists(DataFile()) ? ReadAll(DataFile()) : "gone";
                                      DeleteFileA(filler.c_str());
                                  }}});
            Add(EntryKind::Smoke, 7);
            if (atExit) {
                Quit();
            } else {
                SavePendingHistory(window);
            }
            boxes.Finish();
        }
        EXPECT_EQ(duringRetry, "gone");
        EXPECT_EQ(ReadAll(DataFile()), stored + Saved("7", 'S'));
        Add(EntryKind::Cheat, 1);
        Quit();
        EXPECT_EQ(ReadAll(DataFile()), stored + Saved("7", 'S') + Saved("1", 'C'));
        DestroyWindow(window);
        window = nullptr;
    }
}

// 3,000 records; the data file deleted, the disk full, and a scanner holding the new file that a
// press made, so that it can be neither filled nor removed; the user answers No. Then the intact
// file comes back, the same file from the Recycle Bin or a copy of it: it is the user's, and the
// next press adds only the two rows that were waiting, not the whole history again.
TEST_F(MountedHistoryTest, ARestoredFileGetsOnlyTheRowsStillWaiting) {
    const std::string disk = root + "\\full";
    const std::string filler = disk + "\\filler";
    const std::string stored = ThreeThousandRecords();
    for (const bool sameFile : {true, false}) {
        SCOPED_TRACE(sameFile ? "the same file, back from the Recycle Bin" : "a copy of it");
        RemoveTree(disk + "\\docs");
        DeleteFileA(filler.c_str());
        ASSERT_TRUE(CreateDirectoryA((disk + "\\docs").c_str(), nullptr));
        qt::ResetAppState();
        UseDocuments(disk + "\\docs");
        WriteData(stored);
        Open();
        const std::string recycled = disk + "\\docs\\recycled";
        ASSERT_TRUE(MoveFileA(DataFile().c_str(), recycled.c_str()));
        qt::FillDisk(filler);
        HeldNewFile::path = DataFile();
        HeldNewFile::held = nullptr;
        {
            qt::ImportPatch patch("kernel32.dll", "WriteFile", reinterpret_cast<void*>(&HeldNewFile::Write));
            HeldNewFile::patch = &patch;
            qt::BoxScript boxes({{RunningRetry(DataFile()), kQuestion, IDNO}});
            Add(EntryKind::Smoke, 1);
            SavePendingHistory(window);
            boxes.Finish();
        }
        ASSERT_NE(HeldNewFile::held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(ReadAll(DataFile()), ""); // the empty file stayed while it was held
        CloseHandle(HeldNewFile::held);
        DeleteFileA(filler.c_str());
        if (sameFile) {
            ASSERT_TRUE(MoveFileExA(recycled.c_str(), DataFile().c_str(), MOVEFILE_REPLACE_EXISTING));
        } else {
            ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
            ASSERT_TRUE(qt::WriteFileBytes(DataFile(), stored));
        }
        {
            qt::BoxScript none;
            Add(EntryKind::Cheat, 2);
            SavePendingHistory(window);
            Quit();
        }
        EXPECT_EQ(ReadAll(DataFile()), stored + Saved("1", 'S') + Saved("2", 'C'));
        DestroyWindow(window);
        window = nullptr;
    }
}

// A documents folder on a drive that goes away: a press meanwhile rebuilds the file in the
// empty mount point. When the drive comes back, its file is the one that the load read, and
// the next press gives it the row made meanwhile as well as its own, with no question.
TEST_F(MountedHistoryTest, TheFileOfADriveThatCameBackGetsTheRowsMadeMeanwhile) {
    const std::string away = UnixRoot() + "/away";
    const std::string drive = UnixRoot() + "/drive";
    RunUnix("umount '" + away + "' 2>/dev/null; rm -rf '" + away + "'/* '" + drive + "'/*; mount --bind '" + drive +
            "' '" + away + "'");
    UseDocuments(root + "\\away");
    const std::string stored = "200\r\nS\r\n130\r\nC\r\n";
    WriteData(stored);
    Open();
    qt::BoxScript none;
    ASSERT_TRUE(RunUnix("umount '" + away + "'"));
    Add(EntryKind::Smoke, 1);
    SavePendingHistory(window);
    const std::string rebuilt = ReadAll(DataFile());
    EXPECT_EQ(rebuilt, stored + Saved("1", 'S'));
    ASSERT_TRUE(RunUnix("mount --bind '" + drive + "' '" + away + "'"));
    ASSERT_EQ(ReadAll(DataFile()), stored);
    Add(EntryKind::Cheat, 2);
    SavePendingHistory(window);
    Quit();
    EXPECT_EQ(ReadAll(DataFile()), stored + Saved("1", 'S') + Saved("2", 'C'));
    ASSERT_TRUE(RunUnix("umount '" + away + "'"));
    EXPECT_EQ(ReadAll(DataFile()), rebuilt); // the hidden copy is left as it was
    RunUnix("rm -rf '" + away + "'/*; mount --bind '" + drive + "' '" + away + "'");
}

// On a file system that keeps whole seconds, another program's rewrite within the second of the
// load (or of an undo) shows the write time, the length and the last bytes that Quellar saw. Its
// end is judged all the same: here a lone kind line, which the first append moves to the cuts
// file instead of writing a record after it that would make the file corrupt.
TEST_F(MountedHistoryTest, AFileRewrittenWithinTheSecondIsJudgedBeforeTheFirstAppend) {
    const std::string docs = root + "\\coarse\\docs";
    const std::string stored = "12\r\nS\r\n";
    const std::string rewrite = "\nS\r\nS\r\n"; // as long as that, with the same last bytes
    for (const bool afterUndo : {false, true}) {
        SCOPED_TRACE(afterUndo ? "after an undo" : "after the load");
        RemoveTree(docs);
        ASSERT_TRUE(CreateDirectoryA(docs.c_str(), nullptr));
        qt::ResetAppState();
        UseDocuments(docs);
        WriteData(stored);
        Open();
        if (afterUndo) {
            Add(EntryKind::Smoke, 7);
            SavePendingHistory(window);
            ASSERT_EQ(TakeBackSavedRecords(1), TakeBackResult::Done);
            RemoveLastHistoryEntries(window, 1);
            ASSERT_EQ(ReadAll(DataFile()), stored);
        }
        // The rewrite keeps the write time that the file had, as one within the same second shows.
        WIN32_FILE_ATTRIBUTE_DATA before;
        ASSERT_TRUE(GetFileAttributesExA(DataFile().c_str(), GetFileExInfoStandard, &before));
        const uint64_t time = static_cast<uint64_t>(before.ftLastWriteTime.dwHighDateTime) << 32 |
                              before.ftLastWriteTime.dwLowDateTime;
        ASSERT_EQ(time % 10000000, 0u) << "the file system keeps finer times than seconds";
        HANDLE file = CreateFileA(DataFile().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, rewrite.data(), static_cast<DWORD>(rewrite.size()), &written, nullptr);
        SetFileTime(file, nullptr, nullptr, &before.ftLastWriteTime);
        CloseHandle(file);
        ASSERT_EQ(ReadAll(DataFile()), rewrite);
        {
            qt::BoxScript none;
            Add(EntryKind::Cheat, 2);
            SavePendingHistory(window);
        }
        EXPECT_EQ(ReadAll(DataFile()), "\nS\r\n" + Saved("2", 'C'));
        EXPECT_EQ(ReadAll(Cuts()), CutEntry("S\r\n"));
        DestroyWindow(window);
        window = nullptr;
    }
}

// A folder where files can be made but not removed (chattr +a), where Wine reports a removal
// done that did not happen: a new file that a save could not fill stays, and the next save
// still gives it the whole history, not only the new rows.
TEST_F(MountedHistoryTest, ANewFileThatARemovalLeftBehindGetsTheWholeHistory) {
    const std::string docs = root + "\\coarse\\kept";
    const std::string data = UnixRoot() + "/coarse/kept/[velloran]QuellarData";
    RunUnix("chattr -a '" + data + "' 2>/dev/null; rm -rf '" + UnixRoot() + "/coarse/kept'");
    ASSERT_TRUE(CreateDirectoryA(docs.c_str(), nullptr));
    UseDocuments(docs);
    const std::string stored = "200\r\nS\r\n130\r\nC\r\n";
    WriteData(stored);
    Open();
    ASSERT_TRUE(DeleteFileA(DataFile().c_str()));
    ASSERT_TRUE(RunUnix("chattr +a '" + data + "'"));
    {
        qt::ImportPatch patch("kernel32.dll", "WriteFile", reinterpret_cast<void*>(&FailingWrites::Write));
        FailingWrites::patch = &patch;
        FailingWrites::active = true;
        qt::BoxScript boxes({{RunningRetry(DataFile()), kQuestion, IDNO}});
        Add(EntryKind::Smoke, 1);
        SavePendingHistory(window);
        boxes.Finish();
        FailingWrites::active = false;
    }
    EXPECT_EQ(ReadAll(DataFile()), ""); // reported removed, and still there
    {
        qt::BoxScript none;
        Add(EntryKind::Cheat, 2);
        SavePendingHistory(window);
    }
    EXPECT_EQ(ReadAll(DataFile()), stored + Saved("1", 'S') + Saved("2", 'C'));
    RunUnix("chattr -a '" + data + "'");
}

// A cuts file larger than the free space: the cut is added to its end, and no copy of it is
// made, so the save goes through.
TEST_F(MountedHistoryTest, ACutsFileLargerThanTheFreeSpaceStillTakesACut) {
    const std::string disk = root + "\\full";
    const std::string filler = disk + "\\filler";
    const std::string spare = disk + "\\spare";
    RemoveTree(disk + "\\docs");
    DeleteFileA(filler.c_str());
    ASSERT_TRUE(CreateDirectoryA((disk + "\\docs").c_str(), nullptr));
    UseDocuments(disk + "\\docs");
    WriteData("200\r\nS\r\n");
    const std::string earlier = CutEntry(std::string(60000, 'x'));
    ASSERT_TRUE(qt::WriteFileBytes(Cuts(), earlier));
    Open();
    ASSERT_TRUE(qt::WriteFileBytes(DataFile(), "200\r\nS\r\n13"));
    ASSERT_TRUE(qt::WriteFileBytes(spare, std::string(8192, 's')));
    qt::FillDisk(filler);
    DeleteFileA(spare.c_str()); // 8 KiB free, far less than the cuts file
    {
        qt::BoxScript none;
        Add(EntryKind::Smoke, 1);
        SavePendingHistory(window);
    }
    EXPECT_EQ(ReadAll(DataFile()), "200\r\nS\r\n" + Saved("1", 'S'));
    EXPECT_EQ(ReadAll(Cuts()), earlier + CutEntry("13"));
    EXPECT_FALSE(qt::FileExists(Cuts() + ".part"));
    DeleteFileA(filler.c_str());
}

TEST_F(MountedHistoryTest, ReadOnlyFileSystemAsksToExploreThenRetry) {
    UseDocuments(root + "\\readonly\\docs");
    ASSERT_TRUE(g_app.documentsValid);
    const std::string before = ReadAll(DataFile());
    {
        qt::BoxScript none;
        Open();
    }
    Add(EntryKind::Smoke, 3);
    qt::ResetStandInLog();
    {
        qt::BoxScript boxes({{ExploreQuestion(DataFile()), kQuestion, IDYES},
                             {FinalRetry(DataFile()), kQuestion, IDYES},
                             {FinalRetry(DataFile()), kQuestion, IDNO}});
        Quit();
    }
    EXPECT_EQ(qt::StandInLaunches(2).size(), 2u);
    EXPECT_EQ(ReadAll(DataFile()), before);
}

} // namespace
