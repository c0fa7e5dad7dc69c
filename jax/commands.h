// The command routines the dispatcher calls once the words are checked. Each gives its result
// code (0 for success); names arrive upper-cased with their default extensions.
#pragma once
#include <cstdint>

namespace jax {

// ---- Record selection -------------------------------------------------------------------
enum class SelectMode : uint8_t { Count = 0, Locate = 1, Delete = 2, Undelete = 3 };

// The records a selection walks. For LOCATE with a numeric tail the dispatcher fills first,
// last and step and clears whole; otherwise whole is 1 and the whole table is walked forward.
struct ScanRange {
    int32_t first = 0;
    int32_t last = 0;
    int32_t found = 0;  // LOCATE: the record number found
    int16_t step = 1;
    int16_t whole = 1;
};

struct SelectRequest {
    const char *table = nullptr;
    const char *conditions[3] = {};
    const char *joins[2] = {};
    int conditionCount = 1;
    SelectMode mode = SelectMode::Count;
};

// LOCATE, COUNT, DELETE and UNDELETE with conditions. COUNT leaves its count in the grand
// total of the engine's accumulators; LOCATE leaves the record in range->found.
int16_t SelectRecords(const SelectRequest &request, ScanRange *range);

// ---- Pack, delete and undelete ---------------------------------------------------------------
// PACK: without a target the table is replaced by its packed form.
int16_t PackTable(const char *table, const char *target);
// DELETE or UNDELETE of one record given by number; mark is '*' or ' '.
int16_t MarkByNumber(const char *table, const char *recordWord, char mark);

// ---- Index and sort --------------------------------------------------------------------------
// INDEX, in the engine's current order and with its cache page count.
int16_t BuildIndex(const char *table, const char *keyField, const char *index);
int16_t RebuildIndex(const char *table, const char *index);
int16_t SortTable(const char *source, const char *key, const char *target);
int16_t LocateByIndex(const char *table, const char *conditionWord, const char *index,
                      int32_t *found);

// ---- Commands built with the copy, export, structure and field commands ------------------------
// Until they are built these give 2, the code of a command that is not available.
enum class ScopyKinds : uint8_t { TableToTable, TableToListing, ListingToTable, ListingToText };
enum class TotalOperation : uint8_t { Sum = 0, Average = 1, Percent = 2 };

int16_t CopyRecords(const char *source, const char *target, int32_t from, int32_t to);
int16_t TotalField(const char *table, const char *field, const char *condition1,
                   const char *join, const char *condition2, int form, TotalOperation operation);
int16_t StructureCopy(const char *source, const char *target, ScopyKinds kinds,
                      int16_t lineWidth, int16_t column);
int16_t ExportTable(const char *table, const char *target, int format);
int16_t ImportTable(const char *source, const char *table, int format, bool structureHeader);
int16_t CloneRecord(const char *table, const char *recordWord);
int16_t UpdateRecord(const char *table, const char *recordWord, const char *assignment,
                     const char *index, bool appendKey);
int16_t CreateTable(const char *table);
int16_t FieldAdd(const char *table, const char *name, const char *type, const char *width,
                 const char *decimals);
int16_t FieldDelete(const char *table, const char *name);
int16_t FieldRename(const char *table, const char *oldName, const char *newName);
int16_t FieldReplace(const char *table, const char *oldName, const char *newName,
                     const char *type, const char *width, const char *decimals);
int16_t FieldCopy(const char *table, const char *oldName, const char *newName);
int16_t FieldList(const char *table);
int16_t FieldRead(const char *table, const char *field, const char *recordWord,
                  const char *length);

}  // namespace jax
