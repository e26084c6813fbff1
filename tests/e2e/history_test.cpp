// Quellar.exe and its history data file across runs: the first run creates the folder and
// the file, later runs append exactly their own rows, a corrupt file is reported and kept, and
// a missing documents folder is prompted for. Each row reaches the file when it is made: a
// file locked by another program, a torn or Ctrl-Z end, and a killed Quellar lose nothing.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Driver.h"
#include "HistoryTexts.h"
#include "SavedTimes.h"
#include "res/resource.h"

namespace {

constexpr UINT kNotice = MB_ICONWARNING | MB_OK;
constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;
const char kExitQuestion[] = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";

using qt::ExploreQuestion;
using qt::FinalRetry;
using qt::kCannotOpen;
using qt::kDocumentsPrompt;
using qt::NewTimesRemoved;
using qt::RunningRetry;

using Rows = std::vector<std::vector<std::string>>;

std::string NewFolderPath(const char* name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    static int serial = 0;
    return std::string(temp) + "e2e-history-" + name + "-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++serial);
}

std::string Bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(qt::ReadFileBytes(path, &bytes)) << path;
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(qt::WriteFileBytes(path, bytes)) << path;
}

// One run of Quellar.exe, driven from here, with a clock that moves on a minute for each tick.
class QuellarRun {
public:
    bool Start() { return quellar_.Start(qt::SteppedQuellar()); }

    // Answers the next message box after checking it, and waits for it to go.
    void Answer(const std::string& text, UINT style, int answer) {
        HWND box = quellar_.WaitForBox();
        ASSERT_NE(box, nullptr) << "no message box \"" << text << "\"";
        const qt::BoxInfo info = qt::QuellarProcess::ReadBox(box);
        EXPECT_EQ(info.text, text);
        EXPECT_EQ(info.caption, "Quellar v1.27");
        EXPECT_EQ(info.style, style) << info.text;
        qt::QuellarProcess::Answer(box, answer);
        for (int i = 0; i < 250 && IsWindow(box); ++i) {
            Sleep(20);
        }
        Settle();
    }
    // No box is up a moment after the main window appeared.
    void ExpectNoBox() {
        Main();
        EXPECT_EQ(quellar_.WaitForBox(500), nullptr);
    }

    HWND Main() { return quellar_.MainWindow(); }
    size_t BoxesUp() const { return quellar_.BoxesUp(); }
    Rows ListRows() { return quellar_.ListRows(GetDlgItem(Main(), IDC_HISTORY)); }
    // The number of rows alone, without reading them (a long history takes a while to read).
    size_t RowCount() {
        DWORD_PTR count = 0;
        SendMessageTimeoutA(GetDlgItem(Main(), IDC_HISTORY), LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 10000, &count);
        return count;
    }
    std::string ControlText(int id) { return qt::RemoteText(GetDlgItem(Main(), id)); }

    // The counter as the status line shows it ("Minutes since last smoke... 12").
    int Counter() {
        const std::string text = ControlText(IDC_STATUS);
        const size_t dots = text.rfind("... ");
        return dots == std::string::npos ? 0 : std::atoi(text.c_str() + dots + 4);
    }

