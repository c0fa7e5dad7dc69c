/*
 * Builds a dBASE table from a field list and a seeded generator. WriteSampleTable picks the list
 * for the kind, writes the header, then makes each record by asking CatalogueValue or NumericValue
 * for one text per field. Both take their draws from a single Random passed by reference, so
 * adding, dropping or reordering a draw changes the values that follow it. The bytes of header and
 * records come from tablebytes, which gets the same field list for both.
 */
#include "samplegen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tools/tablebytes/table_bytes.h"

namespace jaxsample {

namespace {

using tablebytes::Field;

// The widths add up to 307, and the deletion mark makes the record 308 bytes. CatalogueValue finds
// its value by these names, and the order here is also the order of the draws.
const std::vector<Field> kCatalogueFields = {
    {"TITLE", 'C', 50, 0},    {"CATEGORY", 'C', 30, 0}, {"FILENAME", 'C', 12, 0},
    {"AUTHOR", 'C', 30, 0},   {"KEYWORDS", 'C', 80, 0}, {"NOTES", 'C', 70, 0},
    {"PAGES", 'N', 5, 0},     {"PRICE", 'N', 8, 2},     {"FORMNO", 'N', 6, 0},
    {"UPDATED", 'D', 8, 0},   {"DISPLAY", 'C', 1, 0},   {"LOCKED", 'C', 1, 0},
    {"LANG", 'C', 6, 0},
};

// Widths of 40 and the deletion mark: 41 bytes a record.
const std::vector<Field> kNumericFields = {
    {"ID", 'N', 10, 0}, {"AMOUNT", 'N', 12, 2}, {"QTY", 'N', 6, 0}, {"DAY", 'D', 8, 0},
    {"CODE", 'N', 4, 0},
};

const char *const kAdjectives[] = {
    "Residential", "Commercial", "Annual", "Quarterly", "Monthly", "Simple", "Standard",
    "Short", "General", "Limited", "Personal", "Business", "Medical", "Joint", "Final",
    "Temporary", "Revised", "Federal", "State", "Local", "Vehicle", "Property", "Travel",
    "Employee", "Student"};
const char *const kNouns[] = {
    "Lease", "Invoice", "Purchase", "Rental", "Expense", "Tax", "Loan", "Sales", "Service",
    "Consent", "Power of Attorney", "Release", "Payroll", "Insurance", "Inventory", "Leave",
    "Donation", "Shipping", "Repair", "Membership", "Grant", "Mortgage", "Timesheet",
    "Warranty", "Bill of Sale"};
const char *const kForms[] = {"Agreement", "Form", "Report", "Request", "Claim", "Record",
                              "Notice", "Application", "Statement", "Checklist", "Receipt",
                              "Contract", "Worksheet", "Certificate", "Log"};
const char *const kCategories[] = {
    "Legal", "Tax", "Real Estate", "Employment", "Finance", "Medical", "Education",
    "Travel", "Insurance", "Personal", "Business Operations", "Sales and Marketing",
    "Government", "Construction", "Nonprofit"};
const char *const kAuthors[] = {"M. Keller", "A. Novak", "J. Smith", "L. Garcia", "P. Moreau",
                                "S. Ito", "R. Brown", "K. Jensen", "T. Okafor", "E. Rossi"};
const char *const kLanguages[] = {"EN", "EN-US", "EN-GB", "FR", "DE", "ES"};

// splitmix64: small, fast and the same everywhere.
struct Random {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The result runs from 0 to n - 1; n must not be 0. One call spends one step of the state
    // whatever n is.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    // The list's length comes from its type, so a word can be added to a list without touching a
    // count. That changes the picks made from this list, but not how many draws are spent.
    template <size_t N>
    const char *Pick(const char *const (&list)[N]) {
        return list[Below(N)];
    }
};

// Years run from 1988 to 2025, and days stop at 28 so that the date exists in every month.
std::string Date(Random &rng) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", 1988 + rng.Below(38), 1 + rng.Below(12),
                  1 + rng.Below(28));
    return text;
}

// The range is in cents and is itself excluded. Working in whole cents avoids floating-point
// rounding: 12305 gives "123.05".
std::string Money(Random &rng, uint32_t range) {
    char text[32];
    uint32_t cents = rng.Below(range);
    std::snprintf(text, sizeof text, "%u.%02u", cents / 100, cents % 100);
    return text;
}

