// The print spooler: a job's bytes are written to a spool file and, when the job closes, sent to
// where its port points.
//
// A job is opened on an output name (the port a printer context was created with), written in
// pages and closed or deleted:
//
//   OpenJob ─> StartSpoolPage ─> WriteSpool ... ─> EndSpoolPage ─> ... ─> CloseJob | DeleteJob
//
// Every result of 0 or below is a failure: OpenJob gives 0, the others one of the SP_ codes.
// The first failure of a job's own file calls (a write that fails or comes short, a full disk)
// spoils the job: its spool file is removed at once and every later call on it fails, so that
// nothing partial can be printed even when the caller goes on; the caller still ends it with
// DeleteJob or CloseJob, which frees the handle.
//
// Where the bytes go (WIN.INI):
//
//   [VelPrint]
//   SpoolDir=/var/tmp/myspool   the spool directory; default $XDG_STATE_HOME/vel/spool, else
//                               ~/.local/state/vel/spool (made when missing)
//   [VelPorts]
//   LPT1:=cups:Office           the port LPT1: prints on the CUPS queue "Office"
//   LPT2:=C:\OUT\PAGES.PRN      the port LPT2: writes into that file
//
// A port is looked up in [VelPorts] as written and without its final colon. What it maps to, or
// the port itself when it is not mapped:
//   "FILE:" or any other name ending in ':'   the spool file stays in the spool directory as the
//                                              printed output (nothing is asked)
//   "cups:QUEUE"                               the job goes to that CUPS queue: raw bytes, or a
//                                              PDF document for a job marked JobFormat::Pdf
//   anything else                              a DOS path: the file is written (replaced) there
// A CUPS queue that does not exist fails OpenJob; one that cannot take the job fails CloseJob.
// Either way nothing is printed and no spool file is left.
#pragma once
#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/ui/gdi.h"

namespace plat {

using HJOB = int16_t;  // a job: 1 and above

// Failure results of the spooler functions.
inline constexpr int16_t SP_ERROR = -1;        // any other failure (bad handle, spoiled job, port)
inline constexpr int16_t SP_APPABORT = -2;     // the application's abort procedure stopped the job
inline constexpr int16_t SP_USERABORT = -3;    // the user stopped the job
inline constexpr int16_t SP_OUTOFDISK = -4;    // the spool file or the output came short
inline constexpr int16_t SP_OUTOFMEMORY = -5;

// Opens a job for the output name (the port) with the document's name (used as the CUPS job's
// title; never part of a file name); `dc` is the printer context the job belongs to (0: none),
// kept for QueryAbort. Gives the job, or 0 when the port is empty or unusable (a file in a
// folder that does not exist, a CUPS queue that does not exist) or the spool directory cannot be
// written.
VELPLAT_API HJOB OpenJob(const char *outputName, const char *documentName, HDC dc);
// Pages frame the bytes; a page must be started before it is written and ended before the next
// starts or the job closes. Give 1 or an SP_ code.
VELPLAT_API int16_t StartSpoolPage(HJOB job);
VELPLAT_API int16_t EndSpoolPage(HJOB job);
// Appends count bytes to the open page; gives count (0 for a count of 0) or an SP_ code.
VELPLAT_API int16_t WriteSpool(HJOB job, const void *bytes, int16_t count);
// Sends the spooled bytes to the port and ends the job; gives 1 or an SP_ code. A page still
// open is ended first. On failure nothing is printed, no partial output file and no spool file
// are left, and the job is gone as well.
VELPLAT_API int16_t CloseJob(HJOB job);
// Ends the job without printing anything and removes its spool file; `reserved` is 0. Gives 1,
// or SP_ERROR for a job that is not open.
VELPLAT_API int16_t DeleteJob(HJOB job, int16_t reserved);
// Runs the abort procedure of a printer context (SetAbortProc, platform/ui/printer.h) with
// `reserved` as its code; nonzero: go on printing, 0: stop. A context without one, and 0, go
// on. Defined with the printer contexts.
VELPLAT_API int16_t QueryAbort(HDC dc, int16_t reserved);

// What a job's bytes are, for a port that cares (CUPS): raw printer data unless marked.
enum class JobFormat : uint8_t { Raw, Pdf };
VELPLAT_API bool SetJobFormat(HJOB job, JobFormat format);

// The host path of the spool directory the next job would use (empty when it cannot be made),
// and of an open job's spool file (empty for a job that is not open).
VELPLAT_API std::string SpoolDirectory();
VELPLAT_API std::string JobSpoolPath(HJOB job);
// The number of jobs open in this process (tests use it to show that no path leaks one).
VELPLAT_API int OpenJobCount();

}  // namespace plat
