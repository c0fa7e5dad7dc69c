// FIELD ADD, DELETE, RENAME, REPLACE, COPY, LIST and READ: changing and reading the field layout
// of a table. Layout changes other than RENAME are refused once the table holds records.
//
// Every subcommand opens the table exclusively and reads its header and descriptors. A layout
// change (ADD, DELETE, REPLACE, COPY, on a table without records) writes the whole new layout
// into a file without a name that then takes the table's place in one step, while the table is
// still held: at every instant the table's name holds the old layout or the new one, whole.
// RENAME, which keeps the records, changes one descriptor and the header in place and takes the
// descriptor back should the header fail.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "jax/command_output.h"
#include "jax/commands.h"
#include "jax/names.h"
#include "jax/replacement.h"
#include "jax/reports.h"
#include "jax/table_edit.h"
#include "jax/table_access.h"
#include "platform/atoms.h"

namespace jax {

namespace {


// Gives a descriptor a new name (already checked and upper case), zero-filled.
void SetFieldName(ts::FieldDescriptor &d, const char *name) {
    std::memset(d.name, 0, sizeof d.name);
    std::memcpy(d.name, name, std::strlen(name));
}

// The table a FIELD subcommand works on, open read and write, exclusive.
struct FieldTable {
    CommandFile file;
    TableLayout layout;

    int16_t Open(const char *tableName) {
        std::string name = tableName;
        Upper(name.data());
        return file.Open(name, ts::OpenMode::ReadWriteExclusive, ts::FileRole::Table);
    }
    // The header and descriptors. allowEmpty: a table without fields yet (code 11) counts as one
    // with no fields.
    int16_t Read(bool allowEmpty = false) {
        int16_t code = ReadTableLayout(file.get(), &layout);
        if (code == ts::kErrNoFields && allowEmpty) {
            ts::ClearErrorCell();
            layout.fieldCount = 0;
            layout.descriptors.clear();
            layout.fields.clear();
            return 0;
        }
        return code;
    }
    int Find(const char *upperName) const { return FindField(layout, upperName); }
    // The field a command word names (any case); -1 when there is none.
    int FindWord(const char *word) const {
        std::string upper = word;
        Upper(upper.data());
        return Find(upper.c_str());
    }
    // The table with the new layout `descriptors` and no records: header (with today's date and
    // the header length of those fields), descriptors and 0x0D in a new file that takes the
    // table's place. 55 when it cannot be written, 7 when it cannot take the place.
    int16_t Rewrite(const std::vector<ts::FieldDescriptor> &descriptors) {
        ts::TableHeader &h = layout.header;
        h.recordCount = 0;
        h.headerLength = ts::HeaderLengthFor(static_cast<int>(descriptors.size()));
        ts::StampToday(&h);
        Replacement rewritten;
        if (int16_t code = rewritten.Create(file.name(), ts::FileRole::SecondFile)) return code;
        if (int16_t code = WriteTableLayout(rewritten.get(), h, descriptors)) return code;
        return rewritten.Place(file.name(), plat::Placement::Replace);
    }
};

// A field name word checked and upper-cased as a new name.
int16_t CheckedName(const char *word, char out[16]) {
    std::memset(out, 0, 16);
    std::strncpy(out, word, 15);
    return ts::CheckFieldName(out) != 0 ? StoreCode() : 0;
}

// The type letter in upper case: a table's descriptors hold C, N and D.
char TypeLetter(const char *typeWord) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(typeWord[0])));
}

}  // namespace

