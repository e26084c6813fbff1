// Quellar.exe with its documents folder, its own folder and a shortcut folder named in Chinese,
// counted in UTF-16 units as Windows counts them: folders well past 259 bytes but within 259
// characters work as any other, and a path past 259 characters fails as Windows fails it, with
// the reason in the message. This driver takes UTF-8 as its code page, as Quellar does.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Driver.h"
#include "HistoryTexts.h"
#include "res/resource.h"

namespace {

using qt::FinalRetry;
using qt::kTooLong;
using qt::RunningRetry;

const char kExitQuestion[] = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";
constexpr UINT kNotice = MB_ICONWARNING | MB_OK;
constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;

// Twelve Chinese characters (three bytes each in UTF-8, one UTF-16 unit each), taken in turn.
const char* const kChinese[] = {"历", "史", "记", "录", "文", "件", "夹", "测", "试", "中", "路", "径"};

size_t Units(const std::string& utf8) { return qt::Wide(utf8).size(); }

// Makes `parent` (if need be) and, under it, folders of at most 60 Chinese characters (a Linux
// file name holds at most 255 bytes) until the whole path is `units` UTF-16 units long.
std::string ChineseFolder(const std::string& parent, size_t units) {
    CreateDirectoryW(qt::Wide(parent).c_str(), nullptr);
    std::string folder = parent;
    size_t next = 0;
    while (Units(folder) + 1 < units) {
        folder += "\\";
        for (size_t n = 0; n < 60 && Units(folder) < units; ++n) {
            folder += kChinese[next++ % 12];
        }
        EXPECT_TRUE(CreateDirectoryW(qt::Wide(folder).c_str(), nullptr)) << folder;
    }
    EXPECT_EQ(Units(folder), units);
    return folder;
}

// A folder of exactly `characters` Chinese characters under `parent`.
std::string ChineseCharacters(const std::string& parent, size_t characters) {
    const size_t separators = (characters + 59) / 60;
    return ChineseFolder(parent, Units(parent) + separators + characters);
}

// A new folder in the root of drive C (of this test's own prefix), so that the paths under it
// leave room for 180 characters.
std::string ShortBase() {
    static int serial = 0;
    const std::string folder = "C:\\w" + std::to_string(++serial);
    EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    return folder;
}

std::string Bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(qt::ReadFileBytes(path, &bytes)) << path;
    return bytes;
}

// One run of Quellar.exe.
class QuellarRun {
public:
    explicit QuellarRun(const std::string& exe = "Quellar.exe") { EXPECT_TRUE(quellar_.Start(exe)); }

    HWND Main() { return quellar_.MainWindow(); }
    size_t Rows() { return quellar_.ListRows(GetDlgItem(Main(), IDC_HISTORY)).size(); }
    void ExpectNoBox() {
        Main();
        EXPECT_EQ(quellar_.WaitForBox(500), nullptr);
    }
    void Answer(const std::string& text, UINT style, int answer) {
        ASSERT_TRUE(quellar_.AnswerBox(text, style, answer)) << text;
    }
    void Command(int id) { quellar_.PostCommand(id); }
    HWND Dialog(int controlId) { return qt::WaitForDialogWith(quellar_, controlId); }

    // A Cheat after one minute; the row is in the list once the press is over, its save asking
    // (through a box that the test answers) or done.
    void Cheat() {
        const size_t rows = Rows();
        PostMessageA(Main(), WM_TIMER, 0, 0);
        PostMessageA(Main(), WM_COMMAND, MAKEWPARAM(IDC_CHEAT, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(Main(), IDC_CHEAT)));
        for (int i = 0; i < 250 && Rows() == rows; ++i) {
            Sleep(20);
        }
        EXPECT_EQ(Rows(), rows + 1);
    }
    // Waits until the main window is idle or waiting on a box.
    void Settle() {
        qt::Settle(Main());
    }
    // Exit through the menu; `finalBoxes` answers what the save at the end asks.
    void Exit(const std::vector<std::pair<std::string, int>>& finalBoxes = {}) {
        Command(ID_EXIT);
        Answer(kExitQuestion, kQuestion, IDYES);
        for (const auto& box : finalBoxes) {
            Answer(box.first, kQuestion, box.second);
        }
        DWORD code = 0;
        ASSERT_TRUE(quellar_.WaitExit(10000, &code));
        EXPECT_EQ(code, 1u);
    }

private:
    qt::QuellarProcess quellar_;
};

std::string DataFolder(const std::string& documents) { return documents + "\\[velloran]QuellarData"; }
std::string DataFile(const std::string& documents) { return DataFolder(documents) + "\\Quellar.dta"; }

