// IMPORT: the records of an SDF, delimited, merge or LUX file appended to a table. With the +
// mark the file opens with a structure header that describes its fields: a missing table is
// created from it, an existing one receives the fields whose names match.
//
// Records are appended after the table's last record and counted only when the whole import has
// succeeded: after a failure the bytes beyond the old record count are not part of the table.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "jax/commands.h"
#include "jax/file_streams.h"
#include "jax/import_lines.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/structure_header.h"
#include "jax/table_edit.h"
#include "jax/table_access.h"
#include "platform/endian.h"

namespace jax {

namespace {


enum Format { kSdf = 1, kMerge = 5, kLux = 6, kAbdl = 10, kAcdl = 11 };

constexpr size_t kHeaderWindow = 64 * 1024;
constexpr size_t kMergeBraceSearch = 512;

// Appends records at the end of a table, counting the space they take against the free space
// of its drive, and puts them into the record count at the end. Unless it finishes, the table is
// cut back to what it was (jax/table_edit.h).
class RecordAppender {
public:
    int16_t Open(plat::HFILE table, const ts::TableHeader &header, uint64_t freeSpace) {
        table_ = table;
        header_ = header;
        free_ = freeSpace;
        if (!ts::HoldsCountedRecords(table, header)) return StoreCode();
        edit_ = std::make_unique<TableEdit>(table);
        if (int16_t code = edit_->Begin(ts::RecordOffset(header, header.recordCount + 1))) return code;
        if (plat::SeekFile(table, int64_t(ts::RecordOffset(header, header.recordCount + 1)),
                           plat::SeekFrom::Start) < 0)
            return Fail(ts::kErrWrite);
        if (int16_t code = out_.Open(table)) return Fail(code);
        return 0;
    }
    int16_t Append(const uint8_t *record) {
        // Only the bytes being added are weighed against the free space: the table's own bytes
        // are on the disk already.
        total_ += header_.recordLength;
        if (total_ >= free_) return Fail(ts::kErrDiskFull);
        if (int16_t code = out_.Append(record, header_.recordLength)) return Fail(code);
        ++added_;
        ReportProgress(static_cast<int32_t>(added_), 0);
        return 0;
    }
    int16_t Finish() {
        if (int16_t code = out_.Flush()) return Fail(code);
        header_.recordCount += added_;
        ts::StampToday(&header_);
        if (int16_t code = edit_->WriteHeader(header_)) return code;
        edit_->Commit();
        return 0;
    }
    const ts::TableHeader &header() const { return header_; }

private:
    plat::HFILE table_ = plat::kNoFile;
    ts::TableHeader header_;
    uint64_t free_ = 0, total_ = 0;
    uint32_t added_ = 0;
    SinkBuffer out_;
    std::unique_ptr<TableEdit> edit_;
};

// The fields a structure header describes, checked as new fields are, with their places in a
// record of that layout.
struct HeaderLayout {
    std::vector<ts::FieldDescriptor> descriptors;
    std::vector<RecordField> fields;
    uint32_t recordLength = 1;
};

int16_t CheckHeader(const std::vector<StructureEntry> &entries, HeaderLayout *layout) {
    for (const StructureEntry &e : entries) {
        char name[16] = {};
        std::memcpy(name, e.name.data(), std::min<size_t>(e.name.size(), 11));
        if (ts::CheckFieldName(name) != 0) return StoreCode();
        if (ts::CheckFieldDefinition(e.type, e.width, e.decimals) != 0) return StoreCode();
        uint8_t width = static_cast<uint8_t>(ts::TextToInteger(e.width));
        uint8_t decimals = static_cast<uint8_t>(ts::TextToInteger(e.decimals));
        layout->descriptors.push_back(NewDescriptor(name, e.type, width, decimals));
        layout->recordLength += width;
    }
    if (layout->recordLength > ts::kMaxRecordLength) return Fail(ts::kErrRecordLength);
    layout->fields = RecordFieldsOf(layout->descriptors);
    return 0;
}

// Creates the table a structure header describes: version 3, no date, no records.
int16_t CreateFromHeader(CommandFile *table, const std::string &name, const HeaderLayout &layout,
                         TableLayout *created) {
    // The new table takes its name only when the whole import has succeeded.
    if (int16_t code = table->Create(name, ts::FileRole::SecondFile)) return code;
    ts::TableHeader h;
    h.headerLength = ts::HeaderLengthFor(static_cast<int>(layout.descriptors.size()));
    h.recordLength = static_cast<uint16_t>(layout.recordLength);
    if (int16_t code = WriteTableLayout(table->get(), h, layout.descriptors)) return code;
    created->header = h;
    created->fieldCount = static_cast<int>(layout.descriptors.size());
    created->descriptors = layout.descriptors;
    created->fields = layout.fields;
    return 0;
}

// For each header field, the table field of the same name (-1 when there is none).
struct FieldMatch {
    std::vector<int> target;
};

int16_t MatchFields(const HeaderLayout &header, const TableLayout &table, FieldMatch *match) {
    bool any = false;
    for (const ts::FieldDescriptor &h : header.descriptors) {
        int found = FindField(table, std::string_view(h.name, strnlen(h.name, ts::kFieldNameSize)));
        match->target.push_back(found);
        any = any || found >= 0;
    }
    return any ? 0 : Fail(kErrNoCommonField);
}

// How the records of the file are laid out: straight into the table, or through a work record
// of the structure header's layout whose matched fields are copied over.
struct Reading {
    const std::vector<RecordField> *fields = nullptr;  // the layout the reader fills
    size_t fieldLimit = SIZE_MAX;
    const FieldMatch *match = nullptr;                 // null: the reader fills the table record
    const TableLayout *table = nullptr;
    uint32_t workLength = 0;
};

class ImportRun {
public:
    ImportRun(SourceWindow &in, RecordAppender &out, const Reading &reading)
        : in_(in), out_(out), r_(reading) {}

