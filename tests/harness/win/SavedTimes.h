// The times that the real Quellar.exe writes on its records' minutes lines, checked against
// this machine's clock and then taken out, so that the end-to-end tests compare the rest of
// the bytes exactly.
#pragma once

#include <string>

namespace qt {

// The data file's bytes with the time taken out of every record from the offset `from` on,
// after checking it: each of those records must carry one, in the form
// "NUMBER YYYY-MM-DDThh:mm+hh:mm" with a real date, within a few minutes of now on the local
// clock and with the local clock's present offset from UTC. A record that fails is reported
// as a test failure and left as it is. The bytes before `from` are kept as they are.
std::string NewTimesRemoved(const std::string& bytes, size_t from);

} // namespace qt