    // A cigarette at `minutes` on the counter, reached by minute ticks through the window's own
    // messages. A start counts on from the newest record's time, to the minute, so a start just
    // after the clock's minute turned has counted one already: only the ticks still missing are
    // sent.
    void Record(int minutes, int button) {
        const size_t rows = RowCount();
        for (int i = Counter(); i < minutes; ++i) {
            clock_.Add(60000);
            PostMessageA(Main(), WM_TIMER, 0, 0);
        }
        PostMessageA(Main(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Main(), button)));
        for (int i = 0; i < 250 && RowCount() == rows; ++i) {
            Sleep(20);
        }
        ASSERT_EQ(RowCount(), rows + 1);
        Settle();
    }

    // Waits until the main window has finished with what it was handling (the press and its
    // save), or is waiting on a message box.
    void Settle() {
        qt::Settle(Main());
    }

    // A Bulk Smoke batch of `count` through its dialog.
    void RecordBulk(const char* count) {
        ASSERT_TRUE(quellar_.BulkSmoke(count));
        Settle();
    }

    // Kills the Linux process that runs this Quellar.exe (the one in this test's own prefix),
    // as a crash or a forced end would: it gets no chance to save.
    void Crash() {
        const char* prefix = std::getenv("QUELLAR_TEST_PREFIX");
        ASSERT_NE(prefix, nullptr);
        std::string command =
            "Z:\\bin\\sh -c \"for p in /proc/[0-9]*; do case $(cat $p/comm 2>/dev/null) in Quellar.exe) "
            "{ tr '\\0' '\\n' <$p/environ; } 2>/dev/null | grep -qxF WINEPREFIX=$1 && kill -KILL ${p#/proc/};; "
            "esac; done\" crash ";
        command += prefix;
        STARTUPINFOA startup = {sizeof startup};
        PROCESS_INFORMATION started = {};
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
        WaitForSingleObject(started.hProcess, 10000);
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        DWORD code = 0;
        ASSERT_TRUE(quellar_.WaitExit(10000, &code)) << "the kill did not end Quellar";
    }

    void ExitThroughTheMenu() {
        quellar_.PostCommand(ID_EXIT);
        Answer(kExitQuestion, kQuestion, IDYES);
        ExpectEnded();
    }
    void PostQuit() { PostThreadMessageA(GetWindowThreadProcessId(Main(), nullptr), WM_QUIT, 0, 0); }
    void ExpectEnded() {
        DWORD code = 0;
        ASSERT_TRUE(quellar_.WaitExit(10000, &code));
        EXPECT_EQ(code, 1u);
    }

private:
    qt::SteppedClock clock_; // before the process, which reads it from its start to its end
    qt::QuellarProcess quellar_;
};

TEST(History, FirstRunCreatesTheFileAndEachLaterRunAppendsExactlyItsRows) {
    const std::string documents = NewFolderPath("docs");
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    qt::SetDocumentsValue(documents);
    const std::string data = documents + "\\[velloran]QuellarData\\Quellar.dta";
    {
        QuellarRun first;
        ASSERT_TRUE(first.Start());
        first.Answer(kCannotOpen, kNotice, IDOK);
        EXPECT_EQ(first.ControlText(IDC_FILE_MODIFIED), "File Last Modified");
        first.Record(5, IDC_SMOKE);
        first.Record(3, IDC_CHEAT);
        EXPECT_EQ(first.ListRows(), (Rows{{"#1", "5m", "Smoke"}, {"#2", "3m", "Cheat"}}));
        first.ExitThroughTheMenu();
    }
    // Each record carries the time of its press; the bytes are compared without them.
    const std::string afterFirst = Bytes(data);
    EXPECT_EQ(NewTimesRemoved(afterFirst, 0), "5\r\nS\r\n3\r\nC\r\n");
    {
        QuellarRun second;
        ASSERT_TRUE(second.Start());
        second.ExpectNoBox();
        EXPECT_EQ(second.ListRows(), (Rows{{">1", "5m", "Smoke"}, {">2", "3m", "Cheat"}}));
        EXPECT_EQ(second.ControlText(IDC_FILE_MODIFIED).rfind("Last (Read) Data Modified Time:\n", 0), 0u);
        second.Record(7, IDC_SMOKE);
        EXPECT_EQ(second.ListRows().back(), (std::vector<std::string>{"#3", "7m", "Smoke"}));
        second.PostQuit();
        second.ExpectEnded();
    }
    const std::string afterSecond = Bytes(data);
    EXPECT_EQ(NewTimesRemoved(afterSecond, afterFirst.size()), afterFirst + "7\r\nS\r\n");
    {
        // Log-off: the session-end save and then the quit's save write the run's rows once.
        QuellarRun third;
        ASSERT_TRUE(third.Start());
        third.ExpectNoBox();
        EXPECT_EQ(third.ListRows().size(), 3u);
        third.Record(2, IDC_SMOKE);
        PostMessageA(third.Main(), WM_QUERYENDSESSION, 0, 0);
        third.ExpectEnded();
    }
    EXPECT_EQ(NewTimesRemoved(Bytes(data), afterSecond.size()), afterSecond + "2\r\nS\r\n");
}

