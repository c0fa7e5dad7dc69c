/*
 * Turns plain form and icon entries into the bytes of a KELP directory's files. The two table
 * writers fill fixed-width records, join them into one byte block and pass it to WriteTable, which
 * adds the header through tablebytes and applies any damage asked for. WriteFormFile builds its
 * tagged items by itself. All of them end in WriteBytes, whose result tells whether the file was
 * written.
 */
#include "kelp_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/endian.h"
#include "tools/tablebytes/table_bytes.h"

namespace kelpsample {

namespace {

using catalogue::TableLayout;

// Fills the field with spaces, then copies what fits: "AB" in a width of 8 becomes AB and six
// spaces, and a longer text is cut. No zero byte is added.
void Put(char *field, size_t width, const std::string &text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

bool WriteTable(const std::string &path, const TableLayout &layout, const std::vector<uint8_t> &records,
                const HeaderOverride &damage) {
    tablebytes::TableOptions options;
    options.version = catalogue::kTableVersion;
    options.updated = {kTableDate[0], kTableDate[1], kTableDate[2]};
    // A negative override means that none was given, so 0 remains a value a fixture can ask for.
    if (damage.recordCount >= 0) options.recordCount = uint32_t(damage.recordCount);
    if (damage.recordLength >= 0) options.recordLength = uint16_t(damage.recordLength);
    if (damage.cutTo >= 0) options.cutTo = size_t(damage.cutTo);
    const std::string bytes = tablebytes::TableOfRecordBytes(
        tablebytes::FieldsOf(layout.fields, layout.fieldCount),
        std::string_view(reinterpret_cast<const char *>(records.data()), records.size()), options);
    return WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Appends the tag, a length, the text and a zero byte. The length counts the zero byte but not the
// four bytes of tag and length: "Lease" is stored with length 6 and takes 10 bytes. A text must
// stay below 65535 bytes for the length to fit its 16 bits.
void PutItem(std::vector<uint8_t> &out, uint16_t tag, const std::string &text) {
    uint8_t head[4];
    plat::StoreU16(head, tag);
    plat::StoreU16(head + 2, uint16_t(text.size() + 1));
    out.insert(out.end(), head, head + 4);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace

bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open needs no test of its own: it leaves the stream in a failed state, the write
    // then does nothing, and the result here is false. The flush brings out errors that buffering
    // would hide until the destructor.
    return bool(out.flush());
}

catalogue::CatalogueRecord MakeRecord(const FormRecord &f) {
    catalogue::CatalogueRecord r;
    r.deleted = f.deleted ? catalogue::kDeletedMark : ' ';
    Put(r.title, sizeof r.title, f.title);
    Put(r.formNumber, sizeof r.formNumber, f.formNumber);
    Put(r.category, sizeof r.category, f.category);
    Put(r.fileName, sizeof r.fileName, f.fileName);
    Put(r.revisionDate, sizeof r.revisionDate, f.revisionDate);
    Put(r.department, sizeof r.department, f.department);
    Put(r.designer, sizeof r.designer, f.designer);
    Put(r.description, sizeof r.description, f.description);
    r.display = f.removed ? catalogue::kRemovedMark : ' ';
    return r;
}

bool WriteCatalogue(const std::string &path, const std::vector<FormRecord> &records, const HeaderOverride &damage) {
    std::vector<uint8_t> bytes;
    bytes.reserve(records.size() * sizeof(catalogue::CatalogueRecord));
    for (const FormRecord &f : records) {
        catalogue::CatalogueRecord r = MakeRecord(f);
        const auto *p = reinterpret_cast<const uint8_t *>(&r);
        // The structure is copied as it lies in memory, so CatalogueRecord must have no padding
        // and must agree with kCatalogueLayout in the order and widths of its fields.
        bytes.insert(bytes.end(), p, p + sizeof r);
    }
    return WriteTable(path, catalogue::kCatalogueLayout, bytes, damage);
}

bool WriteIconTable(const std::string &path, const std::vector<IconEntry> &icons, const HeaderOverride &damage) {
    std::vector<uint8_t> bytes;
    for (const IconEntry &icon : icons) {
        catalogue::IconRecord r;
        // IconEntry has no deletion flag, so icon records are written as live ones.
        r.deleted = ' ';
        Put(r.category, sizeof r.category, icon.category);
        Put(r.iconFile, sizeof r.iconFile, icon.iconFile);
        const auto *p = reinterpret_cast<const uint8_t *>(&r);
        bytes.insert(bytes.end(), p, p + sizeof r);
    }
    return WriteTable(path, catalogue::kIconLayout, bytes, damage);
}

// Writes the start words, a 16-byte header, one item for each text that is not empty, the end item
// and the body. Empty texts are left out of the file, not stored as empty items.
bool WriteFormFile(const std::string &path, const FormRecord &f) {
    std::vector<uint8_t> out(catalogue::kFormFileMagic, catalogue::kFormFileMagic + 6);
    struct Text {
        uint16_t tag;
        std::string text;
    };
    std::string date;
    // "19960514" becomes "05/14/96". A date of another length leaves the text empty, and so the
    // file gets no revision item.
    if (f.revisionDate.size() == 8)  // YYYYMMDD as MM/DD/YY
        date = f.revisionDate.substr(4, 2) + "/" + f.revisionDate.substr(6, 2) + "/" + f.revisionDate.substr(2, 2);
    // Keep these in rising tag order: the loop below takes the first text present as the smallest
    // tag and the last as the largest, without comparing them.
    const Text texts[] = {{catalogue::kTagTitle, f.title},          {catalogue::kTagFormNumber, f.formNumber},
                          {catalogue::kTagCategory, f.category},    {catalogue::kTagRevision, date},
                          {catalogue::kTagDepartment, f.department}, {catalogue::kTagDesigner, f.designer},
                          {catalogue::kTagDescription, f.description}};
    // With only a title and a designer, count is 2, smallest is kTagTitle and largest is
    // kTagDesigner. With no texts all three stay 0.
    uint16_t count = 0, smallest = 0, largest = 0;
    for (const Text &t : texts) {
        if (t.text.empty()) continue;
        if (count == 0) smallest = t.tag;
        largest = t.tag;
        ++count;
    }
    // Bytes that are neither listed nor stored below, 12 to 15 among them, stay zero.
    uint8_t header[16] = {0x1A, 'P', 12, 0};
    plat::StoreU16(header + 4, catalogue::kFormInfoVersion);
    plat::StoreU16(header + 6, count);
    plat::StoreU16(header + 8, smallest);
    plat::StoreU16(header + 10, largest);
    out.insert(out.end(), header, header + 16);
    // Must skip the same texts as the counting loop, or the header's count would not match the
    // items.
    for (const Text &t : texts)
        if (!t.text.empty()) PutItem(out, t.tag, t.text);
    const uint8_t end[4] = {0x1B, 0x1A, 0, 0};
    out.insert(out.end(), end, end + 4);
    // The form itself follows; the catalogue never reads it.
    const char body[] = "FORM BODY: fields, lines and text of the form";
    PutItem(out, 0x0101, body);
    return WriteBytes(path, out);
}

}  // namespace kelpsample
