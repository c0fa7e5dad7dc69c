#include "jax/structure_header.h"

#include <algorithm>

#include "jax/export_lines.h"
#include "jax/result_codes.h"
#include "tablestore/error_cell.h"

namespace jax {

namespace {

constexpr size_t kMergeSearchBytes = 512;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Reads the entries of one header form. `end` tells whether a byte ends the entry the way a line
// end does (CR in text, 0x12 in merge); `blank` which bytes are blanks.
class EntryReader {
public:
    EntryReader(const uint8_t *data, size_t n, bool merge) : d_(data), n_(n), merge_(merge) {}

    size_t pos = 0;

    bool AtEnd() const { return pos >= n_; }
    uint8_t Peek() const { return d_[pos]; }
    bool IsBlank(uint8_t c) const { return c == ' ' || (!merge_ && c == '\t'); }
    // A byte that ends an entry: CR in text; 0x12, } and 0x05 in merge.
    bool IsEntryEnd(uint8_t c) const {
        return merge_ ? (c == kMergeEndField || c == '}' || c == kMergeEndRecord) : c == '\r';
    }

    // Skips blanks; 83 when the bytes or the line end first.
    int16_t SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek())) ++pos;
        if (AtEnd() || (!merge_ && Peek() == '\r')) return kErrBlanksRunOut;
        if (merge_ && Peek() == kMergeEndRecord) return kErrMergeEarlyEnd;
        return 0;
    }

    int16_t ExpectComma() {
        if (int16_t code = SkipBlanks()) return code;
        if (Peek() != ',') return kErrNoComma;
        ++pos;
        return SkipBlanks();
    }

    // A word up to a blank, a comma or an entry end.
    std::string Word() {
        size_t start = pos;
        while (!AtEnd() && !IsBlank(Peek()) && Peek() != ',' && !IsEntryEnd(Peek())) ++pos;
        return std::string(reinterpret_cast<const char *>(d_ + start), pos - start);
    }

    // One entry: NAME , TYPE , WIDTH [, DECIMALS]; the reader stands after the last item.
    int16_t Entry(StructureEntry *e) {
        e->name = Word();
        if (int16_t code = ExpectComma()) return code;
        e->type = Upper(static_cast<char>(Peek()));
        ++pos;
        if (int16_t code = ExpectComma()) return code;
        e->width = Word();
        e->decimals = "0";
        if (e->type == 'N') {
            if (int16_t code = ExpectComma()) return code;
            e->decimals = std::string(1, static_cast<char>(Peek()));
            ++pos;
        }
        return 0;
    }

private:
    const uint8_t *d_;
    size_t n_;
    bool merge_;
};

// The position after the next CR (and the LF after it), or n when there is none.
size_t AfterLineEnd(const uint8_t *data, size_t n, size_t pos, bool *found) {
    while (pos < n && data[pos] != '\r') ++pos;
    *found = pos < n;
    if (!*found) return n;
    ++pos;
    if (pos < n && data[pos] == '\n') ++pos;
    return pos;
}

}  // namespace

int16_t ParseTextStructureHeader(const uint8_t *data, size_t n, std::vector<StructureEntry> *entries,
                                 size_t *consumed) {
    entries->clear();
    size_t firstEnd = 0;
    bool brace = false;
    for (; firstEnd < n && data[firstEnd] != '\r'; ++firstEnd) brace = brace || data[firstEnd] == '{';
    if (!brace) return kErrNoOpenBrace;
    bool found = false;
    EntryReader r(data, n, false);
    r.pos = AfterLineEnd(data, n, 0, &found);
    if (!found) return kErrNoLineEnd;
    for (;;) {
        while (!r.AtEnd() && r.IsBlank(r.Peek())) ++r.pos;
        if (r.AtEnd()) return kErrNoLineEnd;
        if (r.Peek() == '\r') return kErrBlanksRunOut;
        if (r.Peek() == '}') {
            r.pos = AfterLineEnd(data, n, r.pos, &found);
            if (!found) return kErrNoLineEnd;
            *consumed = r.pos;
            return 0;
        }
        if (entries->size() == kMaxStructureEntries) return ts::kErrTooManyFields;
        StructureEntry e;
        if (int16_t code = r.Entry(&e)) return code;
        entries->push_back(std::move(e));
        r.pos = AfterLineEnd(data, n, r.pos, &found);
        if (!found) return kErrNoLineEnd;
    }
}

size_t SkipMergeFunctionCode(const uint8_t *data, size_t n, size_t pos) {
    if (pos < n && data[pos] == 0xD4) {
        ++pos;
        while (pos < n && data[pos] != 0xD4) ++pos;
        pos = std::min(n, pos + 2);
    }
    if (pos < n && data[pos] == '\n') ++pos;
    return pos;
}

int16_t ParseMergeStructureHeader(const uint8_t *data, size_t n, std::vector<StructureEntry> *entries,
                                  size_t *consumed) {
    entries->clear();
    size_t search = std::min(n, kMergeSearchBytes);
    size_t brace = 0;
    while (brace < search && data[brace] != '{' && data[brace] != kMergeEndRecord) ++brace;
    if (brace == search || data[brace] != '{') return kErrNoOpenBrace;
    EntryReader r(data, n, true);
    r.pos = brace + 1;
    // The { stands alone as the header's first item; a 0x12 may follow it.
    while (!r.AtEnd() && r.IsBlank(r.Peek())) ++r.pos;
    if (!r.AtEnd() && r.Peek() == kMergeEndField) r.pos = SkipMergeFunctionCode(data, n, r.pos + 1);
    for (;;) {
        if (int16_t code = r.SkipBlanks()) return code;
        if (r.Peek() == '}') {
            ++r.pos;
            while (!r.AtEnd() && r.IsBlank(r.Peek())) ++r.pos;
            if (r.AtEnd() || r.Peek() != kMergeEndRecord) return kErrNoEndAfterBrace;
            *consumed = SkipMergeFunctionCode(data, n, r.pos + 1);
            return 0;
        }
        if (entries->size() == kMaxStructureEntries) return ts::kErrTooManyFields;
        StructureEntry e;
        if (int16_t code = r.Entry(&e)) return code;
        entries->push_back(std::move(e));
        // Anything after the entry up to its 0x12 or the } is ignored.
        while (!r.AtEnd() && !r.IsEntryEnd(r.Peek())) ++r.pos;
        if (r.AtEnd()) return kErrBlanksRunOut;
        if (r.Peek() == kMergeEndRecord) return kErrMergeEarlyEnd;
        if (r.Peek() == kMergeEndField) r.pos = SkipMergeFunctionCode(data, n, r.pos + 1);
    }
}

}  // namespace jax
