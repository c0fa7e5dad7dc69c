/*
 * Walks two texts in step, comparing upper-cased characters; one function stops at a NUL, the
 * other after n characters.
 */
#include "catalogue/compare_text.h"

namespace catalogue {

int CompareNoCase(const char *a, const char *b) {
    for (;; ++a, ++b) {
        unsigned char x = AnsiUpper(static_cast<unsigned char>(*a));
        unsigned char y = AnsiUpper(static_cast<unsigned char>(*b));
        if (x == 0 && y == 0) return 0;
        // "AB" against "A" gives 1 here, since b has run out first.
        if (y == 0 || x > y) return 1;
        if (x == 0 || x < y) return -1;
    }
}

bool EqualNoCase(const char *a, const char *b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i] && AnsiUpper(static_cast<unsigned char>(a[i])) != AnsiUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace catalogue
