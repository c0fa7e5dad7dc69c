// SCOPY: a table's structure copied to an empty table or to a field layout listing (.NLX), and
// a listing turned into tables or into a text skeleton (.TXT) of the field names on their rows.
// A failed SCOPY leaves no target file; the source is never changed.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "jax/commands.h"
#include "jax/file_streams.h"
#include "jax/layout_listing.h"
#include "jax/memo_file.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/table_access.h"
#include "platform/dosdir.h"

namespace jax {

namespace {

constexpr size_t kMaxListingLine = 256;
constexpr int kMaxTables = 4;

// ---- Reading a listing line by line ------------------------------------------------------------

class ListingReader {
public:
    int16_t Open(plat::HFILE file) { return in_.Open(file, 0); }
    // The next line without its line end (at most 256 characters); false at the end of the
    // file or at a line beginning with 0x1A.
    bool Next(std::string *line, int16_t *code) {
        *code = in_.Fill(kMaxListingLine + 2);
        if (*code != 0) return false;
        const uint8_t *d = in_.data();
        size_t n = in_.available();
        if (n == 0 || d[0] == kEndOfText) return false;
        size_t length = 0;
        while (length < n && length < kMaxListingLine && d[length] != '\r') ++length;
        line->assign(reinterpret_cast<const char *>(d), length);
        // The position goes just after the line's CR LF.
        size_t p = length;
        for (;;) {
            while (p < in_.available() && in_.data()[p] != '\r') ++p;
            if (p < in_.available() || in_.atFileEnd()) break;
            in_.Consume(p);
            p = 0;
            if ((*code = in_.Fill(kMaxListingLine)) != 0) {
                *code = kErrSeekFailed;
                return false;
            }
        }
        if (p < in_.available()) ++p;
        if (p < in_.available() && in_.data()[p] == '\n') ++p;
        in_.Consume(p);
        return true;
    }

private:
    SourceWindow in_;
};

int16_t ReadHeading(ListingReader &reader) {
    std::string line;
    int16_t code = 0;
    if (!reader.Next(&line, &code)) return code != 0 ? Fail(code) : Fail(kErrNotListing);
    if (line.compare(0, 4, ".NLX") != 0) return Fail(kErrNotListing);
    return 0;
}

// ---- Table to table and table to listing -------------------------------------------------------

int16_t SpaceForCopy(const TableLayout &t, const std::string &target) {
    uint32_t sector = 512;
    int64_t free = ts::DiskFreeBytes(target, &sector);
    if (RoundUpToSectors(2ull * t.header.headerLength, sector) > uint64_t(free < 0 ? 0 : free))
        return Fail(ts::kErrDiskFull);
    return 0;
}

int16_t TableToTable(plat::HFILE source, plat::HFILE target, const std::string &targetName) {
    TableLayout t;
    if (int16_t code = ReadTableLayout(source, &t)) return code;
    if (int16_t code = SpaceForCopy(t, targetName)) return code;
    ts::TableHeader h = t.header;
    ts::StampToday(&h);
    h.recordCount = 0;
    return WriteTableLayout(target, h, t.descriptors);
}

int16_t TableToListing(plat::HFILE source, plat::HFILE target, const std::string &targetName,
                       int textWidth, int column) {
    TableLayout t;
    if (int16_t code = ReadTableLayout(source, &t)) return code;
    if (int16_t code = SpaceForCopy(t, targetName)) return code;
    SinkBuffer out;
    if (int16_t code = out.Open(target)) return Fail(code);
    if (int16_t code = out.Append(kListingHeading, sizeof kListingHeading - 1)) return Fail(code);
    if (int16_t code = out.Append("\r\n", 2)) return Fail(code);
    int row = 1;
    for (const ts::FieldDescriptor &d : t.descriptors) {
        if (d.type == 'M' || d.type == 'L') continue;
        char name[ts::kFieldNameSize + 1] = {};
        std::memcpy(name, d.name, ts::kFieldNameSize);
        char line[kListingLineWidth + 2];
        row += BuildListingLine(name, d.type, d.width, d.decimals, textWidth, column, row, line);
        line[kListingLineWidth] = '\r';
        line[kListingLineWidth + 1] = '\n';
        if (int16_t code = out.Append(line, sizeof line)) return Fail(code);
    }
    const uint8_t end = kEndOfText;
    if (int16_t code = out.Append(&end, 1)) return Fail(code);
    if (int16_t code = out.Flush()) return Fail(code);
    return 0;
}

// ---- Listing to text ---------------------------------------------------------------------------

int16_t ListingToText(plat::HFILE source, plat::HFILE target) {
    ListingReader reader;
    if (int16_t code = reader.Open(source)) return Fail(code);
    if (int16_t code = ReadHeading(reader)) return code;
    struct Named {
        int row;
        std::string name;
    };
    std::vector<Named> names;
    std::string line;
    int16_t code = 0;
    while (reader.Next(&line, &code)) {
        ListingLine l;
        if (!ParseListingLine(line.data(), line.size(), &l)) continue;
        char name[16] = {};
        std::memcpy(name, l.name.data(), std::min<size_t>(l.name.size(), 11));
        if (ts::CheckFieldName(name) != 0) return StoreCode();
        names.push_back({l.row, name});
    }
    if (code != 0) return Fail(code);
    // Fields on the same row keep their listing order.
    std::stable_sort(names.begin(), names.end(), [](const Named &a, const Named &b) { return a.row < b.row; });
    SinkBuffer out;
    if (int16_t c = out.Open(target)) return Fail(c);
    int previous = 0;
    for (const Named &n : names) {
        for (int i = previous + 1; i < n.row; ++i) {
            if (int16_t c = out.Append("\r\n", 2)) return Fail(c);
        }
        if (int16_t c = out.Append(n.name.data(), n.name.size())) return Fail(c);
        if (int16_t c = out.Append("\r\n", 2)) return Fail(c);
        previous = std::max(previous, n.row);
    }
    const uint8_t end = kEndOfText;
    if (int16_t c = out.Append(&end, 1)) return Fail(c);
    if (int16_t c = out.Flush()) return Fail(c);
    return 0;
}

// ---- Listing to tables -------------------------------------------------------------------------

// One field of a target table, in a work block of 128 of them.
struct ListingField {
    char name[ts::kFieldNameSize];
    char type;
    uint8_t width;
    uint8_t decimals;
    uint8_t flags;
    uint8_t spare[3];
};
static_assert(sizeof(ListingField) == 18);

struct TargetTable {
    ts::WorkBlock block;
    int count = 0;
    uint32_t recordLength = 1;
    ListingField *fields() const { return reinterpret_cast<ListingField *>(block.data()); }
    // The field of that name among the first `upTo` fields, or -1.
    int Find(std::string_view name, int upTo) const {
        return FindField(std::span<const ListingField>(fields(), size_t(upTo)), name);
    }
    bool Has(std::string_view name, int upTo) const { return Find(name, upTo) >= 0; }
};

class TableBuilder {
public:
    int16_t Start() { return NewTable(); }

