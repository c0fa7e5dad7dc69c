// Visibility and handle types shared by every platform header.
#pragma once
#include <cstdint>

// libvelplat exports its interface; everything else in every module stays hidden.
#define VELPLAT_API __attribute__((visibility("default")))
// An export of a deliverable module (VELDB3.SYS, ...), looked up by name at run time.
#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace plat {

// Every handle the platform hands out is a 16-bit number, so that each 16-bit slot of the
// original interfaces can still hold it.
using HFILE = uint16_t;      // open file; kNoFile on failure
using HGLOBAL = uint16_t;    // movable global memory block; 0 on failure
using HINSTANCE = uint16_t;  // loaded module; below 32 is an error number
using ATOM = uint16_t;       // global atom; 0 on failure
using HWND = uint16_t;       // window; 0 is none

inline constexpr HFILE kNoFile = 0xFFFF;

}  // namespace plat
