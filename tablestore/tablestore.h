// The table store: dBASE III table files and index files, the shared file and value
// operations, the engine's error cell and work block table, and the record interface.
//
//   table_format.h     TableHeader, FieldDescriptor and the table file layout
//   error_cell.h       the error cell and the shared result codes
//   work_blocks.h      the work block table of 32 registered memory blocks
//   engine_files.h     OpenEngineFile, table headers, descriptors, FindField, records, disk space
//   values.h           number and date text, CompareText, CompareNumbers, string helpers
//   index_format.h     IndexHeader and the index page layout
//   index.h            OpenIndex and the index operations (seek, insert, delete, navigation,
//                      page cache)
//   index_build.h      IndexBuild: a new index built key by key in memory
//   key_sort.h         KeySort: the order such an index gives, found by sorting the keys
//   index_order.h      IndexOrderReader: an index's record numbers in its order, read whole
//   db3msgproc.h       ParmBlock and the DB3MSGPROC message codes, for callers of the export
//   record_interface.h the record interface inside the library
#pragma once
#include "tablestore/db3msgproc.h"
#include "tablestore/engine_files.h"
#include "tablestore/error_cell.h"
#include "tablestore/index.h"
#include "tablestore/index_build.h"
#include "tablestore/index_format.h"
#include "tablestore/index_order.h"
#include "tablestore/key_sort.h"
#include "tablestore/record_interface.h"
#include "tablestore/table_format.h"
#include "tablestore/values.h"
#include "tablestore/work_blocks.h"