int16_t FieldAdd(const char *tableName, const char *nameWord, const char *typeWord,
                 const char *widthWord, const char *decimalsWord) {
    FieldTable t;
    if (int16_t code = t.Open(tableName)) return code;
    char name[16];
    if (int16_t code = CheckedName(nameWord, name)) return code;
    char type = TypeLetter(typeWord);
    if (ts::CheckFieldDefinition(type, widthWord, decimalsWord) != 0) return StoreCode();
    if (int16_t code = t.Read(true)) return code;
    ts::TableHeader &h = t.layout.header;
    if (t.layout.fieldCount + 1 > ts::kMaxFields) return Fail(ts::kErrTooManyFields);
    if (h.recordCount > 0) return Fail(kErrTableHasRecords);
    if (t.Find(name) >= 0) return Fail(kErrFieldNameTaken);
    uint8_t width = static_cast<uint8_t>(ts::TextToInteger(widthWord));
    if (h.recordLength + width > ts::kMaxRecordLength) return Fail(ts::kErrRecordLength);
    std::vector<ts::FieldDescriptor> ds = t.layout.descriptors;
    ds.push_back(NewDescriptor(name, type, width, static_cast<uint8_t>(ts::TextToInteger(decimalsWord))));
    h.recordLength = static_cast<uint16_t>(h.recordLength == 0 ? width + 1 : h.recordLength + width);
    if (int16_t code = t.Rewrite(ds)) return code;
    ReportStatus("\n\nFIELD ADD completed.\n");
    return 0;
}

int16_t FieldDelete(const char *tableName, const char *nameWord) {
    FieldTable t;
    if (int16_t code = t.Open(tableName)) return code;
    if (int16_t code = t.Read()) return code;
    ts::TableHeader &h = t.layout.header;
    if (h.recordCount > 0) return Fail(kErrTableHasRecords);
    std::string name = nameWord;
    Upper(name.data());
    int index = t.Find(name.c_str());
    if (index < 0) return Fail(ts::kErrNoSuchField);
    std::vector<ts::FieldDescriptor> ds = t.layout.descriptors;
    uint8_t width = ds[size_t(index)].width;
    ds.erase(ds.begin() + index);
    h.recordLength = static_cast<uint16_t>(h.recordLength - width);
    if (h.recordLength == 1) h.recordLength = 0;
    if (int16_t code = t.Rewrite(ds)) return code;
    ReportStatus("FIELD DELETE completed.");
    return 0;
}

int16_t FieldRename(const char *tableName, const char *oldWord, const char *newWord) {
    FieldTable t;
    if (int16_t code = t.Open(tableName)) return code;
    char name[16];
    if (int16_t code = CheckedName(newWord, name)) return code;
    if (int16_t code = t.Read()) return code;
    if (t.Find(name) >= 0) return Fail(kErrFieldNameTaken);
    int index = t.FindWord(oldWord);
    if (index < 0) return Fail(ts::kErrNoSuchField);
    ts::FieldDescriptor d = t.layout.descriptors[size_t(index)];
    SetFieldName(d, name);
    TableEdit edit(t.file.get());
    if (int16_t code = edit.Write(32 + 32 * uint64_t(index), &d, sizeof d)) return code;
    ts::StampToday(&t.layout.header);
    if (int16_t code = edit.WriteHeader(t.layout.header)) return code;
    edit.Commit();
    ReportStatus("\n\nFIELD RENAME completed.\n");
    return 0;
}

int16_t FieldReplace(const char *tableName, const char *oldWord, const char *newWord,
                     const char *typeWord, const char *widthWord, const char *decimalsWord) {
    FieldTable t;
    if (int16_t code = t.Open(tableName)) return code;
    char name[16];
    if (int16_t code = CheckedName(newWord, name)) return code;
    char type = TypeLetter(typeWord);
    if (ts::CheckFieldDefinition(type, widthWord, decimalsWord) != 0) return StoreCode();
    if (int16_t code = t.Read()) return code;
    ts::TableHeader &h = t.layout.header;
    if (h.recordCount > 0) return Fail(kErrTableHasRecords);
    if (t.Find(name) >= 0) return Fail(kErrFieldNameTaken);
    int index = t.FindWord(oldWord);
    if (index < 0) return Fail(ts::kErrNoSuchField);
    ts::FieldDescriptor d = t.layout.descriptors[size_t(index)];
    uint8_t width = static_cast<uint8_t>(ts::TextToInteger(widthWord));
    uint32_t length = uint32_t(h.recordLength) - d.width + width;
    if (length > ts::kMaxRecordLength) return Fail(ts::kErrRecordLength);
    SetFieldName(d, name);
    d.type = type;
    d.width = width;
    d.decimals = static_cast<uint8_t>(ts::TextToInteger(decimalsWord));
    std::vector<ts::FieldDescriptor> ds = t.layout.descriptors;
    ds[size_t(index)] = d;
    h.recordLength = static_cast<uint16_t>(length);
    if (int16_t code = t.Rewrite(ds)) return code;
    ReportStatus("\n\nFIELD REPLACE completed.\n");
    return 0;
}

