// What the table-writing commands share: a table's header and field layout read in one go, a
// new table's layout written in one go, and an output file that is deleted unless the command
// that created it succeeds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "jax/export_lines.h"
#include "jax/result_cell.h"
#include "platform/files.h"
#include "platform/replace.h"
#include "tablestore/tablestore.h"

namespace jax {

struct TableLayout {
    ts::TableHeader header;
    int fieldCount = 0;
    std::vector<ts::FieldDescriptor> descriptors;
    std::vector<RecordField> fields;  // the same fields with their places in the record
};

// Reads the header at offset 0 (ReadTableHeader: 44, 5, 102, 11, 140; or, loose, the DB4
// export's reading) and then every descriptor (44). Fields that end beyond the header's record
// length are a damaged table (44), except in the loose reading. Gives 0 or the code.
int16_t ReadTableLayout(plat::HFILE file, TableLayout *layout, bool loose = false);

// The places of a list of descriptors in a record, the deletion mark at 0.
std::vector<RecordField> RecordFieldsOf(const std::vector<ts::FieldDescriptor> &descriptors);

// A new descriptor: the name (NUL-padded), type, width and decimals, every other byte zero.
ts::FieldDescriptor NewDescriptor(const char *name, char type, uint8_t width, uint8_t decimals);

// Writes a header, the descriptors and the byte 0x0D from offset 0 (55 when short).
int16_t WriteTableLayout(plat::HFILE file, const ts::TableHeader &header,
                         const std::vector<ts::FieldDescriptor> &descriptors);

// A space estimate taken up to whole sectors as the space tests take it: (bytes / sector + 1)
// * sector.
uint64_t RoundUpToSectors(uint64_t bytes, uint32_t sector);

// An engine file opened or created for a command, closed when it goes out of scope.
class CommandFile {
public:
    CommandFile() = default;
    CommandFile(const CommandFile &) = delete;
    CommandFile &operator=(const CommandFile &) = delete;
    ~CommandFile();

    // OpenEngineFile; gives 0 or the open code of the role.
    int16_t Open(const std::string &name, ts::OpenMode mode, ts::FileRole role);
    // A file this command creates. It has no name until it is closed after Keep(): then it takes
    // its name, only where no file has it, or (Placement::Replace) in place of a file that has it
    // (platform/replace.h). Closed without Keep() (any failure, or a kill) it leaves nothing.
    int16_t Create(const std::string &name, ts::FileRole role);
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

}  // namespace jax
