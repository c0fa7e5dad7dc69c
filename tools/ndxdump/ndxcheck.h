// Reads an index file (.NDX) on its own, without the engine, and checks the tree: page numbers
// below nextFree, each page reached once, counts within keysPerPage, every page but the root at
// least half full, every leaf at one depth, keys in order across pages, every separator the
// highest key of its subtree, every page below nextFree in the tree.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ndx {

struct Options {
    int decimals = -1;    // numeric keys compare rounded to this many decimals (-1: as stored)
    bool dateKey = false; // numeric keys are dates (printed as YYYYMMDD)
};

struct Entry {
    uint32_t child = 0;
    uint32_t recno = 0;
    std::string key;  // the stored bytes
};

struct Page {
    uint32_t number = 0;
    uint32_t count = 0;
    std::vector<Entry> entries;  // count entries, plus the trailing child in a branch
    bool leaf = false;
};

struct Report {
    bool cannotRead = false;  // the file could not be opened or read (missing, a folder, no right)
    bool readable = false;    // read, and at least a header page long
    uint32_t root = 0, nextFree = 0, keyLength = 0, keysPerPage = 0, keyType = 0, entrySize = 0;
    std::string expression;
    uint64_t fileSize = 0;
    uint64_t keys = 0;       // keys in the leaves
    int depth = 0;           // levels of the tree (0 for an empty index)
    bool descending = false;
    std::vector<Page> pages;             // in the order visited (depth first)
    std::vector<std::string> problems;   // empty when every invariant holds
    // What is sound but not as the engine writes it (fewer keys per page than fit, reserved
    // header bytes in use, bytes left in a page's unused space): printed, not counted against
    // the file.
    std::vector<std::string> remarks;
    std::vector<std::pair<std::string, uint32_t>> leafKeys;  // every (key, recno) in index order
    bool ok() const { return readable && problems.empty(); }
};

Report Check(const std::string &hostPath, const Options &options = {});
// The report as text: the header, then (with `pages`) every page, then the problems.
std::string Describe(const Report &report, const Options &options, bool pages);
// A stored key as text: the characters of a character key, the number or date of a numeric one.
std::string KeyText(const Report &report, const std::string &stored, const Options &options);

}  // namespace ndx