    // A counted line of the listing.
    int16_t Line(const ListingLine &l) {
        char name[16] = {};
        std::memcpy(name, l.name.data(), std::min<size_t>(l.name.size(), 11));
        if (ts::CheckFieldName(name) != 0) return StoreCode();
        char type = l.type >= 'a' ? char(l.type - 'a' + 'A') : l.type;
        std::string width = std::to_string(l.width);
        if (ts::CheckFieldDefinition(type, width, l.decimals) != 0) return StoreCode();
        ListingField f{};
        f.type = type;
        f.width = static_cast<uint8_t>(l.width);
        f.decimals = static_cast<uint8_t>(ts::TextToInteger(l.decimals));
        f.flags = l.flags;
        // Either reference bit makes a line a reference to a field written earlier; only a line
        // without both adds a field.
        if ((l.flags & kFlagReference) != 0) return Reference(name, l.repeat);
        if (pendingNew_) {
            pendingNew_ = false;
            if (int16_t c = NewTable()) return c;
        }
        TargetTable *before = &tables_[size_t(current_)];
        int known = before->count;
        if (l.repeat == 0) {
            if (before->Has(name, known)) return Fail(kErrFieldNameTaken);
            std::memcpy(f.name, name, std::strlen(name));
            if (int16_t c = Add(f)) return c;
        } else {
            for (int k = 1; k <= l.repeat + 1; ++k) {
                std::string numbered = std::string(name) + std::to_string(k);
                if (numbered.size() > 10) return Fail(kErrNumberedNameLong);
                if (before->Has(numbered.c_str(), known)) return Fail(kErrFieldNameTaken);
                if (k > 1) {
                    if (int16_t c = CheckFull()) return c;
                }
                std::memset(f.name, 0, sizeof f.name);
                std::memcpy(f.name, numbered.data(), numbered.size());
                if (int16_t c = Add(f)) return c;
            }
        }
        return CheckFull();
    }

