// The object library manager's file layer: the chief header of the objlib room.
//
//   lbx_format.h       the on-disk header and directory entry
//   library_paths.h    the library directory and file names, the VelLib.cnf test
//   library_dialog.h   what the file operations need of the dialog
//   library_messages.h the error box and the message table
//   library_files.h    create, list, open, add, grow, mark, save the selection, pack
#pragma once
#include "objlib/lbx_format.h"
#include "objlib/library_dialog.h"
#include "objlib/library_files.h"
#include "objlib/library_messages.h"
#include "objlib/library_paths.h"
