// File > Export History... through the real Save As dialog: where it opens, the name it offers,
// the file it writes (the whole history, whatever the list shows), a second export under the
// same name, Quellar's own files refused as targets, and exports that fail with their reason.
#include <windows.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "Harness.h"
#include "HistoryTexts.h"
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
const char kHeader[] = "Number,Date,Time,Offset,Date and Time,UTC,Minutes,Kind\r\n";
const char kFileLines[] =
    "1,2026-12-23,15:04,UTC+01:00,2026-12-23T15:04:00,2026-12-23T14:04:00Z,42,Smoke\r\n"
    "2,,,,,,130,Cheat\r\n"
    "3,2026-12-23,18:30,UTC+01:00,2026-12-23T18:30:00,2026-12-23T17:30:00Z,12,Bulk\r\n"
    "4,2026-12-23,18:30,UTC+01:00,2026-12-23T18:30:00,2026-12-23T17:30:00Z,12,Bulk\r\n";
const char kRunLine[] = "5,2026-12-24,08:15,UTC-05:00,2026-12-24T08:15:00,2026-12-24T13:15:00Z,5,Smoke\r\n";
const std::string kExpectedCsv = std::string(kHeader) + kFileLines + kRunLine;

// Wine's words for the errors that the tests bring about.
const char kSharingViolation[] = "Sharing violation.";
const char kDiskFull[] = "Disk full.";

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

// One showing of the Save As dialog. The dialog is activated before it has settled in its
// first folder: the answer waits, on a timer of the dialog's own loop, until it shows `folder`.
struct SaveAsStep {
    std::string folder; // where the dialog must open
    std::string target; // the path typed as the file's name; empty keeps the name offered
    bool cancel = false;
    std::string offered; // the name that the dialog offered
    bool answered = false;
    int tries = 0;
};
std::vector<SaveAsStep>* g_steps = nullptr;
size_t g_step = 0;
HWND g_dialog = nullptr;

void CALLBACK AnswerWhenSettled(HWND, UINT, UINT_PTR timer, DWORD) {
    if (g_steps == nullptr || g_step >= g_steps->size()) {
        KillTimer(nullptr, timer);
        return;
    }
    SaveAsStep& step = (*g_steps)[g_step];
    if (FolderOf(g_dialog) != step.folder && ++step.tries < 100) {
        return;
    }
    KillTimer(nullptr, timer);
    ++g_step;
    step.answered = true;
    EXPECT_EQ(FolderOf(g_dialog), step.folder) << "the dialog opened elsewhere";
    step.offered = qt::Text(FileNameEdit(g_dialog));
    if (step.cancel) {
        qt::PostClick(g_dialog, IDCANCEL);
        return;
    }
    if (!step.target.empty()) {
        SetWindowTextA(FileNameEdit(g_dialog), step.target.c_str());
    }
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
        dataFolder = documents + "\\[velloran]QuellarData";
        dataFile = dataFolder + "\\Quellar.dta";
        ASSERT_TRUE(qt::WriteFileBytes(dataFile, kDataFile));
        window = qt::CreateMainWindow(false);
        ASSERT_NE(window, nullptr);
        // A record of this run that no save has written yet.
        Record(MakeRecordTime({2026, 12, 24}, 8, 15, -5 * 60), EntryKind::Smoke, 5);
    }
    void TearDown() override {
        DestroyWindow(window);
        g_steps = nullptr;
    }

    void Record(RecordTime at, EntryKind kind, int32_t minutes) {
        qt::ClockAt clock(at);
        AddHistoryEntry(window, kind, minutes, false, CurrentRecordTime());
    }

    // Chooses File > Export History... and answers each showing of the dialog by its step.
    std::vector<SaveAsStep> Export(qt::BoxScript& boxes, std::vector<SaveAsStep> steps) {
        g_steps = &steps;
        g_step = 0;
        boxes.OnDialog([](HWND dialog) {
            EXPECT_EQ(qt::Text(dialog), "Save As");
            g_dialog = dialog;
            SetTimer(nullptr, 0, 50, AnswerWhenSettled);
        });
        qt::Command(window, ID_EXPORT_HISTORY);
        for (const SaveAsStep& step : steps) {
            EXPECT_TRUE(step.answered) << "the Save As dialog did not come for " << step.folder;
        }
        g_steps = nullptr;
        return steps;
    }
    // One showing of the dialog, in the documents folder, with `target` typed as the name.
    SaveAsStep Export(qt::BoxScript& boxes, const std::string& target) {
        SaveAsStep step;
        step.folder = documents;
        step.target = target;
        return Export(boxes, std::vector<SaveAsStep>{step})[0];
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
    std::string dataFolder;
    std::string dataFile;
    HWND window = nullptr;
};

const qt::ExpectedBox kReplace = {"File already exists.\nDo you want to replace it?", MB_ICONWARNING | MB_YESNO, IDYES,
                                  "Error"}; // the dialog's own question, in Wine's words

