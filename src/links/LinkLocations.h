// The fifteen shell folders that can hold a shortcut to the program, read from the registry.
#pragma once

#include "common/PathText.h"

// One shell folder, as last read from its registry value.
struct LinkLocation {
    PathChar path[kLongestPath + 1]; // empty until the value is first read successfully
    bool valid;                 // the latest reading of the value was accepted
};

// How one location is found and shown; the rows stand in the order in which the Links dialog
// refreshes and processes them, top to bottom on screen.
struct LinkRow {
    const wchar_t* value;    // value name under the hive's "Shell Folders" key
    unsigned short checkBox; // the row's check box in the Links dialog (control ids are 16-bit)
    bool machine;            // HKEY_LOCAL_MACHINE rather than HKEY_CURRENT_USER
    bool quickLaunch;        // the value names "AppData"; the Quick Launch suffix is appended
};

constexpr int kLinkLocationCount = 15;
extern const LinkRow kLinkRows[kLinkLocationCount];

// The records, alive for the whole run and never cleared; indexed like kLinkRows.
extern LinkLocation g_linkLocations[kLinkLocationCount];

// Reads all fifteen records afresh. A hive whose key cannot be opened leaves its rows as they
// were; a value that is refused leaves its row not valid with its old path.
void ReadLinkLocations();
