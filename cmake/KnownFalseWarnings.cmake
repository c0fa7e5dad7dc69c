# Warnings the compiler is known to give wrongly, turned off for the files that meet them only.
#
# GCC 12, when it optimises (every build type but Debug), inlines std::string's operator+ with a
# text in front of a string ("F" + std::to_string(n)) into a memcpy that it then takes for an
# overlap, and reports -Wrestrict (a known bug of GCC 12's string inlining); nothing overlaps. Each file
# below holds such a line; every other file keeps the warning. A source may be compiled in more
# than one folder's targets (tests build host sources too), so its property is set in every
# folder of the build.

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

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  vel_build_folders(${CMAKE_SOURCE_DIR} folders)
  list(TRANSFORM VEL_FALSE_RESTRICT_FILES PREPEND ${CMAKE_SOURCE_DIR}/)
  set_property(SOURCE ${VEL_FALSE_RESTRICT_FILES} DIRECTORY ${folders}
               APPEND PROPERTY COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
