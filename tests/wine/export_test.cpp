// File > Export History... through the real Save As dialog: where it opens, the name it offers,
// the file it writes, and a write that fails.
#include <windows.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "FixedClock.h"
#include "Harness.h"
#include "app/AppState.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "shell/LocalClock.h"

namespace {

// A history of timed records, one stored before times were kept, and a Bulk batch, then one
// record made in this run at another offset.
const char kDataFile[] =
    "42 2026-12-23T15:04+01:00\r\nS\r\n"
    "130\r\nC\r\n"
    "12 2026-12-23T18:30+01:00\r\nB\r\n"
    "12 2026-12-23T18:30+01:00\r\nB\r\n";
const char kExpectedCsv[] =
    "Number,Date,Time,Offset,Minutes,Kind\r\n"
    "1,2026-12-23,15:04,UTC+01:00,42,Smoke\r\n"
    "2,,,,130,Cheat\r\n"
    "3,2026-12-23,18:30,UTC+01:00,12,Bulk\r\n"
    "4,2026-12-23,18:30,UTC+01:00,12,Bulk\r\n"
    "5,2026-12-24,08:15,UTC-05:00,5,Smoke\r\n";

constexpr int kFileNameBox = 0x47C; // the common file dialogs' file name box (cmb13)

std::string TodaysName() {
    SYSTEMTIME today;
    GetLocalTime(&today);
    char name[64];
    std::snprintf(name, sizeof name, "Quellar-history-%04u-%02u-%02u.csv", today.wYear, today.wMonth, today.wDay);
    return name;
}

HWND FileNameEdit(HWND dialog) {
    HWND box = GetDlgItem(dialog, kFileNameBox);
    HWND combo = FindWindowExA(box, nullptr, "ComboBox", nullptr);
    HWND edit = FindWindowExA(combo ? combo : box, nullptr, "Edit", nullptr);
    return edit ? edit : box;
}

// The dialog is a wide one: it answers in UTF-16.
std::string FolderOf(HWND dialog) {
    wchar_t folder[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    return qt::Narrow(folder);
}

// The dialog is activated before it has settled in its first folder: the answer waits, on a
// timer of the dialog's own loop, until it shows the documents folder.
struct SaveAsAnswer {
    std::string documents; // where the dialog must open
    std::string target;    // the path typed as the file's name
    std::string offered;   // the name that the dialog offered
    bool answered = false;
    int tries = 0;
};
SaveAsAnswer* g_answer = nullptr;
HWND g_dialog = nullptr;

void CALLBACK AnswerWhenSettled(HWND, UINT, UINT_PTR timer, DWORD) {
    SaveAsAnswer& a = *g_answer;
    if (a.answered) {
        return;
    }
    if (FolderOf(g_dialog) != a.documents && ++a.tries < 100) {
        return;
    }
    KillTimer(nullptr, timer);
    a.answered = true;
    EXPECT_EQ(FolderOf(g_dialog), a.documents) << "the dialog opened elsewhere";
    a.offered = qt::Text(FileNameEdit(g_dialog));
    SetWindowTextA(FileNameEdit(g_dialog), a.target.c_str());
    qt::PostClick(g_dialog, IDOK);
}

// A folder of the Linux side, which Wine shows as drive Z:.
std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

// The folder that the script around the test named, or a fresh folder of the prefix.
std::string OutputFolder() {
    const char* folder = std::getenv("QUELLAR_EXPORT_DIR");
    return folder == nullptr || *folder == '\0' ? qt::MakeTempFolder("export") : WindowsPath(folder);
}

class ExportTest : public testing::Test {
protected:
    void SetUp() override {
        qt::ResetAppState();
        documents = qt::UseFreshDocumentsFolder();
        dataFile = documents + "\\[velloran]QuellarData\\Quellar.dta";
        ASSERT_TRUE(qt::WriteFileBytes(dataFile, kDataFile));
        window = qt::CreateMainWindow(false);
        ASSERT_NE(window, nullptr);
        qt::ClockAt clock(MakeRecordTime({2026, 12, 24}, 8, 15, -5 * 60));
        AddHistoryEntry(window, EntryKind::Smoke, 5, false, CurrentRecordTime());
    }
    void TearDown() override {
        DestroyWindow(window);
        g_answer = nullptr;
    }

    // Chooses File > Export History... and types `target` into the dialog.
    SaveAsAnswer Export(qt::BoxScript& boxes, const std::string& target) {
        SaveAsAnswer answer;
        answer.documents = documents;
        answer.target = target;
        g_answer = &answer;
        boxes.OnDialog([](HWND dialog) {
            EXPECT_EQ(qt::Text(dialog), "Save As");
            g_dialog = dialog;
            SetTimer(nullptr, 0, 50, AnswerWhenSettled);
        });
        qt::Command(window, ID_EXPORT_HISTORY);
        EXPECT_TRUE(answer.answered) << "the Save As dialog did not come";
        g_answer = nullptr;
        return answer;
    }

    std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(qt::ReadFileBytes(path, &bytes)) << path;
        return bytes;
    }

    // The files of a folder, by name.
    std::string Listing(const std::string& folder) {
        std::string names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    names += std::string(found.cFileName) + ";";
                }
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        return names;
    }

