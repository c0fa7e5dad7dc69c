// How every command opens, reads and writes a table: an engine file that closes itself (and,
// for a file the command creates, takes its name only when the command succeeds), the table's
// header and field layout read in one go, finding a field by its name, and a new table's layout
// written in one go. Failures come back as result codes (jax/result_cell.h).
#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jax/export_lines.h"
#include "jax/result_cell.h"
#include "platform/files.h"
#include "platform/replace.h"
#include "tablestore/tablestore.h"

namespace jax {

using ts::FileRole;
using ts::OpenMode;

// An engine file opened or created for a command, closed when it goes out of scope.
class CommandFile {
public:
    CommandFile() = default;
    CommandFile(const CommandFile &) = delete;
    CommandFile &operator=(const CommandFile &) = delete;
    ~CommandFile();

    // OpenEngineFile; gives 0 or the open code of the role.
    int16_t Open(const std::string &name, OpenMode mode, FileRole role);
    // A file this command creates. It has no name until it is closed after Keep(): then it takes
    // its name, only where no file has it, or (Placement::Replace) in place of a file that has it
    // (platform/replace.h). Closed without Keep() (any failure, or a kill) it leaves nothing.
    int16_t Create(const std::string &name, FileRole role);
    void Keep(plat::Placement placement = plat::Placement::New) {
        keep_ = true;
        placement_ = placement;
    }
    // Closes (a created file kept takes its name first); false when that or the close failed,
    // and then a created file is not left under its name.
    bool Close();

    plat::HFILE get() const { return file_.get(); }
    const std::string &name() const { return name_; }

private:
    plat::FileGuard file_;
    std::string name_;
    bool created_ = false, keep_ = false;
    plat::Placement placement_ = plat::Placement::New;
};

// A table's header, its descriptors and the places of its fields in a record.
struct TableLayout {
    ts::TableHeader header;
    int fieldCount = 0;
    std::vector<ts::FieldDescriptor> descriptors;
    std::vector<RecordField> fields;  // the same fields with their places in the record

    uint32_t recordCount() const { return header.recordCount; }
    uint16_t headerLength() const { return header.headerLength; }
    uint16_t recordLength() const { return header.recordLength; }
};

// What ReadTableLayout checks besides reading.
enum class LayoutCheck : uint8_t {
    // ReadTableHeader (44, 5, 102, 11, 140), and every field must lie inside the record: fields
    // that end beyond the header's record length are a damaged table (44). For the commands that
    // handle whole records.
    WholeRecord,
    // ReadTableHeader only: the fields a command names are checked as it finds them
    // (FieldNamed), so that a field that lies inside the record can be read.
    NamedFields,
    // The DB4 export's reading (ReadTableHeaderLoose: 44, 102, 141), which moves bytes only and
    // takes the table as it is.
    Loose,
};

// Reads the header at offset 0 and then every descriptor up to the 0x0D that ends them (44 when
// short). Gives 0 or the code.
int16_t ReadTableLayout(plat::HFILE file, TableLayout *layout,
                        LayoutCheck check = LayoutCheck::WholeRecord);

// Whether every field lies inside the record length the header gives.
bool FieldsFitRecord(const TableLayout &layout);

// The places of a list of descriptors in a record, the deletion mark at 0.
std::vector<RecordField> RecordFieldsOf(const std::vector<ts::FieldDescriptor> &descriptors);

// The field whose stored name (up to its first zero byte) is exactly `name`: its position in
// `fields` (anything with a name of 11 bytes: descriptors, and the fields a listing builds),
// or -1 when none is.
template <typename Named>
int FindField(std::span<const Named> fields, std::string_view name) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const char *stored = fields[i].name;
        if (std::string_view(stored, strnlen(stored, ts::kFieldNameSize)) == name)
            return static_cast<int>(i);
    }
    return -1;
}
inline int FindField(const TableLayout &layout, std::string_view name) {
    return FindField(std::span<const ts::FieldDescriptor>(layout.descriptors), name);
}

// The field a command names, as a code: 0 with its place in *field; 34 when the table has no
// field of that name (upper case, exact); 44 when it would end beyond the record length the
// header gives (a damaged header: the field cannot be read from any record).
int16_t FieldNamed(const TableLayout &layout, std::string_view name, RecordField *field);

// A new descriptor: the name (NUL-padded), type, width and decimals, every other byte zero.
ts::FieldDescriptor NewDescriptor(const char *name, char type, uint8_t width, uint8_t decimals);

// Writes a header, the descriptors and the byte 0x0D from offset 0, then zeros up to the header
// length where it is longer (55 when short).
int16_t WriteTableLayout(plat::HFILE file, const ts::TableHeader &header,
                         const std::vector<ts::FieldDescriptor> &descriptors);

// A space estimate taken up to whole sectors as the space tests take it: (bytes / sector + 1)
// * sector.
uint64_t RoundUpToSectors(uint64_t bytes, uint32_t sector);

}  // namespace jax
