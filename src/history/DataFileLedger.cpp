// What this run knows of the files at the data file's path, and what an append owes the one it
// finds there; window-free.
#include "history/DataFileLedger.h"

#include <cstring>

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.volume == b.volume && a.index == b.index;
}

namespace {

const KnownFile* Find(const DataFileLedger& ledger, const FileIdentity& identity) {
    for (const KnownFile& file : ledger.files) {
        if (SameFile(file.identity, identity)) {
            return &file;
        }
    }
    return nullptr;
}

} // namespace

bool EndAsLastLeft(const DataFileMark& mark, const FoundFile& found) {
    return mark.set && mark.size == found.size && mark.writeTime != 0 && mark.writeTime == found.writeTime &&
           found.last != nullptr && std::memcmp(mark.last, found.last, sizeof mark.last) == 0;
}

AppendDecision DecideAppend(const DataFileLedger& ledger, const FoundFile& found, size_t waiting) {
    // Where the file system tells no identity, an empty file holds nothing to double.
    const bool owedHere = SameFile(ledger.created, found.identity) || (!ledger.created.known && !found.identity.known);
    if (found.createdNow || (ledger.owedWhole && owedHere && found.size == 0)) {
        return {true, 0, false};
    }
    const KnownFile* known = Find(ledger, found.identity);
    const bool asLeft = SameFile(ledger.mark.identity, found.identity) && EndAsLastLeft(ledger.mark, found);
    return {false, known != nullptr ? known->records : waiting, !asLeft};
}

void NoteLoadedFile(DataFileLedger* ledger, const FileIdentity& identity, size_t records) {
    *ledger = DataFileLedger{};
    ledger->files[0] = {identity, records};
}

void NoteAppended(DataFileLedger* ledger, const FileIdentity& identity, size_t records, const DataFileMark& mark) {
    // The file comes first; the others keep their order behind it, the oldest dropping out.
    int from = kKnownFiles - 1;
    for (int i = 0; i < kKnownFiles; ++i) {
        if (SameFile(ledger->files[i].identity, identity)) {
            from = i;
            break;
        }
    }
    for (int i = from; i > 0; --i) {
        ledger->files[i] = ledger->files[i - 1];
    }
    ledger->files[0] = {identity, records};
    if (ledger->owedWhole && SameFile(ledger->created, identity)) {
        ledger->owedWhole = false;
    }
    ledger->mark = mark;
}

void NoteUnfilledFile(DataFileLedger* ledger, const FileIdentity& identity, bool gone) {
    ledger->owedWhole = !gone;
    ledger->created = identity;
    ledger->mark.set = false;
}

void ForgetRecordsFrom(DataFileLedger* ledger, size_t count) {
    for (KnownFile& file : ledger->files) {
        if (file.records > count) {
            file.records = count;
        }
    }
}

void NoteRecordInserted(DataFileLedger* ledger, size_t index) {
    for (KnownFile& file : ledger->files) {
        if (file.identity.known && file.records > index) {
            ++file.records;
        }
    }
}
