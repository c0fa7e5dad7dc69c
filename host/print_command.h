// velhost print FILE: a file's bytes, unchanged, through the pass-through driver VELPRN.DRV to
// the default printer WIN.INI names ([windows] device=Device Name,DRIVER,PORT): one document of
// the file's name, sent in pieces by the pass-through escape, with no page end of its own.
#pragma once
#include <string>

namespace velhost {

// Exit status: 0 printed, 1 the job failed (nothing printed), 2 no such file or no default
// printer, 4 VELPRN.DRV cannot be loaded. Says what happened on standard output (the bytes
// sent) or standard error.
int PrintThroughPassThrough(const std::string &dosPath);

}  // namespace velhost
