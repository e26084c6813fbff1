// The history data file's byte rules: reading records, trimming, the average, appended bytes,
// what an append does first to the file's end, and the paths under the documents folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "history/DataFileFormat.h"
#include "history/DataPaths.h"

namespace {

// Gives the bytes in pieces of `chunk` (chunks of 1 put every CR LF pair across two of the
// reader's refills), and fails instead of ending once `failAt` bytes were given.
struct MemorySource {
    std::string bytes;
    size_t chunk;
    size_t position = 0;
    size_t failAt = std::string::npos;

    static int Read(void* context, char* buffer, int capacity) {
        auto* self = static_cast<MemorySource*>(context);
        if (self->position >= self->failAt) {
            return -1;
        }
        size_t n = std::min({self->chunk, static_cast<size_t>(capacity), self->bytes.size() - self->position});
        n = std::min(n, self->failAt - self->position);
        std::memcpy(buffer, self->bytes.data() + self->position, n);
        self->position += n;
        return static_cast<int>(n);
    }
};

const char* KindLetter(EntryKind kind) {
    switch (kind) {
    case EntryKind::Smoke: return "S";
    case EntryKind::Cheat: return "C";
    case EntryKind::Bulk: return "B";
    }
    return "?";
}

const char* StatusName(RecordStatus status) {
    switch (status) {
    case RecordStatus::Record: return "record";
    case RecordStatus::End: return "end";
    case RecordStatus::StructureError: return "[structure]";
    case RecordStatus::DataError: return "[data]";
    case RecordStatus::ReadError: return "read error";
    }
    return "?";
}

// The records read, as "minutes+letter" words (with "@" and the time for a record that has
// one), then how reading stopped.
std::string ReadAll(const std::string& bytes, size_t chunk, size_t failAt = std::string::npos) {
    MemorySource source{bytes, chunk};
    source.failAt = failAt;
    DataFileReader reader(ByteSource{&source, MemorySource::Read});
    std::string out;
    DataRecord record;
    RecordStatus status;
    int guard = 0;
    while ((status = reader.ReadRecord(&record)) == RecordStatus::Record && ++guard < 100000) {
        out += std::to_string(record.minutes) + KindLetter(record.kind);
        char time[kRecordTimeLength + 1];
        if (HasTime(record.time)) {
            out += FormatRecordTime(record.time, time) ? std::string("@") + time : "@unwritable";
        }
        out += " ";
    }
    out += StatusName(status);
    // Once stopped, it stays stopped the same way.
    EXPECT_EQ(StatusName(reader.ReadRecord(&record)), std::string(StatusName(status)));
    return out;
}

TEST(DataFileReader, ReadsRecordsByTheFileRules) {
    const std::string long259(259, '7');
    struct Case { const char* what; std::string bytes; const char* expected; };
    const Case cases[] = {
        {"empty file", "", "end"},
        {"two records as the save writes them", "42\r\nS\r\n130\r\nC\r\n", "42S 130C end"},
        {"lone LF ends a line too", "42\nS\n5\nB\n", "42S 5B end"},
        {"last kind letter without line end is dropped", "42\r\nS\r\n7\r\nC", "42S end"},
        {"odd number of lines: last line ignored", "42\r\nS\r\n7\r\n", "42S end"},
        {"lone minutes line without line end", "42\r\nS\r\n7", "42S end"},
        {"kind trimmed of spaces and tabs", "1\r\n  S\t\r\n", "1S end"},
        {"empty minutes line reads as 0", "\r\nC\r\n", "0C end"},
        {"negative minutes keep their sign", "-5\r\nS\r\n", "-5S end"},
        {"minutes: leading white space, sign, trailing text", " \t+12abc\r\nS\r\n", "12S end"},
        {"minutes beyond 32 bits take the nearest limit", "99999999999\r\nS\r\n-99999999999\r\nC\r\n",
         "2147483647S -2147483648C end"},
        {"minutes with no digits read as 0", "abc\r\nB\r\n", "0B end"},
        {"lower-case letter is a data error", "1\r\nS\r\n2\r\ns\r\n", "1S [data]"},
        {"the word is a data error", "1\r\nSmoke\r\n", "[data]"},
        {"an empty kind line is a data error", "1\r\n\r\n", "[data]"},
        {"a kind line of only blanks is a data error", "1\r\n \t \r\n", "[data]"},
        {"CR is not trimmed: CR CR LF leaves a CR", "1\r\nS\r\r\n", "[data]"},
        {"vertical tab is not trimmed", "1\r\n\vS\r\n", "[data]"},
        {"line beginning with NUL is a structure error", std::string("1\r\nS\r\n\0\r\nS\r\n", 12), "1S [structure]"},
        {"kind line beginning with NUL", std::string("1\r\n\0S\r\n", 7), "[structure]"},
        {"NUL later in the kind line ends its text", std::string("1\r\nS\0x\r\n", 8), "1S end"},
        {"Ctrl-Z is an ordinary byte, not the end", "1\r\nS\r\n2\x1a\r\nC\r\n", "1S 2C end"},
        // 259 characters make a piece that counts as a line, so the LF after them is a line of
        // its own: the record is "777...", "\n" (an empty kind line).
        {"a long line is read in pieces of 259", long259 + "\r\nS\r\n", "[data]"},
        {"258 characters and the LF make one piece", std::string(258, '8') + "\nS\n", "2147483647S end"},
        // Only a read that wants a character past the last byte reaches the end.
        {"a piece of 259 ending right at the end of the file is used", "1\r\n" + std::string(258, ' ') + "S",
         "1S end"},
    };
    for (const Case& c : cases) {
        for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{1} << 20}) {
            EXPECT_EQ(ReadAll(c.bytes, chunk), c.expected) << c.what << " (chunks of " << chunk << ")";
        }
    }
}

