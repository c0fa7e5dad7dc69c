#include "jax/table_access.h"

#include "jax/replacement.h"
#include "platform/dosdir.h"

namespace jax {

CommandFile::~CommandFile() { Close(); }

int16_t CommandFile::Open(const std::string &name, OpenMode mode, FileRole role) {
    Close();
    name_ = name;
    file_.reset(ts::OpenEngineFile(name, mode, role));
    return file_.valid() ? 0 : StoreCode();
}

int16_t CommandFile::Create(const std::string &name, FileRole role) {
    Close();
    name_ = name;
    Replacement created;
    if (int16_t code = created.Create(name, role)) return code;
    file_.reset(created.Release());
    created_ = true;
    return 0;
}

bool CommandFile::Close() {
    if (!file_.valid()) return true;
    bool placed = false, ok = true;
    if (created_ && keep_) ok = placed = plat::PlaceFile(file_.get(), name_, placement_);
    ok = file_.reset() && ok;
    if (placed && !ok) plat::DeleteFile(name_);
    created_ = keep_ = false;
    return ok;
}

int16_t ReadTableLayout(plat::HFILE file, TableLayout *layout, LayoutCheck check) {
    if (plat::SeekFile(file, 0, plat::SeekFrom::Start) != 0) return Fail(ts::kErrTableRead);
    int count = check == LayoutCheck::Loose ? ts::ReadTableHeaderLoose(file, &layout->header)
                                            : ts::ReadTableHeader(file, &layout->header);
    if (count < 0) return StoreCode();
    layout->fieldCount = count;
    // The descriptors follow the header, where the file now stands; they are read in one piece.
    layout->descriptors.assign(size_t(count), ts::FieldDescriptor{});
    const int32_t bytes = count * int32_t(sizeof(ts::FieldDescriptor));
    if (bytes > 0 && plat::ReadFile(file, layout->descriptors.data(), uint32_t(bytes)) != bytes)
        return Fail(ts::kErrTableRead);
    // The field count the header length gives counts whatever lies between the descriptors'
    // terminator and the first record (writers pad there); the fields end at the terminator.
    // The records still start at the header length.
    for (size_t i = 0; i < layout->descriptors.size(); ++i) {
        if (uint8_t(layout->descriptors[i].name[0]) == ts::kHeaderEnd) {
            layout->descriptors.resize(i);
            layout->fieldCount = static_cast<int>(i);
            break;
        }
    }
    layout->fields = RecordFieldsOf(layout->descriptors);
    // A header whose record length is shorter than its fields is damaged: every field must lie
    // inside the record.
    if (check == LayoutCheck::WholeRecord && !FieldsFitRecord(*layout))
        return Fail(ts::kErrTableRead);
    return 0;
}

bool FieldsFitRecord(const TableLayout &layout) {
    if (layout.fields.empty()) return true;
    const RecordField &last = layout.fields.back();
    return uint32_t(last.offset) + last.width <= layout.header.recordLength;
}

std::vector<RecordField> RecordFieldsOf(const std::vector<ts::FieldDescriptor> &descriptors) {
    std::vector<RecordField> fields;
    fields.reserve(descriptors.size());
    uint32_t offset = 1;
    for (const ts::FieldDescriptor &d : descriptors) {
        fields.push_back({d.type, d.width, d.decimals, static_cast<uint16_t>(offset)});
        offset += d.width;
    }
    return fields;
}

int16_t FieldNamed(const TableLayout &layout, std::string_view name, RecordField *field) {
    int i = FindField(layout, name);
    if (i < 0) return Fail(ts::kErrNoSuchField);
    const RecordField &found = layout.fields[size_t(i)];
    if (uint32_t(found.offset) + found.width > layout.header.recordLength)
        return Fail(ts::kErrTableRead);
    *field = found;
    return 0;
}

ts::FieldDescriptor NewDescriptor(const char *name, char type, uint8_t width, uint8_t decimals) {
    ts::FieldDescriptor d;
    std::memcpy(d.name, name, strnlen(name, ts::kFieldNameSize - 1));
    d.type = type;
    d.width = width;
    d.decimals = decimals;
    return d;
}

int16_t WriteTableLayout(plat::HFILE file, const ts::TableHeader &header,
                         const std::vector<ts::FieldDescriptor> &descriptors) {
    if (!ts::WriteTableHeader(file, header)) return StoreCode();
    for (const ts::FieldDescriptor &d : descriptors) {
        if (!ts::WriteFieldDescriptor(file, d)) return StoreCode();
    }
    const uint8_t end = ts::kHeaderEnd;
    if (plat::WriteFile(file, &end, 1) != 1) return Fail(ts::kErrWrite);
    // A header length beyond the terminator (a copied header that had padding) is filled with
    // zeros, so that the records start where it says.
    uint32_t written = 32u * uint32_t(descriptors.size() + 1) + 1;
    if (header.headerLength > written) {
        std::vector<uint8_t> padding(header.headerLength - written, 0);
        if (!ts::WriteExact(file, written, padding.data(), uint32_t(padding.size()))) return StoreCode();
    }
    return 0;
}

uint64_t RoundUpToSectors(uint64_t bytes, uint32_t sector) {
    if (sector == 0) sector = 512;
    return (bytes / sector + 1) * sector;
}

}  // namespace jax