    std::string documents;
    std::string dataFile;
    HWND window = nullptr;
};

// The script around this test reads the file again with another CSV reader.
TEST_F(ExportTest, WritesEveryRecordWhereTheUserChose) {
    const std::string folder = OutputFolder();
    const std::string target = folder + "\\" + TodaysName();
    qt::BoxScript boxes;
    const SaveAsAnswer answer = Export(boxes, target);
    boxes.Finish();
    EXPECT_EQ(answer.offered, TodaysName());
    EXPECT_EQ(Read(target), kExpectedCsv);
    EXPECT_EQ(Listing(folder), TodaysName() + ";") << "a temporary file was left behind";
    EXPECT_EQ(Read(dataFile), kDataFile) << "the export changed the data file";
}

// A file that a spreadsheet holds open cannot be replaced: the user is told, and the file and
// its folder stay as they were.
TEST_F(ExportTest, AFailedWriteLeavesTheChosenFileAsItWas) {
    const std::string folder = qt::MakeTempFolder("export-held");
    const std::string target = folder + "\\history.csv";
    ASSERT_TRUE(qt::WriteFileBytes(target, "an earlier export\r\n"));
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        qt::BoxScript boxes;
        // The dialog's own question (Wine's words) comes first, then Quellar's.
        boxes.Expect({"File already exists.\nDo you want to replace it?", MB_ICONWARNING | MB_YESNO, IDYES, "Error"});
        boxes.Expect({"ERROR - could not export history data to '" + target + "'.", MB_ICONWARNING | MB_OK, IDOK});
        Export(boxes, target);
        boxes.Finish();
        for (const qt::SeenBox& box : boxes.Seen()) {
            if (box.caption == "Quellar v1.27") {
                EXPECT_EQ(box.owner, window);
            }
        }
    }
    CloseHandle(held);
    EXPECT_EQ(Read(target), "an earlier export\r\n");
    EXPECT_EQ(Listing(folder), "history.csv;");
    EXPECT_EQ(Read(dataFile), kDataFile);
}

// ---- A disk that fills up (mounted for this test by the history's fixture) -----------------

class ExportOnFullDiskTest : public ExportTest {
protected:
    void SetUp() override {
        const char* mounts = std::getenv("QUELLAR_HISTORY_MOUNTS");
        disk = mounts ? WindowsPath(mounts) + "\\full" : "";
        if (disk.empty() || !qt::FileExists(WindowsPath(mounts) + "\\ready")) {
            if (std::getenv("QUELLAR_REQUIRE_MOUNTS")) {
                FAIL() << "no small file systems mounted, and QUELLAR_REQUIRE_MOUNTS is set";
            }
            GTEST_SKIP() << "no small file systems mounted (the ctest fixture mounts them when run as root)";
        }
        ExportTest::SetUp();
    }
    // Fills the disk to its last byte.
    void Fill() { qt::FillDisk(disk + "\\filler"); }
    std::string disk;
};

// The file is begun but cannot be finished: nothing part-written takes the chosen name, and an
// earlier file of that name stays whole.
TEST_F(ExportOnFullDiskTest, AWriteCutShortLeavesNothingHalfWritten) {
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "an earlier file of that name" : "a new name");
        const std::string folder = disk + "\\export";
        DeleteFileA((disk + "\\filler").c_str());
        CreateDirectoryA(folder.c_str(), nullptr);
        const std::string target = folder + "\\history.csv";
        DeleteFileA(target.c_str());
        if (earlier) {
            ASSERT_TRUE(qt::WriteFileBytes(target, "an earlier export\r\n"));
        }
        Fill();
        {
            qt::BoxScript boxes;
            if (earlier) {
                boxes.Expect({"File already exists.\nDo you want to replace it?", MB_ICONWARNING | MB_YESNO, IDYES, "Error"});
            }
            boxes.Expect({"ERROR - could not export history data to '" + target + "'.", MB_ICONWARNING | MB_OK, IDOK});
            Export(boxes, target);
            boxes.Finish();
        }
        EXPECT_EQ(Listing(folder), earlier ? "history.csv;" : "");
        if (earlier) {
            EXPECT_EQ(Read(target), "an earlier export\r\n");
        }
    }
    DeleteFileA((disk + "\\filler").c_str());
}

} // namespace
