/*
 * Reads a table's header and field descriptors into one layout, works out where each field lies in
 * a record, and writes a layout out again. Descriptors are read straight after the header from the
 * same file position, so the order of the calls matters. The remaining code rounds space estimates
 * and ties a command's open file to an object that closes it.
 */
#include "jax/table_layout.h"

#include <cstring>

#include "platform/dosdir.h"

namespace jax {

int16_t ReadTableLayout(plat::HFILE file, TableLayout *layout, bool loose) {
    if (plat::SeekFile(file, 0, plat::SeekFrom::Start) < 0) return Fail(44);
    int count = loose ? ts::ReadTableHeaderLoose(file, &layout->header)
                      : ts::ReadTableHeader(file, &layout->header);
    if (count < 0) return StoreCode();
    layout->fieldCount = count;
    layout->descriptors.assign(size_t(count), ts::FieldDescriptor{});
    for (ts::FieldDescriptor &d : layout->descriptors) {
        if (!ts::ReadFieldDescriptor(file, &d)) return StoreCode();
    }
    layout->fields = RecordFieldsOf(layout->descriptors);
    // A header whose record length is shorter than its fields is damaged: every field must lie
    // inside the record (the DB4 copy moves bytes only and takes the table as it is).
    if (!loose && !layout->fields.empty()) {
        const RecordField &last = layout->fields.back();
        // Each field starts where the one before it ends, so the end of the last one stands for
        // all. Widths 10 and 5 give offsets 1 and 11, and the record length must be at least 16.
        if (uint32_t(last.offset) + last.width > layout->header.recordLength) return Fail(44);
    }
    return 0;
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

ts::FieldDescriptor NewDescriptor(const char *name, char type, uint8_t width, uint8_t decimals) {
    ts::FieldDescriptor d;
    // A longer name is cut, which keeps the last byte of the name out of the copy.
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
    if (plat::WriteFile(file, &end, 1) != 1) return Fail(55);
    return 0;
}

uint64_t RoundUpToSectors(uint64_t bytes, uint32_t sector) {
    if (sector == 0) sector = 512;
    // The result is always above the input: with 512-byte sectors, 1000 bytes give 1024, but
    // exactly 1024 give 1536 and 0 gives 512.
    return (bytes / sector + 1) * sector;
}

CommandFile::~CommandFile() { Close(); }

int16_t CommandFile::Open(const std::string &name, ts::OpenMode mode, ts::FileRole role) {
    name_ = name;
    file_.reset(ts::OpenEngineFile(name, mode, role));
    return file_.valid() ? 0 : StoreCode();
}

int16_t CommandFile::Create(const std::string &name, ts::FileRole role) {
    int16_t code = Open(name, ts::OpenMode::CreateExclusive, role);
    deleteOnClose_ = code == 0;
    return code;
}

bool CommandFile::Close() {
    // Makes a repeated call harmless, such as the destructor's after an explicit Close.
    if (!file_.valid()) return true;
    bool ok = file_.reset();
    if (deleteOnClose_) plat::DeleteFile(name_);
    deleteOnClose_ = false;
    return ok;
}

}  // namespace jax