// A time is read only from a minutes line that is exactly the number as the save writes it,
// one space, the time and the line end. Any other text after the number is ignored as it always
// was: the minutes are the same, and a malformed time is never a corruption.
TEST(DataFileReader, ReadsTheTimeOnlyFromAnExactMinutesLine) {
    const std::string t = "2026-12-23T15:04+01:00";
    struct Case { const char* what; std::string bytes; std::string expected; };
    const Case cases[] = {
        {"as the save writes it", "42 " + t + "\r\nS\r\n", "42S@" + t + " end"},
        {"lone LF line ends", "42 " + t + "\nC\n", "42C@" + t + " end"},
        {"negative minutes", "-5 " + t + "\r\nB\r\n", "-5B@" + t + " end"},
        {"minutes past 32 bits still take their limit", "99999999999 " + t + "\r\nS\r\n", "2147483647S@" + t + " end"},
        {"UTC and a zone behind it", "1 2026-06-01T08:00+00:00\r\nS\r\n2 2026-06-01T03:30-04:30\r\nS\r\n",
         "1S@2026-06-01T08:00+00:00 2S@2026-06-01T03:30-04:30 end"},
        {"two spaces", "42  " + t + "\r\nS\r\n", "42S end"},
        {"a tab", "42\t" + t + "\r\nS\r\n", "42S end"},
        {"a sign the save never writes", "+42 " + t + "\r\nS\r\n", "42S end"},
        {"white space before the number", " 42 " + t + "\r\nS\r\n", "42S end"},
        {"no number: the minutes are the year", " " + t + "\r\nS\r\n", "2026S end"},
        {"a space after the time", "42 " + t + " \r\nS\r\n", "42S end"},
        {"a CR that no LF follows", "42 " + t + "\r\r\nS\r\n", "42S end"},
        {"more after the time", "42 " + t + "x\r\nS\r\n", "42S end"},
        {"a day its month lacks", "42 2026-02-29T15:04+01:00\r\nS\r\n", "42S end"},
        {"an offset past 18 hours", "42 2026-12-23T15:04+18:01\r\nS\r\n", "42S end"},
        {"half a time", "42 2026-12-23T1\r\nS\r\n", "42S end"},
        {"a NUL inside the time", std::string("42 2026-12-23\0T15:04+01:00\r\nS\r\n", 31), "42S end"},
        {"only text", "42 words\r\nS\r\n", "42S end"},
        {"a time on the kind line is no letter", "42\r\nS " + t + "\r\n", "[data]"},
        {"a good time does not save a bad kind line", "42 " + t + "\r\ns\r\n", "[data]"},
        {"old and new records mixed", "200\r\nS\r\n42 " + t + "\r\nC\r\n7\r\nB\r\n",
         "200S 42C@" + t + " 7B end"},
    };
    for (const Case& c : cases) {
        for (size_t chunk : {size_t{1}, size_t{7}, size_t{1} << 20}) {
            EXPECT_EQ(ReadAll(c.bytes, chunk), c.expected) << c.what << " (chunks of " << chunk << ")";
        }
    }
}

