/*
 * Builds a KELP directory in one of three ways: a fixed sample, a generated catalogue of a given
 * size, or the items of a text list. Each writer gathers form records and icon entries in memory,
 * then hands them to the table writers and WriteWinIni. Form files are written separately, and
 * several records can share one by naming the same file. The shuffling and spreading use fixed
 * seeds, so equal arguments give equal records in equal order. A false result means the directory
 * may be only partly written; messages are appended to *report, which must not be null.
 */
#include "sample_kelp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "kelp_writer.h"

namespace fs = std::filesystem;

namespace kelpsample {

namespace {

constexpr const char *kDrive = "K";

// WIN.INI beside the KELP directory: the drive K stands for DIR, so that the paths stay short.
bool WriteWinIni(const std::string &dir) {
    std::ofstream ini(dir + "/WIN.INI", std::ios::trunc);
    ini << "[VelDrives]\r\n" << kDrive << "=" << fs::absolute(dir).lexically_normal().string() << "\r\n"
        << "[ArdVel]\r\nPath1=" << kDrive << ":\\KELP\r\nPath2=" << kDrive << ":\\KELP\r\n";
    // The flush pushes out what is still buffered, so a failed open, a failed write and a full
    // disk all show up in this one result.
    return bool(ini.flush());
}

std::string KelpDir(const std::string &dir) {
    std::string kelp = dir + "/KELP";
    // Creates DIR as well when it is missing, and accepts directories that already exist.
    fs::create_directories(kelp);
    return kelp;
}

// ICON01.TIF, ICON02.BMP, ICON03.PCX, ICON04.TIF, ...
std::string IconName(int n) {
    static const char *const kinds[] = {"TIF", "BMP", "PCX"};
    std::string number = std::to_string(n);
    // Pads to two digits: 4 becomes 04, while 14 and 100 stay as they are.
    if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
    // The number alone decides the picture type, in turns of three: 1 gives ICON01.TIF, 5 gives
    // ICON05.BMP and 12 gives ICON12.PCX. Numbers start at 1; 0 would index before the array.
    return "ICON" + number + "." + kinds[(n - 1) % 3];
}

struct Category {
    const char *name, *department;
};
// SampleForms takes its remainder by 13, the length of this table, so a category added here is
// used only when that number changes too.
const Category kCategories[] = {
    {"Accounting", "Finance"},        {"Benefits", "Human Resources"},  {"Contracts", "Legal"},
    {"Customer Service", "Sales"},    {"Engineering", "Engineering"},   {"Facilities", "Operations"},
    {"Health & Safety", "Operations"}, {"Inventory", "Warehouse"},      {"Marketing", "Marketing"},
    {"Payroll", "Finance"},           {"Purchasing", "Finance"},        {"Quality", "Engineering"},
    {"Shipping", "Warehouse"},
};
const char *const kTitles[] = {
    "Expense report",        "Invoice",               "Petty cash voucher",   "Budget request",
    "Health plan enrolment", "Leave request",         "Dental claim",         "Non-disclosure agreement",
    "Service agreement",     "Lease",                 "Complaint record",     "Return authorisation",
    "Customer survey",       "Change request",        "Drawing release",      "Test report",
    "Room booking",          "Key issue",             "Repair order",         "Accident report",
    "Fire drill checklist",  "Hazard notice",         "Stock count sheet",    "Bin transfer",
    "Reorder request",       "Campaign brief",        "Press release",        "Event plan",
    "Timesheet",             "Overtime claim",        "Direct deposit form",  "Purchase order",
    "Supplier application",  "Quote request",         "Inspection record",    "Non-conformance",
    "Calibration log",       "Packing list",          "Bill of lading",       "Delivery note",
    "Customs declaration",   "Freight claim",         "Travel authorisation", "Mileage log",
};
const char *const kDesigners[] = {"A. Lindqvist", "B. Osei", "C. Moreau", "D. Tanaka", "E. Novak"};

// Derives every field from the running number n, so the forms are the same on each run. For n = 3
// this gives file FORM0004, number F-103-D, date 19930422 and the fourth category, Customer
// Service.
std::vector<FormRecord> SampleForms() {
    std::vector<FormRecord> forms;
    int n = 0;
    for (const char *title : kTitles) {
        const Category &c = kCategories[n % 13];
        FormRecord f;
        f.category = c.name;
        f.title = title;
        // Eight characters and the ending zero; the four digits are enough up to form 9999.
        char name[9];
        std::snprintf(name, sizeof name, "FORM%04d", n + 1);
        f.fileName = name;
        char number[16];
        std::snprintf(number, sizeof number, "F-%03d-%c", 100 + n, 'A' + n % 5);
        f.formNumber = number;
        char date[9];
        // The day is 1, 8, 15 or 22, because n * 7 modulo 28 is a multiple of 7. Each date
        // therefore exists in whatever month it falls.
        std::snprintf(date, sizeof date, "19%02d%02d%02d", 90 + n % 9, 1 + n % 12, 1 + (n * 7) % 28);
        f.revisionDate = date;
        f.department = c.department;
        f.designer = kDesigners[n % 5];
        f.description = std::string("The ") + title + " form of the " + c.department + " department.";
        forms.push_back(f);
        ++n;
    }
    // A form with an ampersand in its title.
    forms[3].title = "Budget request & approval";
    return forms;
}

}  // namespace

bool WriteSampleKelp(const std::string &dir, const std::string &toolDir, std::string *report) {
    // The form files go straight into this directory, so it has to exist before the loop below.
    std::string kelp = KelpDir(dir);
    std::vector<FormRecord> forms = SampleForms();
    for (const FormRecord &f : forms)
        if (!WriteFormFile(kelp + "/" + f.fileName + ".VOR", f)) return false;
    // The records are a copy, so the flags set on them below do not reach forms, from which the
    // archive editions are made.
    std::vector<FormRecord> records = forms;
    // One form under a second category, one deleted record, one removed from its category.
    FormRecord twice = forms[0];
    // Only the category changes. Both records name FORM0001, so the one form file serves both.
    twice.category = "Payroll";
    records.push_back(twice);
    // Deleted but not removed, unlike the record added below, which carries both flags.
    records[5].deleted = true;
    FormRecord removed = forms[1];
    removed.category = "Marketing";
    removed.deleted = true;
    removed.removed = true;
    records.push_back(removed);
    // The archive keeps the earlier editions of the forms: a category longer than one page.
    for (int edition = 0; edition < 120; ++edition) {
        // The editions go round the 44 forms: 0 to 43 are titled edition 1, 44 to 87 edition 2,
        // and 88 to 119 edition 3. They keep the file name of their form, so no further form files
        // are needed.
        FormRecord old = forms[size_t(edition) % forms.size()];
        char title[64];
        std::snprintf(title, sizeof title, "%s, edition %d", old.title.c_str(), edition / int(forms.size()) + 1);
        old.title = title;
        old.category = "Archive";
        records.push_back(old);
    }
    // Spread the categories over the table, the same way every time.
    uint32_t seed = 12345;
    // A Fisher-Yates shuffle: each step swaps record i with one from 0 to i. The condition i > 0
    // also ends the loop before size_t could wrap below zero.
    for (size_t i = records.size() - 1; i > 0; --i) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short cycle, so the lowest eight are
        // dropped before the remainder is taken.
        std::swap(records[i], records[(seed >> 8) % (i + 1)]);
    }
    std::vector<IconEntry> icons;
    std::vector<std::string> names{"Archive"};
    for (const Category &c : kCategories) names.push_back(c.name);
    // Sorting settles which category gets which picture number: Accounting gets 1, Archive 2,
    // Benefits 3 and so on.
    std::sort(names.begin(), names.end());
    int numbered = 0;
    for (const std::string &name : names) {
        // The last category has the default picture a new category gets.
        bool last = &name == &names.back();
        // The default picture uses up no number. Of the 14 categories, 13 get ICON01 to ICON13,
        // and Shipping, the last by name, gets KELPDEF.TIF.
        icons.push_back({name, last ? "KELPDEF.TIF" : IconName(++numbered)});
    }
    if (!WriteCatalogue(kelp + "/KELP2.DBF", records) || !WriteIconTable(kelp + "/KELP2ICN.DBF", icons) ||
        !WriteWinIni(dir))
        return false;
    // A help file that cannot be copied is noted in the report but does not fail the run; the
    // tables are already written by then.
    for (const char *help : {"VelKelp.hlx", "VelLib.hlx"}) {
        std::error_code error;
        fs::copy_file(toolDir + "/" + help, kelp + "/" + help, fs::copy_options::overwrite_existing, error);
        if (error) *report += std::string("help file ") + help + " not found beside kelpsample: left out\n";
    }
    std::string pictures = toolDir + "/kelppics";
    if (fs::exists(pictures)) {
        // kelppics is given the directory and the highest picture number in use, here 13, not the
        // number of categories.
        std::string command = "'" + pictures + "' '" + kelp + "' " + std::to_string(numbered);
        if (std::system(command.c_str()) != 0) *report += "kelppics failed: the pictures may be incomplete\n";
    } else {
        *report += "kelppics is not beside kelpsample: the category pictures are left out\n";
    }
    *report += kelp + ": " + std::to_string(forms.size()) + " forms, " + std::to_string(records.size()) +
               " catalogue records, " + std::to_string(icons.size()) + " categories\n";
    return true;
}