TEST(History, CorruptFileIsReportedAndKeptWithAnIdenticalBackup) {
    const std::string documents = NewFolderPath("corrupt");
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((documents + "\\[velloran]QuellarData").c_str(), nullptr));
    const std::string data = documents + "\\[velloran]QuellarData\\Quellar.dta";
    const std::string corrupt = "200\r\nS\r\n300\r\nSmoke\r\n400\r\nC\r\n";
    WriteBytes(data, corrupt);
    qt::SetDocumentsValue(documents);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first start" : "next start: the same report, the backup refreshed");
        QuellarRun quellar;
        ASSERT_TRUE(quellar.Start());
        quellar.Answer("ERROR - history data corrupted [data].", kNotice, IDOK);
        EXPECT_TRUE(quellar.ListRows().empty());
        EXPECT_EQ(quellar.ControlText(IDC_INTERVAL), "9999999");
        EXPECT_EQ(quellar.ControlText(IDC_FILE_MODIFIED), "File Last Modified");
        quellar.PostQuit();
        quellar.ExpectEnded();
        EXPECT_EQ(Bytes(data), corrupt);
        EXPECT_EQ(Bytes(data + ".old.txt"), corrupt);
    }
}

TEST(History, MissingDocumentsFolderIsPromptedForUntilFixed) {
    const std::string documents = NewFolderPath("missing");
    qt::SetDocumentsValue(documents);
    QuellarRun quellar;
    ASSERT_TRUE(quellar.Start());
    // Yes while the folder is still missing asks again; Yes once it exists goes on.
    quellar.Answer(kDocumentsPrompt, kQuestion, IDYES);
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    quellar.Answer(kDocumentsPrompt, kQuestion, IDYES);
    quellar.Answer(kCannotOpen, kNotice, IDOK);
    quellar.Record(4, IDC_SMOKE);
    quellar.ExitThroughTheMenu();
    EXPECT_EQ(NewTimesRemoved(Bytes(documents + "\\[velloran]QuellarData\\Quellar.dta"), 0), "4\r\nS\r\n");
}