// The records' minutes, kinds and how the file stops, without their times, and the interval
// that their average sets ("none" when it sets none).
std::string MinutesAndAverage(const std::string& bytes) {
    MemorySource source{bytes, 5};
    DataFileReader reader(ByteSource{&source, MemorySource::Read});
    HistoryAverage average;
    std::string out;
    DataRecord record;
    RecordStatus status;
    while ((status = reader.ReadRecord(&record)) == RecordStatus::Record) {
        average.Add(record.minutes);
        out += std::to_string(record.minutes) + KindLetter(record.kind) + " ";
    }
    int32_t interval = 0;
    out += StatusName(status);
    out += average.Interval(9999999, &interval) ? ", interval " + std::to_string(interval) : ", no interval";
    return out;
}

// Removes from every minutes line the text after its number, as a file written without times
// would hold it.
std::string WithoutTimes(const std::string& bytes) {
    std::string out;
    size_t start = 0;
    for (bool minutesLine = true; start < bytes.size(); minutesLine = !minutesLine) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        std::string line = bytes.substr(start, end - start);
        const size_t space = line.find(' ');
        if (minutesLine && space != std::string::npos) {
            const size_t lineEnd = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 ? 2 : 1;
            line = line.substr(0, space) + line.substr(line.size() - lineEnd);
        }
        out += line;
        start = end;
    }
    return out;
}

// A file with times loads the same records, minutes and average as the same file without
// them, read by the rules that have always ignored the text after the number.
TEST(DataFileReader, TimesChangeNoRecordMinutesOrAverage) {
    const std::string t = " 2026-12-23T15:04+01:00";
    const std::string files[] = {
        "121" + t + "\r\nS\r\n130" + t + "\r\nC\r\n60" + t + "\r\nB\r\n",
        "121\r\nS\r\n130 2026-12-23T25:04+01:00\r\nC\r\n-5" + t + "\nS\n",  // old, malformed, new
        "300" + t + "\r\nS\r\n2147483647 6052-12-31T23:59-18:00\r\nB\r\n200" + t + "\r\nC",
        "200" + t + "\r\nS\r\n125" + t + "\r\nX\r\n",
    };
    const char* const expected[] = {
        "121S 130C 60B end, interval 132",
        "121S 130C -5S end, interval 132",
        "300S 2147483647B end, interval 9999999",
        "200S [data], interval 207",
    };
    for (size_t i = 0; i < std::size(files); ++i) {
        const std::string stripped = WithoutTimes(files[i]);
        ASSERT_EQ(stripped.find("2026"), std::string::npos) << stripped;
        EXPECT_EQ(MinutesAndAverage(files[i]), expected[i]) << files[i];
        EXPECT_EQ(MinutesAndAverage(stripped), expected[i]) << stripped;
    }
}

// The 259-character pieces: the piece boundary decides what is a line.
TEST(DataFileReader, PiecesOf259CountAsLines) {
    // 259 digits then LF: the digits are the minutes line and the lone LF the kind line.
    const std::string digits259 = "1" + std::string(258, '0');
    EXPECT_EQ(ReadAll(digits259 + "\nS\n", 64), "[data]");
    // 518 characters then LF: two pieces of 259 make one record whose kind line is too long.
    EXPECT_EQ(ReadAll(std::string(518, 'S') + "\n", 64), "[data]");
    // A kind line of 258 blanks, S, and LF is cut after 259 characters: "  ...S" trims to "S",
    // and the record after it starts with the lone LF.
    EXPECT_EQ(ReadAll("5\n" + std::string(258, ' ') + "S\n7\nC\n", 64), "5S [data]");
}

