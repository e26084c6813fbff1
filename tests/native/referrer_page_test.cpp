// The referrer page's window-free rules: its name, the room rule, the folder choice, its path
// and its text byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "about/ReferrerPage.h"

namespace {

constexpr char kName[] = "Quellar v1.27 - Internet Referrering Page.htm";

// The page written out line by line, independently of the program's template.
std::string ExpectedPage(const std::string& name, const std::string& address, const std::string& maker) {
    const std::vector<std::string> lines = {
        "<html>",
        "<head>",
        "<title>" + name + "</title>",
        "</head>",
        "",
        "<body>",
        "",
        "<font face=\"arial\" size=\"4\">",
        "",
        "Click to visit.....",
        "",
        "<br><br>",
        "",
        "<a href=\"" + address + "\">" + address + "</a><br><br>",
        "",
        "</font>",
        "",
        "<br><br>",
        "",
        "<table border=\"0\" width=\"400\">",
        "<td>",
        "<font face=\"arial\" size=\"2\">",
        "[<a href=\"" + maker + "\">Velloran</a> (and it's associates) cannot be held responsible for the content "
                                "of linked internet sites/pages.",
        "The content of linked internet sites/pages is the property of their respective owners.]",
        "</font>",
        "</td>",
        "</table>",
        "",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(lines.size(), 30u);
    std::string page;
    for (size_t i = 0; i < lines.size(); ++i) {
        page += lines[i];
        if (i + 1 < lines.size()) {
            page += '\n';
        }
    }
    return page;
}

TEST(ReferrerPage, NameAndRoom) {
    char name[260];
    EXPECT_EQ(ComposeReferrerPageName(name, sizeof name), sizeof kName - 1);
    EXPECT_STREQ(name, kName);
    // Folder, backslash and the 45-character name make at most 259 characters.
    EXPECT_EQ(ReferrerFolderRoom(sizeof kName - 1), 214u);
    // A buffer that cannot hold the name gets nothing rather than part of it.
    char small[sizeof kName - 1];
    EXPECT_EQ(ComposeReferrerPageName(small, sizeof small), 0u);
    EXPECT_STREQ(small, "");
}

TEST(ReferrerPage, FolderChoice) {
    const size_t room = 214;
    struct Case { size_t temp, tmp; ReferrerFolder choice; };
    const Case cases[] = {
        {10, 20, ReferrerFolder::Temp},
        {0, 20, ReferrerFolder::Tmp},   // "TEMP" unset or empty
        {0, 0, ReferrerFolder::None},
        {room, room, ReferrerFolder::Temp},
        {5, room + 1, ReferrerFolder::None}, // a long "TMP" wins over a usable "TEMP"
        {room + 1, 5, ReferrerFolder::None},
        {0, room + 1, ReferrerFolder::None},
        {260, 0, ReferrerFolder::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseReferrerFolder(c.temp, c.tmp, room), c.choice) << c.temp << " / " << c.tmp;
    }
}

// A folder of exactly room characters that still needs its backslash leaves the path one
// character too long: refused. Characters count as UTF-16 units, whatever their bytes.
TEST(ReferrerPage, PathFitsOnlyWithin259) {
    const std::u16string name(kName, kName + sizeof kName - 1);
    struct Case { size_t folderLength; bool endsInBackslash; bool fits; };
    const Case cases[] = {{1, true, true}, {214, true, true}, {214, false, false}, {215, true, false}, {259, true, false}};
    for (const Case& c : cases) {
        std::u16string folder(c.folderLength, u'临');
        if (c.endsInBackslash) {
            folder.back() = u'\\';
        }
        const PathText path = ComposeReferrerPagePath(folder.c_str(), kName);
        EXPECT_EQ(path.fits, c.fits) << c.folderLength;
        EXPECT_EQ(std::u16string(path.text), folder + (c.endsInBackslash ? u"" : u"\\") + name);
    }
}

TEST(ReferrerPage, TextByteForByte) {
    struct Case { const char* address; const char* maker; };
    const Case cases[] = {
        {"https://quellar.example.org/software/quellar", "https://velloran.example.org/"},
        // Values are copied as they are: nothing in them is a format or is escaped.
        {"http://h.example/software/quellar?a=%s&b=%n", "http://m.example/%d"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char page[kReferrerPageSize];
        ASSERT_TRUE(ComposeReferrerPage(kName, c.address, c.maker, page, sizeof page)) << c.address;
        const std::string expected = ExpectedPage(kName, c.address, c.maker);
        EXPECT_EQ(std::string(page), expected);
        EXPECT_EQ(ReferrerPageLength(sizeof kName - 1, std::strlen(c.address), std::strlen(c.maker)), expected.size());
    }
}

// The build refuses addresses by kReferrerPageOwnBytes; it must be what the page really
// holds besides the addresses, and the configured addresses must leave the page room.
TEST(ReferrerPage, ConfiguredAddressesFit) {
    EXPECT_EQ(ExpectedPage(kName, "", "").size(), kReferrerPageOwnBytes);
    char page[kReferrerPageSize];
    ASSERT_TRUE(ComposeReferrerPage(kName, QUELLAR_PRODUCT_URL, QUELLAR_MAKER_URL, page, sizeof page));
    EXPECT_EQ(std::string(page), ExpectedPage(kName, QUELLAR_PRODUCT_URL, QUELLAR_MAKER_URL));
    EXPECT_NE(std::string(QUELLAR_PRODUCT_URL).find("/software/quellar"), std::string::npos);
}

// The text and its terminator must fit whole; one byte short refuses it and writes nothing
// past the buffer (the sanitizer watches the heap copy).
TEST(ReferrerPage, TextThatDoesNotFitIsRefused) {
    const std::string maker = "https://m.example/";
    for (size_t addressLength : {size_t{0}, size_t{1000}, size_t{1777}}) {
        const std::string address(addressLength, 'a');
        const size_t needed = ReferrerPageLength(sizeof kName - 1, addressLength, maker.size()) + 1;
        for (size_t size : {needed - 1, needed}) {
            std::vector<char> buffer(size, '#');
            const bool fits = ComposeReferrerPage(kName, address.c_str(), maker.c_str(), buffer.data(), size);
            EXPECT_EQ(fits, size == needed) << addressLength << " in " << size;
            EXPECT_EQ(std::string(buffer.data()), fits ? ExpectedPage(kName, address, maker) : "");
        }
    }
    // The longest address that the build accepts beside this maker's address.
    const size_t longest = (kReferrerPageSize - 1 - kReferrerPageOwnBytes - maker.size()) / 2;
    char page[kReferrerPageSize];
    EXPECT_TRUE(ComposeReferrerPage(kName, std::string(longest, 'a').c_str(), maker.c_str(), page, sizeof page));
    EXPECT_FALSE(ComposeReferrerPage(kName, std::string(longest + 1, 'a').c_str(), maker.c_str(), page, sizeof page));
}

} // namespace
