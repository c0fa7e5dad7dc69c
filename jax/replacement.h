// A file a command writes whole before it takes its name (platform/replace.h): a new output
// that appears only when complete, or the rewritten form of a table or index that takes the
// original's place in one step. Until it is placed the file has no name that another process
// or a later command could meet; dropped unplaced (on any failure, or a kill) it leaves nothing.
#pragma once
#include <cstdint>
#include <string>

#include "jax/result_cell.h"
#include "platform/files.h"
#include "platform/replace.h"
#include "tablestore/tablestore.h"

namespace jax {

class Replacement {
public:
    // A new unplaced file in the directory of `name`. 0, or the code of `role` for the name or
    // the failed create (as OpenEngineFile gives them).
    int16_t Create(const std::string &name, ts::FileRole role);
    plat::HFILE get() const { return file_.get(); }
    // Gives the complete file its name: New fails with 87 when the name was taken meanwhile
    // (55 for any other failure); Replace with 7, the code of a rewrite that cannot take the
    // original's place. The original stays as it was on failure.
    int16_t Place(const std::string &name, plat::Placement placement);
    // Closes the file (an unplaced one goes); false when the close failed.
    bool Close() { return file_.reset(); }
    // Hands the open file over to the caller, who closes it.
    plat::HFILE Release() { return file_.release(); }

private:
    plat::FileGuard file_;
};

}  // namespace jax