TEST(DataFileReader, AFailingReadIsNotTheEnd) {
    const std::string bytes = "42\r\nS\r\n130\r\nC\r\n";
    EXPECT_EQ(ReadAll(bytes, 3, 0), "read error");
    EXPECT_EQ(ReadAll(bytes, 3, 9), "42S read error");
    // A failure right after the last byte is still a failure, not the end.
    EXPECT_EQ(ReadAll(bytes, 3, bytes.size()), "42S 130C read error");
}

TEST(TrimWhitespace, RemovesSpaceTabAndLineFeedOnly) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"  S\t", "S"}, {"\n\tS \n", "S"}, {"S", "S"}, {"", ""}, {" \t\n", ""},
        {"\rS", "\rS"}, {"S\r", "S\r"}, {"\vS\f", "\vS\f"}, {" a b ", "a b"},
    };
    for (const Case& c : cases) {
        char text[32];
        std::strcpy(text, c.in);
        TrimWhitespace(text);
        EXPECT_STREQ(text, c.out) << '"' << c.in << '"';
    }
}

TEST(HistoryAverage, GapsOverTwoHoursPlusSeven) {
    struct Case { std::vector<int32_t> minutes; bool set; int32_t interval; };
    const Case cases[] = {
        {{121, 130, 60}, true, 132},        // (121 + 130) / 2 truncates to 125
        {{120, 120, 5}, false, 0},          // 120 itself does not count
        {{}, false, 0},
        {{121}, true, 128},
        {{-5, 200}, true, 207},             // a negative value is no gap
        {{-2147483647 - 1}, false, 0},
        // Large values neither wrap the sum nor leave the ceiling behind.
        {{2147483647, 2147483647, 2147483647}, true, 9999999},
        {{9999992}, true, 9999999},
        {{9999993}, true, 9999999},
    };
    for (const Case& c : cases) {
        HistoryAverage average;
        for (int32_t m : c.minutes) {
            average.Add(m);
        }
        int32_t interval = -1;
        EXPECT_EQ(average.Interval(9999999, &interval), c.set) << ::testing::PrintToString(c.minutes);
        if (c.set) {
            EXPECT_EQ(interval, c.interval) << ::testing::PrintToString(c.minutes);
        }
    }
}

TEST(RecordWriter, WritesRowsAsTwoCrLfLines) {
    ByteBuffer out;
    AppendRecord(&out, HistoryRecord{42, kNoTime, EntryKind::Smoke, false});
    AppendRecord(&out, HistoryRecord{-5, kNoTime, EntryKind::Cheat, true});
    AppendRecord(&out, HistoryRecord{0, kNoTime, EntryKind::Bulk, false});
    EXPECT_EQ(std::string(out.Data(), out.Size()), "42\r\nS\r\n-5\r\nC\r\n0\r\nB\r\n");
    EXPECT_FALSE(out.Failed());
    // What was written reads back as the same records.
    EXPECT_EQ(ReadAll(std::string(out.Data(), out.Size()), 5), "42S -5C 0B end");
}

TEST(RecordWriter, WritesTheTimeAfterTheMinutes) {
    const RecordTime time = MakeRecordTime({2026, 12, 23}, 15, 4, 60);
    ByteBuffer out;
    AppendRecord(&out, HistoryRecord{42, time, EntryKind::Smoke, false});
    AppendRecord(&out, HistoryRecord{7, kNoTime, EntryKind::Bulk, true});
    AppendRecord(&out, HistoryRecord{0, MakeRecordTime({1999, 1, 2}, 3, 4, -300), EntryKind::Cheat, false});
    AppendRecord(&out, HistoryRecord{5, {INT32_MAX, 0}, EntryKind::Smoke, false}); // no text holds it
    EXPECT_EQ(std::string(out.Data(), out.Size()),
              "42 2026-12-23T15:04+01:00\r\nS\r\n7\r\nB\r\n0 1999-01-02T03:04-05:00\r\nC\r\n5\r\nS\r\n");
    EXPECT_EQ(ReadAll(std::string(out.Data(), out.Size()), 3),
              "42S@2026-12-23T15:04+01:00 7B 0C@1999-01-02T03:04-05:00 5S end");

    // The longest lines written stay within one piece, so each is read as one line.
    ByteBuffer longest;
    const RecordTime last = MakeRecordTime({6052, 12, 31}, 23, 59, -1080);
    for (int32_t minutes : {INT32_MIN, INT32_MAX}) {
        AppendRecord(&longest, HistoryRecord{minutes, last, EntryKind::Cheat, false});
    }
    const std::string bytes(longest.Data(), longest.Size());
    for (size_t start = 0, end; start < bytes.size(); start = end + 1) {
        end = bytes.find('\n', start);
        EXPECT_LT(end - start, static_cast<size_t>(kLinePieceLength)) << bytes.substr(start, end - start);
    }
    EXPECT_EQ(ReadAll(bytes, 4), "-2147483648C@6052-12-31T23:59-18:00 2147483647C@6052-12-31T23:59-18:00 end");
}

