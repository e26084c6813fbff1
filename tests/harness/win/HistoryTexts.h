// The history's messages, as the tests of both tiers expect them word for word.
#pragma once

#include <string>

namespace qt {

inline constexpr char kDocumentsPrompt[] =
    "ERROR - 'My Documents' location invalid (could not read registry key).\n\nRetry?\n\n"
    "[WARNING: Data may be lost if this problem is not resolved]\n\n"
    "The relevant registry key is 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Personal'.";
inline constexpr char kCannotOpen[] = "ERROR - could not open history data file.";
// Said of a path that Windows would refuse, after the message's first sentence.
inline constexpr char kTooLong[] = "\n\nThe path is longer than the 259 characters that Windows allows.";
// The load of a data file whose path is too long.
inline std::string CannotOpenTooLong(const std::string& path) {
    return "ERROR - could not open history data file '" + path + "'." + kTooLong;
}

// A save that cannot write: the first question of a stretch of failures...
inline std::string ExploreQuestion(const std::string& path) {
    return "ERROR - could not save history data to '" + path + "'.\n\nExplore to the problem?";
}
// ...then the Retry question: while Quellar runs, No keeps the rows for later...
// (`note` says why, as kTooLong does)...
inline std::string RunningRetry(const std::string& path, const std::string& note = "") {
    return "ERROR - could not save history data to '" + path + "'." + note +
           "\n\nRetry?\n\n[NOTE: Unsaved data is kept, and saved with the next entry or at exit]";
}
// ...and at the end it loses them.
inline std::string FinalRetry(const std::string& path, const std::string& note = "") {
    return "ERROR - could not save history data to '" + path + "'." + note +
           "\n\nRetry?\n\n[WARNING: Data may be lost if this problem is not resolved]";
}

} // namespace qt