// Only FILENAME uses the record number n; the other values come from the generator alone. A name
// that matches no test gets a language, so a new field in kCatalogueFields needs its own branch
// here.
std::string CatalogueValue(const Field &f, Random &rng, uint32_t n) {
    const std::string &name = f.name;
    if (name == "TITLE") {
        std::string t = rng.Pick(kAdjectives);
        t += ' ';
        t += rng.Pick(kNouns);
        t += ' ';
        t += rng.Pick(kForms);
        // One title in three gets a number from 1 to 40. The second draw happens only then, so
        // records do not all spend the same number of draws.
        if (rng.Below(3) == 0) {
            t += ' ';
            t += std::to_string(1 + rng.Below(40));
        }
        return t;
    }
    if (name == "CATEGORY") return rng.Pick(kCategories);
    if (name == "FILENAME") {
        std::string file = "F";
        // Starting at 1000000 keeps the number at seven digits up to record 8999999: record 5
        // gives "F1000005.VOR", which fills the 12 characters of FILENAME exactly.
        file += std::to_string(1000000 + n);
        file += ".VOR";
        return file;
    }
    if (name == "AUTHOR") return rng.Pick(kAuthors);
    if (name == "KEYWORDS") {
        std::string words = rng.Pick(kNouns);
        words += ", ";
        words += rng.Pick(kForms);
        words += ", ";
        words += rng.Pick(kCategories);
        return words;
    }
    if (name == "NOTES") {
        std::string notes = "Revision ";
        notes += std::to_string(1 + rng.Below(9));
        notes += " of the ";
        notes += rng.Pick(kAdjectives);
        notes += ' ';
        notes += rng.Pick(kNouns);
        notes += " set";
        return notes;
    }
    if (name == "PAGES") return std::to_string(1 + rng.Below(24));
    // At most "999.99", well within the field's width of 8.
    if (name == "PRICE") return Money(rng, 100000);
    if (name == "FORMNO") return std::to_string(rng.Below(999999));
    if (name == "UPDATED") return Date(rng);
    // The mark is rare, one record in ten; the others get an empty text.
    if (name == "DISPLAY") return rng.Below(10) == 0 ? "N" : "";
    if (name == "LOCKED") return rng.Below(20) == 0 ? "Y" : "";
    return rng.Pick(kLanguages);
}

// The largest results fit their fields: AMOUNT reaches "-999999.99", 10 characters of 12, and QTY
// and CODE stay below 100000 and 10000. The last return serves CODE.
std::string NumericValue(const Field &f, Random &rng, uint32_t n) {
    const std::string &name = f.name;
    if (name == "ID") return std::to_string(n);
    if (name == "AMOUNT") {
        std::string amount = rng.Below(8) == 0 ? "-" : "";
        amount += Money(rng, 100000000);
        return amount;
    }
    if (name == "QTY") return std::to_string(rng.Below(100000));
    if (name == "DAY") return Date(rng);
    return std::to_string(rng.Below(10000));
}

}  // namespace

uint16_t SampleRecordLength(SampleKind kind) {
    return tablebytes::RecordLength(kind == SampleKind::Catalogue ? kCatalogueFields : kNumericFields);
}

bool WriteSampleTable(const std::string &path, const SampleOptions &options) {
    const auto &fields = options.kind == SampleKind::Catalogue ? kCatalogueFields : kNumericFields;
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    tablebytes::TableOptions layout;
    layout.updated = {126, 12, 23};  // 2026-12-23, so that the same options give the same bytes
    // The record count goes into the header before any record exists, so the loop below must write
    // exactly options.records of them.
    const std::string header = tablebytes::Header(fields, options.records, layout);
    bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size();

    // The records go out a megabyte at a time: a benchmark's table of a million records is
    // never held whole.
    Random rng{options.seed};
    std::string chunk;
    tablebytes::Record record;
    // Counting from 1 gives the first record ID 1 and lets n == options.records mark the last one;
    // with no records only the header is written. When markedPercent is 0 no draw is spent on the
    // mark, so a marked table differs from an unmarked one of the same seed in its values too.
    for (uint32_t n = 1; ok && n <= options.records; ++n) {
        // The mark is drawn first, then each field's value in field order.
        record.deleted = options.markedPercent > 0 && rng.Below(100) < uint32_t(options.markedPercent);
        // The one record is used again for each row, so the last row's values must go first.
        record.values.clear();
        for (const Field &f : fields)
            record.values.push_back(options.kind == SampleKind::Catalogue ? CatalogueValue(f, rng, n)
                                                                          : NumericValue(f, rng, n));
        tablebytes::AppendRecord(chunk, fields, record);
        // The second test sends out the last, partly filled chunk. With 308-byte records a full
        // chunk holds 3405 of them, the first count to reach 1048576 bytes.
        if (chunk.size() >= (1u << 20) || n == options.records) {
            ok = std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
            chunk.clear();
        }
    }
    // fclose stands first so that the file is closed after a failed write too. Its result counts
    // because buffered bytes may reach the disk, and fail, only here. After a failure the partial
    // file stays at the path.
    return std::fclose(out) == 0 && ok;
}

}  // namespace jaxsample
