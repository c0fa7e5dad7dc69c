/*
 * Maps short texts to 16-bit numbers through one table held for the life of the process. A text's
 * atom is 0xC000 plus its index in that table, so an entry must keep its place while it is
 * referenced. Adding a text first looks for a live entry, then for a free slot, and grows the
 * table last; deleting the last reference frees the slot without moving the others. Integer atoms
 * are converted to and from "#123" texts directly and take no entry.
 */
#include "platform/atoms.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal.h"

namespace plat {
namespace {

constexpr ATOM kFirstStringAtom = 0xC000;

struct AtomEntry {
    std::string text;
    // Zero marks a free slot that the next new text may take; lookups pass over it.
    int references = 0;
};

std::vector<AtomEntry> &Atoms() {
    static std::vector<AtomEntry> atoms;
    return atoms;
}

// "#123" names the integer atom 123 (1 to 0xBFFF); gives 0 for any other text.
ATOM IntegerAtom(const char *text) {
    if (text[0] != '#' || text[1] == '\0') return 0;
    unsigned long value = 0;
    for (const char *p = text + 1; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        value = value * 10 + unsigned(*p - '0');
        // Testing at each digit stops the loop long before the value could overflow. "#49152"
        // (0xC000) gives 0 here and is then handled as an ordinary text.
        if (value >= kFirstStringAtom) return 0;
    }
    return static_cast<ATOM>(value);
}

int IndexOf(const char *text) {
    auto &atoms = Atoms();
    for (size_t i = 0; i < atoms.size(); ++i)
        if (atoms[i].references > 0 && detail::EqualNoCase(atoms[i].text, text)) return static_cast<int>(i);
    return -1;
}

bool Usable(const char *text) {
    return text != nullptr && *text != '\0' && std::strlen(text) <= size_t(kMaxAtomLength);
}

}  // namespace

ATOM GlobalAddAtom(const char *text) {
    if (!Usable(text)) return 0;
    if (ATOM integer = IntegerAtom(text)) return integer;
    auto &atoms = Atoms();
    int index = IndexOf(text);
    if (index < 0) {
        size_t free = 0;
        while (free < atoms.size() && atoms[free].references > 0) ++free;
        // 0x10000 - 0xC000 leaves 16384 slots; one more would push the atom past 0xFFFF and wrap
        // it.
        if (free >= size_t(0x10000 - kFirstStringAtom)) return 0;
        if (free == atoms.size()) atoms.push_back({});
        // The count starts at 0 because the shared increment below adds the first reference, as it
        // does for a text already present.
        atoms[free] = {text, 0};
        index = static_cast<int>(free);
    }
    ++atoms[index].references;
    return static_cast<ATOM>(kFirstStringAtom + index);
}

ATOM GlobalFindAtom(const char *text) {
    if (!Usable(text)) return 0;
    if (ATOM integer = IntegerAtom(text)) return integer;
    int index = IndexOf(text);
    return index < 0 ? 0 : static_cast<ATOM>(kFirstStringAtom + index);
}

int GlobalGetAtomName(ATOM atom, char *buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    std::string text;
    if (atom == 0) {
        buffer[0] = '\0';
        return 0;
    }
    if (atom < kFirstStringAtom) {
        text = std::to_string(atom);
        text.insert(text.begin(), '#');
    } else {
        size_t index = atom - kFirstStringAtom;
        if (index >= Atoms().size() || Atoms()[index].references == 0) {
            buffer[0] = '\0';
            return 0;
        }
        text = Atoms()[index].text;
    }
    // One byte is kept for the NUL: with size 4, "HELLO" is copied as "HEL" and the result is 3.
    size_t n = text.size() < size_t(size - 1) ? text.size() : size_t(size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

ATOM GlobalDeleteAtom(ATOM atom) {
    if (atom < kFirstStringAtom) return 0;  // integer atoms have no entry to drop
    size_t index = atom - kFirstStringAtom;
    if (index >= Atoms().size() || Atoms()[index].references == 0) return atom;
    // The entry is emptied, not erased, because erasing it would shift the indexes and so change
    // every later atom.
    if (--Atoms()[index].references == 0) Atoms()[index].text.clear();
    return 0;
}

}  // namespace plat
