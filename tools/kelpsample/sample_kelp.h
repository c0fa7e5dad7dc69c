// The three kinds of KELP directory kelpsample writes.
#pragma once
#include <cstdint>
#include <string>

namespace kelpsample {

// The sample directory: DIR/KELP with form files, both tables, the pictures (when kelppics is
// beside this program) and the help files, and DIR/WIN.INI pointing at it.
bool WriteSampleKelp(const std::string &dir, const std::string &toolDir, std::string *report);
// A big catalogue of `records` records in `categories` categories (tables only) in DIR/KELP.
bool WriteBigCatalogue(const std::string &dir, uint32_t records, int categories, std::string *report);
// A fixture from a plain text list of records (see --help).
bool WriteFixture(const std::string &dir, const std::string &listPath, std::string *report);

}  // namespace kelpsample
