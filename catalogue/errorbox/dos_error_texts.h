// The DOS error texts of the error box, numbered by the DOS C library's error number. A library
// that uses the box puts them into its string table:
//
//   VEL_EXPORT const plat::StringResource VEL_STRINGS[] = {VEL_DOS_ERROR_STRINGS, {0, nullptr}};
//
// and names itself as ErrorBoxSettings::strings. A number without a text here is shown by its
// value.
#pragma once

#define VEL_DOS_ERROR_STRINGS                                   \
    {2, "MS-DOS Error: No such file or directory."},            \
    {3, "MS-DOS Error: Path not found."},                       \
    {7, "MS-DOS Error: Arg list too long."},                    \
    {8, "MS-DOS Error: Exec format Error."},                    \
    {9, "MS-DOS Error: Bad file number."},                      \
    {12, "MS-DOS Error: Not enough core."},                     \
    {13, "MS-DOS Error: Permission denied."},                   \
    {17, "MS-DOS Error: File exists."},                         \
    {18, "MS-DOS Error: Cross-device link."},                   \
    {22, "MS-DOS Error: Invalid argument."},                    \
    {24, "MS-DOS Error: Too many open files."},                 \
    {28, "MS-DOS Error: No space left on device."},             \
    {33, "MS-DOS Error: Math argument."},                       \
    {34, "MS-DOS Error: Result too large."},                    \
    {36, "MS-DOS Error: Resource deadlock would occur."}
