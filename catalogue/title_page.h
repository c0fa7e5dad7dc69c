// One page of the title list, read from the open catalogue table: the titles of one category,
// at most 99 of them and the "{MORE ...}" items, each mapped to its record.
//
// Forward from the page whose last record is `last` (1-based; 1 on a first page): a later page
// starts with "{MORE ABOVE...}" after record last, and a page that has more after it ends with
// "{MORE BELOW...}". Backward from the page whose first record is `first`: the page before it,
// ending with "{MORE BELOW...}" and starting with "{MORE ABOVE...}" when there is more before.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace catalogue {

inline constexpr int32_t kMoreAbove = -1, kMoreBelow = -2;
inline constexpr int kMaxTitleItems = 100;
inline constexpr int kMaxTitles = 99;
inline constexpr const char *kMoreAboveText = "{MORE ABOVE...}";
inline constexpr const char *kMoreBelowText = "{MORE BELOW...}";

struct TitleItem {
    std::string text;  // '*' or ' ' and the 50 characters of TITLE, or a MORE text
    int32_t map;       // the record (from 0), kMoreAbove or kMoreBelow
};

struct TitlePage {
    std::vector<TitleItem> items;
    int32_t first = 1, last = 1;  // F and G of the page
};

// Whether a record is listed under the category (30 blank-padded characters): DISPLAY blank
// and CATEGORY equal without regard to case.
bool ListedUnder(const uint8_t *record, const char (&category)[30]);

// Both read the table that is open (OpenTableNow) and give false on a record that cannot be
// read whole; the page is then left empty. They report nothing themselves.
bool ReadPageForward(const char (&category)[30], int32_t first, int32_t last, TitlePage *page);
bool ReadPageBackward(const char (&category)[30], int32_t first, TitlePage *page);

}  // namespace catalogue
