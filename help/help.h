// The help viewer's file layer: the chief header of the help room.
//
//   hlx_format.h    the on-disk records of a help file
//   help_messages.h the viewer's message box and its message table
//   help_paths.h    the help directory and the numbered help files
//   help_file.h     loading a help file, topics by id
//   help_blocks.h   topic and index blocks, link numbers
//   cross_refs.h    cross-references into other help files, foreign link texts, captions
#pragma once
#include "help/cross_refs.h"
#include "help/help_blocks.h"
#include "help/help_file.h"
#include "help/help_messages.h"
#include "help/help_paths.h"
#include "help/hlx_format.h"
