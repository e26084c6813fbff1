// The shortcut manager's window-free path rules.
#include <gtest/gtest.h>

#include <string>

#include "links/LinkPaths.h"

namespace {

TEST(LinkPaths, JoinsWithOneBackslash) {
    struct Case { const char16_t* folder; const char16_t* joined; };
    const Case cases[] = {
        {u"C:\\Users\\me\\Desktop", u"C:\\Users\\me\\Desktop\\Quellar.lnk"},
        {u"D:\\", u"D:\\Quellar.lnk"},
        {u"\\\\server\\share\\", u"\\\\server\\share\\Quellar.lnk"},
        // In UTF-16 no unit of another character is a backslash: the folder's own one counts.
        {u"C:\\桌面\\", u"C:\\桌面\\Quellar.lnk"},
        {u"C:\\桌面", u"C:\\桌面\\Quellar.lnk"},
        {u"", u"Quellar.lnk"},
    };
    for (const Case& c : cases) {
        const PathText path = ComposeLinkPath(c.folder);
        EXPECT_TRUE(path.fits);
        EXPECT_EQ(std::u16string(path.text), c.joined);
    }
}

// The link path and the Quick Launch folder fit within 259 UTF-16 units, whatever the
// characters; past that they are kept whole but do not fit.
TEST(LinkPaths, FitOnlyWithin259Units) {
    const size_t nameLength = sizeof kLinkFileName - 1;
    const size_t suffixLength = sizeof kQuickLaunchSuffix - 1;
    struct Case { size_t folderLength; bool endsInBackslash; bool fits; };
    const Case cases[] = {
        {259 - 1 - nameLength, false, true}, // 247 characters and a backslash: 259 in all
        {259 - nameLength, false, false},
        {259 - nameLength, true, true},      // already ends with the backslash
        {259 - nameLength + 1, true, false},
        {300, true, false},
    };
    for (const Case& c : cases) {
        std::u16string folder(c.folderLength, u'桌');
        if (c.endsInBackslash) {
            folder.back() = u'\\';
        }
        const PathText path = ComposeLinkPath(folder.c_str());
        EXPECT_EQ(path.fits, c.fits) << c.folderLength;
        EXPECT_EQ(std::u16string(path.text), folder + (c.endsInBackslash ? u"" : u"\\") + u"Quellar.lnk");
    }
    const std::u16string appData(259 - 1 - suffixLength, u'数');
    EXPECT_EQ(PathLength(ComposeQuickLaunchFolder(appData.c_str()).text), 259u);
    EXPECT_TRUE(ComposeQuickLaunchFolder(appData.c_str()).fits);
    EXPECT_FALSE(ComposeQuickLaunchFolder((appData + u"x").c_str()).fits);
}

TEST(LinkPaths, WorkingDirectoryIsThePathCutAtItsLastBackslash) {
    struct Case { const char16_t* module; const char16_t* directory; };
    const Case cases[] = {
        {u"D:\\Tools\\prog.exe", u"D:\\Tools"},
        {u"D:\\prog.exe", u"D:"},
        {u"prog.exe", u""},
        {u"\\prog.exe", u""},
        {u"", u""},
        {u"D:\\a\\b\\", u"D:\\a\\b"},
        {u"\\\\server\\share\\prog.exe", u"\\\\server\\share"},
        {u"D:\\工具\\prog.exe", u"D:\\工具"},
        {u"D:/Tools/prog.exe", u""}, // forward slashes are not separators here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::u16string(WorkingDirectoryOf(c.module).text), c.directory);
    }
}

TEST(LinkPaths, TargetsCompareUnitForUnit) {
    EXPECT_TRUE(SameLinkTarget(u"C:\\Tools\\Quellar.exe", u"C:\\Tools\\Quellar.exe"));
    EXPECT_TRUE(SameLinkTarget(u"", u""));
    for (const char16_t* other : {u"c:\\tools\\quellar.exe", u"C:\\Tools\\Quellar.exe\\", u"C:/Tools/Quellar.exe",
                                  u"C:\\TOOLS~1\\Quellar.exe", u"C:\\Tools\\Quellar.ex", u""}) {
        EXPECT_FALSE(SameLinkTarget(u"C:\\Tools\\Quellar.exe", other));
    }
}

} // namespace
