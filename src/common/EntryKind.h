// The kinds of history entry, their shown names and their letters in the data file; window-free.
#pragma once

#include <cstdint>

enum class EntryKind : uint8_t { Cheat = 0, Smoke = 1, Bulk = 3 };

// "Smoke", "Cheat" or "Bulk": the text of the list's kind cell. Its first letter is the
// letter that the data file stores.
inline const char* EntryKindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::Cheat:
        return "Cheat";
    case EntryKind::Smoke:
        return "Smoke";
    case EntryKind::Bulk:
        return "Bulk";
    }
    return "Smoke";
}