TEST(History, NoToTheDocumentsPromptSkipsLoadAndSave) {
    const std::string documents = NewFolderPath("declined");
    qt::SetDocumentsValue(documents);
    QuellarRun quellar;
    ASSERT_TRUE(quellar.Start());
    quellar.Answer(kDocumentsPrompt, kQuestion, IDNO);
    quellar.ExpectNoBox();
    EXPECT_TRUE(quellar.ListRows().empty());
    quellar.Record(4, IDC_SMOKE);
    quellar.PostQuit();
    quellar.Answer(kDocumentsPrompt, kQuestion, IDNO);
    quellar.ExpectEnded();
    EXPECT_EQ(GetFileAttributesA(documents.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Another program holds the file open without sharing while rows are made: the first failure
// asks, later ones wait quietly, and every row reaches the file once when the lock goes.
TEST(History, ALockedFileKeepsTheRowsUntilItIsFree) {
    const std::string documents = NewFolderPath("locked");
    const std::string folder = documents + "\\[velloran]QuellarData";
    const std::string data = folder + "\\Quellar.dta";
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string stored = "200\r\nS\r\n130\r\nC\r\n";
    WriteBytes(data, stored);
    qt::SetDocumentsValue(documents);
    HANDLE lock = INVALID_HANDLE_VALUE;
    auto take = [&] {
        lock = CreateFileA(data.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    };
    auto release = [&] {
        CloseHandle(lock);
        lock = INVALID_HANDLE_VALUE;
    };

    QuellarRun quellar;
    ASSERT_TRUE(quellar.Start());
    quellar.ExpectNoBox();
    take();
    quellar.Record(5, IDC_SMOKE);
    quellar.Answer(ExploreQuestion(data), kQuestion, IDNO);
    release();
    quellar.Answer(RunningRetry(data), kQuestion, IDYES);
    quellar.ExpectNoBox();
    EXPECT_EQ(NewTimesRemoved(Bytes(data), stored.size()), stored + "5\r\nS\r\n");

    // A new stretch of failures asks again; No keeps the row, and the next presses try quietly.
    take();
    quellar.Record(3, IDC_CHEAT);
    quellar.Answer(ExploreQuestion(data), kQuestion, IDNO);
    quellar.Answer(RunningRetry(data), kQuestion, IDNO);
    quellar.Record(2, IDC_SMOKE);
    quellar.RecordBulk("2");
    quellar.ExpectNoBox();
    release();
    EXPECT_EQ(NewTimesRemoved(Bytes(data), stored.size()), stored + "5\r\nS\r\n");
    quellar.Record(1, IDC_CHEAT);
    quellar.ExpectNoBox();
    // The rows made since the stored ones, as they read without their times.
    const std::string saved = stored + "5\r\nS\r\n3\r\nC\r\n2\r\nS\r\n0\r\nB\r\n0\r\nB\r\n1\r\nC\r\n";
    EXPECT_EQ(NewTimesRemoved(Bytes(data), stored.size()), saved);

    // At the end, with a row still unwritten, the question warns that it may be lost.
    take();
    quellar.Record(4, IDC_SMOKE);
    quellar.Answer(ExploreQuestion(data), kQuestion, IDNO);
    quellar.Answer(RunningRetry(data), kQuestion, IDNO);
    quellar.PostQuit();
    quellar.Answer(FinalRetry(data), kQuestion, IDYES);
    release();
    quellar.Answer(FinalRetry(data), kQuestion, IDYES);
    quellar.ExpectEnded();
    EXPECT_EQ(NewTimesRemoved(Bytes(data), stored.size()), saved + "4\r\nS\r\n");

    // With nothing left unwritten, a locked file at the end asks nothing.
    QuellarRun next;
    ASSERT_TRUE(next.Start());
    next.ExpectNoBox();
    EXPECT_EQ(next.ListRows().size(), 9u);
    take();
    next.PostQuit();
    next.ExpectEnded();
    release();
}

// Ends that the C runtime or a crash may leave: two starts later, no corruption and every record.
// A press's save asks while the file is locked, and a setup asks Quellar to end inside that box
// (WM_QUERYENDSESSION, then after its time-out WM_ENDSESSION): one box is up at a time. The
// requests wait for the answer; then the save at the end asks on its own, and the row reaches
// the file once.
TEST(History, AnEndOfSessionWhileASaveAsksWaitsForTheAnswer) {
    const std::string documents = NewFolderPath("ending");
    const std::string folder = documents + "\\[velloran]QuellarData";
    const std::string data = folder + "\\Quellar.dta";
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string stored = "200\r\nS\r\n";
    WriteBytes(data, stored);
    qt::SetDocumentsValue(documents);
    QuellarRun quellar;
    ASSERT_TRUE(quellar.Start());
    quellar.ExpectNoBox();
    HANDLE lock = CreateFileA(data.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    quellar.Record(5, IDC_SMOKE);
    DWORD_PTR result = 0;
    EXPECT_FALSE(SendMessageTimeoutA(quellar.Main(), WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 1500, &result))
        << "the request did not wait for the answer";
    EXPECT_EQ(quellar.BoxesUp(), 1u);
    EXPECT_FALSE(SendMessageTimeoutA(quellar.Main(), WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 1500, &result));
    EXPECT_EQ(quellar.BoxesUp(), 1u);
    quellar.Answer(ExploreQuestion(data), kQuestion, IDNO);
    EXPECT_EQ(quellar.BoxesUp(), 1u);
    CloseHandle(lock);
    quellar.Answer(FinalRetry(data), kQuestion, IDYES);
    quellar.ExpectEnded();
    EXPECT_EQ(NewTimesRemoved(Bytes(data), stored.size()), stored + "5\r\nS\r\n");
}

TEST(History, ATornOrCtrlZEndLoadsCleanlyTwoStartsLater) {
    struct Case { const char* what; std::string stored; Rows loaded; std::string cut; };
    const Case cases[] = {
        {"a final Ctrl-Z, as copy a+b leaves it", "200\r\nS\r\n130\r\nC\r\n\x1a",
         {{">1", "200m", "Smoke"}, {">2", "130m", "Cheat"}}, "\x1a"},
        {"a lone minutes line", "200\r\nS\r\n130\r\n", {{">1", "200m", "Smoke"}}, "130\r\n"},
        {"half a record and NUL bytes", std::string("200\r\nS\r\n13\0\0\0", 13), {{">1", "200m", "Smoke"}},
         std::string("13\0\0\0", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string documents = NewFolderPath("tail");
        const std::string data = documents + "\\[velloran]QuellarData\\Quellar.dta";
        ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((documents + "\\[velloran]QuellarData").c_str(), nullptr));
        WriteBytes(data, c.stored);
        qt::SetDocumentsValue(documents);
        // The first start appends after the file's odd end; the two after it load what it wrote.
        Rows expected = c.loaded;
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(start);
            const bool first = start == 1;
            QuellarRun run;
            ASSERT_TRUE(run.Start());
            run.ExpectNoBox();
            EXPECT_EQ(run.ListRows(), expected);
            run.Record(first ? 7 : 1, first ? IDC_SMOKE : IDC_CHEAT);
            run.ExitThroughTheMenu();
            expected.push_back({">" + std::to_string(expected.size() + 1), first ? "7m" : "1m", first ? "Smoke" : "Cheat"});
        }
        // Bytes cut from the end are kept in the cuts file, under a line with the time of the
        // cut; there is no corruption, so no backup.
        const std::string cuts = Bytes(data + ".cuts.txt");
        const std::string header = "--- cut from the end of Quellar.dta ";
        EXPECT_EQ(cuts.substr(0, header.size()), header);
        EXPECT_EQ(cuts.size(), header.size() + 22 + 2 + c.cut.size() + 2);
        EXPECT_EQ(cuts.substr(cuts.size() - c.cut.size() - 4), "\r\n" + c.cut + "\r\n");
        EXPECT_EQ(GetFileAttributesA((data + ".old.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// Killed from outside after Smoke!, Cheat and a Bulk batch: the next start has them all.
TEST(History, AKilledQuellarLosesNoRow) {
    const std::string documents = qt::UseFreshDocuments();
    const std::string data = documents + "\\[velloran]QuellarData\\Quellar.dta";
    WriteBytes(data, "200\r\nS\r\n");
    {
        QuellarRun quellar;
        ASSERT_TRUE(quellar.Start());
        quellar.ExpectNoBox();
        quellar.Record(130, IDC_SMOKE);
        quellar.Record(3, IDC_CHEAT);
        quellar.Record(6, IDC_SMOKE);
        quellar.RecordBulk("2");
        EXPECT_EQ(quellar.ListRows().size(), 6u);
        quellar.Crash();
    }
    QuellarRun next;
    ASSERT_TRUE(next.Start());
    next.ExpectNoBox();
    EXPECT_EQ(next.ListRows(), (Rows{{">1", "200m", "Smoke"}, {">2", "130m", "Smoke"}, {">3", "3m", "Cheat"},
                                     {">4", "6m", "Smoke"}, {">5", "0m", "Bulk"}, {">6", "0m", "Bulk"}}));
    // The average of the long gaps, (200 + 130) / 2 + 7.
    EXPECT_EQ(next.ControlText(IDC_INTERVAL), "172");
    next.PostQuit();
    next.ExpectEnded();
}

// Log-off while another program holds the file: the No given to the session end's save stands,
// and the quit that follows asks nothing more before Quellar ends.
TEST(History, ADeclinedSaveAtLogOffIsNotAskedAgain) {
    const std::string documents = NewFolderPath("logoff");
    const std::string folder = documents + "\\[velloran]QuellarData";
    const std::string data = folder + "\\Quellar.dta";
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    WriteBytes(data, "200\r\nS\r\n");
    qt::SetDocumentsValue(documents);
    QuellarRun quellar;
    ASSERT_TRUE(quellar.Start());
    quellar.ExpectNoBox();
    HANDLE lock = CreateFileA(data.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    quellar.Record(5, IDC_SMOKE);
    quellar.Answer(ExploreQuestion(data), kQuestion, IDNO);
    quellar.Answer(RunningRetry(data), kQuestion, IDNO);
    PostMessageA(quellar.Main(), WM_QUERYENDSESSION, 0, 0);
    quellar.Answer(FinalRetry(data), kQuestion, IDNO);
    quellar.ExpectEnded();
    CloseHandle(lock);
    EXPECT_EQ(Bytes(data), "200\r\nS\r\n");
}

// A corrupt file of 48 MB is copied to the backup at the start; a kill while the copy is made,
// at the first sign of it, leaves the earlier backup or the whole new one, never a part.
TEST(History, AKillDuringTheBackupCopyLeavesAWholeBackup) {
    const std::string documents = NewFolderPath("big");
    const std::string folder = documents + "\\[velloran]QuellarData";
    const std::string data = folder + "\\Quellar.dta";
    const std::string backup = data + ".old.txt";
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    std::string corrupt = "200\r\nS\r\n300\r\nSmoke\r\n";
    corrupt.append(48 << 20, 'x');
    WriteBytes(data, corrupt);
    WriteBytes(backup, "an earlier backup");
    qt::SetDocumentsValue(documents);

    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start());
    bool copying = false;
    for (DWORD start = GetTickCount(); !copying && GetTickCount() - start < 10000;) {
        WIN32_FILE_ATTRIBUTE_DATA info;
        copying = GetFileAttributesA((backup + ".part").c_str()) != INVALID_FILE_ATTRIBUTES ||
                  (GetFileAttributesExA(backup.c_str(), GetFileExInfoStandard, &info) && info.nFileSizeLow != 17);
    }
    ASSERT_TRUE(copying) << "no copy was seen";
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, quellar.Pid());
    ASSERT_NE(process, nullptr);
    TerminateProcess(process, 9);
    CloseHandle(process);
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code));

    std::string kept;
    ASSERT_TRUE(qt::ReadFileBytes(backup, &kept));
    EXPECT_TRUE(kept == "an earlier backup" || kept == corrupt) << "a backup of " << kept.size() << " bytes";
    EXPECT_EQ(Bytes(data), corrupt);

    // Whatever part of the copy the kill left, the next start removes it with its own copy.
    WriteBytes(backup + ".part", std::string(1 << 20, 'p'));
    WriteBytes(data, "200\r\nS\r\n");
    QuellarRun next;
    ASSERT_TRUE(next.Start());
    next.ExpectNoBox();
    EXPECT_FALSE(qt::FileExists(backup + ".part"));
    next.PostQuit();
    next.ExpectEnded();
}

// ---- On small file systems, mounted around the test run (as root) --------------------------

// The mounts' folder as Linux names it and as Windows does; empty when they are not there.
std::string MountsUnix() {
    const char* mounts = std::getenv("QUELLAR_HISTORY_MOUNTS");
    return mounts ? mounts : "";
}
std::string MountsWindows() {
    std::string path = "Z:" + MountsUnix();
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

class HistoryOnMounts : public testing::Test {
protected:
    void SetUp() override {
        if (MountsUnix().empty() || !qt::FileExists(MountsWindows() + "\\ready")) {
            if (std::getenv("QUELLAR_REQUIRE_MOUNTS")) {
                FAIL() << "no small file systems mounted, and QUELLAR_REQUIRE_MOUNTS is set";
            }
            GTEST_SKIP() << "no small file systems mounted (the ctest fixture mounts them when run as root)";
        }
    }
};

std::string ThreeThousandRecords() {
    std::string stored;
    for (int i = 0; i < 3000; ++i) {
        stored += std::to_string(100 + i % 50) + "\r\n" + "SCB"[i % 3] + "\r\n";
    }
    return stored;
}

// 3,000 records; the data file deleted while Quellar runs, the disk full, and the new file that
// the next press makes kept from being removed (a folder that lets files be made but not
// removed, and another program holding it open): answer No. Then the user restores the intact
// file from the Recycle Bin and presses again: the file holds 3,002 records, not 6,002.
TEST_F(HistoryOnMounts, ARestoredFileGetsOnlyTheRowsStillWaiting) {
    const std::string unixDocs = MountsUnix() + "/coarse/restored";
    const std::string documents = MountsWindows() + "\\coarse\\restored";
    const std::string folder = documents + "\\[velloran]QuellarData";
    const std::string data = folder + "\\Quellar.dta";
    const std::string recycled = documents + "\\recycled";
    const std::string filler = MountsWindows() + "\\coarse\\filler";
    qt::RunUnix("chattr -a '" + unixDocs + "/[velloran]QuellarData'; rm -rf '" + unixDocs + "'");
    DeleteFileA(filler.c_str());
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string stored = ThreeThousandRecords();
    WriteBytes(data, stored);
    qt::SetDocumentsValue(documents);

    QuellarRun quellar;
    ASSERT_TRUE(quellar.Start());
    quellar.ExpectNoBox();
    ASSERT_TRUE(MoveFileA(data.c_str(), recycled.c_str()));
    ASSERT_TRUE(qt::RunUnix("chattr +a '" + unixDocs + "/[velloran]QuellarData'"));
    // The free blocks taken nearly all at once (a file system that fills write by write waits at
    // each refused write for its journal), and the last few by writes until the disk is full:
    // an allocation of every free block at once fails on a disk that earlier tests left in
    // pieces, since the file's own extent blocks need room too.
    const std::string fs = MountsUnix() + "/coarse";
    ASSERT_TRUE(qt::RunUnix("sync -f " + fs + " && fallocate -l $(( ($(stat -f -c %a " + fs + ") - 64) * $(stat -f -c %S " +
                            fs + ") )) " + fs + "/filler && { dd if=/dev/zero of=" + fs +
                            "/filler bs=1k oflag=append conv=notrunc status=none; test $(stat -f -c %a " + fs + ") -eq 0; }"));
    quellar.Record(1, IDC_SMOKE);
    HANDLE holder = CreateFileA(data.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    EXPECT_NE(holder, INVALID_HANDLE_VALUE) << "the new file was removed after all";
    quellar.Answer(RunningRetry(data), kQuestion, IDNO);
    CloseHandle(holder);
    ASSERT_TRUE(qt::RunUnix("chattr -a '" + unixDocs + "/[velloran]QuellarData'"));
    ASSERT_TRUE(DeleteFileA(filler.c_str()));
    ASSERT_TRUE(MoveFileExA(recycled.c_str(), data.c_str(), MOVEFILE_REPLACE_EXISTING));
    quellar.Record(2, IDC_CHEAT);
    quellar.ExpectNoBox();
    quellar.PostQuit();
    quellar.ExpectEnded();
    const std::string bytes = Bytes(data);
    ASSERT_EQ(bytes.compare(0, stored.size(), stored), 0);
    EXPECT_EQ(NewTimesRemoved(bytes.substr(stored.size()), 0), "1\r\nS\r\n2\r\nC\r\n");
}

// The documents folder on a drive that goes away: a press meanwhile rebuilds the file in the
// empty mount point; once the drive is back, the next press gives its file the row made
// meanwhile as well, and says nothing.
TEST_F(HistoryOnMounts, TheFileOfADriveThatCameBackGetsTheRowsMadeMeanwhile) {
    const std::string away = MountsUnix() + "/away";
    const std::string drive = MountsUnix() + "/drive";
    qt::RunUnix("umount '" + away + "'; rm -rf '" + away + "'/* '" + drive + "'/*; mount --bind '" + drive + "' '" + away + "'");
    const std::string documents = MountsWindows() + "\\away";
    const std::string folder = documents + "\\[velloran]QuellarData";
    const std::string data = folder + "\\Quellar.dta";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string stored = "200\r\nS\r\n130\r\nC\r\n";
    WriteBytes(data, stored);
    qt::SetDocumentsValue(documents);

    QuellarRun quellar;
    ASSERT_TRUE(quellar.Start());
    quellar.ExpectNoBox();
    ASSERT_TRUE(qt::RunUnix("umount '" + away + "'"));
    quellar.Record(4, IDC_SMOKE);
    const std::string rebuilt = Bytes(data);
    ASSERT_TRUE(qt::RunUnix("mount --bind '" + drive + "' '" + away + "'"));
    quellar.Record(3, IDC_CHEAT);
    quellar.ExpectNoBox();
    quellar.PostQuit();
    quellar.ExpectEnded();
    EXPECT_EQ(NewTimesRemoved(Bytes(data), stored.size()), stored + "4\r\nS\r\n3\r\nC\r\n");
    ASSERT_TRUE(qt::RunUnix("umount '" + away + "'"));
    EXPECT_EQ(NewTimesRemoved(rebuilt, stored.size()), stored + "4\r\nS\r\n"); // the hidden copy, as it was made
    qt::RunUnix("rm -rf '" + away + "'/*; mount --bind '" + drive + "' '" + away + "'");
}

} // namespace
