// Writing a KELP directory's files: the two catalogue tables and form files with their
// information blocks, laid out as the catalogue reads them (catalogue/catalogue_layout.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue_layout.h"

namespace kelpsample {

struct FormRecord {
    std::string category, title, fileName, formNumber, revisionDate, department, designer, description;
    bool deleted = false;  // '*'
    bool removed = false;  // DISPLAY 'X'
};

struct IconEntry {
    std::string category, iconFile;
};

// Header fields a fixture may set to damage a table.
struct HeaderOverride {
    int64_t recordCount = -1;
    int32_t recordLength = -1;
    int64_t cutTo = -1;  // the file cut to this many bytes
};

catalogue::CatalogueRecord MakeRecord(const FormRecord &form);
bool WriteCatalogue(const std::string &path, const std::vector<FormRecord> &records, const HeaderOverride &damage = {});
bool WriteIconTable(const std::string &path, const std::vector<IconEntry> &icons, const HeaderOverride &damage = {});
// A form file: the start words, the information items of the record (tags Q to W in order; the
// revision date as MM/DD/YY from YYYYMMDD), the end item, and a few bytes of form body.
bool WriteFormFile(const std::string &path, const FormRecord &form);
bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);

// The table date written into every header: 1996-05-14, so that the same input gives the same
// bytes.
inline constexpr uint8_t kTableDate[3] = {96, 5, 14};

}  // namespace kelpsample
