/*
 * Reads a whole index file into memory and checks it as a tree of 512-byte pages. Check decodes
 * the header, stops there if its numbers do not fit together, then finds the key order and walks
 * the tree from the root. On the way it compares each branch key with the highest key below it and
 * each leaf key with the one before. Findings go into a Report as problems, which break a rule, or
 * remarks, which do not. Describe turns that Report into text without going back to the file.
 */
#include "ndxcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

#include "tools/whole_file.h"

namespace ndx {
namespace {

constexpr uint32_t kFewestKeysPerPage = 4;

// Puts the bytes together lowest first, so the result does not depend on the host's byte order or
// on alignment. The top byte is widened before its shift, because 0x80 and above would not fit a
// signed int.
uint32_t U32(const uint8_t *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
// Reads a double stored lowest byte first; the string must hold at least eight bytes.
double F64(const std::string &s) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | uint8_t(s[size_t(i)]);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// -1, 0, 1: character keys byte by byte as signed values up to a zero byte (shorter first);
// numeric keys by value, rounded when asked.
int Compare(const Report &r, const Options &o, const std::string &a, const std::string &b) {
    if (r.keyType == 0) {
        // A position past the end counts as a zero byte, so the loop stops at the latest at the
        // end of the longer key.
        for (size_t i = 0;; ++i) {
            int8_t ca = i < a.size() ? int8_t(a[i]) : 0, cb = i < b.size() ? int8_t(b[i]) : 0;
            if (ca == 0 && cb == 0) return 0;
            if (ca == 0) return -1;
            if (cb < ca) return 1;
            if (ca < cb) return -1;
        }
    }
    double x = F64(a), y = F64(b);
    // Keys that agree to the wanted decimals count as equal: with 2 decimals, 1.001 and 1.004 both
    // become 100. Negative decimals mean no rounding, and day numbers are compared as stored.
    if (o.decimals >= 0 && !o.dateKey) {
        double scale = std::pow(10.0, o.decimals);
        x = std::round(x * scale);
        y = std::round(y * scale);
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

// "unused space not zero in 3 pages (1, 2, 4)", naming the first few pages only.
std::string UnusedSpaceRemark(const std::vector<uint32_t> &pages) {
    constexpr size_t kNamed = 8;
    std::string text = "unused space not zero in " + std::to_string(pages.size()) +
                       (pages.size() == 1 ? " page (" : " pages (");
    for (size_t i = 0; i < pages.size() && i < kNamed; ++i)
        text += (i ? ", " : "") + std::to_string(pages[i]);
    return text + (pages.size() > kNamed ? ", ...)" : ")");
}

}  // namespace

// Gives a key as it is to be shown: character keys with all their stored bytes, dates as a bare
// day number, other numbers with the decimals asked for, or six.
std::string KeyText(const Report &r, const std::string &stored, const Options &o) {
    if (r.keyType == 0) return stored;
    char text[64];
    double v = F64(stored);
    if (o.dateKey) std::snprintf(text, sizeof text, "day %.0f", v);
    else std::snprintf(text, sizeof text, "%.*f", o.decimals >= 0 ? o.decimals : 6, v);
    return text;
}

// Reports by adding to the result and throws nothing of its own. Problems in the header end the
// check early, because the walk takes its page offsets and entry sizes from those fields.
Report Check(const std::string &hostPath, const Options &o) {
    Report r;
    std::string bytes;
    if (!veltools::ReadWholeFile(hostPath, &bytes)) {
        r.cannotRead = true;
        r.problems.push_back("cannot read the file");
        return r;
    }
    const std::vector<uint8_t> file(bytes.begin(), bytes.end());
    r.fileSize = file.size();
    // The header fills the first 512 bytes, so from here on its fields can be read without further
    // length checks.
    if (file.size() < 512) {
        r.problems.push_back("file shorter than the header page");
        return r;
    }
    r.readable = true;
    const uint8_t *h = file.data();
    r.root = U32(h);
    r.nextFree = U32(h + 4);
    r.keyLength = U16(h + 12);
    r.keysPerPage = U16(h + 14);
    r.keyType = U16(h + 16);
    r.entrySize = U32(h + 18);
    // The expression ends at its first zero byte or after 100 bytes, whichever comes first.
    for (int i = 24; i < 124 && h[i] != 0; ++i) r.expression += char(h[i]);
    auto problem = [&](const std::string &text) { r.problems.push_back(text); };
    auto remark = [&](const std::string &text) { r.remarks.push_back(text); };
    // An entry is a child number, a record number and the key, rounded up to a multiple of 4: a
    // key of 10 bytes gives 20, one of 8 gives 16.
    if (r.entrySize != ((8 + r.keyLength + 3) & ~3u)) problem("entrySize does not fit keyLength");
    // Other dBASE tools may fill pages with fewer keys than fit; the tree is then checked
    // against the file's own count. Below 4 a page cannot split into two non-empty halves with a
    // trailing child inside the page.
    const uint32_t fit = r.entrySize == 0 ? 0 : 508 / r.entrySize;
    // The 508 is a page less its 4-byte count. Entries of 16 bytes allow 31 keys, those of 20
    // bytes allow 25.
    if (r.entrySize == 0 || r.keysPerPage > fit) problem("keysPerPage does not fit entrySize");
    else if (r.keysPerPage < kFewestKeysPerPage) problem("keysPerPage below " + std::to_string(kFewestKeysPerPage));
    else if (r.keysPerPage < fit)
        remark("keysPerPage " + std::to_string(r.keysPerPage) + " below the " + std::to_string(fit) +
               " that fit a page");
    // Numeric keys are decoded by F64, which reads eight bytes.
    if (r.keyType != 0 && r.keyLength != 8) problem("numeric key not 8 bytes");
    if (r.nextFree < 1) problem("nextFree below 1");
    // Multiplied in 64 bits, since a large nextFree would wrap in 32. Once this holds, a page
    // number below nextFree lies wholly inside the file, which the walk relies on.
    if (uint64_t(r.nextFree) * 512 > file.size()) problem("file shorter than nextFree pages");
    if (r.root >= r.nextFree && r.root != 0) problem("root at or beyond nextFree");
    if (U32(h + 8) != 0 || U16(h + 22) != 0) remark("reserved header bytes not zero");
    if (!r.problems.empty()) return r;
    if (r.root == 0) {
        // An empty index is the header page alone, so the next free page has to be 1.
        if (r.nextFree != 1) problem("empty index with nextFree " + std::to_string(r.nextFree));
        return r;
    }

    // Holds the pages visited so far. It stops a child number that leads back up the tree from
    // recursing without end, and is counted at the end to find pages the tree does not reach.
    std::set<uint32_t> seen;
    int leafDepth = -1;
    std::string previousKey;
    bool havePrevious = false;
    std::vector<std::pair<std::string, uint32_t>> &leafKeys = r.leafKeys;
    // Pages whose bytes behind their last entry are not zero: the engine clears that space, other
    // dBASE tools leave what the buffer held there. Nothing reads it, so it is a remark.
    std::vector<uint32_t> dirtyPages;
    // Visits page `n` at `level`; gives whether it could be read; *highest gets its subtree's
    // highest key.
    std::function<bool(uint32_t, int, std::string *)> visit = [&](uint32_t n, int level, std::string *highest) {
        // A false result ends the whole walk, as each caller passes it on. Problems that leave the
        // page readable are only noted, so one run can list several.
        std::string where = "page " + std::to_string(n);
        if (n == 0 || n >= r.nextFree) {
            problem(where + " outside 1 to nextFree - 1");
            return false;
        }
        if (!seen.insert(n).second) {
            problem(where + " reached twice");
            return false;
        }
        const uint8_t *p = file.data() + size_t(n) * 512;
        Page page;
        page.number = n;
        page.count = U32(p);
        if (page.count > r.keysPerPage) {
            problem(where + " count " + std::to_string(page.count) + " above keysPerPage");
            return false;
        }
        // The first child number decides: no page has number 0 as a child, so zero there marks a
        // leaf.
        page.leaf = U32(p + 4) == 0;
        // A branch's trailing child follows its keyed entries; it must lie inside the page.
        if (!page.leaf && 4 + uint64_t(page.count) * r.entrySize + 4 > 512) {
            problem(where + " trailing child beyond the page");
            return false;
        }
        if (page.count == 0) problem(where + " holds no key");
        // The root may hold fewer, and an odd limit is rounded down: with 25 keys per page, 12 are
        // enough.
        if (n != r.root && page.count < r.keysPerPage / 2u) problem(where + " less than half full");
        uint32_t entries = page.leaf ? page.count : page.count + 1;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t *e = p + 4 + i * r.entrySize;
            Entry entry;
            entry.child = U32(e);
            // The trailing entry has only a child. With 36-byte entries and 14 keys that child is
            // at offset 508, and a record number behind it would be read from the next page, so it
            // is read only where it fits.
            if (i < page.count || 4 + i * r.entrySize + 8 <= 512) entry.recno = U32(e + 4);
            if (i < page.count) entry.key.assign(reinterpret_cast<const char *>(e + 8), r.keyLength);
            page.entries.push_back(entry);
        }
        // With 16-byte entries and 3 keys, a leaf uses 52 bytes and a branch 56, because of the
        // trailing child.
        uint32_t used = 4 + page.count * r.entrySize + (page.leaf ? 0 : 4);
        if (std::any_of(p + used, p + 512, [](uint8_t b) { return b != 0; })) dirtyPages.push_back(n);
        // Stored before the children are visited, so Describe lists a branch ahead of the pages
        // below it.
        r.pages.push_back(page);
        if (page.leaf) {
            if (leafDepth < 0) leafDepth = level;
            if (level != leafDepth) problem(where + " leaf at another depth");
            for (uint32_t i = 0; i < page.count; ++i) {
                const Entry &e = page.entries[i];
                if (e.child != 0) problem(where + " leaf entry with a child");
                // The previous key is kept from leaf to leaf, so the order is checked across page
                // borders as well. Equal keys next to each other are allowed.
                if (havePrevious) {
                    int c = Compare(r, o, previousKey, e.key);
                    if (r.descending ? c < 0 : c > 0) problem(where + " keys out of order");
                }
                previousKey = e.key;
                havePrevious = true;
                leafKeys.emplace_back(e.key, e.recno);
                ++r.keys;
            }
            if (page.count) *highest = page.entries[page.count - 1].key;
            return true;
        }
        // Runs one past the keys to take in the trailing child. With keys 10 and 20, the first
        // child's highest key must be 10 and the second's 20; the third has no key here, and its
        // highest goes up for the parent to compare.
        for (uint32_t i = 0; i <= page.count; ++i) {
            const Entry &e = page.entries[i];
            if (i < page.count && e.recno != 0) problem(where + " branch entry with a record number");
            std::string sub;
            if (!visit(e.child, level + 1, &sub)) return false;
            if (i < page.count && Compare(r, o, sub, e.key) != 0)
                problem(where + " separator " + std::to_string(i) + " is not its subtree's highest key");
            if (i == page.count) *highest = sub;
        }
        return true;
    };
    // The order: descending when the first key is greater than the last.
    {
        auto edge = [&](bool last) {
            uint32_t n = r.root;
            // This descent runs before the walk has checked any page, so it tests each number
            // itself, and 64 steps bound it if the pages form a ring. Where it cannot go on it
            // gives an empty string and leaves the reporting to the walk.
            for (int guard = 0; guard < 64 && n > 0 && n < r.nextFree; ++guard) {
                const uint8_t *p = file.data() + size_t(n) * 512;
                uint32_t count = U32(p);
                if (count > r.keysPerPage) break;
                if (U32(p + 4) == 0) {
                    if (count == 0) break;
                    const uint8_t *e = p + 4 + (last ? count - 1 : 0) * r.entrySize;
                    return std::string(reinterpret_cast<const char *>(e + 8), r.keyLength);
                }
                if (last && 4 + uint64_t(count) * r.entrySize + 4 > 512) break;
                // Entry number count is the trailing child, the way to the last key; entry 0 leads
                // to the first.
                n = U32(p + 4 + (last ? count : 0) * r.entrySize);
            }
            return std::string();
        };
        std::string first = edge(false), last = edge(true);
        // Has to be settled before the walk, which judges neighbouring keys by it. An index whose
        // first and last keys are equal, or whose ends were not found, counts as ascending.
        r.descending = !first.empty() && !last.empty() && Compare(r, o, first, last) > 0;
    }
    std::string highest;
    visit(r.root, 0, &highest);
    // Levels count from 0 at the root, so a root that is itself a leaf gives depth 1; -1 still
    // standing, no leaf reached, gives 0.
    r.depth = leafDepth + 1;
    if (!dirtyPages.empty()) {
        // The pages were met in tree order, and the remark names them by number.
        std::sort(dirtyPages.begin(), dirtyPages.end());
        remark(UnusedSpaceRemark(dirtyPages));
    }
    // Page 0 is the header, so nextFree 8 means seven tree pages. This is left out after any other
    // problem, since a walk cut short would make pages look unreachable.
    if (seen.size() != r.nextFree - 1 && r.problems.empty())
        problem(std::to_string(r.nextFree - 1 - seen.size()) + " pages below nextFree not in the tree");
    return r;
}

std::string Describe(const Report &r, const Options &o, bool pages) {
    std::ostringstream out;
    out << "root " << r.root << "  nextFree " << r.nextFree << "  keyLength " << r.keyLength
        << "  keysPerPage " << r.keysPerPage << "  keyType " << r.keyType << "  entrySize "
        << r.entrySize << "\nexpression \"" << r.expression << "\"  file " << r.fileSize
        << " bytes\n";
    if (r.root != 0)
        out << "keys " << r.keys << "  depth " << r.depth << "  "
            << (r.descending ? "descending" : "ascending") << "\n";
    if (pages) {
        for (const Page &p : r.pages) {
            out << "page " << p.number << (p.leaf ? " leaf" : " branch") << " count " << p.count << "\n";
            for (uint32_t i = 0; i < p.entries.size(); ++i) {
                const Entry &e = p.entries[i];
                out << "  " << i << ": ";
                if (!p.leaf) out << "child " << e.child << " ";
                // The entry behind the last key exists only in a branch and has no key of its own
                // to print.
                if (i < p.count) {
                    if (p.leaf) out << "recno " << e.recno << " ";
                    out << "key \"" << KeyText(r, e.key, o) << "\"";
                } else {
                    out << "(trailing)";
                }
                out << "\n";
            }
        }
    }
    for (const auto &m : r.remarks) out << "remark: " << m << "\n";
    // Remarks do not stand in the way of "ok"; only problems do.
    if (r.problems.empty()) out << "check: ok\n";
    for (const auto &p : r.problems) out << "problem: " << p << "\n";
    return out.str();
}

}  // namespace ndx
