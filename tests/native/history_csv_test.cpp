// The history as comma-separated values: the header, one line per record of the data file
// and then of the records still waiting, the fields of timed and untimed records, and what a
// data file that does not load, a failing read and a failing write give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "history/HistoryCsv.h"

namespace {

const char kHeader[] = "Number,Date,Time,Offset,Date and Time,UTC,Minutes,Kind\r\n";

// The data file's bytes, failing instead of ending once `failAt` bytes were given.
struct FileBytes {
    std::string bytes;
    size_t failAt = std::string::npos;
    size_t position = 0;
    static int Read(void* context, char* buffer, int capacity) {
        FileBytes& self = *static_cast<FileBytes*>(context);
        if (self.position >= self.failAt) {
            return -1;
        }
        size_t n = std::min(static_cast<size_t>(capacity), self.bytes.size() - self.position);
        n = std::min(n, self.failAt - self.position);
        std::memcpy(buffer, self.bytes.data() + self.position, n);
        self.position += n;
        return static_cast<int>(n);
    }
};

// Keeps every piece, and refuses them from the `refuseFrom`-th on.
struct Pieces {
    std::vector<std::string> taken;
    size_t refuseFrom = SIZE_MAX;
    static bool Write(void* context, const char* bytes, size_t length) {
        Pieces& self = *static_cast<Pieces*>(context);
        if (self.taken.size() >= self.refuseFrom) {
            return false;
        }
        self.taken.emplace_back(bytes, length);
        return true;
    }
    std::string All() const {
        std::string all;
        for (const std::string& piece : taken) {
            all += piece;
        }
        return all;
    }
};

struct Result {
    CsvStatus status;
    std::string text;
};

Result Csv(FileBytes* file, const std::string& waiting, Pieces* pieces) {
    ByteSource source{file, FileBytes::Read};
    const CsvStatus status = WriteHistoryCsv(file ? &source : nullptr, waiting.data(), waiting.size(),
                                             ByteSink{pieces, Pieces::Write});
    return {status, pieces->All()};
}

Result Csv(const char* file, const std::string& waiting) {
    FileBytes bytes{file ? file : ""};
    Pieces pieces;
    return Csv(file ? &bytes : nullptr, waiting, &pieces);
}

TEST(HistoryCsv, TheDataFilesRecordsThenTheWaitingOnesEachOnALineOfItsOwn) {
    const char file[] =
        "42 2026-12-23T15:04+01:00\r\nS\r\n"
        "130\r\nC\r\n"                              // stored before times were kept
        "-5 2027-01-01T00:00+00:00\r\nB\r\n"        // hand-edited minutes; UTC itself
        "7 2026-03-09T23:59-05:30\r\nS\r\n"         // UTC on the next day
        "8 2026-03-01T00:30+01:00\n  S\t\n"         // UTC on the day before, in February; lone LFs, a padded kind
        "9999999 0001-01-01T00:00+18:00\r\nC\r\n"   // UTC in year 0
        "1 6052-12-31T23:59-18:00\r\nS\r\n"         // UTC past the last local year
        "3 2026-12-23T15:04\r\nS\r\n";              // a minutes line with more than a number: no time
    const std::string waiting = "12 2026-12-23T18:30-05:00\r\nB\r\n0\r\nS\r\n";
    const Result csv = Csv(file, waiting);
    EXPECT_EQ(csv.status, CsvStatus::Done);
    EXPECT_EQ(csv.text, std::string(kHeader) +
                            "1,2026-12-23,15:04,UTC+01:00,2026-12-23T15:04:00,2026-12-23T14:04:00Z,42,Smoke\r\n"
                            "2,,,,,,130,Cheat\r\n"
                            "3,2027-01-01,00:00,UTC+00:00,2027-01-01T00:00:00,2027-01-01T00:00:00Z,-5,Bulk\r\n"
                            "4,2026-03-09,23:59,UTC-05:30,2026-03-09T23:59:00,2026-03-10T05:29:00Z,7,Smoke\r\n"
                            "5,2026-03-01,00:30,UTC+01:00,2026-03-01T00:30:00,2026-02-28T23:30:00Z,8,Smoke\r\n"
                            "6,0001-01-01,00:00,UTC+18:00,0001-01-01T00:00:00,0000-12-31T06:00:00Z,9999999,Cheat\r\n"
                            "7,6052-12-31,23:59,UTC-18:00,6052-12-31T23:59:00,6053-01-01T17:59:00Z,1,Smoke\r\n"
                            "8,,,,,,3,Smoke\r\n"
                            "9,2026-12-23,18:30,UTC-05:00,2026-12-23T18:30:00,2026-12-23T23:30:00Z,12,Bulk\r\n"
                            "10,,,,,,0,Smoke\r\n");
}

TEST(HistoryCsv, NoDataFileOrAnEmptyOneGivesTheWaitingRecordsAlone) {
    for (const char* file : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(file ? "an empty data file" : "no data file");
        EXPECT_EQ(Csv(file, "").text, kHeader);
        EXPECT_EQ(Csv(file, "5\r\nC\r\n").text, std::string(kHeader) + "1,,,,,,5,Cheat\r\n");
    }
}

// The end of a file that a kill cut short: a last record that lacks only its line end is the
// file's, since the next append completes it; a lone minutes line is not a record.
TEST(HistoryCsv, ALastRecordThatLacksOnlyItsLineEndCountsALoneMinutesLineDoesNot) {
    struct Case {
        const char* file;
        const char* lines;
    };
    const Case cases[] = {
        {"42\r\nS\r\n7\r\nC", "1,,,,,,42,Smoke\r\n2,,,,,,7,Cheat\r\n3,,,,,,5,Bulk\r\n"},
        {"42\r\nS\r\n7\r\nC\r", "1,,,,,,42,Smoke\r\n2,,,,,,7,Cheat\r\n3,,,,,,5,Bulk\r\n"},
        {"42\r\nS\r\n13", "1,,,,,,42,Smoke\r\n2,,,,,,5,Bulk\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Csv(c.file, "5\r\nB\r\n").text, std::string(kHeader) + c.lines);
    }
}

// Records past the size of one piece: the text arrives whole, in order, in several pieces.
TEST(HistoryCsv, ALongHistoryComesInPiecesThatAddUpToIt) {
    std::string file;
    std::string expected = kHeader;
    for (int i = 1; i <= 3000; ++i) {
        file += std::to_string(i) + " 2026-12-23T15:04+01:00\r\nS\r\n";
        expected += std::to_string(i) + ",2026-12-23,15:04,UTC+01:00,2026-12-23T15:04:00,2026-12-23T14:04:00Z," +
                    std::to_string(i) + ",Smoke\r\n";
    }
    FileBytes bytes{file};
    Pieces pieces;
    const Result csv = Csv(&bytes, "7\r\nB\r\n", &pieces);
    EXPECT_EQ(csv.status, CsvStatus::Done);
    EXPECT_EQ(csv.text, expected + "3001,,,,,,7,Bulk\r\n");
    EXPECT_GT(pieces.taken.size(), 10u);
}

TEST(HistoryCsv, ADataFileThatDoesNotLoadAReadThatFailsAndAWriteThatFailsStopIt) {
    struct Case {
        const char* what;
        std::string file;
        size_t failAt;
        size_t refuseFrom;
        CsvStatus status;
    };
    const std::string good = "42\r\nS\r\n";
    std::string many;
    for (int i = 0; i < 1000; ++i) {
        many += good;
    }
    const Case cases[] = {
        {"a kind that is none", good + "42\r\ns\r\n", std::string::npos, SIZE_MAX, CsvStatus::Corrupt},
        {"a line that begins with NUL", good + std::string("\0\r\nS\r\n", 6), std::string::npos, SIZE_MAX,
         CsvStatus::Corrupt},
        {"a read that fails", many, 3000, SIZE_MAX, CsvStatus::ReadFailed},
        {"the first piece refused", good, std::string::npos, 0, CsvStatus::WriteFailed},
        {"a later piece refused", many, std::string::npos, 1, CsvStatus::WriteFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileBytes bytes{c.file, c.failAt};
        Pieces pieces;
        pieces.refuseFrom = c.refuseFrom;
        EXPECT_EQ(Csv(&bytes, "5\r\nC\r\n", &pieces).status, c.status);
    }
}

} // namespace