TEST(RecordWriter, GrowsPastManyRecords) {
    ByteBuffer out;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        AppendRecord(&out, HistoryRecord{i, kNoTime, EntryKind::Smoke, false});
        expected += std::to_string(i) + "\r\nS\r\n";
    }
    ASSERT_EQ(out.Size(), expected.size());
    EXPECT_EQ(std::string(out.Data(), out.Size()), expected);

    // A move hands the bytes over whole and leaves the source empty and usable.
    ByteBuffer moved;
    moved.Append("x", 1);
    moved = static_cast<ByteBuffer&&>(out);
    EXPECT_EQ(std::string(moved.Data(), moved.Size()), expected);
    EXPECT_EQ(out.Size(), 0u);
    out.Append("1\r\n", 3);
    EXPECT_EQ(std::string(out.Data(), out.Size()), "1\r\n");
}

TEST(RecordWriter, LineEndBeforeTheFirstAppendedRecord) {
    EXPECT_STREQ(LineEndBefore(-1), "");     // empty file
    EXPECT_STREQ(LineEndBefore('\n'), "");
    EXPECT_STREQ(LineEndBefore('\r'), "\n"); // completes the CR LF
    EXPECT_STREQ(LineEndBefore('S'), "\r\n");
    // A hand-edited file without its final line end keeps its last record apart from the new one.
    EXPECT_EQ(ReadAll(std::string("1\r\nS") + LineEndBefore('S') + "2\r\nC\r\n", 4), "1S 2C end");
    EXPECT_EQ(ReadAll(std::string("1\r\nS\r") + LineEndBefore('\r') + "2\r\nC\r\n", 4), "1S 2C end");
}

// What the append does to the end of a file first: the bytes kept, and the line end after them.
std::string Plan(const std::string& bytes, size_t chunk = 3, size_t failAt = std::string::npos) {
    MemorySource source{bytes, chunk};
    source.failAt = failAt;
    const AppendPlan plan = PlanAppend(ByteSource{&source, MemorySource::Read});
    if (!plan.readable) {
        return "unreadable";
    }
    EXPECT_EQ(plan.size, bytes.size());
    return bytes.substr(0, static_cast<size_t>(plan.writeAt)) + "|" + plan.lineEnd;
}

