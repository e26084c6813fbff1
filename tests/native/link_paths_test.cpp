// The shortcut manager's window-free path rules.
#include <gtest/gtest.h>

#include <string>

#include "links/LinkPaths.h"

namespace {

TEST(LinkPaths, JoinsWithOneBackslash) {
    struct Case { const char* folder; bool endsInBackslash; const char* joined; };
    const Case cases[] = {
        {"C:\\Users\\me\\Desktop", false, "C:\\Users\\me\\Desktop\\Quellar.lnk"},
        {"D:\\", true, "D:\\Quellar.lnk"},
        {"\\\\server\\share\\", true, "\\\\server\\share\\Quellar.lnk"},
        // The caller's judgement of the last character stands: a double-byte character
        // whose trail byte is 0x5C still gets its separator.
        {"C:\\\x95\\", false, "C:\\\x95\\\\Quellar.lnk"},
        {"", false, "Quellar.lnk"},
    };
    for (const Case& c : cases) {
        char out[260];
        ASSERT_TRUE(JoinFolderAndName(c.folder, c.endsInBackslash, kLinkFileName, out, sizeof out)) << c.folder;
        EXPECT_STREQ(out, c.joined);
    }
}

// The result must fit with its terminator; anything longer is refused, never cut or overrun.
TEST(LinkPaths, RefusesWhatDoesNotFit) {
    const size_t nameLength = sizeof kLinkFileName - 1;
    struct Case { size_t folderLength; bool endsInBackslash; bool fits; };
    const Case cases[] = {
        {259 - 1 - nameLength, false, true},  // 247 characters and a backslash: 259 in all
        {259 - nameLength, false, false},
        {259 - nameLength, true, true},       // already ends with the backslash
        {259 - nameLength + 1, true, false},
        {259, false, false},
        {300, true, false},
    };
    for (const Case& c : cases) {
        std::string folder(c.folderLength, 'a');
        if (c.endsInBackslash) {
            folder.back() = '\\';
        }
        char out[261];
        out[260] = '#';
        EXPECT_EQ(JoinFolderAndName(folder.c_str(), c.endsInBackslash, kLinkFileName, out, 260), c.fits)
            << c.folderLength;
        EXPECT_EQ(out[260], '#');
        if (c.fits) {
            EXPECT_EQ(std::string(out), folder + (c.endsInBackslash ? "" : "\\") + kLinkFileName);
        } else {
            EXPECT_STREQ(out, "");
        }
    }
}

TEST(LinkPaths, QuickLaunchSuffixFitsOnlyWithin259) {
    const size_t suffixLength = sizeof kQuickLaunchSuffix - 1;
    char out[260];
    const std::string fits(259 - 1 - suffixLength, 'x');
    ASSERT_TRUE(JoinFolderAndName(fits.c_str(), false, kQuickLaunchSuffix, out, sizeof out));
    EXPECT_EQ(std::string(out).size(), 259u);
    const std::string tooLong = fits + "x";
    EXPECT_FALSE(JoinFolderAndName(tooLong.c_str(), false, kQuickLaunchSuffix, out, sizeof out));
}

TEST(LinkPaths, WorkingDirectoryIsThePathCutAtItsLastBackslash) {
    struct Case { const char* module; const char* directory; };
    const Case cases[] = {
        {"D:\\Tools\\prog.exe", "D:\\Tools"},
        {"D:\\prog.exe", "D:"},
        {"prog.exe", ""},
        {"\\prog.exe", ""},
        {"", ""},
        {"D:\\a\\b\\", "D:\\a\\b"},
        {"\\\\server\\share\\prog.exe", "\\\\server\\share"},
        {"D:/Tools/prog.exe", ""}, // forward slashes are not separators here
    };
    for (const Case& c : cases) {
        char out[260] = "garbage";
        WorkingDirectoryOf(c.module, out, sizeof out);
        EXPECT_STREQ(out, c.directory) << c.module;
    }
}

TEST(LinkPaths, WorkingDirectoryNeverOverrunsItsBuffer) {
    char out[9];
    WorkingDirectoryOf("C:\\ab\\cdefghij\\prog.exe", out, sizeof out);
    EXPECT_STREQ(out, "C:\\ab"); // cut to "C:\ab\cde" first, then at its last backslash
}

TEST(LinkPaths, TargetsCompareByteForByte) {
    EXPECT_TRUE(SameLinkTarget("C:\\Tools\\Quellar.exe", "C:\\Tools\\Quellar.exe"));
    EXPECT_TRUE(SameLinkTarget("", ""));
    for (const char* other : {"c:\\tools\\quellar.exe", "C:\\Tools\\Quellar.exe\\", "C:/Tools/Quellar.exe",
                              "C:\\TOOLS~1\\Quellar.exe", "C:\\Tools\\Quellar.ex", ""}) {
        EXPECT_FALSE(SameLinkTarget("C:\\Tools\\Quellar.exe", other)) << other;
    }
}

} // namespace
