// VELDB3JAX: one command line in, one result code out.
//
// Every call is bracketed by the record interface's save (131) and select (132) messages, so
// that a command never disturbs the channel and positions a record-interface caller holds. No
// file stays open and no working block stays held when a call returns.
#include "jax/command_forms.h"
#include "jax/command_table.h"
#include "jax/command_words.h"
#include "jax/engine_state.h"
#include "jax/jax_entry.h"
#include "jax/names.h"
#include "jax/result_codes.h"
#include "jax/store_bridge.h"
#include "tablestore/tablestore.h"

namespace jax {

namespace {

int16_t RunLine(const char *line, JaxResultBlock *block) {
    CommandWords words;
    if (int16_t code = words.Split(line)) return code;
    Upper(words.word(1));
    Upper(words.word(2));

    BeginStoreCommand();
    ResetCommandState();

    CommandRow row;
    if (!FindCommand(words.word(1), words.word(2), &row)) return kErrUnknownCommand;
    const CommandTableRow &entry = RowOf(row);
    if (words.count() < entry.fewestWords) return entry.codeIfFewer;
    if (row == CommandRow::Browse) return kErrUnknownCommand;

    int16_t code = RunCommand(row, words, block);
    // Whatever the routine left behind goes now: the words and every registered work block
    // (its files it closed itself, on every path).
    words.Release();
    EndStoreCommand();
    return code;
}

}  // namespace

int16_t RunJax(int16_t channel, int16_t reserved, int16_t useBlock, void *text) {
    int16_t parked = static_cast<int16_t>(SendRecordMessage(channel, DBM_SAVE_CHANNEL));
    Engine().reserved = reserved;
    JaxResultBlock *block = useBlock != 0 ? static_cast<JaxResultBlock *>(text) : nullptr;
    // A null line, or a block without one, is taken as an empty line.
    const char *line = block != nullptr ? block->commandText : static_cast<const char *>(text);
    int16_t code;
    // No exception leaves the engine: its caller is C. Whatever a command held is let go on the
    // way out (its files and unplaced outputs by their guards, the work blocks here), and the
    // caller sees the code for missing memory.
    try {
        code = RunLine(line, block);
    } catch (...) {
        EndStoreCommand();
        code = ts::kErrNoMemory;
    }
    SendRecordMessage(parked, DBM_SELECT_CHANNEL);
    if (block != nullptr) block->status = code;
    return code;
}

}  // namespace jax

