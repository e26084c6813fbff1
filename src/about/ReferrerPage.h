// The referrer page of the web-site visit: its file name, the folder room rule, its path and
// its text; window-free.
#pragma once

#include <cstddef>

#include "common/PathText.h"

// Follows the product title in the page's file name.
inline constexpr char kReferrerPageSuffix[] = " - Internet Referrering Page.htm";
// The page text is composed in a buffer of this many bytes, terminator included.
inline constexpr size_t kReferrerPageSize = 4096;
// Bytes of the page text that come neither from the product address (twice) nor from the
// maker's address: the template and the page file name. The build reads this number to refuse
// addresses whose page would not fit; ReferrerPage.cpp checks it against the template.
inline constexpr size_t kReferrerPageOwnBytes = 511;

// Which environment value the page goes to, or none (the address is then opened directly).
enum class ReferrerFolder { None, Temp, Tmp };

// The product title and the suffix, into `out` (at least 260 bytes in practice). Gives the
// length, or 0 with `out` empty when `outSize` is too small.
size_t ComposeReferrerPageName(char* out, size_t outSize);

// The longest folder value accepted for a page file name of `nameLength` characters, so that
// folder, backslash and name would stay within 259 characters (UTF-16 units, as Windows counts).
size_t ReferrerFolderRoom(size_t nameLength);

// The folder choice from the lengths of the "TEMP" and "TMP" values (0 when unset or empty).
// Both are tested against `room` before either is used: one that is too long sends the user
// to the address even when the other would serve. Otherwise "TEMP", else "TMP", else none.
ReferrerFolder ChooseReferrerFolder(size_t tempLength, size_t tmpLength, size_t room);

// The folder, a backslash unless it ends in one, then the page file name; `fits` is false past
// 259 characters (a folder of exactly `room` characters without its backslash).
PathText ComposeReferrerPagePath(const PathChar* folder, const char* pageName);

// The page text: lines separated by "\n" (a text-mode stream stores CR LF), none after the
// last. Its title is `pageName`; its one link goes to `address`, shown as the link text too;
// its disclaimer names `makerAddress`. Gives false, with `out` empty, when the text and its
// terminator do not fit in `outSize` bytes; nothing is ever cut.
bool ComposeReferrerPage(const char* pageName, const char* address, const char* makerAddress, char* out,
                         size_t outSize);

// The length of the page text for values of these lengths.
size_t ReferrerPageLength(size_t pageNameLength, size_t addressLength, size_t makerAddressLength);
