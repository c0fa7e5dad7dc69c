#include "scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/endian.h"

namespace tstest {

std::vector<uint8_t> TableBytes(const std::vector<TestField> &fields,
                                const std::vector<std::vector<std::string>> &records) {
    uint16_t recordLength = 1;
    for (auto &f : fields) recordLength = uint16_t(recordLength + f.width);
    uint16_t headerLength = uint16_t(32 * (fields.size() + 1) + 1);
    std::vector<uint8_t> out(32, 0);
    out[0] = 3;
    out[1] = 126;
    out[2] = 12;
    out[3] = 23;
    plat::StoreU32(&out[4], uint32_t(records.size()));
    plat::StoreU16(&out[8], headerLength);
    plat::StoreU16(&out[10], recordLength);
    for (auto &f : fields) {
        uint8_t d[32] = {};
        std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 10));
        d[11] = uint8_t(f.type);
        d[16] = f.width;
        d[17] = f.decimals;
        out.insert(out.end(), d, d + 32);
    }
    out.push_back(0x0D);
    for (auto &r : records) {
        out.push_back(' ');
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string v = i < r.size() ? r[i] : "";
            v.resize(fields[i].width, ' ');
            out.insert(out.end(), v.begin(), v.end());
        }
    }
    return out;
}

int Run(const std::string &command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveProgram(const std::string &name) {
    return Run("command -v " + name + " >/dev/null 2>&1") == 0;
}

}  // namespace tstest