    int used() const { return current_ + 1; }
    const TargetTable &table(int t) const { return tables_[size_t(t)]; }

private:
    int16_t NewTable() {
        if (current_ + 1 >= kMaxTables) return Fail(kErrTooManyTables);
        ++current_;
        TargetTable &t = tables_[size_t(current_)];
        t.block = ts::WorkBlock(ts::kMaxFields * sizeof(ListingField));
        if (!t.block.ok()) return Fail(ts::kErrNoMemory);
        return 0;
    }

    int16_t Add(const ListingField &f) {
        if (pendingNew_) {
            pendingNew_ = false;
            if (int16_t c = NewTable()) return c;
        }
        TargetTable &t = tables_[size_t(current_)];
        t.fields()[t.count++] = f;
        t.recordLength += f.width;
        return 0;
    }

    // A full table takes no more fields: one of 128 fields hands the next field to a new table;
    // one whose record length reached 4000 hands over its last field at once.
    int16_t CheckFull() {
        TargetTable &t = tables_[size_t(current_)];
        if (t.count > 0 && t.recordLength >= ts::kMaxRecordLength) {
            ListingField last = t.fields()[--t.count];
            t.recordLength -= last.width;
            if (int16_t c = NewTable()) return c;
            pendingNew_ = false;
            return Add(last);
        }
        if (t.count >= ts::kMaxFields) pendingNew_ = true;
        return 0;
    }

    int16_t Reference(const char *name, int repeat) {
        for (int k = repeat == 0 ? 0 : 1; k <= repeat; ++k) {
            std::string wanted = k == 0 ? std::string(name) : std::string(name) + std::to_string(k);
            if (wanted.size() > 10) return Fail(kErrNumberedNameLong);
            // Names are unique within a table: the one field of that name must be referable.
            bool found = false;
            for (int t = 0; t <= current_ && !found; ++t) {
                const TargetTable &tt = tables_[size_t(t)];
                int i = tt.Find(wanted, tt.count);
                found = i >= 0 && (tt.fields()[i].flags & kFlagReferable) != 0;
            }
            if (!found) return Fail(kErrBadReference);
        }
        return 0;
    }