// Makes `count` records by rule instead of from a list. The same count and number of categories
// give the same table, so results from different runs can be compared.
bool WriteBigCatalogue(const std::string &dir, uint32_t count, int categories, std::string *report) {
    std::string kelp = KelpDir(dir);
    // The names run from Category A by adding to the letter, so the number has to stay within the
    // limit. With at least one category, index 0 used below exists.
    categories = std::clamp(categories, 1, catalogue::kMaxCategories);
    std::vector<IconEntry> icons;
    for (int c = 0; c < categories; ++c) {
        char name[32];
        std::snprintf(name, sizeof name, "Category %c", 'A' + c);
        icons.push_back({name, IconName(c + 1)});
    }
    // Category A holds about two records in five; the last category one in a thousand, spread
    // evenly over the table; the rest share what is left.
    std::ofstream out;
    std::vector<FormRecord> records;
    records.reserve(count);
    uint32_t seed = 777;
    for (uint32_t n = 0; n < count; ++n) {
        seed = seed * 1103515245u + 12345u;
        int c;
        // Picks out records 500, 1500, 2500 and so on: 10 of 10000. A catalogue of 500 records or
        // fewer leaves the last category empty.
        if (categories > 1 && n % 1000 == 500) c = categories - 1;
        else if ((seed >> 8) % 5 < 2 || categories < 3) c = 0;
        else c = 1 + int((seed >> 12) % uint32_t(categories - 2));
        FormRecord f;
        f.category = icons[size_t(c)].category;
        char text[64];
        std::snprintf(text, sizeof text, "Form %07u of %s", n + 1, f.category.c_str());
        f.title = text;
        // Each record names a file of its own, numbered from 1, but only the first record's form
        // file is written below.
        std::snprintf(text, sizeof text, "F%07u", n + 1);
        f.fileName = text;
        f.revisionDate = "19960514";
        records.push_back(f);
    }
    // The window opens only on a directory that holds forms.
    if (!WriteCatalogue(kelp + "/KELP2.DBF", records) || !WriteIconTable(kelp + "/KELP2ICN.DBF", icons) ||
        !WriteWinIni(dir) || (count > 0 && !WriteFormFile(kelp + "/" + records[0].fileName + ".VOR", records[0])))
        return false;
    *report += kelp + ": " + std::to_string(count) + " catalogue records, " + std::to_string(categories) +
               " categories\n";
    return true;
}