// Documents folders of 90 and 180 Chinese characters (270 and 540 bytes in UTF-8): the history
// loads, a press reaches the file and cuts a torn end into the cuts file, Exit ends cleanly, and
// a corrupt file gets its backup. The same with the Western code page, where no Chinese
// character has a byte at all.
TEST(WidePaths, DocumentsFoldersOf90And180ChineseCharactersWork) {
    const std::string base = ShortBase();
    int serial = 0;
    for (const char* exe : {"Quellar.exe", "QuellarLegacyCodePage.exe"})
    for (size_t characters : {90, 180}) {
        SCOPED_TRACE(std::string(exe) + ", " + std::to_string(characters));
        const std::string parent = base + "\\" + std::to_string(++serial);
        const std::string documents = ChineseCharacters(parent, characters);
        ASSERT_TRUE(CreateDirectoryW(qt::Wide(DataFolder(documents)).c_str(), nullptr));
        const std::string data = DataFile(documents);
        ASSERT_TRUE(qt::WriteFileBytes(data, "200\r\nS\r\n13")); // a torn last record, as a kill leaves
        qt::SetDocumentsValue(documents);
        {
            QuellarRun quellar(exe);
            quellar.ExpectNoBox();
            EXPECT_EQ(quellar.Rows(), 1u);
            quellar.Cheat();
            quellar.Settle();
            const std::string bytes = Bytes(data);
            ASSERT_GT(bytes.size(), 13u);
            EXPECT_EQ(bytes.substr(0, 8), "200\r\nS\r\n"); // the torn end went, the new record came
            EXPECT_EQ(bytes.substr(bytes.size() - 5), "\r\nC\r\n");
            EXPECT_NE(Bytes(data + ".cuts.txt").find("\r\n13\r\n"), std::string::npos);
            quellar.Exit();
        }
        const std::string corrupt = "200\r\nS\r\n300\r\ns\r\n";
        ASSERT_TRUE(qt::WriteFileBytes(data, corrupt));
        {
            QuellarRun quellar(exe);
            quellar.Answer("ERROR - history data corrupted [data].", kNotice, IDOK);
            EXPECT_EQ(Bytes(data + ".old.txt"), corrupt);
            quellar.Exit();
        }
    }
}

// A data file path past 259 characters: the load, a press and Exit say why nothing can be read
// or written, Explore is not offered (Explorer could not show it either), and Open Data Folder
// says the same. The file within the limit whose backup and cuts file are past it: the backup
// and the cut fail, each with the reason.
TEST(WidePaths, PathsPastTheLimitFailWithTheReason) {
    const std::string base = qt::MakeTempFolder("wide-long");
    {
        const std::string documents = ChineseFolder(base + "\\a", 240);
        const std::string data = DataFile(documents);
        ASSERT_EQ(Units(data), 274u);
        qt::SetDocumentsValue(documents);
        QuellarRun quellar;
        quellar.Answer("ERROR - could not open history data file '" + data + "'." + kTooLong, kNotice, IDOK);
        quellar.Cheat();
        quellar.Answer(RunningRetry(data, kTooLong), kQuestion, IDNO);
        quellar.Command(ID_OPEN_DATA_FOLDER);
        quellar.Answer("ERROR - could not show '" + DataFolder(documents) + "' in Explorer." + kTooLong, kNotice, IDOK);
        quellar.Exit({{FinalRetry(data, kTooLong), IDYES}, {FinalRetry(data, kTooLong), IDNO}});
        EXPECT_FALSE(qt::FileExists(DataFolder(documents)));
    }
    {
        const std::string documents = ChineseFolder(base + "\\b", 220);
        ASSERT_TRUE(CreateDirectoryW(qt::Wide(DataFolder(documents)).c_str(), nullptr));
        const std::string data = DataFile(documents);
        ASSERT_EQ(Units(data + ".old.txt"), 262u);
        const std::string corrupt = "200\r\nS\r\n300\r\ns\r\n";
        ASSERT_TRUE(qt::WriteFileBytes(data, corrupt));
        qt::SetDocumentsValue(documents);
        QuellarRun quellar;
        quellar.Answer("ERROR - history data corrupted [data].\n\nCould not copy the file to '" + data + ".old.txt'." +
                           kTooLong,
                       kNotice, IDOK);
        EXPECT_FALSE(qt::FileExists(data + ".old.txt"));
        // A torn end that the next append must cut away, into a cuts file that cannot be made.
        ASSERT_TRUE(qt::WriteFileBytes(data, "200\r\nS\r\n13"));
        quellar.Cheat();
        quellar.Answer(RunningRetry(data + ".cuts.txt", kTooLong), kQuestion, IDNO);
        quellar.Exit({{FinalRetry(data + ".cuts.txt", kTooLong), IDNO}});
        EXPECT_EQ(Bytes(data), "200\r\nS\r\n13"); // nothing cut that could not be kept
    }
}

