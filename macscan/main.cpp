// macscan FILE: reports what a printer macro file declares. The arguments are joined into the
// command tail DOS would pass, so that "macscan A B" is two words and gives the usage line.
#include <cstdio>
#include <span>

#include "macscan/command_tail.h"
#include "macscan/macscan.h"

int main(int argc, char **argv) {
    const std::string tail = macscan::CommandTailFromArgs(
        std::span<const char *const>(argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)));
    int status = macscan::RunMacScan(tail, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) status = macscan::kExitOutput;
    return status;
}
