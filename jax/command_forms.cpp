/*
 * Turns a command already split into words into a call of the routine that carries it out.
 * RunCommand picks the row; the handler sorts out the forms a command can take, passes file names
 * through DefaultTableName and its relatives, and only then calls the routine. Words count from 1,
 * with operands from word 2, or from word 3 for the field commands. Outside SCOPY, a nonzero code
 * from a name check ends the command and is returned as it is. Sort order and page count travel to
 * the index build in the engine state, so they must be set before the routine is called.
 */
#include "jax/command_forms.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "jax/commands.h"
#include "jax/engine_state.h"
#include "jax/names.h"
#include "jax/result_codes.h"

namespace jax {

namespace {

bool StartsWithDigit(const char *w) { return *w >= '0' && *w <= '9'; }
// Only the first letter counts, so C, char and Date all pass. FIELD ADD and FIELD REPLACE use it
// to tell the types that need no decimals word.
bool StartsWithCharOrDate(const char *w) {
    return *w == 'C' || *w == 'c' || *w == 'D' || *w == 'd';
}

int16_t RunLocate(CommandWords &w, JaxResultBlock *block) {
    int n = w.count();
    if (n == 4) {
        // The index form searches an upper-cased copy, so .ndx passes as well, and it is this copy
        // that LocateByIndex gets. The test comes before the table's name check, so its code wins
        // when both names are bad.
        std::string index = w.word(4);
        for (char &c : index)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (index.find(".NDX") == std::string::npos) return kErrNotIndexName;
        if (int16_t code = DefaultTableName(w.word(2))) return code;
        int32_t found = 0;
        int16_t code = LocateByIndex(w.word(2), w.word(3), index.c_str(), &found);
        if (code == 0 && block != nullptr) block->foundRecord = found;
        return code;
    }
    ScanRange range;
    int conditions = 0;
    // Conditions and the words joining them alternate from word 3, and a range adds three words at
    // the end. Eight words give (8 - 4) / 2 = 2 conditions, in words 3 and 5 with their join in
    // word 4, then first, last and step in words 6, 7 and 8. Four words never get here, being the
    // index form.
    if (n == 3 || n == 5 || n == 7) {
        conditions = (n - 1) / 2;
    } else if (n == 6 || n == 8 || n == 10) {
        conditions = (n - 4) / 2;
        range.first = ReadLong(w.word(n - 2));
        range.last = ReadLong(w.word(n - 1));
        range.step = ReadInt(w.word(n));
        range.whole = 0;
    } else {
        return kErrLocateWords;
    }
    if (int16_t code = DefaultTableName(w.word(2))) return code;
    SelectRequest request;
    request.table = w.word(2);
    request.conditionCount = conditions;
    for (int i = 0; i < conditions; ++i) request.conditions[i] = w.word(3 + 2 * i);
    for (int i = 0; i + 1 < conditions; ++i) request.joins[i] = w.word(4 + 2 * i);
    request.mode = SelectMode::Locate;
    range.found = 0;
    int16_t code = SelectRecords(request, &range);
    if (code == 0 && block != nullptr) block->foundRecord = range.found;
    return code;
}

int16_t RunSelection(CommandWords &w, SelectMode mode, int16_t wrongCount,
                     JaxResultBlock *block) {
    int n = w.count();
    if (n != 3 && n != 5 && n != 7) return wrongCount;
    if (int16_t code = DefaultTableName(w.word(2))) return code;
    SelectRequest request;
    request.table = w.word(2);
    request.conditionCount = (n - 1) / 2;
    for (int i = 0; i < request.conditionCount; ++i) request.conditions[i] = w.word(3 + 2 * i);
    for (int i = 0; i + 1 < request.conditionCount; ++i) request.joins[i] = w.word(4 + 2 * i);
    request.mode = mode;
    ScanRange range;
    int16_t code = SelectRecords(request, &range);
    // COUNT's result comes from the engine's totals, not from the range, and reaches the block
    // only on success. DELETE and UNDELETE pass a null block.
    if (code == 0 && mode == SelectMode::Count && block != nullptr)
        block->matchCount = static_cast<int32_t>(Engine().totals.grandTotal);
    return code;
}

int16_t RunMark(CommandWords &w, char mark, SelectMode mode, int16_t wrongCount) {
    // Of three words, a third that starts with a digit is taken as a record number, never as a
    // condition. The mark character serves this path only; the other path knows the command by its
    // mode, so a caller must pass a mark and a mode that agree.
    if (w.count() == 3 && StartsWithDigit(w.word(3))) {
        if (int16_t code = DefaultTableName(w.word(2))) return code;
        return MarkByNumber(w.word(2), w.word(3), mark);
    }
    return RunSelection(w, mode, wrongCount, nullptr);
}

int16_t RunIndex(CommandWords &w) {
    // The order is engine state and outlasts the command, so it is cleared first; otherwise a D
    // from an earlier command would turn this index round too.
    Engine().descending = false;
    if (w.count() == 5) {
        char *option = w.word(5);
        Upper(option);
        if (std::strcmp(option, "D") == 0) {
            Engine().descending = true;
        } else if (StartsWithDigit(option)) {
            // The build caps both its memory pages and its page cache at this count: 200 allows at
            // most 200 of each, 1 or 2 switches both off, and 0 works as if no count were given.
            Engine().cachePages = ReadInt(option);
        } else {
            return kErrBadOption;
        }
    }
    if (int16_t code = DefaultTableName(w.word(2))) return code;
    if (int16_t code = DefaultIndexName(w.word(4))) return code;
    return BuildIndex(w.word(2), w.word(3), w.word(4));
}

int16_t RunSort(CommandWords &w) {
    bool descending = false;
    if (w.count() == 5) {
        char *option = w.word(5);
        Upper(option);
        if (std::strcmp(option, "D") != 0) return kErrBadOption;
        if (std::strchr(w.word(3), '.') != nullptr) return kErrSortKeyDot;
        descending = true;
    }
    // Set only after the option is accepted, so a refused SORT leaves the engine's order alone. It
    // is written for an ascending sort too, which clears a D left by an earlier command.
    Engine().descending = descending;
    if (int16_t code = DefaultTableName(w.word(2))) return code;
    if (int16_t code = DefaultTableName(w.word(4))) return code;
    return SortTable(w.word(2), w.word(3), w.word(4));
}

int16_t RunPack(CommandWords &w) {
    // A null target tells PackTable that the command named none. When one is named it is checked
    // before the source, so its code wins if both names are bad.
    const char *target = nullptr;
    if (w.count() == 3) {
        if (int16_t code = DefaultTableName(w.word(3))) return code;
        target = w.word(3);
    }
    if (int16_t code = DefaultTableName(w.word(2))) return code;
    return PackTable(w.word(2), target);
}

int16_t RunTotals(CommandWords &w, TotalOperation operation, int16_t wrongCount) {
    int n = w.count();
    // Three, four and six words are forms 1, 2 and 3. Five words give 0 and are refused, because
    // words 5 and 6 come only as a pair.
    int form = n == 3 ? 1 : n == 4 ? 2 : n == 6 ? 3 : 0;
    if (form == 0) return wrongCount;
    if (int16_t code = DefaultTableName(w.word(2))) return code;
    return TotalField(w.word(2), w.word(3), form >= 2 ? w.word(4) : nullptr,
                      form == 3 ? w.word(5) : nullptr, form == 3 ? w.word(6) : nullptr, form,
                      operation);
}

int16_t RunScopy(CommandWords &w) {
    char *source = w.word(2), *target = w.word(3);
    ScopyKinds kinds;
    // The kinds are found by trial: a word that passes as a table name is a table, and only a
    // refused one is tried with the next extension. A failed trial is therefore no error in
    // itself, and its code is dropped. The source decides which second choice the target has: NLX
    // after a table, TXT after a listing.
    if (DefaultTableName(source) == 0) {
        if (DefaultTableName(target) == 0) kinds = ScopyKinds::TableToTable;
        else if (DefaultExtension(target, "NLX", kErrScopyListingTarget) == 0)
            kinds = ScopyKinds::TableToListing;
        else return kErrScopyListingTarget;
    } else {
        if (DefaultExtension(source, "NLX", kErrScopySource) != 0) return kErrScopySource;
        if (DefaultTableName(target) == 0) kinds = ScopyKinds::ListingToTable;
        else if (DefaultExtension(target, "TXT", kErrScopyTextTarget) == 0)
            kinds = ScopyKinds::ListingToText;
        else return kErrScopyTextTarget;
    }
    int16_t lineWidth = w.count() >= 4 ? ReadInt(w.word(4)) : 80;
    // Numbers out of range are pulled to the nearest limit rather than refused: a width of 300
    // becomes 240, and a column of 1 becomes 2.
    lineWidth = std::clamp<int16_t>(lineWidth, 80, 240);
    int16_t column = w.count() == 5 ? ReadInt(w.word(5)) : 15;
    column = std::clamp<int16_t>(column, 2, 40);
    return StructureCopy(source, target, kinds, lineWidth, column);
}

// The file-name check of an EXPORT target or an IMPORT source for a format number; the ASC
// format continues as format 11.
int16_t CheckFormatFile(char *name, int *format, bool import, bool structureHeader) {
    // Formats 2 to 4 can only be exported and format 6 only imported. ASC arrives as 12 so that
    // its own extension is checked, and leaves as 11, so the export and import routines never see
    // 12.
    switch (*format) {
    case 1: return DefaultExtension(name, "SDF", kErrNotSdfName);
    case 2:
    case 3:
    case 4: return import ? kErrUnknownFormat : DefaultTableName(name);
    case 5: return DefaultExtension(name, "MRG", kErrNotMrgName);
    case 6:
        if (!import) return kErrUnknownFormat;
        if (structureHeader) return kErrLuxWithMark;
        return DefaultExtension(name, "LUX", kErrNotLuxName);
    case 10: return DefaultExtension(name, "ABD", kErrNotAbdName);
    case 11: return DefaultExtension(name, "ACD", kErrNotAcdName);
    case 12:
        *format = 11;
        return DefaultExtension(name, "ASC", kErrNotAscName);
    default: return kErrUnknownFormat;
    }
}

int16_t RunExport(CommandWords &w) {
    if (int16_t code = DefaultTableName(w.word(2))) return code;
    Upper(w.word(4));
    int format = FormatNumber(w.word(4));
    if (int16_t code = CheckFormatFile(w.word(3), &format, false, false)) return code;
    return ExportTable(w.word(2), w.word(3), format);
}

int16_t RunImport(CommandWords &w) {
    if (int16_t code = DefaultTableName(w.word(3))) return code;
    char *formatWord = w.word(4);
    Upper(formatWord);
    // A leading plus is a flag, not part of the name: +SDF sets structureHeader and looks up SDF.
    // It has to be stepped over before FormatNumber, which compares whole words.
    bool structureHeader = formatWord[0] == '+';
    if (structureHeader) ++formatWord;
    int format = FormatNumber(formatWord);
    if (int16_t code = CheckFormatFile(w.word(2), &format, true, structureHeader)) return code;
    return ImportTable(w.word(2), w.word(3), format, structureHeader);
}

int16_t RunUpdate(CommandWords &w) {
    if (int16_t code = DefaultTableName(w.word(2))) return code;
    const char *index = nullptr;
    if (w.count() >= 5) {
        if (int16_t code = DefaultIndexName(w.word(5))) return code;
        index = w.word(5);
    }
    // Only the presence of a sixth word matters here; its text is not read.
    return UpdateRecord(w.word(2), w.word(3), w.word(4), index, w.count() == 6);
}

int16_t RunFieldAdd(CommandWords &w) {
    const char *decimals = "0";
    // Types other than C and D must bring their decimals in word 7. For C and D a seventh word is
    // ignored and the decimals stay "0".
    if (!StartsWithCharOrDate(w.word(5))) {
        if (w.count() < 7) return kErrFieldAddWords;
        decimals = w.word(7);
    }
    if (int16_t code = DefaultTableName(w.word(3))) return code;
    return FieldAdd(w.word(3), w.word(4), w.word(5), w.word(6), decimals);
}

int16_t RunFieldReplace(CommandWords &w) {
    const char *decimals = "0";
    // The same rule as in FIELD ADD, one word further on: the type is word 6 and the decimals are
    // word 8.
    if (!StartsWithCharOrDate(w.word(6))) {
        if (w.count() < 8) return kErrFieldReplaceWords;
        decimals = w.word(8);
    }
    if (int16_t code = DefaultTableName(w.word(3))) return code;
    return FieldReplace(w.word(3), w.word(4), w.word(5), w.word(6), w.word(7), decimals);
}

// The field commands other than ADD and REPLACE check only the table word (word 3).
template <typename Routine>
int16_t RunOnFieldTable(CommandWords &w, Routine routine) {
    // The routine's other words are read inside the lambda, so nothing past the table word is
    // touched when its name is refused.
    if (int16_t code = DefaultTableName(w.word(3))) return code;
    return routine();
}

}  // namespace

// Takes a format's name or its number, so DB3 and 3 both give 3. Names are compared with case, so
// callers upper-case the word first. An empty word, or a number not in the table such as 7, gives
// 0, which CheckFormatFile refuses.
int FormatNumber(const char *word) {
    static constexpr struct { const char *name; int number; } kFormats[] = {
        {"SDF", 1}, {"DB2", 2}, {"DB3", 3}, {"DB4", 4}, {"MRG", 5},
        {"LUX", 6}, {"ABDL", 10}, {"ACDL", 11}, {"ASC", 12},
    };
    // The whole word must be digits before ReadInt is used, so 3X is no format rather than format
    // 3.
    bool digits = *word != '\0';
    for (const char *p = word; *p != '\0'; ++p) digits = digits && *p >= '0' && *p <= '9';
    for (const auto &f : kFormats) {
        if (std::strcmp(word, f.name) == 0) return f.number;
        if (digits && ReadInt(word) == f.number) return f.number;
    }
    return 0;
}

int16_t RunCommand(CommandRow row, CommandWords &w, JaxResultBlock *block) {
    switch (row) {
    case CommandRow::Copy: {
        // A bound that was not given goes to CopyRecords as 0.
        int32_t from = w.count() >= 4 ? ReadLong(w.word(4)) : 0;
        int32_t to = w.count() >= 5 ? ReadLong(w.word(5)) : 0;
        if (int16_t code = DefaultTableName(w.word(2))) return code;
        if (int16_t code = DefaultTableName(w.word(3))) return code;
        return CopyRecords(w.word(2), w.word(3), from, to);
    }
    case CommandRow::Index: return RunIndex(w);
    case CommandRow::Pack: return RunPack(w);
    case CommandRow::Reindex:
        if (int16_t code = DefaultTableName(w.word(2))) return code;
        if (int16_t code = DefaultIndexName(w.word(3))) return code;
        return RebuildIndex(w.word(2), w.word(3));
    case CommandRow::Browse: return kErrUnknownCommand;
    case CommandRow::Locate: return RunLocate(w, block);
    case CommandRow::Sort: return RunSort(w);
    case CommandRow::Count: return RunSelection(w, SelectMode::Count, kErrCountWords, block);
    case CommandRow::Sum: return RunTotals(w, TotalOperation::Sum, kErrSumWords);
    case CommandRow::Pct:
    case CommandRow::Percent: return RunTotals(w, TotalOperation::Percent, kErrPercentWords);
    case CommandRow::Avg:
    case CommandRow::Average: return RunTotals(w, TotalOperation::Average, kErrAverageWords);
    case CommandRow::Scopy: return RunScopy(w);
    case CommandRow::Export: return RunExport(w);
    case CommandRow::Import: return RunImport(w);
    case CommandRow::Clone:
        if (int16_t code = DefaultTableName(w.word(2))) return code;
        return CloneRecord(w.word(2), w.word(3));
    case CommandRow::Update: return RunUpdate(w);
    case CommandRow::Create:
        if (int16_t code = DefaultTableName(w.word(2))) return code;
        return CreateTable(w.word(2));
    case CommandRow::Delete: return RunMark(w, '*', SelectMode::Delete, kErrDeleteWords);
    case CommandRow::Undelete: return RunMark(w, ' ', SelectMode::Undelete, kErrUndeleteWords);
    case CommandRow::Field: return kErrUnknownCommand;  // never a result of the lookup
    case CommandRow::FieldAdd: return RunFieldAdd(w);
    case CommandRow::FieldDelete:
        return RunOnFieldTable(w, [&] { return FieldDelete(w.word(3), w.word(4)); });
    case CommandRow::FieldRename:
        return RunOnFieldTable(w, [&] { return FieldRename(w.word(3), w.word(4), w.word(5)); });
    case CommandRow::FieldReplace: return RunFieldReplace(w);
    case CommandRow::FieldCopy:
        return RunOnFieldTable(w, [&] { return FieldCopy(w.word(3), w.word(4), w.word(5)); });
    case CommandRow::FieldList: return RunOnFieldTable(w, [&] { return FieldList(w.word(3)); });
    case CommandRow::FieldRead:
        return RunOnFieldTable(
            w, [&] { return FieldRead(w.word(3), w.word(4), w.word(5), w.word(6)); });
    }
    return kErrUnknownCommand;
}

}  // namespace jax
