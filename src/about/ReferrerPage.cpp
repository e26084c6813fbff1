// The referrer page of the web-site visit: file name, room rule, path and text; window-free.
#include "about/ReferrerPage.h"

#include <cstring>

#include "common/Product.h"

namespace {

// The page template, cut where its values go: the page file name, the address twice, then
// the maker's address. Lines end in "\n" only; the stream in text mode makes them CR LF.
constexpr const char* kPieces[] = {
    "<html>\n"
    "<head>\n"
    "<title>",
    // page file name
    "</title>\n"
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
    "<a href=\"",
    // address
    "\">",
    // address
    "</a><br><br>\n"
    "\n"
    "</font>\n"
    "\n"
    "<br><br>\n"
    "\n"
    "<table border=\"0\" width=\"400\">\n"
    "<td>\n"
    "<font face=\"arial\" size=\"2\">\n"
    "[<a href=\"",
    // maker's address
    "\">Velloran</a> (and it's associates) cannot be held responsible for the content of linked internet sites/pages.\n"
    "The content of linked internet sites/pages is the property of their respective owners.]\n"
    "</font>\n"
    "</td>\n"
    "</table>\n"
    "\n"
    "</body>\n"
    "</html>",
};
constexpr size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];

constexpr size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    return n;
}

constexpr size_t TemplateLength() {
    size_t total = 0;
    for (const char* piece : kPieces) {
        total += Length(piece);
    }
    return total;
}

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
    out[0] = '\0';
    const char* const values[kPieceCount - 1] = {pageName, address, address, makerAddress};
    size_t lengths[kPieceCount - 1];
    for (size_t i = 0; i < kPieceCount - 1; ++i) {
        lengths[i] = std::strlen(values[i]);
    }
    // Measured first, so that a text that would not fit is refused whole rather than cut.
    if (ReferrerPageLength(lengths[0], lengths[1], lengths[3]) >= outSize) {
        return false;
    }
    char* end = out;
    for (size_t i = 0; i < kPieceCount; ++i) {
        const size_t pieceLength = Length(kPieces[i]);
        std::memcpy(end, kPieces[i], pieceLength);
        end += pieceLength;
        if (i < kPieceCount - 1) {
            std::memcpy(end, values[i], lengths[i]);
            end += lengths[i];
        }
    }
    *end = '\0';
    return true;
}