int16_t FieldCopy(const char *tableName, const char *oldWord, const char *newWord) {
    FieldTable t;
    if (int16_t code = t.Open(tableName)) return code;
    char name[16];
    if (int16_t code = CheckedName(newWord, name)) return code;
    if (int16_t code = t.Read()) return code;
    ts::TableHeader &h = t.layout.header;
    if (t.layout.fieldCount + 1 > ts::kMaxFields) return Fail(ts::kErrTooManyFields);
    if (h.recordCount > 0) return Fail(kErrTableHasRecords);
    if (t.Find(name) >= 0) return Fail(kErrFieldNameTaken);
    int index = t.FindWord(oldWord);
    if (index < 0) return Fail(ts::kErrNoSuchField);
    ts::FieldDescriptor d = t.layout.descriptors[size_t(index)];
    if (h.recordLength + d.width > ts::kMaxRecordLength) return Fail(ts::kErrRecordLength);
    SetFieldName(d, name);
    std::vector<ts::FieldDescriptor> ds = t.layout.descriptors;
    ds.push_back(d);
    h.recordLength = static_cast<uint16_t>(h.recordLength + d.width);
    if (int16_t code = t.Rewrite(ds)) return code;
    ReportStatus("\n\nFIELD COPY completed.\n");
    return 0;
}

int16_t FieldList(const char *tableName) {
    FieldTable t;
    if (int16_t code = t.Open(tableName)) return code;
    if (int16_t code = t.Read()) return code;
    for (size_t i = 0; i < t.layout.descriptors.size(); ++i) {
        const ts::FieldDescriptor &d = t.layout.descriptors[i];
        char name[ts::kFieldNameSize + 1] = {};
        std::memcpy(name, d.name, ts::kFieldNameSize);
        AddLayoutOutput(name, d.type, d.width, d.decimals, t.layout.fields[i].offset);
    }
    ReportStatus("\n\nFIELD LIST completed.\n");
    return 0;
}

int16_t FieldRead(const char *tableName, const char *fieldWord, const char *recordWord,
                  const char *lengthWord) {
    FieldTable t;
    if (int16_t code = t.Open(tableName)) return code;
    uint32_t recno = static_cast<uint32_t>(ReadLong(recordWord));
    // Compared unsigned, like record numbers: a negative length is above every width.
    uint16_t length = static_cast<uint16_t>(ReadInt(lengthWord));
    if (int16_t code = t.Read()) return code;
    const ts::TableHeader &h = t.layout.header;
    if (h.recordCount == 0) return Fail(kErrNoRecords);
    if (recno == 0 || recno > h.recordCount) return Fail(ts::kErrNoRecno);
    std::string word = fieldWord;
    Upper(word.data());
    int number = word[0] >= '1' && word[0] <= '9' ? ReadInt(word.c_str()) : 0;
    // The first field that has the number as its position (from 1) or the word as its name.
    int index = FindField(t.layout, word);
    if (number >= 1 && number <= t.layout.fieldCount && (index < 0 || number - 1 < index))
        index = number - 1;
    if (index < 0) return Fail(ts::kErrNoSuchField);
    const RecordField &f = t.layout.fields[size_t(index)];
    if (length > f.width) return Fail(kErrLengthTooLong);
    if (length == 0) length = f.width;
    ts::WorkBlock record(h.recordLength);
    if (!record.ok()) return Fail(ts::kErrNoMemory);
    if (!ts::ReadRecord(t.file.get(), h, recno, record.data())) return StoreCode();
    std::string text(reinterpret_cast<const char *>(record.data() + f.offset), length);
    plat::ATOM atom = plat::GlobalAddAtom(text.c_str());
    SetTextOutput(text, atom);
    ReportStatus("\nFIELD READ completed.\n");
    return 0;
}

}  // namespace jax
