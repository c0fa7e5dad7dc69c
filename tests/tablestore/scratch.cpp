/*
 * Builds dBASE table bytes in memory and runs shell commands for tests; HaveProgram asks the shell
 * through Run and takes status 0 as found.
 */
#include "scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tstest {

std::vector<uint8_t> TableBytes(const std::vector<TestField> &fields,
                                const std::vector<std::vector<std::string>> &records) {
    std::vector<tablebytes::Record> rows;
    for (const auto &values : records) rows.push_back({values});
    tablebytes::TableOptions options;
    // The year counts from 1900: 126 is 2026.
    options.updated = {126, 12, 23};
    options.align = tablebytes::Align::Left;
    const std::string bytes = tablebytes::Table(fields, rows, options);
    return {bytes.begin(), bytes.end()};
}

int Run(const std::string &command) {
    int status = std::system(command.c_str());
    // A shell ended by a signal gives -1, outside the 0 to 255 of exit statuses.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveProgram(const std::string &name) {
    return Run("command -v " + name + " >/dev/null 2>&1") == 0;
}

}  // namespace tstest