// Quellar.exe in a folder of 180 Chinese characters, and in one where the stand-in beside it
// (Explorer.exe, one character longer) reaches 259: Open Containing Folder selects it, and the
// Links dialog makes a shortcut to it in a desktop folder of 180 Chinese characters, and says
// why it makes none in a Start menu folder whose shortcut would be past 259. (An exe whose path
// is longer than 259 does not start at all.)
TEST(WidePaths, OpenContainingFolderAndLinksReachTheExe) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    const std::string base = ShortBase();
    const std::string log = base + "\\launches.log";
    SetEnvironmentVariableA("QUELLAR_STANDIN_LOG", log.c_str());
    qt::UseFreshDocuments();
    const std::string desktop = ChineseCharacters(base + "\\desktop", 180);
    const std::string startMenu = ChineseFolder(base + "\\start", 250);
    qt::SetShellFolder("Desktop", desktop);
    qt::SetShellFolder("Start Menu", startMenu);
    std::string previousExe;
    for (size_t units : {size_t{0}, size_t{259 - 13}}) {
        SCOPED_TRACE(units);
        const std::string parent = base + "\\" + std::to_string(units);
        const std::string folder = units == 0 ? ChineseCharacters(parent, 180) : ChineseFolder(parent, units);
        // Quellar starts "Explorer" from its own folder first, so the stand-in goes beside it.
        const std::string exe = folder + "\\Quellar.exe";
        ASSERT_TRUE(CopyFileW(qt::Wide(qt::ExeFolder() + "\\Quellar.exe").c_str(), qt::Wide(exe).c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(qt::Wide(qt::ExeFolder() + "\\Explorer.exe").c_str(),
                              qt::Wide(folder + "\\Explorer.exe").c_str(), FALSE));
        DeleteFileA(log.c_str());
        QuellarRun quellar(exe);
        quellar.ExpectNoBox();
        quellar.Command(ID_OPEN_CONTAINING_FOLDER);
        const std::vector<std::string> launches = qt::StandInLines(log, 1);
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0], "/select,\"" + exe + "\"");

        quellar.Command(ID_LINKS);
        HWND links = quellar.Dialog(IDC_PROCESS);
        ASSERT_NE(links, nullptr);
        for (int box : {IDC_USER_DESKTOP, IDC_USER_START_MENU}) {
            ASSERT_TRUE(IsWindowEnabled(GetDlgItem(links, box)));
            if (SendMessageA(GetDlgItem(links, box), BM_GETCHECK, 0, 0) != BST_CHECKED) {
                PostMessageA(GetDlgItem(links, box), BM_CLICK, 0, 0);
            }
        }
        Sleep(100);
        PostMessageA(GetDlgItem(links, IDC_PROCESS), BM_CLICK, 0, 0);
        quellar.Answer("Process the specified links?", MB_YESNO | MB_ICONQUESTION, IDYES);
        if (!previousExe.empty()) {
            // The first run's shortcut points to the other copy.
            quellar.Answer("The link '" + desktop + "\\Quellar.lnk' already exists. It links to '" + previousExe +
                               "'.\n\nOverwrite?",
                           MB_YESNO | MB_ICONQUESTION, IDYES);
        }
        quellar.Answer("Error creating link '" + startMenu + "\\Quellar.lnk'." + kTooLong, MB_ICONWARNING | MB_OK, IDOK);
        quellar.Answer("Processing complete.", MB_ICONINFORMATION | MB_OK, IDOK);
        // The refresh after Process knows the new shortcut as one to this exe.
        EXPECT_EQ(SendMessageA(GetDlgItem(links, IDC_USER_DESKTOP), BM_GETCHECK, 0, 0), BST_CHECKED);
        PostMessageA(GetDlgItem(links, IDOK), BM_CLICK, 0, 0);
        qt::WaitGone(links);
        EXPECT_EQ(qt::LinkTarget(desktop + "\\Quellar.lnk"), exe);
        quellar.Exit();
        previousExe = exe;
    }
    CoUninitialize();
}

// The referrer page goes to a TEMP folder of 180 Chinese characters and is opened from there; a
// TEMP folder one character longer than the room that the page's name leaves sends the visit
// straight to the address.
TEST(WidePaths, TheReferrerPageGoesToATempFolderInAnyLanguage) {
    const std::string base = ShortBase();
    const std::string log = base + "\\launches.log";
    SetEnvironmentVariableA("QUELLAR_STANDIN_LOG", log.c_str());
    qt::UseFreshDocuments();
    const std::string name = "Quellar v1.27 - Internet Referrering Page.htm";
    const size_t room = 259 - 1 - name.size();
    for (size_t units : {size_t{0}, room + 1}) {
        SCOPED_TRACE(units);
        const std::string parent = base + "\\" + std::to_string(units);
        const std::string temp = units == 0 ? ChineseCharacters(parent, 180) : ChineseFolder(parent, units);
        SetEnvironmentVariableW(L"TEMP", qt::Wide(temp).c_str());
        DeleteFileA(log.c_str());
        QuellarRun quellar;
        quellar.ExpectNoBox();
        quellar.Command(ID_VISIT_SITE);
        quellar.Answer("Visit the Quellar internet site?", MB_ICONWARNING | MB_YESNO, IDYES);
        const std::vector<std::string> launches = qt::StandInLines(log, 1);
        ASSERT_EQ(launches.size(), 1u);
        const std::string page = temp + "\\" + name;
        if (units == 0) {
            EXPECT_NE(launches[0].find(page), std::string::npos) << launches[0];
            EXPECT_NE(Bytes(page).find("<title>" + name + "</title>"), std::string::npos);
        } else {
            EXPECT_NE(launches[0].find("/software/quellar"), std::string::npos) << launches[0];
            EXPECT_FALSE(qt::FileExists(page));
        }
        quellar.Exit();
    }
}

} // namespace