    TargetTable tables_[kMaxTables];
    int current_ = -1;
    bool pendingNew_ = false;
};

// Table t of a listing's target: the target's name with its last character replaced by the
// t-th character of "FXYZ" (FORM.DBF, FORM.DBX, FORM.DBY, FORM.DBZ).
std::string TableName(const std::string &target, int t) {
    std::string name = target;
    if (t > 0 && !name.empty()) name.back() = "FXYZ"[t];
    return name;
}

int16_t WriteTargetTable(plat::HFILE file, const TargetTable &t) {
    std::vector<ts::FieldDescriptor> ds;
    for (int i = 0; i < t.count; ++i) {
        const ListingField &f = t.fields()[i];
        char name[ts::kFieldNameSize + 1] = {};
        std::memcpy(name, f.name, ts::kFieldNameSize);
        ds.push_back(NewDescriptor(name, f.type, f.width, f.decimals));
    }
    ts::TableHeader h;
    ts::StampToday(&h);
    h.headerLength = ts::HeaderLengthFor(t.count);
    // A table left without fields gets the record length of one without fields.
    h.recordLength = static_cast<uint16_t>(t.count == 0 ? 0 : t.recordLength);
    return WriteTableLayout(file, h, ds);
}

// Writes the first table into `first` and the further ones under their own names; `placed`
// gets the names of those further tables, which the caller deletes should the first fail.
int16_t ListingToTables(plat::HFILE source, CommandFile &first, const std::string &targetName,
                        std::vector<std::string> *placed) {
    ListingReader reader;
    if (int16_t code = reader.Open(source)) return Fail(code);
    if (int16_t code = ReadHeading(reader)) return code;
    TableBuilder builder;
    if (int16_t code = builder.Start()) return code;
    std::string line;
    int16_t code = 0;
    while (reader.Next(&line, &code)) {
        ListingLine l;
        if (!ParseListingLine(line.data(), line.size(), &l)) continue;
        if (int16_t c = builder.Line(l)) return c;
    }
    if (code != 0) return Fail(code);
    if (int16_t c = WriteTargetTable(first.get(), builder.table(0))) return c;
    CommandFile more[kMaxTables];
    for (int t = 1; t < builder.used(); ++t) {
        if (int16_t c = more[t].Create(TableName(targetName, t), ts::FileRole::SecondFile)) return c;
        if (int16_t c = WriteTargetTable(more[t].get(), builder.table(t))) return c;
    }
    // The further tables take the place of any earlier ones of their names (a new file of the
    // first name is what the command makes), before the first table takes its name.
    for (int t = 1; t < builder.used(); ++t) {
        more[t].Keep(plat::Placement::Replace);
        if (!more[t].Close()) return Fail(ts::kErrWrite);
        placed->push_back(TableName(targetName, t));
    }
    return 0;
}

}  // namespace

static int16_t CopyStructure(const std::string &source, const std::string &target, ScopyKinds kinds,
                             int16_t lineWidth, int16_t column) {
    if (source == target) return Fail(kErrSameFile);
    if (ts::FileExists(target)) return Fail(kErrTargetExists);
    CommandFile in, out;
    if (int16_t code = in.Open(source, ts::OpenMode::ReadShared, ts::FileRole::Table)) return code;
    if (int16_t code = out.Create(target, ts::FileRole::SecondFile)) return code;
    int16_t code = 0;
    std::vector<std::string> placed;
    switch (kinds) {
    case ScopyKinds::TableToTable: code = TableToTable(in.get(), out.get(), target); break;
    case ScopyKinds::TableToListing:
        code = TableToListing(in.get(), out.get(), target, lineWidth - column, column);
        break;
    case ScopyKinds::ListingToText: code = ListingToText(in.get(), out.get()); break;
    case ScopyKinds::ListingToTable: code = ListingToTables(in.get(), out, target, &placed); break;
    }
    if (code == 0) {
        out.Keep();
        if (!out.Close()) code = Fail(ts::kErrWrite);
    }
    if (code != 0) {
        // A failed SCOPY leaves no target, the further tables of a listing included.
        for (const std::string &name : placed) plat::DeleteFile(name);
        return code;
    }
    ReportStatus("\n\nSCOPY completed.\n");
    return 0;
}

int16_t StructureCopy(const char *sourceName, const char *targetName, ScopyKinds kinds,
                      int16_t lineWidth, int16_t column) {
    std::string source = sourceName, target = targetName;
    Upper(source.data());
    Upper(target.data());
    auto copy = [&] { return CopyStructure(source, target, kinds, lineWidth, column); };
    // An empty copy of a memo table keeps the version that marks its memo fields, so it gets an
    // empty memo file of its own.
    if (kinds == ScopyKinds::TableToTable) return WriteWithMemoFile(source, target, MemoContents::Empty, copy);
    return copy();
}

}  // namespace jax
