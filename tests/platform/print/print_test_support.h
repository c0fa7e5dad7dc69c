// What the printing tests share: the scratch directory with its spool directory.
#pragma once
#include "support/print_scratch.h"

namespace printtest {

using veltest::PrintScratch;

}  // namespace printtest
