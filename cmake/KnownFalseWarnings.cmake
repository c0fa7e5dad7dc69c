# Warnings the compiler is known to give wrongly, turned off for the files that meet them only.
#
# GCC 12, when it optimises (every build type but Debug), inlines std::string's operator+ with a
# text in front of a string ("F" + std::to_string(n)) into a memcpy that it then takes for an
# overlap, and reports -Wrestrict; nothing overlaps. The same inlining of strings held in an array
# of aggregates it builds in place ({{"N", 'N', 6}, "12.5"}) makes it report
# -Wmaybe-uninitialized on members it has just constructed. Both are known bugs of GCC 12's
# string inlining. Each file listed holds such a line; every other file keeps the warning. A file
# that meets one of them in a release build goes into its list here.

set(VEL_FALSE_RESTRICT_FILES
  host/command_kelp.cpp
  host/script_drawn.cpp
  jax/structure_header.cpp
  platform/ui/msgbox.cpp
  tests/jax/export_import_test.cpp
  tests/jax/field_structure_test.cpp
  tests/jax/file_formats_test.cpp
  tests/jax/match_test.cpp
  tests/jax/peer_readers_test.cpp
  tests/objlib/damaged_library_test.cpp
  tests/platform/dosdir_test.cpp
  tests/tablestore/index_test.cpp
  tests/tablestore/record_interface_test.cpp
  tests/tools/tablebytes/table_bytes_test.cpp
)
set(VEL_FALSE_MAYBE_UNINITIALIZED_FILES
  tests/tools/tablebytes/table_bytes_test.cpp
)

# Every folder of the build below `dir`, `dir` included.
function(vel_build_folders dir out)
  set(folders ${dir})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vel_build_folders(${sub} below)
    list(APPEND folders ${below})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Turns `warning` off for the files (paths from the source folder) in optimised builds. A source
# may be compiled in more than one folder's targets (tests build host sources too), so the
# property is set in every folder of the build.
function(vel_false_warning warning)
  vel_build_folders(${CMAKE_SOURCE_DIR} folders)
  set(files ${ARGN})
  list(TRANSFORM files PREPEND ${CMAKE_SOURCE_DIR}/)
  set_property(SOURCE ${files} DIRECTORY ${folders}
               APPEND PROPERTY COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Wno-${warning}>)
endfunction()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  vel_false_warning(restrict ${VEL_FALSE_RESTRICT_FILES})
  vel_false_warning(maybe-uninitialized ${VEL_FALSE_MAYBE_UNINITIALIZED_FILES})
endif()