namespace {

// Splits a list line at its bars and keeps empty fields, so that the later ones hold their places:
// "a||b" gives three parts. A line that is not empty gives at least one part, so the caller may
// look at p[0].
std::vector<std::string> SplitBars(const std::string &line) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '|')) parts.push_back(part);
    // getline yields nothing after a final bar, so the empty last field is added here: "a|b|"
    // gives a, b and an empty part.
    if (!line.empty() && line.back() == '|') parts.emplace_back();
    return parts;
}

bool ParseDamage(const std::vector<std::string> &parts, HeaderOverride *damage) {
    // Parts 0 and 1 are the word damage and the table's name; the settings start at 2. Several may
    // stand on one line, as in damage|icon|count=9|cut=40.
    for (size_t i = 2; i < parts.size(); ++i) {
        size_t eq = parts[i].find('=');
        if (eq == std::string::npos) return false;
        std::string key = parts[i].substr(0, eq);
        long long value = std::stoll(parts[i].substr(eq + 1));
        if (key == "count") damage->recordCount = value;
        else if (key == "reclen") damage->recordLength = int32_t(value);
        else if (key == "cut") damage->cutTo = value;
        else return false;
    }
    return true;
}

std::vector<uint8_t> ParseHex(const std::string &text, bool *ok) {
    std::vector<uint8_t> bytes;
    std::istringstream in(text);
    std::string word;
    *ok = true;
    while (in >> word) {
        // Each byte needs exactly two hex digits with blanks between them: "0A FF" is read, "0AFF"
        // and "A" are refused. Reading goes on after a bad word, so the result counts only when
        // *ok is true.
        if (word.size() != 2 || !std::isxdigit(uint8_t(word[0])) || !std::isxdigit(uint8_t(word[1]))) *ok = false;
        else bytes.push_back(uint8_t(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

}  // namespace

// Takes the list line by line. Form files and `bytes` files are written as their lines are read,
// while both tables wait for the end, because a damage or without line may come anywhere in the
// list.
bool WriteFixture(const std::string &dir, const std::string &listPath, std::string *report) {
    std::ifstream list(listPath);
    if (!list) {
        *report += "cannot read " + listPath + "\n";
        return false;
    }
    std::string kelp = KelpDir(dir);
    std::vector<FormRecord> records;
    std::vector<IconEntry> icons;
    std::map<std::string, bool> formFiles;  // file name -> write a form file for it
    // Damage lines add up: a second one for the same table sets further values and replaces those
    // it names again.
    HeaderOverride catalogueDamage, iconDamage;
    bool noCatalogue = false, noIcons = false;
    int lineNumber = 0;
    for (std::string line; std::getline(list, line);) {
        ++lineNumber;
        // A list saved with CR LF line ends would otherwise carry the CR into its last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> p = SplitBars(line);
        // Refers to the current line and its number, and gives false, so a branch can report and
        // leave in one statement.
        auto bad = [&] {
            *report += listPath + " line " + std::to_string(lineNumber) + ": cannot read \"" + line + "\"\n";
            return false;
        };
        if (p[0] == "category" && p.size() >= 2) {
            // One such line is enough to turn off the automatic icon records after the loop, so a
            // list that has any must name each category it wants in the table.
            icons.push_back({p[1], p.size() > 2 ? p[2] : "KELPDEF.TIF"});
        } else if (p[0] == "record" && p.size() >= 4) {
            FormRecord f;
            f.category = p[1];
            f.title = p[2];
            f.fileName = p[3];
            // From the flags on, fields may be left out at the end of the line; those left out
            // keep what FormRecord starts with.
            std::string flags = p.size() > 4 ? p[4] : "";
            f.deleted = flags.find('*') != std::string::npos;
            f.removed = flags.find('X') != std::string::npos;
            if (p.size() > 5) f.formNumber = p[5];
            if (p.size() > 6) f.revisionDate = p[6];
            if (p.size() > 7) f.department = p[7];
            if (p.size() > 8) f.designer = p[8];
            if (p.size() > 9) f.description = p[9];
            if (!formFiles.count(f.fileName) && flags.find('n') == std::string::npos)
                if (!WriteFormFile(kelp + "/" + f.fileName + ".VOR", f)) return false;
            // The name is noted even when the n flag kept its file from being written, so a later
            // record with the same name does not write one either.
            formFiles[f.fileName] = true;
            records.push_back(f);
        } else if (p[0] == "many" && p.size() >= 5) {
            // N records of one category: TITLE 001 to TITLE N, all naming the form file FILE.
            int n = std::atoi(p[4].c_str());
            std::string flags = p.size() > 5 ? p[5] : "";
            // The first pass writes the form file when one is due, and the others find its name
            // already noted. With N at 0 or below, the line adds nothing.
            for (int i = 1; i <= n; ++i) {
                FormRecord f;
                f.category = p[1];
                char title[64];
                std::snprintf(title, sizeof title, "%s %03d", p[2].c_str(), i);
                f.title = title;
                f.fileName = p[3];
                f.deleted = flags.find('*') != std::string::npos;
                f.removed = flags.find('X') != std::string::npos;
                if (!formFiles.count(f.fileName) && flags.find('n') == std::string::npos)
                    if (!WriteFormFile(kelp + "/" + f.fileName + ".VOR", f)) return false;
                formFiles[f.fileName] = true;
                records.push_back(f);
            }
        } else if (p[0] == "bytes" && p.size() == 3) {
            // Exactly three parts are needed, but the last may be empty: "bytes|A.DAT|" asks for a
            // file of no bytes.
            bool ok;
            std::vector<uint8_t> bytes = ParseHex(p[2], &ok);
            if (!ok || !WriteBytes(kelp + "/" + p[1], bytes)) return bad();
        } else if (p[0] == "damage" && p.size() >= 3 && (p[1] == "catalogue" || p[1] == "icon")) {
            if (!ParseDamage(p, p[1] == "catalogue" ? &catalogueDamage : &iconDamage)) return bad();
        } else if (p[0] == "without" && p.size() == 2 && (p[1] == "catalogue" || p[1] == "icon")) {
            (p[1] == "catalogue" ? noCatalogue : noIcons) = true;
        } else {
            return bad();
        }
    }
    if (list.bad()) {  // a folder opens, then fails at its first read
        *report += "cannot read " + listPath + "\n";
        return false;
    }
    // With no category line, each different category of the records gets an icon entry, those of
    // deleted and removed records included. Sorting comes before numbering, so the order of the
    // list does not affect the pictures.
    if (icons.empty()) {
        std::vector<std::string> names;
        for (const FormRecord &f : records)
            if (std::find(names.begin(), names.end(), f.category) == names.end()) names.push_back(f.category);
        std::sort(names.begin(), names.end());
        int numbered = 0;
        for (const std::string &name : names) icons.push_back({name, IconName(++numbered)});
    }
    // The counts reported below are those gathered from the list; a count=N damage or a left-out
    // table does not change them.
    if ((!noCatalogue && !WriteCatalogue(kelp + "/KELP2.DBF", records, catalogueDamage)) ||
        (!noIcons && !WriteIconTable(kelp + "/KELP2ICN.DBF", icons, iconDamage)) || !WriteWinIni(dir))
        return false;
    *report += kelp + ": " + std::to_string(records.size()) + " catalogue records, " + std::to_string(icons.size()) +
               " categories\n";
    return true;
}

}  // namespace kelpsample
