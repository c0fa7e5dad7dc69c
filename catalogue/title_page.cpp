/*
 * Collects one page of a category's titles by scanning the open table forward or backward from the
 * bounds of the page before. Positions in the page bounds count from 1, while the map of an item
 * counts records from 0, so the two differ by one. Both readers hand back new bounds, which the
 * next call takes as its start.
 */
#include "catalogue/title_page.h"

#include <algorithm>
#include <climits>

#include "catalogue/catalogue_layout.h"
#include "catalogue/compare_text.h"
#include "catalogue/record_scanner.h"
#include "catalogue/table_access.h"

namespace catalogue {

namespace {

std::string ItemText(const uint8_t *record) {
    std::string text(1, record[0] == kDeletedMark ? '*' : ' ');
    text.append(reinterpret_cast<const char *>(record) + offsetof(CatalogueRecord, title), 50);
    return text;
}

// Limited to the largest signed value, as positions are signed here and the header's count is not.
int32_t Count() { return int32_t(std::min<uint32_t>(RecordCount(), INT32_MAX)); }

RecordScanner OpenScanner() {
    const OpenTableState &open = OpenTableNow();
    return RecordScanner(open.file, open.header.headerLength.get(), open.header.recordLength.get());
}

}  // namespace

bool ListedUnder(const uint8_t *record, const char (&category)[30]) {
    return record[offsetof(CatalogueRecord, display)] == ' ' &&
           EqualNoCase(reinterpret_cast<const char *>(record) + offsetof(CatalogueRecord, category), category, 30);
}

bool ReadPageForward(const char (&category)[30], int32_t first, int32_t last, TitlePage *page) {
    page->items.clear();
    // Anything above 1 means a page came before. With last 120 the scan starts at position 121,
    // which is record 120.
    if (last > 1) {
        first = last + 1;
        page->items.push_back({kMoreAboveText, kMoreAbove});
    }
    RecordScanner scan = OpenScanner();
    int32_t count = Count();
    for (int32_t n = std::max(first, 1); n <= count; ++n) {
        const uint8_t *record = scan.At(n - 1, false);
        if (!record) {
            page->items.clear();
            return false;
        }
        if (!ListedUnder(record, category)) continue;
        // The page is full, and this further match proves that more follows. It is not listed and
        // last stays on the title before it, so the next page begins with it. A MORE item at the
        // top counts towards the 99, which keeps the page within 100 items.
        if (page->items.size() == kMaxTitles) {
            page->items.push_back({kMoreBelowText, kMoreBelow});
            break;
        }
        page->items.push_back({ItemText(record), n - 1});
        last = n;
    }
    page->first = first;
    page->last = last;
    return true;
}

bool ReadPageBackward(const char (&category)[30], int32_t first, TitlePage *page) {
    page->items.clear();
    // The page ends just before the old one began: with first 121 it ends at 120.
    int32_t last = std::min(first - 1, Count());
    RecordScanner scan = OpenScanner();
    // Collected bottom up, turned over at the end.
    std::vector<TitleItem> upward{{kMoreBelowText, kMoreBelow}};
    int titles = 0;
    for (int32_t n = last; n >= 1; --n) {
        const uint8_t *record = scan.At(n - 1, true);
        if (!record) return false;
        if (!ListedUnder(record, category)) continue;
        if (titles == kMaxTitles) {
            // The topmost title gives its place to "{MORE ABOVE...}".
            upward.back() = {kMoreAboveText, kMoreAbove};
            // The title that lost its place belongs to the page before, so this page starts at the
            // title below it. If that one maps to record 20, first becomes 21.
            first = upward[upward.size() - 2].map + 1;
            break;
        }
        upward.push_back({ItemText(record), n - 1});
        first = n;
        ++titles;
    }
    page->items.assign(upward.rbegin(), upward.rend());
    page->first = first;
    page->last = last;
    return true;
}

}  // namespace catalogue
