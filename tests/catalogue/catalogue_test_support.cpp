/*
 * Gives each catalogue test the same surroundings and builds its input files in memory. The
 * fixture sets the clock, the message box answers, the KELP directory and the error box before a
 * test, and undoes the process-wide settings afterwards. The free functions form a chain: Record
 * fills one record, RecordBytes joins records into raw bytes, and Table puts a header and field
 * descriptors before them; FormFile does the like for tagged items.
 */
#include "catalogue_test_support.h"

#include <cstring>

#include "catalogue/catalogue_state.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"

namespace cattest {

void CatalogueTest::SetUp() {
    plat::ResetWindowing();
    // "Need Help?" is answered No, so that no help window opens.
    plat::SetMessageBoxHandler([](const plat::ShownMessageBox &box) -> int16_t {
        return (box.style & plat::kMbButtonMask) == plat::kMbYesNo ? int16_t(plat::kIdNo) : int16_t(0);
    });
    plat::ClearMessageBoxLog();
    plat::fault::Reset();
    // The date is the one TableOptions writes by default: 96, 5, 14.
    plat::SetFixedClock({1996, 5, 14, 2}, {9, 30, 0, 0});
    // Writing this file brings the KELP directory into being; Path1 must name it before
    // BuildKelpDir runs.
    dir_.Write("KELP/.keep", "");
    plat::WriteProfileString("ArdVel", "Path1", (dir_.path() + "/KELP").c_str());
    ASSERT_TRUE(catalogue::BuildKelpDir());
    strings_ = plat::LoadModule("VELZEB.SYS");
    // LoadModule follows the Windows convention that a result below 32 is an error code and not a
    // handle.
    ASSERT_GE(strings_, 32);
    errorbox::ErrorBoxSettings settings;
    settings.strings = strings_;
    settings.closeTable = catalogue::CloseTable;
    errorbox::SetErrorBoxSettings(settings);
    errorbox::RecordErrorPath(nullptr);
    // The baselines are taken last, so that what the set-up itself opened or allocated does not
    // count against the test.
    baseFiles_ = plat::OpenFileCount();
    baseBlocks_ = plat::GlobalBlockCount();
}

void CatalogueTest::TearDown() {
    catalogue::CloseTable();
    plat::fault::Reset();
    plat::ClearFixedClock();
    plat::FreeModule(strings_);
    plat::SetMessageBoxHandler(nullptr);
}

std::vector<std::string> CatalogueTest::Boxes() const {
    std::vector<std::string> shown;
    for (const plat::ShownMessageBox &box : plat::MessageBoxLog()) shown.push_back(box.caption + "|" + box.text);
    return shown;
}

namespace {
void Put(char *field, size_t width, const std::string &text) {
    // The field is blanked first and gets no terminating zero; text longer than the field is cut
    // at its width, so "ABC" in a width of 5 gives "ABC" and two blanks.
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}
}  // namespace

catalogue::CatalogueRecord Record(const std::string &category, const std::string &title, const std::string &file,
                                  char deleted, char display) {
    catalogue::CatalogueRecord r;
    // Bytes that no assignment below reaches stay blank, as the unused part of a text field is in
    // a table.
    std::memset(&r, ' ', sizeof r);
    r.deleted = deleted;
    Put(r.category, sizeof r.category, category);
    Put(r.title, sizeof r.title, title);
    Put(r.fileName, sizeof r.fileName, file);
    r.display = display;
    return r;
}

Bytes RecordBytes(const std::vector<catalogue::CatalogueRecord> &records) {
    Bytes bytes;
    for (const auto &r : records) {
        // The struct's memory is taken as the record's file bytes, so its size and member order
        // must match the table layout.
        const auto *p = reinterpret_cast<const uint8_t *>(&r);
        bytes.insert(bytes.end(), p, p + sizeof r);
    }
    return bytes;
}

tablebytes::TableOptions TableOptions(uint8_t year) {
    tablebytes::TableOptions options;
    options.updated = {year, 5, 14};
    return options;
}

Bytes Table(const catalogue::TableLayout &layout, const Bytes &records, uint8_t year) {
    return Table(layout, records, TableOptions(year));
}

Bytes Table(const catalogue::TableLayout &layout, const Bytes &records, const tablebytes::TableOptions &options) {
    // The view carries an explicit length, so zero bytes inside the records do not end them.
    const std::string bytes = tablebytes::TableOfRecordBytes(
        tablebytes::FieldsOf(layout.fields, layout.fieldCount),
        std::string_view(reinterpret_cast<const char *>(records.data()), records.size()), options);
    return {bytes.begin(), bytes.end()};
}

Bytes Text(const std::string &text) {
    Bytes b(text.begin(), text.end());
    b.push_back(0);
    return b;
}

Bytes FormFile(const std::vector<Item> &items) {
    Bytes bytes(catalogue::kFormFileMagic, catalogue::kFormFileMagic + 6);
    for (const Item &item : items) {
        uint8_t head[4];
        // Each item is a two-byte tag, a two-byte data length and the data: Text("AB") is 3 bytes
        // long with its zero, so its item takes 7. The length field limits the data to 65535
        // bytes.
        plat::StoreU16(head, item.tag);
        plat::StoreU16(head + 2, uint16_t(item.data.size()));
        bytes.insert(bytes.end(), head, head + 4);
        bytes.insert(bytes.end(), item.data.begin(), item.data.end());
    }
    return bytes;
}

}  // namespace cattest
