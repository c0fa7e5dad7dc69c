/*
 * Describes the catalogue and icon tables field by field, in stored order, for the code that
 * creates and checks them.
 */
#include "catalogue/catalogue_layout.h"

namespace catalogue {

namespace {
constexpr FieldLayout kCatalogueFields[] = {
    {"TITLE", 'C', 50},      {"FORMNUM", 'C', 30},  {"CATEGORY", 'C', 30},
    {"FILENAME", 'C', 8},    {"REVDATE", 'D', 8},   {"DEPARTMENT", 'C', 30},
    {"DESIGNER", 'C', 30},   {"DESCRIPT", 'C', 120}, {"DISPLAY", 'C', 1},
};
constexpr FieldLayout kIconFields[] = {{"CATEGORY", 'C', 30}, {"ICON_FILE", 'C', 128}};
}  // namespace

// Header: 32 + 9 * 32 + 1 = 321. Record: deletion flag 1 plus field widths 307 = 308.
const TableLayout kCatalogueLayout{kCatalogueFields, 9, 321, 308};
const TableLayout kIconLayout{kIconFields, 2, 97, 159};

}  // namespace catalogue