qt::ExpectedBox NotExported(const std::string& target, const std::string& reason) {
    return {"ERROR - could not export history data to '" + target + "'.\n\n" + reason, MB_ICONWARNING | MB_OK, IDOK};
}

// The script around this test reads the file again with other CSV readers.
TEST_F(ExportTest, WritesEveryRecordWhereTheUserChose) {
    const std::string folder = OutputFolder();
    const std::string target = folder + "\\" + TodaysName();
    qt::BoxScript boxes;
    const SaveAsStep step = Export(boxes, target);
    boxes.Finish();
    EXPECT_EQ(step.offered, TodaysName());
    EXPECT_EQ(Read(target), kExpectedCsv);
    EXPECT_EQ(Listing(folder), TodaysName() + ";") << "a temporary file was left behind";
    EXPECT_EQ(Read(dataFile), kDataFile) << "the export changed the data file";
}

// The second export of a day, under the name offered, replaces the first once the user agrees.
TEST_F(ExportTest, ASecondExportUnderTheNameOfferedReplacesTheFirst) {
    {
        qt::BoxScript boxes;
        EXPECT_EQ(Export(boxes, "").offered, TodaysName());
        boxes.Finish();
    }
    Record(MakeRecordTime({2026, 12, 24}, 9, 0, -5 * 60), EntryKind::Cheat, 45);
    {
        qt::BoxScript boxes({kReplace});
        Export(boxes, "");
        boxes.Finish();
    }
    EXPECT_EQ(Read(documents + "\\" + TodaysName()),
              kExpectedCsv + "6,2026-12-24,09:00,UTC-05:00,2026-12-24T09:00:00,2026-12-24T14:00:00Z,45,Cheat\r\n");
    EXPECT_EQ(Listing(documents), TodaysName() + ";");
}

// After Clear History the list shows none of the file's records, and the export still holds
// them all: the file's, the one of this run held at the clear, and one made after it. With the
// file gone, the history as this run holds it is what the next save will write.
TEST_F(ExportTest, ExportsTheWholeHistoryWhateverTheListShows) {
    {
        qt::BoxScript boxes({{"Clear History?\n\nContinue?", MB_ICONWARNING | MB_YESNO, IDYES},
                             {"Clear History?\n\nAre you sure?", MB_ICONWARNING | MB_YESNO, IDYES},
                             {"Clear History?\n\nAre you really sure?", MB_ICONWARNING | MB_YESNO, IDYES}});
        qt::Command(window, ID_CLEAR_HISTORY);
        boxes.Finish();
    }
    ASSERT_EQ(qt::ListRows(GetDlgItem(window, IDC_HISTORY)).size(), 0u);
    Record(MakeRecordTime({2026, 12, 24}, 9, 0, -5 * 60), EntryKind::Cheat, 45);
    const std::string after = "2026-12-24,09:00,UTC-05:00,2026-12-24T09:00:00,2026-12-24T14:00:00Z,45,Cheat\r\n";
    const std::string folder = qt::MakeTempFolder("export-all");
    {
        qt::BoxScript boxes;
        Export(boxes, folder + "\\all.csv");
        boxes.Finish();
    }
    EXPECT_EQ(Read(folder + "\\all.csv"), kExpectedCsv + "6," + after);

    ASSERT_TRUE(DeleteFileA(dataFile.c_str()));
    {
        qt::BoxScript boxes({kReplace});
        Export(boxes, folder + "\\all.csv");
        boxes.Finish();
    }
    EXPECT_EQ(Read(folder + "\\all.csv"), std::string(kHeader) + "1,2026-12-24,08:15,UTC-05:00,2026-12-24T08:15:00,"
                                                                 "2026-12-24T13:15:00Z,5,Smoke\r\n2," + after);
}

