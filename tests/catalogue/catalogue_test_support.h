// What the catalogue's tests share: a scratch KELP directory named by WIN.INI, the boxes the
// error box showed, and tables written by the shared table builder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue_layout.h"
#include "platform/platform.h"
#include "support/scratch_dir.h"
#include "tools/tablebytes/table_bytes.h"

namespace cattest {

using Bytes = std::vector<uint8_t>;

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host path of a name inside the KELP directory.
    std::string KelpFile(const std::string &name) const { return dir_.path() + "/KELP/" + name; }
    // The boxes shown since the last ClearBoxes, as "CAPTION|TEXT".
    std::vector<std::string> Boxes() const;
    void ClearBoxes() { plat::ClearMessageBoxLog(); }

    veltest::ScratchDir dir_;
    plat::HINSTANCE strings_ = 0;  // VELZEB.SYS, whose string table holds the DOS error texts
    int baseFiles_ = 0, baseBlocks_ = 0;
};

// A catalogue record of these texts (blank-padded), shown in its category.
catalogue::CatalogueRecord Record(const std::string &category, const std::string &title, const std::string &file,
                                  char deleted = ' ', char display = ' ');
// How the tests' tables are written: updated on the 14th of May of `year` (years since 1900).
tablebytes::TableOptions TableOptions(uint8_t year = 96);
// A table of the catalogue or icon layout holding the records' bytes.
Bytes Table(const catalogue::TableLayout &layout, const Bytes &records, uint8_t year = 96);
// The same with its header as `options` state it (a damaged one).
Bytes Table(const catalogue::TableLayout &layout, const Bytes &records, const tablebytes::TableOptions &options);
Bytes RecordBytes(const std::vector<catalogue::CatalogueRecord> &records);

// The information items of a form file: the start words, then each item as given.
struct Item {
    uint16_t tag;
    Bytes data;
};
Bytes FormFile(const std::vector<Item> &items);
Bytes Text(const std::string &text);  // the text and its NUL

}  // namespace cattest