TEST(AppendPlan, ReadiesTheEndOfTheFileForTheRecords) {
    const std::string nul4(4, '\0');
    struct Case { const char* what; std::string bytes; std::string expected; };
    const Case cases[] = {
        {"empty file", "", "|"},
        {"records as the save writes them", "1\r\nS\r\n", "1\r\nS\r\n|"},
        {"lone LF line ends", "1\nS\n", "1\nS\n|"},
        {"a final Ctrl-Z goes", "1\r\nS\r\n\x1a", "1\r\nS\r\n|"},
        {"a kind letter before a final Ctrl-Z comes back", "1\r\nS\x1a", "1\r\nS|\r\n"},
        {"only one Ctrl-Z goes, then the rest is judged", "1\r\nS\r\n\x1a\x1a", "1\r\nS\r\n|"},
        {"a last kind letter without a line end comes back", "1\r\nS\r\n2\r\nC", "1\r\nS\r\n2\r\nC|\r\n"},
        {"a final CR gets its LF", "1\r\nS\r", "1\r\nS\r|\n"},
        {"a timed record without its last line end comes back", "1 2026-12-23T15:04+01:00\r\nS",
         "1 2026-12-23T15:04+01:00\r\nS|\r\n"},
        {"half a timed minutes line is cut", "1\r\nS\r\n2 2026-12-2", "1\r\nS\r\n|"},
        {"a lone minutes line is cut", "1\r\nS\r\n2\r\n", "1\r\nS\r\n|"},
        {"half a minutes line is cut", "1\r\nS\r\n13", "1\r\nS\r\n|"},
        {"half a record whose kind is no letter is cut", "1\r\nS\r\n2\r\nSm", "1\r\nS\r\n|"},
        {"NUL bytes at the end are cut", "1\r\nS\r\n" + nul4, "1\r\nS\r\n|"},
        {"a minutes line then NUL bytes are cut", "1\r\nS\r\n2\r\n" + nul4, "1\r\nS\r\n|"},
        // A record ends inside its physical line when the kind piece is 259 characters long:
        // the rest of that line is the tail, and the record stays whole.
        {"the rest of a line after a 259-character kind piece",
         "1\r\n" + std::string(258, ' ') + "S  \r\n", "1\r\n" + std::string(258, ' ') + "S|"},
        // A kind piece of 258 characters would, with only the CR of its line end written by a
        // crash, become a piece of 259 that ends in a CR, which does not load: it is cut.
        {"a kind piece of 258 characters without its line end is cut",
         "1\r\nS\r\n2\r\nC" + std::string(257, ' '), "1\r\nS\r\n|"},
        {"a kind piece of 257 characters without its line end comes back",
         "1\r\nS\r\n2\r\nC" + std::string(256, ' '), "1\r\nS\r\n2\r\nC" + std::string(256, ' ') + "|\r\n"},
        {"a piece of 259 right at the end is a line of its own, and is cut",
         "1\r\nS\r\n" + std::string(259, '7'), "1\r\nS\r\n|"},
        // A file that reports a corruption keeps every byte; its records follow on a line of their own.
        {"corrupt file: after everything", "1\r\ns\r\n2", "1\r\ns\r\n2|\r\n"},
        {"corrupt file ending in a line end", "1\r\ns\r\n", "1\r\ns\r\n|"},
    };
    for (const Case& c : cases) {
        for (size_t chunk : {size_t{1}, size_t{5}, size_t{1} << 20}) {
            EXPECT_EQ(Plan(c.bytes, chunk), c.expected) << c.what << " (chunks of " << chunk << ")";
        }
    }
    // A file that cannot be read to its end gets no plan, corrupt or not.
    EXPECT_EQ(Plan("1\r\nS\r\n2\r\nC\r\n", 3, 9), "unreadable");
    EXPECT_EQ(Plan("1\r\ns\r\n2\r\nC\r\n", 3, 9), "unreadable");
}