    // Reads records with `readOne(data, n, record, step)` until the source ends.
    template <typename ReadOne>
    int16_t Run(size_t window, ReadOne readOne) {
        const uint16_t length = out_.header().recordLength;
        ts::WorkBlock target(length), work(std::max<uint32_t>(r_.workLength, 1));
        if (!target.ok() || !work.ok()) return Fail(ts::kErrNoMemory);
        uint8_t *fill = r_.match != nullptr ? work.data() : target.data();
        size_t fillLength = r_.match != nullptr ? r_.workLength : length;
        for (;;) {
            if (int16_t code = in_.Fill(window)) return Fail(code);
            std::memset(fill, ' ', fillLength);
            ImportStep step;
            size_t n = std::min(in_.available(), window);
            if (int16_t code = readOne(in_.data(), n, in_.atFileEnd() && n == in_.available(), fill, &step))
                return Fail(code);
            if (step.end) return 0;
            in_.Consume(step.consumed);
            if (r_.match != nullptr) {
                std::memset(target.data(), ' ', length);
                for (size_t i = 0; i < r_.match->target.size(); ++i) {
                    int t = r_.match->target[i];
                    if (t >= 0) CopyFieldValue(work.data(), (*r_.fields)[i], target.data(), r_.table->fields[size_t(t)]);
                }
            }
            if (int16_t code = out_.Append(target.data())) return code;
        }
    }

private:
    SourceWindow &in_;
    RecordAppender &out_;
    Reading r_;
};

uint64_t FreeSpaceOf(const std::string &name) {
    int64_t free = ts::DiskFreeBytes(name);
    return free < 0 ? 0 : uint64_t(free);
}

// The text formats and the merge format: everything but LUX.
int16_t ImportRecords(CommandFile &source, const std::string &tableName, int format, bool mark) {
    SourceWindow in;
    if (int16_t code = in.Open(source.get(), 0)) return Fail(code);
    if (format == kMerge) {
        // A file with the merge header starts its document text where the header says.
        if (int16_t code = in.Fill(8)) return Fail(code);
        if (in.available() >= 8 && std::memcmp(in.data(), kMergeHeader, 4) == 0) {
            uint32_t start = plat::LoadU32(in.data() + 4);
            if (int16_t code = in.Open(source.get(), start)) return Fail(code);
        }
    }

    bool exists = ts::FileExists(tableName);
    CommandFile table;
    TableLayout layout;
    if (exists || !mark) {
        if (int16_t code = table.Open(tableName, ts::OpenMode::ReadWriteExclusive, ts::FileRole::SecondFile))
            return code;
        if (int16_t code = ReadTableLayout(table.get(), &layout)) return code;
    }
    uint64_t freeSpace = FreeSpaceOf(tableName);

    HeaderLayout header;
    FieldMatch match;
    Reading reading;
    reading.fields = &layout.fields;
    if (mark) {
        std::vector<StructureEntry> entries;
        size_t used = 0;
        if (int16_t code = in.Fill(kHeaderWindow)) return Fail(code);
        int16_t code = format == kMerge
                           ? ParseMergeStructureHeader(in.data(), in.available(), &entries, &used)
                           : ParseTextStructureHeader(in.data(), in.available(), &entries, &used);
        if (code != 0) return Fail(code);
        in.Consume(used);
        if (int16_t c = CheckHeader(entries, &header)) return c;
        // A header of no entries has no field to take a value: nothing could be imported, and
        // a table created from it would have records but no fields.
        if (header.descriptors.empty()) return Fail(kErrNoCommonField);
        if (!exists) {
            if (int16_t c = CreateFromHeader(&table, tableName, header, &layout)) return c;
        } else {
            if (format == kSdf && header.recordLength != layout.header.recordLength)
                return Fail(kErrSdfLineEnd);
            if (int16_t c = MatchFields(header, layout, &match)) return c;
            reading.fields = &header.fields;
            reading.match = &match;
            reading.table = &layout;
            // Every field of the header is read into the work record, whatever the number of
            // the table's fields: a matched field late in the header is not lost.
            reading.workLength = header.recordLength;
        }
    } else if (format == kMerge) {
        if (int16_t code = in.Fill(kMergeBraceSearch)) return Fail(code);
        size_t n = std::min(in.available(), kMergeBraceSearch);
        if (std::memchr(in.data(), '{', n) != nullptr) return Fail(kErrNeedsMark);
    }

    RecordAppender out;
    if (int16_t code = out.Open(table.get(), layout.header, freeSpace)) return code;
    ImportRun run(in, out, reading);
    const std::vector<RecordField> &fields = *reading.fields;
    int16_t code = 0;
    switch (format) {
    case kSdf: {
        size_t lineLength = (reading.match != nullptr ? reading.workLength : layout.header.recordLength) - 1u;
        code = run.Run(lineLength + 2, [&](const uint8_t *d, size_t n, bool atEnd, uint8_t *rec,
                                          ImportStep *step) {
            return ReadSdfLine(d, n, atEnd, lineLength, rec, step);
        });
        break;
    }
    case kMerge:
        code = run.Run(kMaxImportLine, [&](const uint8_t *d, size_t n, bool, uint8_t *rec, ImportStep *step) {
            return ReadMergeRecord(d, n, fields, rec, step);
        });
        break;
    default: {
        char separator = format == kAbdl ? ' ' : ',';
        code = run.Run(kMaxImportLine, [&](const uint8_t *d, size_t n, bool, uint8_t *rec, ImportStep *step) {
            return ReadDelimitedRecord(d, n, fields, reading.fieldLimit, separator, rec, step);
        });
        break;
    }
    }
    if (code != 0) return code;
    if (int16_t c = out.Finish()) return c;
    table.Keep();
    if (!table.Close()) return Fail(ts::kErrWrite);
    return 0;
}

// The base name of a path: after the last ':' or '\' up to the first '.'.
std::string BaseName(const std::string &path) {
    size_t start = path.find_last_of(":\\/");
    start = start == std::string::npos ? 0 : start + 1;
    size_t end = path.find('.', start);
    return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// LUX: a bar-ended listing of W-character lines becomes a new table of one C field of width W
// named after the file. The records are counted in the header only at the end; a failure
// deletes the table.
int16_t ImportLux(CommandFile &source, const std::string &sourceName, const std::string &tableName) {
    if (ts::FileExists(tableName)) return Fail(kErrTargetExists);
    SourceWindow in;
    if (int16_t code = in.Open(source.get(), 0)) return Fail(code);
    if (int16_t code = in.Fill(kHeaderWindow)) return Fail(code);
    const uint8_t *d = in.data();
    size_t n = in.available();
    if (n > 0 && d[0] != '|') return Fail(kErrNotLux);
    if (n < 6) return Fail(ts::kErrTableRead);
    if (std::memcmp(d + 1, "FLUX1", 5) != 0) return Fail(kErrNoLuxSignature);
    size_t w = 6;
    while (w < n && d[w] != '|') {
        if (d[w] == '\r' || d[w] == kEndOfText) return Fail(kErrNotLux);
        ++w;
    }
    if (w == n) return Fail(n == kHeaderWindow ? int16_t{ts::kErrRecordLength} : kErrNotLux);
    // One C field holds the line: at most 254 characters (a wider line would not fit the
    // field's width byte and the table would contradict itself).
    if (w + 1 > ts::kMaxRecordLength || w > 254) return Fail(ts::kErrRecordLength);
    in.Consume(std::min(n, w + 3));

    CommandFile table;
    if (int16_t code = table.Create(tableName, ts::FileRole::SecondFile)) return code;
    ts::TableHeader h;
    h.headerLength = 65;
    h.recordLength = static_cast<uint16_t>(w + 1);
    std::string field = BaseName(sourceName).substr(0, 10);
    std::vector<ts::FieldDescriptor> one{NewDescriptor(field.c_str(), 'C', uint8_t(w), 0)};
    // The layout first, with no records counted; the header with the count comes last.
    if (int16_t code = WriteTableLayout(table.get(), h, one)) return code;
    RecordAppender out;
    if (int16_t code = out.Open(table.get(), h, FreeSpaceOf(tableName))) return code;
    std::vector<uint8_t> record(w + 1, ' ');
    for (;;) {
        if (int16_t code = in.Fill(w + 3)) return Fail(code);
        if (in.available() == 0 || in.data()[0] == kEndOfText) break;
        if (in.available() < w + 3) return Fail(ts::kErrTableRead);
        if (in.data()[w] != '|') return Fail(kErrNotLux);
        std::memcpy(record.data() + 1, in.data(), w);
        if (int16_t code = out.Append(record.data())) return code;
        in.Consume(w + 3);
    }
    if (int16_t code = out.Finish()) return code;
    table.Keep();
    if (!table.Close()) return Fail(ts::kErrWrite);
    return 0;
}

}  // namespace

int16_t ImportTable(const char *sourceName, const char *tableName, int format, bool structureHeader) {
    std::string source = sourceName, table = tableName;
    Upper(source.data());
    Upper(table.data());
    if (source == table) return Fail(kErrSameFile);
    CommandFile file;
    if (int16_t code = file.Open(source, ts::OpenMode::ReadShared, ts::FileRole::Table)) return code;
    int16_t code = format == kLux ? ImportLux(file, source, table)
                                  : ImportRecords(file, table, format, structureHeader);
    if (code != 0) return code;
    ReportStatus("\n\nJAX Import completed.\n");
    return 0;
}

}  // namespace jax
