// A new file written whole before it takes its name, so that the name never holds part of it:
// the way to write a new output, and to put a rewritten file in the place of the old one.
//
//   HFILE f = CreateUnplacedFile("C:\\KELP\\KELP2.DBF");   // no name yet, held exclusively
//   ... write f completely ...
//   PlaceFile(f, "C:\\KELP\\KELP2.DBF", Placement::Replace);  // flushed, then in place
//   CloseFile(f);
//
// CreateUnplacedFile makes the file in the directory of `dosPath` without a name (where the
// file system cannot do that, under a hidden name of its own, made exclusively so that no other
// opener can share, truncate or reuse it), open for reading and writing and locked exclusively
// from the first instant to its close. Closing a file that was never placed removes it; a
// process that is killed before placing leaves nothing behind (with the hidden-name fallback, an
// unused file named "<name>.~..." that nothing else reads).
//
// PlaceFile flushes the file's data to the disk, then gives it the name:
//   Placement::New      only where no file has that name (else DOS error 80, nothing changed);
//   Placement::Replace  over an existing file in one step of the host: at every instant the
//                       name holds the old file or the new one, whole. The new file takes the
//                       old one's permissions and DOS attributes; a read-only file is not
//                       replaced (DOS error 5).
// and then flushes the directory, so that the name survives a power cut. The file stays open and
// locked until the caller closes it. On failure the name is as it was and the file unplaced.
#pragma once
#include <string_view>

#include "platform/api.h"

namespace plat {

enum class Placement : uint8_t { New, Replace };

VELPLAT_API HFILE CreateUnplacedFile(std::string_view dosPath);
VELPLAT_API bool PlaceFile(HFILE file, std::string_view dosPath, Placement placement);

// Flushes an open file's data to the disk (fsync).
VELPLAT_API bool FlushFile(HFILE file);

// Whether FlushFile and PlaceFile flush at all (on unless turned off). The benchmarks measure
// what the flushes cost by turning them off; nothing else should.
VELPLAT_API void SetFileFlushes(bool on);

}  // namespace plat
