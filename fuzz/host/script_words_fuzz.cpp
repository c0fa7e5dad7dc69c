// Splits any bytes as a script line and parses each word as a number; quoting the words back
// and splitting again must give the same words, and a number written out in decimal must parse
// as the same number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string line(reinterpret_cast<const char *>(data), size);
    std::string error;
    auto words = velhost::SplitWords(line, &error);
    if (!words) return 0;
    std::string again;
    for (const velhost::Word &w : *words) {
        if (auto n = velhost::ParseNumber(w.text)) {
            auto reparsed = velhost::ParseNumber(std::to_string(*n));
            if (!reparsed || *reparsed != *n) std::abort();
        }
        again += velhost::Quote(w.text) + " ";
    }
    auto back = velhost::SplitWords(again, &error);
    if (!back || back->size() != words->size()) std::abort();
    for (size_t i = 0; i < words->size(); ++i)
        if ((*back)[i].text != (*words)[i].text) std::abort();
    return 0;
}