// A tail that the plan completes is one record, given back so that it can join the history.
TEST(AppendPlan, GivesBackTheRecordThatItCompletes) {
    struct Case { const char* what; std::string bytes; bool completes; int32_t minutes; EntryKind kind; bool timed; };
    const Case cases[] = {
        {"a kind letter without its line end", "1\r\nS\r\n2\r\nC", true, 2, EntryKind::Cheat, false},
        {"before a final Ctrl-Z", "1\r\nS\r\n-7\nB\x1a", true, -7, EntryKind::Bulk, false},
        {"with its time", "1\r\nS\r\n3 2026-12-23T15:04+01:00\r\nS", true, 3, EntryKind::Smoke, true},
        {"whole records: nothing to complete", "1\r\nS\r\n", false, 0, EntryKind::Smoke, false},
        {"a lone minutes line is cut, not completed", "1\r\nS\r\n2\r\n", false, 0, EntryKind::Smoke, false},
        {"a corrupt file is never completed", "1\r\ns\r\n2\r\nC", false, 0, EntryKind::Smoke, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource source{c.bytes, 4};
        const AppendPlan plan = PlanAppend(ByteSource{&source, MemorySource::Read});
        ASSERT_TRUE(plan.readable);
        EXPECT_EQ(plan.completes, c.completes);
        if (c.completes) {
            EXPECT_EQ(plan.completed.minutes, c.minutes);
            EXPECT_EQ(plan.completed.kind, c.kind);
            EXPECT_EQ(HasTime(plan.completed.time), c.timed);
        }
    }
}

TEST(DataPaths, ComposedUnderTheDocumentsFolder) {
    struct Case { const char16_t* documents; std::u16string folder; };
    const Case cases[] = {
        {u"C:\\Users\\me\\Documents", u"C:\\Users\\me\\Documents\\[velloran]QuellarData"},
        {u"D:\\", u"D:\\[velloran]QuellarData"}, // a drive root gets no second backslash
        {u"D:\\文档\\", u"D:\\文档\\[velloran]QuellarData"},
        {u"BLEUGH", u"BLEUGH\\[velloran]QuellarData"},
        {u"", u"[velloran]QuellarData"},
    };
    for (const Case& c : cases) {
        const DataPath folder = ComposeDataFolderPath(c.documents);
        EXPECT_TRUE(folder.fits);
        EXPECT_EQ(std::u16string(folder.text), c.folder);
        EXPECT_EQ(std::u16string(ComposeDataFilePath(c.documents).text), c.folder + u"\\Quellar.dta");
        EXPECT_EQ(std::u16string(ComposeBackupFilePath(c.documents).text), c.folder + u"\\Quellar.dta.old.txt");
        EXPECT_EQ(std::u16string(ComposeCutsFilePath(c.documents).text), c.folder + u"\\Quellar.dta.cuts.txt");
    }
}

// Windows' limit counts UTF-16 units: a Chinese character is one (three bytes in UTF-8), a
// character outside the Basic Multilingual Plane two.
TEST(DataPaths, APathFitsUpTo259UnitsAndIsKeptWholePastThem) {
    const std::u16string tail = u"\\[velloran]QuellarData\\Quellar.dta.old.txt"; // 42 units
    const size_t folderLimit = 259 - std::u16string(u"\\[velloran]QuellarData").size();
    const size_t fileLimit = folderLimit - std::u16string(u"\\Quellar.dta").size();
    const size_t backupLimit = fileLimit - std::u16string(u".old.txt").size();
    ASSERT_EQ(backupLimit + tail.size(), 259u);
    for (const std::u16string unit : {u"文", u"d", u"😀"}) {
        for (size_t length : {backupLimit, backupLimit + 1, fileLimit, fileLimit + 1, folderLimit, folderLimit + 1,
                              size_t{259}}) {
            std::u16string documents = u"C:\\";
            while (documents.size() + unit.size() <= length) {
                documents += unit;
            }
            documents.resize(length, u'd'); // a unit pair that would not fit is made up with a plain one
            const DataPath folder = ComposeDataFolderPath(documents.c_str());
            const DataPath file = ComposeDataFilePath(documents.c_str());
            const DataPath backup = ComposeBackupFilePath(documents.c_str());
            const DataPath part = ComposePartPath(backup);
            EXPECT_EQ(folder.fits, length <= folderLimit) << length;
            EXPECT_EQ(file.fits, length <= fileLimit) << length;
            EXPECT_EQ(backup.fits, length <= backupLimit) << length;
            EXPECT_FALSE(part.fits) << length;
            // Every path is there whole, so that a message can name it.
            EXPECT_EQ(std::u16string(backup.text), documents + tail);
            EXPECT_EQ(std::u16string(part.text), documents + tail + u".part");
            EXPECT_STREQ(TooLongNote(backup), backup.fits ? ""
                                                          : "\n\nThe path is longer than the 259 characters that "
                                                            "Windows allows.");
        }
    }
}

// A text longer than the buffer is cut to it, terminated, and never fits again.
TEST(DataPaths, APathLongerThanItsBufferIsCutAndDoesNotFit) {
    const std::u16string documents(kPathTextSize + 10, u'文');
    DataPath path = ComposeDataFilePath(documents.c_str());
    EXPECT_FALSE(path.fits);
    EXPECT_EQ(std::u16string(path.text), documents.substr(0, kPathTextSize - 1));
}

} // namespace
