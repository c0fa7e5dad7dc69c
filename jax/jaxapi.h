// The caller's face of the JAX command engine in VELDB3.SYS: the exports and the result block.
//
// A caller (the forms catalogue, the `jax` tool, any host) loads VELDB3.SYS by name, takes a
// channel with VELDB3JAXGETID, passes command lines to VELDB3JAX and gives the channel back
// with VELDB3JAXRETID. This header has no dependency on the rest of the system.
#pragma once
#include <cstddef>
#include <cstdint>

// The result block a caller passes with useBlock non-zero; `text` then points to it.
//
//   offset  size  field        meaning
//   0       2     status       written on every return: the same value as the function result
//   2       4     foundRecord  written only by a successful LOCATE: the record number found
//   6       8     commandText  native pointer to the NUL-terminated command line; read only
//   14      4     reserved     never touched by the engine
//   18      4     matchCount   written only by a successful COUNT: the number of matches
//
// Packed, little-endian as the host is; 22 bytes.
#pragma pack(push, 1)
struct JaxResultBlock {
    int16_t status;
    int32_t foundRecord;
    const char *commandText;
    uint8_t reserved[4];
    int32_t matchCount;
};
#pragma pack(pop)
static_assert(sizeof(JaxResultBlock) == 22);
static_assert(offsetof(JaxResultBlock, status) == 0);
static_assert(offsetof(JaxResultBlock, foundRecord) == 2);
static_assert(offsetof(JaxResultBlock, commandText) == 6);
static_assert(offsetof(JaxResultBlock, reserved) == 14);
static_assert(offsetof(JaxResultBlock, matchCount) == 18);

// Hooks a caller may register to see what the engine reports. Every command that succeeds
// passes its completion text ("\n\nJAX Count Completed.\n", ...) to the status hook; the commands
// that walk a table pass the running number of records handled, and the number they will handle
// in all (0 when not known), to the progress hook. Without hooks nothing is reported.
typedef void (*JaxStatusHook)(void *context, const char *text);
typedef void (*JaxProgressHook)(void *context, int32_t done, int32_t total);

// Default visibility on the declarations, so that the definitions in VELDB3.SYS are exported.
#define JAX_API __attribute__((visibility("default")))

extern "C" {
// Hands out a channel number 1 to 3; 0 when none is free or the engine could not start.
JAX_API int16_t VELDB3JAXGETID(int16_t unused);
// Gives a channel back; the last one given back frees everything the engine holds.
JAX_API void VELDB3JAXRETID(int16_t channel);
// Runs one command line. useBlock 0: `text` is the line. Non-zero: `text` is a JaxResultBlock
// whose commandText is the line. Gives the result code, 0 for success (jax/result_codes.h and
// tablestore/error_cell.h name them).
JAX_API int16_t VELDB3JAX(int16_t channel, int16_t reserved, int16_t useBlock, void *text);
// Copies "1.41" (5 bytes with the NUL) into buffer and gives buffer back.
JAX_API char *DB3GETJAXVERSION(char *buffer);
// Registers the hooks (either may be null to report nothing); `context` is passed to both.
// They stay registered until changed, also across channels.
JAX_API void VELDB3JAXSETHOOKS(JaxStatusHook status, JaxProgressHook progress, void *context);
}

// The names a caller looks up with GetProcAddress (any case is found).
#define JAX_EXPORT_GETID "VelDb3JaxGetId"
#define JAX_EXPORT_RETID "VelDb3JaxRetId"
#define JAX_EXPORT_RUN "VelDb3Jax"
#define JAX_EXPORT_VERSION "Db3GetJaxVersion"
#define JAX_EXPORT_SETHOOKS "VelDb3JaxSetHooks"

typedef int16_t (*JaxGetIdProc)(int16_t);
typedef void (*JaxRetIdProc)(int16_t);
typedef int16_t (*JaxRunProc)(int16_t, int16_t, int16_t, void *);
typedef char *(*JaxVersionProc)(char *);
typedef void (*JaxSetHooksProc)(JaxStatusHook, JaxProgressHook, void *);

// What SUM, AVG, PCT, FIELD READ and FIELD LIST compute beyond the result code is fetched with
// VELDB3JAXOUTPUT after the command (see jaxoutput.h).
#include "jax/jaxoutput.h"
