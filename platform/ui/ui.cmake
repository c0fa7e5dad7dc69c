# The windowing and drawing layer of libvelplat: windows, dialogs, controls, menus, drawing over
# cairo, and the headless and SDL2 screen backends.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VEL_CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(VEL_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(VEL_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

target_sources(velplat PRIVATE
  ui/rects.cpp
  ui/window_list.cpp
  ui/window_geometry.cpp
  ui/windows.cpp
  ui/queue.cpp
  ui/focus.cpp
  ui/paint.cpp
  ui/classes.cpp
  ui/control_support.cpp
  ui/static_control.cpp
  ui/button_control.cpp
  ui/edit_control.cpp
  ui/listbox_control.cpp
  ui/scrollbar_control.cpp
  ui/dialog.cpp
  ui/dialog_keys.cpp
  ui/msgbox.cpp
  ui/menu.cpp
  ui/gdi_objects.cpp
  ui/dc.cpp
  ui/text.cpp
  ui/printer_dc.cpp
  ui/screen.cpp
  ui/screen_sdl.cpp
  ui/input.cpp
  ui/misc.cpp
)
target_link_libraries(velplat PRIVATE PkgConfig::VEL_CAIRO PkgConfig::VEL_SDL2 PkgConfig::VEL_FONTCONFIG)
