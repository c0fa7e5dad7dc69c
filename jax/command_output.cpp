/*
 * Holds one shared output record that the setters fill and CommandOutput exposes by reference, so
 * its contents change with the next clear or set. Each setter writes only its own members and
 * relies on ClearCommandOutput for the rest being zero.
 */
#include "jax/command_output.h"

#include <algorithm>
#include <cstring>

#include "platform/atoms.h"

namespace jax {

namespace {

JaxCommandOutput g_output{};
// The atom of the last FIELD READ, kept beyond the clearing of the output until the next one.
uint16_t g_textAtom = 0;

}  // namespace

void ClearCommandOutput() { g_output = JaxCommandOutput{}; }

void SetTotalOutput(double total, double records, double allRecords) {
    g_output.kind = JAX_OUTPUT_TOTAL;
    g_output.total = total;
    g_output.records = records;
    g_output.allRecords = allRecords;
}

void SetTextOutput(std::string_view text, uint16_t atom) {
    // Deleting an atom drops one reference, so an unchanged atom is left alone: its text is still
    // being handed back. Passing 0 releases the old atom and holds none.
    if (g_textAtom != 0 && g_textAtom != atom) plat::GlobalDeleteAtom(g_textAtom);
    g_textAtom = atom;
    g_output.kind = JAX_OUTPUT_TEXT;
    size_t n = std::min(text.size(), sizeof g_output.text - 1);
    std::memcpy(g_output.text, text.data(), n);
    g_output.text[n] = '\0';
    g_output.textLength = static_cast<int16_t>(n);
    g_output.atom = atom;
}

void AddLayoutOutput(const char *name, char type, uint8_t width, uint8_t decimals, uint16_t offset) {
    g_output.kind = JAX_OUTPUT_LAYOUT;
    // From the 129th field on, nothing is stored and no error is given.
    if (g_output.fieldCount >= 128) return;
    JaxFieldLayout &f = g_output.fields[g_output.fieldCount++];
    std::memset(f.name, 0, sizeof f.name);
    std::memcpy(f.name, name, strnlen(name, sizeof f.name - 1));
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    f.offset = offset;
}

const JaxCommandOutput &CommandOutput() { return g_output; }

}  // namespace jax