// The data file, its backup and its cuts file are refused under any spelling, whether they are
// there or not, and the dialog comes again in the folder chosen; nothing is written anywhere.
TEST_F(ExportTest, RefusesQuellarsOwnFilesAndAsksAgain) {
    ASSERT_TRUE(qt::WriteFileBytes(dataFile + ".old.txt", "backup\r\n"));
    // The same folder by another road: its short name, which Windows gives a name that is not
    // one (brackets are not allowed in short names).
    char shortName[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameA(dataFolder.c_str(), shortName, sizeof shortName), 0u);
    const std::string otherRoad = shortName;
    struct Case {
        std::string typed;
        bool there;
    };
    const Case cases[] = {
        {dataFile, true},
        {otherRoad + "\\QUELLAR.DTA", true},
        {dataFile + ".old.txt", true},
        {dataFile + ".cuts.txt", false},
        {otherRoad + "\\quellar.dta.CUTS.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        qt::BoxScript boxes;
        if (c.there) {
            boxes.Expect(kReplace);
        }
        boxes.Expect({"ERROR - could not export history data to '" + c.typed +
                          "': Quellar keeps its history in that file.\n\nChoose another name.",
                      MB_ICONWARNING | MB_OK, IDOK});
        SaveAsStep first;
        first.folder = documents;
        first.target = c.typed;
        SaveAsStep again;
        again.folder = dataFolder;
        again.cancel = true;
        const std::vector<SaveAsStep> steps = Export(boxes, {first, again});
        boxes.Finish();
        ASSERT_GE(boxes.Seen().size(), 1u);
        const qt::SeenBox& refusal = boxes.Seen().back();
        EXPECT_EQ(refusal.owner, window);
        EXPECT_EQ(steps[1].offered, TodaysName());
        EXPECT_EQ(Read(dataFile), kDataFile);
        EXPECT_EQ(Read(dataFile + ".old.txt"), "backup\r\n");
        EXPECT_EQ(Listing(dataFolder), "Quellar.dta;Quellar.dta.old.txt;");
        EXPECT_EQ(Listing(documents), "");
    }
}

// A file that a spreadsheet holds open cannot be replaced: the user is told why, and the file
// and its folder stay as they were.
TEST_F(ExportTest, AFailedWriteNamesTheReasonAndLeavesTheChosenFileAsItWas) {
    const std::string folder = qt::MakeTempFolder("export-held");
    const std::string target = folder + "\\history.csv";
    ASSERT_TRUE(qt::WriteFileBytes(target, "an earlier export\r\n"));
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        qt::BoxScript boxes({kReplace, NotExported(target, kSharingViolation)});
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

// A data file that cannot be read, or that does not load, or whose path is too long for
// Windows, exports nothing and says why.
TEST_F(ExportTest, ADataFileThatCannotBeReadWholeExportsNothing) {
    const std::string folder = qt::MakeTempFolder("export-unread");
    const std::string target = folder + "\\history.csv";
    {
        HANDLE held = CreateFileA(dataFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        qt::BoxScript boxes({{"ERROR - could not export history data: history data file '" + dataFile +
                                  "' could not be read.\n\n" + kSharingViolation,
                              MB_ICONWARNING | MB_OK, IDOK}});
        Export(boxes, target);
        boxes.Finish();
        CloseHandle(held);
    }
    ASSERT_TRUE(qt::WriteFileBytes(dataFile, std::string(kDataFile) + "42\r\nSmoke\r\n"));
    {
        qt::BoxScript boxes({{"ERROR - could not export history data: history data file '" + dataFile +
                                  "' is corrupted.\n\nNothing was exported.",
                              MB_ICONWARNING | MB_OK, IDOK}});
        Export(boxes, target);
        boxes.Finish();
    }
    {
        // A documents folder so deep that the data file's path is past Windows' limit: the
        // message names the path and says why, where the system would give no reason.
        std::string deep = documents;
        while (deep.size() < 235) {
            deep += "\\deeper";
            ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep;
        }
        qt::SetDocumentsPath(deep);
        const std::string tooLong = deep + "\\[velloran]QuellarData\\Quellar.dta";
        qt::BoxScript boxes({{"ERROR - could not export history data: history data file '" + tooLong +
                                  "' could not be read." + qt::kTooLong,
                              MB_ICONWARNING | MB_OK, IDOK}});
        SaveAsStep step;
        step.folder = deep;
        step.target = target;
        Export(boxes, std::vector<SaveAsStep>{step});
        boxes.Finish();
    }
    EXPECT_EQ(Listing(folder), "");
}

// ---- A disk that fills up (mounted for this test by the history's fixture) -----------------

// A documents folder named in Chinese, far past 259 bytes in UTF-8 and within 259 characters:
// the dialog opens there, and the export goes to the file chosen in it.
TEST_F(ExportTest, ADocumentsFolderInAnyLanguageTakesTheExport) {
    std::string chinese = documents;
    for (int level = 0; level < 3; ++level) {
        chinese += "\\";
        for (int n = 0; n < 8; ++n) {
            chinese += "导出历史记录"; // six characters, eighteen bytes
        }
        ASSERT_TRUE(CreateDirectoryW(qt::Wide(chinese).c_str(), nullptr)) << chinese;
    }
    ASSERT_LE(qt::Wide(chinese + "\\" + TodaysName()).size(), 259u);
    qt::SetDocumentsPath(chinese);
    SaveAsStep step;
    step.folder = chinese;
    step.target = chinese + "\\" + TodaysName();
    qt::BoxScript boxes;
    Export(boxes, std::vector<SaveAsStep>{step});
    boxes.Finish();
    EXPECT_EQ(Read(step.target), kExpectedCsv);
}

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

// The file is begun but cannot be finished: the user is told that the disk is full, nothing
// part-written takes the chosen name, and an earlier file of that name stays whole.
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
                boxes.Expect(kReplace);
            }
            boxes.Expect(NotExported(target, kDiskFull));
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
