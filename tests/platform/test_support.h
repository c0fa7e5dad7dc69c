// The platform tests use the shared scratch directory and host file helpers.
#pragma once
#include "support/scratch_dir.h"

namespace plattest {
using veltest::HostExists;
using veltest::ReadText;
using veltest::ScratchDir;
using veltest::WriteText;
}  // namespace plattest
