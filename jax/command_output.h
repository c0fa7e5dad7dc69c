// The engine's side of VELDB3JAXOUTPUT: what the commands leave to be handed back. Cleared at
// the start of every command; a command sets it only when it succeeds.
#pragma once
#include <cstdint>
#include <string_view>

#include "jax/jaxoutput.h"

namespace jax {

void ClearCommandOutput();
void SetTotalOutput(double total, double records, double allRecords);
// The text (at most 255 bytes kept) and the atom that holds it. The atom of the previous FIELD
// READ is deleted.
void SetTextOutput(std::string_view text, uint16_t atom);
// Adds one field to the layout output (up to 128).
void AddLayoutOutput(const char *name, char type, uint8_t width, uint8_t decimals, uint16_t offset);
const JaxCommandOutput &CommandOutput();

}  // namespace jax
