#include "jax/names.h"

#include <cstring>
#include <limits>

#include "jax/result_codes.h"
namespace jax {

void Upper(char *word) {
    for (; *word != '\0'; ++word)
        if (*word >= 'a' && *word <= 'z') *word = static_cast<char>(*word - 'a' + 'A');
}

namespace {

// The first dot of the name's last path component: a directory of a host path may hold dots
// of its own ("/srv/forms.v2/KELP2"), which are no extension.
char *ExtensionDot(char *word) {
    char *name = word;
    for (char *p = word; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    return std::strchr(name, '.');
}

}  // namespace

int16_t DefaultExtension(char *word, std::string_view extension, int16_t code) {
    Upper(word);
    char *dot = ExtensionDot(word);
    if (dot == nullptr) {
        size_t end = std::strlen(word);
        word[end] = '.';
        std::memcpy(word + end + 1, extension.data(), extension.size());
        word[end + 1 + extension.size()] = '\0';
        return 0;
    }
    // The characters after the dot are compared one by one; the word's zero bytes stop a short
    // extension from matching.
    for (size_t i = 0; i < extension.size(); ++i)
        if (dot[1 + i] != extension[i]) return code;
    return 0;
}

int16_t DefaultTableName(char *word) {
    Upper(word);
    char *dot = ExtensionDot(word);
    if (dot == nullptr) return DefaultExtension(word, "DBF", kErrNotTableName);
    return (dot[1] == 'D' && dot[2] == 'B') ? 0 : kErrNotTableName;
}

int16_t DefaultIndexName(char *word) { return DefaultExtension(word, "NDX", kErrNotIndexName); }

namespace {

int64_t ReadSaturated(const char *word, int64_t low, int64_t high) {
    char copy[32];
    size_t n = 0;
    while (n < sizeof copy - 1 && word[n] != '\0') {
        copy[n] = word[n];
        ++n;
    }
    copy[n] = '\0';
    const char *p = copy;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > high + 1) value = high + 1;  // stays within int64 for 31 digits
    }
    if (negative) value = -value;
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

}  // namespace

int32_t ReadLong(const char *word) {
    return static_cast<int32_t>(ReadSaturated(word, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

int16_t ReadInt(const char *word) {
    return static_cast<int16_t>(ReadSaturated(word, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

}  // namespace jax
