#include "samplegen.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace jaxsample {

namespace {

struct FieldDef {
    const char *name;
    char type;
    uint8_t width;
    uint8_t decimals;
};

const std::vector<FieldDef> kCatalogueFields = {
    {"TITLE", 'C', 50, 0},    {"CATEGORY", 'C', 30, 0}, {"FILENAME", 'C', 12, 0},
    {"AUTHOR", 'C', 30, 0},   {"KEYWORDS", 'C', 80, 0}, {"NOTES", 'C', 70, 0},
    {"PAGES", 'N', 5, 0},     {"PRICE", 'N', 8, 2},     {"FORMNO", 'N', 6, 0},
    {"UPDATED", 'D', 8, 0},   {"DISPLAY", 'C', 1, 0},   {"LOCKED", 'C', 1, 0},
    {"LANG", 'C', 6, 0},
};

const std::vector<FieldDef> kNumericFields = {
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
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    template <size_t N>
    const char *Pick(const char *const (&list)[N]) {
        return list[Below(N)];
    }
};

void Put(std::string &record, size_t at, const FieldDef &f, const std::string &value) {
    std::string v = value.substr(0, f.width);
    size_t pad = f.width - v.size();
    // Numbers right-aligned, everything else left-aligned, blanks around.
    record.replace(at, f.width, f.width, ' ');
    record.replace(at + (f.type == 'N' ? pad : 0), v.size(), v);
}

std::string Date(Random &rng) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", 1988 + rng.Below(38), 1 + rng.Below(12),
                  1 + rng.Below(28));
    return text;
}

std::string Money(Random &rng, uint32_t range) {
    char text[32];
    uint32_t cents = rng.Below(range);
    std::snprintf(text, sizeof text, "%u.%02u", cents / 100, cents % 100);
    return text;
}

std::string CatalogueValue(const FieldDef &f, Random &rng, uint32_t n) {
    std::string name = f.name;
    if (name == "TITLE") {
        std::string t = rng.Pick(kAdjectives);
        t += ' ';
        t += rng.Pick(kNouns);
        t += ' ';
        t += rng.Pick(kForms);
        if (rng.Below(3) == 0) {
            t += ' ';
            t += std::to_string(1 + rng.Below(40));
        }
        return t;
    }
    if (name == "CATEGORY") return rng.Pick(kCategories);
    if (name == "FILENAME") {
        std::string file = "F";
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
    if (name == "PRICE") return Money(rng, 100000);
    if (name == "FORMNO") return std::to_string(rng.Below(999999));
    if (name == "UPDATED") return Date(rng);
    if (name == "DISPLAY") return rng.Below(10) == 0 ? "N" : "";
    if (name == "LOCKED") return rng.Below(20) == 0 ? "Y" : "";
    return rng.Pick(kLanguages);
}

std::string NumericValue(const FieldDef &f, Random &rng, uint32_t n) {
    std::string name = f.name;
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

void Store16(std::string &s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
void Store32(std::string &s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

uint16_t SampleRecordLength(SampleKind kind) {
    const auto &fields = kind == SampleKind::Catalogue ? kCatalogueFields : kNumericFields;
    uint16_t length = 1;
    for (const FieldDef &f : fields) length = static_cast<uint16_t>(length + f.width);
    return length;
}

bool WriteSampleTable(const std::string &path, const SampleOptions &options) {
    const auto &fields = options.kind == SampleKind::Catalogue ? kCatalogueFields : kNumericFields;
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    uint16_t recordLength = SampleRecordLength(options.kind);
    std::string header(32, '\0');
    header[0] = 3;
    header[1] = 126;  // 2026
    header[2] = 12;
    header[3] = 23;
    Store32(header, 4, options.records);
    Store16(header, 8, static_cast<uint16_t>(32 * (fields.size() + 1) + 1));
    Store16(header, 10, recordLength);
    for (const FieldDef &f : fields) {
        std::string d(32, '\0');
        std::memcpy(&d[0], f.name, std::strlen(f.name));
        d[11] = f.type;
        d[16] = static_cast<char>(f.width);
        d[17] = static_cast<char>(f.decimals);
        header += d;
    }
    header += '\x0D';
    bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size();

    Random rng{options.seed};
    std::string chunk;
    std::string record(recordLength, ' ');
    for (uint32_t n = 1; ok && n <= options.records; ++n) {
        record.assign(recordLength, ' ');
        if (options.markedPercent > 0 && rng.Below(100) < uint32_t(options.markedPercent))
            record[0] = '*';
        size_t at = 1;
        for (const FieldDef &f : fields) {
            Put(record, at, f, options.kind == SampleKind::Catalogue ? CatalogueValue(f, rng, n)
                                                                      : NumericValue(f, rng, n));
            at += f.width;
        }
        chunk += record;
        if (chunk.size() >= (1u << 20) || n == options.records) {
            ok = std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
            chunk.clear();
        }
    }
    return std::fclose(out) == 0 && ok;
}

}  // namespace jaxsample
