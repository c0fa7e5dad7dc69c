// The result codes of the JAX commands: the numbers VELDB3JAX gives back (and writes into a
// result block's status). Callers see these numbers, test them and turn them into messages of
// their own (the catalogue's error box, the jax tool), so a number never changes its meaning and
// is never given to another failure. 0 is success; every other code is a small positive number
// that fits the export's 16-bit result.
//
// The table store's own codes (tablestore/error_cell.h: short reads 44 and writes 55, missing
// memory 48, free space 46, header checks 5, 11, 102, 140, field name and definition checks 34 to
// 43 and 49, index reading 150 and the index operations) come through unchanged wherever a
// command meets the same failure, and so do the codes of opening a file (58, 88, 99, 142 to 159,
// by the file's role). They are named there, not here: this table holds only the numbers the
// command engine adds, and no name here stands for a number the table store names. PACK's 99 and
// UPDATE's 142 are the numbers opening gives a missing table or index; they are named here
// because those commands give them of their own.
//
// The table has no dependency, so that any caller may include it.
#pragma once
#include <cstdint>

namespace jax {

// ---- The command line: the command entry and the checks of each command's words
inline constexpr int16_t kErrEmptyLine = 1;         // the line is empty or holds only blanks
inline constexpr int16_t kErrUnknownCommand = 2;    // unknown command or FIELD subcommand; BROWSE
inline constexpr int16_t kErrBadOption = 8;         // INDEX: word 5 not D nor a number; SORT: not D
inline constexpr int16_t kErrNotTableName = 17;     // a table name whose extension is not DB...
inline constexpr int16_t kErrNotIndexName = 18;     // an index name whose extension is not NDX
inline constexpr int16_t kErrOpenQuote = 50;        // the line ends inside a quoted stretch
inline constexpr int16_t kErrEmptyQuote = 52;       // '' at the start of a quoted stretch
inline constexpr int16_t kErrNotSdfName = 71;       // EXPORT, IMPORT: the wrong extension for it
inline constexpr int16_t kErrNotAcdName = 72;
inline constexpr int16_t kErrNotAbdName = 73;
inline constexpr int16_t kErrNotMrgName = 74;
inline constexpr int16_t kErrNotAscName = 91;
inline constexpr int16_t kErrNotLuxName = 108;
inline constexpr int16_t kErrUnknownFormat = 75;    // a format unknown in that direction
inline constexpr int16_t kErrSortKeyDot = 94;       // SORT ... D: the key field word holds a "."
inline constexpr int16_t kErrLuxWithMark = 109;     // IMPORT: the + mark given with LUX
inline constexpr int16_t kErrScopySource = 118;     // SCOPY: the source is no table and no .NLX
inline constexpr int16_t kErrScopyTextTarget = 119; // SCOPY: a listing's target not table or .TXT
inline constexpr int16_t kErrScopyListingTarget = 120; // SCOPY: a table's target not table or .NLX

// ---- Too few words for the command (and for LOCATE, COUNT, the totals, DELETE and UNDELETE a word
// count that is none of their accepted forms)
inline constexpr int16_t kErrCopyWords = 12;
inline constexpr int16_t kErrIndexWords = 13;
inline constexpr int16_t kErrReindexWords = 14;
inline constexpr int16_t kErrLocateWords = 15;
inline constexpr int16_t kErrSortWords = 16;
inline constexpr int16_t kErrCountWords = 19;
inline constexpr int16_t kErrSumWords = 20;
inline constexpr int16_t kErrScopyWords = 21;
inline constexpr int16_t kErrPercentWords = 24;
inline constexpr int16_t kErrAverageWords = 25;
inline constexpr int16_t kErrFieldAddWords = 26;    // also: not C or D, and no decimals word
inline constexpr int16_t kErrFieldReplaceWords = 27; // the same for FIELD REPLACE
inline constexpr int16_t kErrFieldDeleteWords = 28;
inline constexpr int16_t kErrFieldRenameWords = 29;
inline constexpr int16_t kErrFieldCopyWords = 30;
inline constexpr int16_t kErrFieldListWords = 31;
inline constexpr int16_t kErrExportWords = 32;
inline constexpr int16_t kErrImportWords = 77;
inline constexpr int16_t kErrPackWords = 89;
inline constexpr int16_t kErrBrowseWords = 90;
inline constexpr int16_t kErrDeleteWords = 92;
inline constexpr int16_t kErrUndeleteWords = 93;
inline constexpr int16_t kErrFieldReadWords = 105;
inline constexpr int16_t kErrCloneWords = 114;
inline constexpr int16_t kErrUpdateWords = 115;
inline constexpr int16_t kErrCreateWords = 124;

// ---- Conditions and group files
inline constexpr int16_t kErrNoOperator = 9;        // no operator after the name, or a name over 10
inline constexpr int16_t kErrBadJoin = 10;          // a joining word neither AND nor OR
inline constexpr int16_t kErrPatternOrdered = 53;   // contains or ends-with with <, <=, > or >=
inline constexpr int16_t kErrConditionTooLong = 56; // a word over 256; a field whose width is 255
inline constexpr int16_t kErrSeekFailed = 60;       // a seek in a group, listing or import file
inline constexpr int16_t kErrNoOpenParen = 127;     // @set, @range or @file not followed by "("
inline constexpr int16_t kErrNoCloseParen = 128;    // the condition does not end with ")"
inline constexpr int16_t kErrNoGroupName = 129;     // no "=" after a group name of at most 16
inline constexpr int16_t kErrEmptyValue = 130;      // an empty value in a value list
inline constexpr int16_t kErrGroupOperator = 132;   // a set, range or group file with < <= > >=
inline constexpr int16_t kErrRangePattern = 133;    // a range bound with a contains or ends-with
inline constexpr int16_t kErrRangeValueCount = 134; // a range of other than two values
inline constexpr int16_t kErrNotGroupFile = 135;    // a first line naming neither set nor range

// ---- Tables, targets and records
inline constexpr int16_t kErrCopyToBelowFrom = 3;   // COPY: the last record is below the first
inline constexpr int16_t kErrCopyFromBeyondEnd = 4; // COPY: the first record is beyond the source's
inline constexpr int16_t kErrNotPlaced = 7;         // a rewritten file could not replace the old
                                                    // (PACK, REINDEX, FIELD, UPDATE's index)
inline constexpr int16_t kErrTargetHasNoFields = 22; // COPY: the target table has no fields
inline constexpr int16_t kErrNotNumeric = 23;       // SUM, AVG, PCT: the field is not of type N
inline constexpr int16_t kErrNoCommonField = 33;    // COPY, IMPORT: no field name in common
inline constexpr int16_t kErrFieldNameTaken = 42;   // the new field name is a field already
inline constexpr int16_t kErrSameFile = 47;         // source and target are the same file
inline constexpr int16_t kErrKeyLengthRefused = 54; // INDEX: No to keys of the first 100 characters
inline constexpr int16_t kErrWrongKeyField = 57;    // the index's key is not the field named
inline constexpr int16_t kErrAlreadyDb4 = 70;       // EXPORT DB4 of a dBASE IV table
inline constexpr int16_t kErrTableHasRecords = 76;  // FIELD ADD, DELETE, REPLACE, COPY: has records
inline constexpr int16_t kErrTargetExists = 87;     // the file a command makes exists already: the
                                                    // index of INDEX, the target of SORT, PACK,
                                                    // SCOPY and EXPORT, the table of a LUX import
inline constexpr int16_t kErrNoSuchTable = 99;      // PACK: the table does not exist
inline constexpr int16_t kErrLengthTooLong = 107;   // FIELD READ: a length above the field's width
inline constexpr int16_t kErrNotAssignment = 116;   // UPDATE: the operator is not "="
inline constexpr int16_t kErrNoRecords = 123;       // INDEX, PACK, FIELD READ: the table has none
inline constexpr int16_t kErrTableExists = 125;     // CREATE: the table exists already
inline constexpr int16_t kErrIndexNotOpened = 142;  // UPDATE: the index could not be opened
inline constexpr int16_t kErrLogicalKey = 165;      // INDEX on a logical field
inline constexpr int16_t kErrMemoKey = 166;         // INDEX on a memo field

// ---- Import files and structure headers
inline constexpr int16_t kErrSdfLineEnd = 78;       // SDF: a line not ended at the record length; a
                                                    // header of a record length not the table's
inline constexpr int16_t kErrNeedsMark = 79;        // MRG without the + mark of a file holding "{"
inline constexpr int16_t kErrNoOpenBrace = 81;      // + mark: no "{" in the first line (MRG: 0x05)
inline constexpr int16_t kErrMergeEarlyEnd = 82;    // merge structure header: 0x05 before "}"
inline constexpr int16_t kErrBlanksRunOut = 83;     // structure header: the line ends among blanks
inline constexpr int16_t kErrNoComma = 84;          // structure header: a comma missing; a comma-
                                                    // separated line left without CR within 4000
inline constexpr int16_t kErrNoLineEnd = 85;        // text structure header: entry not ended by CR
inline constexpr int16_t kErrDateLength = 86;       // a date value of the wrong length
inline constexpr int16_t kErrNoQuote = 100;         // a C or D value without its quotes
inline constexpr int16_t kErrBlankLineTooLong = 101; // a blank-separated line without CR in 4000
inline constexpr int16_t kErrNoEndAfterBrace = 104; // merge structure header: no 0x05 after "}"
inline constexpr int16_t kErrNotLux = 110;          // LUX: not a bar-ended listing
inline constexpr int16_t kErrNoLuxSignature = 111;  // LUX: the first line lacks FLUX1

// ---- Structure copy and layout listings
inline constexpr int16_t kErrNotListing = 122;      // the listing does not begin with ".NLX"
inline constexpr int16_t kErrBadReference = 136;    // a reference to no field marked referable
inline constexpr int16_t kErrNumberedNameLong = 138; // a repeated field's numbered name over 10
inline constexpr int16_t kErrTooManyTables = 139;   // a listing needs more than four tables

}  // namespace jax
