// Quellar.exe and its history data file across runs: the first run creates the folder and
// the file, later runs append exactly their own rows, a corrupt file is reported and kept, and
// a missing documents folder is prompted for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Driver.h"
#include "res/resource.h"

namespace {

constexpr UINT kNotice = MB_ICONWARNING | MB_OK;
constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;
const char kExitQuestion[] = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";
const char kCannotOpen[] = "ERROR - could not open history data file.";
const char kDocumentsPrompt[] =
    "ERROR - 'My Documents' location invalid (could not read registry key).\n\nRetry?\n\n"
    "[WARNING: Data may be lost if this problem is not resolved]\n\n"
    "The relevant registry key is 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Personal'.";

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

// One run of Quellar.exe, driven from here.
class QuellarRun {
public:
    bool Start() { return quellar_.Start(); }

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
    }
    // No box is up a moment after the main window appeared.
    void ExpectNoBox() {
        Main();
        EXPECT_EQ(quellar_.WaitForBox(500), nullptr);
    }

    HWND Main() { return quellar_.MainWindow(); }
    Rows ListRows() { return quellar_.ListRows(GetDlgItem(Main(), IDC_HISTORY)); }
    std::string ControlText(int id) { return qt::RemoteText(GetDlgItem(Main(), id)); }

    // A cigarette after `minutes` minute ticks, through the window's own messages.
    void Record(int minutes, int button) {
        const size_t rows = ListRows().size();
        for (int i = 0; i < minutes; ++i) {
            PostMessageA(Main(), WM_TIMER, 0, 0);
        }
        PostMessageA(Main(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Main(), button)));
        for (int i = 0; i < 250 && ListRows().size() == rows; ++i) {
            Sleep(20);
        }
        ASSERT_EQ(ListRows().size(), rows + 1);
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
    EXPECT_EQ(Bytes(data), "5\r\nS\r\n3\r\nC\r\n");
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
    EXPECT_EQ(Bytes(data), "5\r\nS\r\n3\r\nC\r\n7\r\nS\r\n");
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
    EXPECT_EQ(Bytes(data), "5\r\nS\r\n3\r\nC\r\n7\r\nS\r\n2\r\nS\r\n");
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
    EXPECT_EQ(Bytes(documents + "\\[velloran]QuellarData\\Quellar.dta"), "4\r\nS\r\n");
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

} // namespace
