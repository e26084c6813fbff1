// The referrer page of the web-site visit: file name, room rule, path and text; window-free.
#include "about/ReferrerPage.h"

#include <cstring>

#include "common/FormatText.h"
#include "common/Product.h"

namespace {

// The page template, with a %s where each value goes: the page file name, the address twice,
// then the maker's address. Lines end in "\n" only; the stream in text mode makes them CR LF.
constexpr char kPage[] =
    "<html>\n"
    "<head>\n"
    "<title>%s</title>\n"
    "</head>\n"
    "\n"
    "<body>\n"
    "\n"
    "<font face=\"arial\" size=\"4\">\n"
    "\n"
    "Click to visit.....\n"
    "\n"
    "<br><br>\n"
    "\n"
    "<a href=\"%s\">%s</a><br><br>\n"
    "\n"
    "</font>\n"
    "\n"
    "<br><br>\n"
    "\n"
    "<table border=\"0\" width=\"400\">\n"
    "<td>\n"
    "<font face=\"arial\" size=\"2\">\n"
    "[<a href=\"%s\">Velloran</a> (and it's associates) cannot be held responsible for the content of linked internet sites/pages.\n"
    "The content of linked internet sites/pages is the property of their respective owners.]\n"
    "</font>\n"
    "</td>\n"
    "</table>\n"
    "\n"
    "</body>\n"
    "</html>";

// The number of values that the template takes, or 0 when it holds a % that is not a %s.
constexpr size_t ValuePlaces(const char* text) {
    size_t places = 0;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] == '%') {
            if (text[i + 1] != 's') {
                return 0;
            }
            ++places;
        }
    }
    return places;
}
static_assert(ValuePlaces(kPage) == 4, "the page template takes four values, and holds no other %");

constexpr size_t TemplateLength() { return sizeof kPage - 1 - 2 * ValuePlaces(kPage); }

constexpr size_t kPageNameLength = sizeof kProductTitle - 1 + sizeof kReferrerPageSuffix - 1;

static_assert(kPageNameLength < kPathBufferSize, "the page file name must fit its 260-byte buffer");
static_assert(kReferrerPageOwnBytes == TemplateLength() + kPageNameLength,
              "kReferrerPageOwnBytes must match the page template (the build's address check reads it)");

#if defined(QUELLAR_PRODUCT_URL) && defined(QUELLAR_MAKER_URL)
// The configured addresses are checked when the build is configured; this keeps a build with
// addresses passed some other way from making a page that could not be composed.
static_assert(kReferrerPageOwnBytes + 2 * (sizeof QUELLAR_PRODUCT_URL - 1) + sizeof QUELLAR_MAKER_URL - 1 <
                  kReferrerPageSize,
              "the product and maker addresses are too long for the referrer page");
#endif

} // namespace

size_t ComposeReferrerPageName(char* out, size_t outSize) {
    if (outSize <= kPageNameLength) {
        if (outSize > 0) {
            out[0] = '\0';
        }
        return 0;
    }
    std::memcpy(out, kProductTitle, sizeof kProductTitle - 1);
    std::memcpy(out + sizeof kProductTitle - 1, kReferrerPageSuffix, sizeof kReferrerPageSuffix);
    return kPageNameLength;
}

size_t ReferrerFolderRoom(size_t nameLength) {
    const size_t longest = kLongestPath;
    return nameLength < longest ? longest - nameLength : 0;
}

ReferrerFolder ChooseReferrerFolder(size_t tempLength, size_t tmpLength, size_t room) {
    if (tempLength > room || tmpLength > room) {
        return ReferrerFolder::None;
    }
    if (tempLength > 0) {
        return ReferrerFolder::Temp;
    }
    return tmpLength > 0 ? ReferrerFolder::Tmp : ReferrerFolder::None;
}

PathText ComposeReferrerPagePath(const PathChar* folder, const char* pageName) {
    PathText path = MakePath(folder);
    AddBackslashToPath(&path);
    AppendToPath(&path, pageName);
    return path;
}

size_t ReferrerPageLength(size_t pageNameLength, size_t addressLength, size_t makerAddressLength) {
    return TemplateLength() + pageNameLength + 2 * addressLength + makerAddressLength;
}

bool ComposeReferrerPage(const char* pageName, const char* address, const char* makerAddress, char* out,
                         size_t outSize) {
    if (outSize == 0) {
        return false;
    }
    // A text that would not fit is refused whole rather than cut.
    if (FormatText(out, outSize, kPage, pageName, address, address, makerAddress) < 0) {
        out[0] = '\0';
        return false;
    }
    return true;
}
