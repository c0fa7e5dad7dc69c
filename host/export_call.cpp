/*
 * Makes one call into a loaded library from the words of a script line. The words after the
 * library and the export become three parallel lists: values in typed storage, their libffi types
 * and the addresses of the values. libffi then builds the call from the lists, and the raw return
 * is narrowed to the named type. Failures before the call leave the caller's result and shown text
 * untouched; only error is set.
 */
#include "export_call.h"

#include <ffi.h>

#include <cstring>
#include <deque>
#include <memory>

using namespace plat;

namespace velhost {

// Needs at least three words, because words[1] and words[2] are read without a check. Named
// buffers go into the runner and so outlive the call.
bool CallExport(ScriptRunner &runner, const std::vector<Word> &words, std::vector<HINSTANCE> *modules,
                CallResult *result, std::string *shown, std::string *error) {
    const std::string &library = words[1].text;
    const std::string &exportName = words[2].text;
    HINSTANCE module = LoadModule(library.c_str());
    // A handle below 32 is an error code and not a module, so it goes into the message as a
    // number.
    if (module < 32) {
        *error = "cannot load " + library + " (error " + std::to_string(module) + ")";
        return false;
    }
    // Recorded before the export is looked up, so the caller's list has the module even when the
    // lookup fails.
    modules->push_back(module);
    void *function = GetModuleProc(module, exportName.c_str());
    if (!function) {
        *error = library + " has no export " + exportName;
        return false;
    }
    // Every value lives in a deque, so that the pointers libffi takes stay valid.
    std::deque<uint16_t> words16;
    std::deque<int32_t> words32;
    std::deque<void *> pointers;
    std::deque<std::string> strings;
    std::vector<ffi_type *> types;
    std::vector<void *> values;
    std::string type = "l";
    for (size_t i = 3; i < words.size(); ++i) {
        const Word &w = words[i];
        // Only an unquoted arrow ends the arguments; the word after it replaces the default type
        // "l".
        if (!w.quoted && w.text == "->") {
            if (i + 1 >= words.size()) {
                *error = "-> needs a type";
                return false;
            }
            type = words[i + 1].text;
            break;
        }
        // A quoted word gets an empty kind, so it matches no prefix and ends in the error branch
        // below.
        std::string kind = w.quoted ? "" : w.text.substr(0, 2);
        std::string rest = w.text.size() > 2 ? w.text.substr(2) : "";
        if (!w.quoted && w.text == "host") {
            words16.push_back(runner.Host());
            types.push_back(&ffi_type_uint16);
            values.push_back(&words16.back());
        } else if (kind == "w:") {
            // The cast keeps the low 16 bits: -1 and 65535 both pass as 0xFFFF.
            words16.push_back(static_cast<uint16_t>(runner.Number(rest)));
            types.push_back(&ffi_type_uint16);
            values.push_back(&words16.back());
        } else if (kind == "l:") {
            words32.push_back(static_cast<int32_t>(runner.Number(rest)));
            types.push_back(&ffi_type_sint32);
            values.push_back(&words32.back());
        } else if (kind == "p:") {
            pointers.push_back(reinterpret_cast<void *>(static_cast<intptr_t>(runner.Number(rest))));
            types.push_back(&ffi_type_pointer);
            values.push_back(&pointers.back());
        } else if (kind == "s:") {
            strings.push_back(rest);
            // libffi wants the address of each argument's value. For a pointer argument that is
            // the address of a stored pointer, hence the second deque beside the strings.
            pointers.push_back(strings.back().data());
            types.push_back(&ffi_type_pointer);
            values.push_back(&pointers.back());
        } else if (kind == "b:") {
            size_t colon = rest.find(':');
            if (colon == std::string::npos) {
                *error = "a buffer is b:NAME:SIZE";
                return false;
            }
            // For b:NAME:80 the rest is "NAME:80", which splits at its first colon. The range is
            // checked while the size is still signed, before it becomes a size_t.
            long long size = runner.Number(rest.substr(colon + 1));
            if (size <= 0 || size > (1 << 20)) {
                *error = "a buffer holds 1 to 1048576 bytes";
                return false;
            }
            // Using a name again in a later call zeroes and resizes the same entry.
            auto &buffer = runner.buffers[rest.substr(0, colon)];
            buffer.assign(static_cast<size_t>(size), 0);
            pointers.push_back(buffer.data());
            types.push_back(&ffi_type_pointer);
            values.push_back(&pointers.back());
        } else {
            *error = "not an argument: " + w.text + " (w:N, l:N, s:\"TEXT\", b:NAME:SIZE, p:N or host)";
            return false;
        }
    }
    ffi_type *returns = type == "void" ? &ffi_type_void
                        : (type == "w" || type == "atom") ? &ffi_type_uint16
                        : type == "i" ? &ffi_type_sint16
                        : type == "l" ? &ffi_type_sint32
                                      : nullptr;
    if (!returns) {
        *error = "not a result type: " + type + " (w, i, l, atom or void)";
        return false;
    }
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), returns, types.data()) != FFI_OK) {
        *error = "cannot prepare the call";
        return false;
    }
    // libffi widens integer results narrower than a register to ffi_arg, so the return storage
    // must be that wide even for 16 bits.
    ffi_arg raw = 0;
    ffi_call(&cif, FFI_FN(function), &raw, values.data());
    result->present = true;
    result->type = type;
    // The same 16 bits read differently by type: 0xFFFF gives 65535 as w and -1 as i.
    if (type == "w" || type == "atom") result->value = static_cast<uint16_t>(raw);
    else if (type == "i") result->value = static_cast<int16_t>(raw);
    else if (type == "l") result->value = static_cast<int32_t>(raw);
    *shown = "call " + exportName + " -> ";
    if (type == "void") {
        *shown += "void";
    } else {
        *shown += std::to_string(result->value);
    }
    // Zero is no atom, so it is printed without a name.
    if (type == "atom" && result->value) {
        char text[256] = {};
        GlobalGetAtomName(static_cast<ATOM>(result->value), text, sizeof text);
        result->atomText = text;
        *shown += " " + Quote(text);
    }
    return true;
}

}  // namespace velhost
