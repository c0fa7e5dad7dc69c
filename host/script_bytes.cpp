// The checks of bytes: a call buffer's or a file's bytes at an offset, byte for byte (NULs and
// binary fields included), and a file's size.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>

#include "host_file.h"
#include "script_runner.h"

using namespace plat;

namespace velhost {
namespace {

std::string Hex(const std::vector<uint8_t> &bytes) {
    std::string out;
    char two[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(two, sizeof two, "%s%02X", i ? " " : "", bytes[i]);
        out += two;
    }
    return out;
}

// The bytes the words after the offset spell: pairs of hex digits, blanks between words or not
// ("CDAB 0000" or "CD AB 00 00").
std::vector<uint8_t> ParseHex(ScriptRunner &r, const std::vector<Word> &w, size_t from) {
    std::string digits;
    for (size_t i = from; i < w.size(); ++i) digits += w[i].text;
    bool ok = !digits.empty() && digits.size() % 2 == 0;
    for (char c : digits) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (!ok) r.Fail("not pairs of hex digits: " + digits);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Compares `wanted` with `have` at `offset`; fails naming the first byte that differs.
void CompareBytes(ScriptRunner &r, const std::string &thing, const std::vector<uint8_t> &have, long long offset,
                  const std::vector<uint8_t> &wanted) {
    if (offset < 0 || static_cast<unsigned long long>(offset) + wanted.size() > have.size())
        r.Fail(thing + " holds " + std::to_string(have.size()) + " bytes; " + std::to_string(wanted.size()) +
               " at offset " + std::to_string(offset) + " do not fit");
    auto at = static_cast<size_t>(offset);
    std::vector<uint8_t> found(have.begin() + static_cast<std::ptrdiff_t>(at),
                               have.begin() + static_cast<std::ptrdiff_t>(at + wanted.size()));
    if (found == wanted) return;
    size_t first = 0;
    while (found[first] == wanted[first]) ++first;
    r.Fail(thing + " at offset " + std::to_string(offset) + " holds " + Hex(found) + ", expected " + Hex(wanted) +
           " (first difference at offset " + std::to_string(at + first) + ")");
}

}  // namespace

// Gives false when the check is none of these.
bool ScriptRunner::CheckBytes(const std::vector<Word> &w) {
    const std::string &what = w[1].text;
    if (what == "bytes" || what == "filebytes") {
        if (w.size() < 5) Fail("usage: expect " + what + (what == "bytes" ? " NAME" : " FILE") + " OFFSET HEX...");
        long long offset = Number(w[3].text);
        std::vector<uint8_t> wanted = ParseHex(*this, w, 4);
        if (what == "bytes") {
            auto found = buffers.find(w[2].text);
            if (found == buffers.end()) Fail("no buffer " + w[2].text);
            CompareBytes(*this, "buffer " + w[2].text, found->second, offset, wanted);
        } else {
            std::vector<uint8_t> content;
            if (!ReadHostFile(w[2].text, &content)) Fail("there is no file " + w[2].text);
            CompareBytes(*this, "file " + w[2].text, content, offset, wanted);
        }
        return true;
    }
    if (what == "size") {
        if (w.size() != 4) Fail("usage: expect size FILE N");
        struct stat st;
        if (stat(w[2].text.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) Fail("there is no file " + w[2].text);
        if (st.st_size != Number(w[3].text))
            Fail("file " + w[2].text + " holds " + std::to_string(st.st_size) + " bytes, expected " + w[3].text);
        return true;
    }
    return false;
}

}  // namespace velhost
