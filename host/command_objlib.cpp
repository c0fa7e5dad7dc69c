// velhost objlib [LIBRARY] [--data FILE] [--script FILE] [--headless]: the object library dialog
// of VELLIBS.SYS over the host window, on the screen unless headless. The host owns the file the
// dialog hands back: after Open it prints the object's name, size and data (as text, or as a hex
// dump when the data is not text); after Add it writes the bytes of FILE there as the new
// object's data. Then it closes the file.
//
// LIBRARY is the directory of the library "VelUser.lbx", or that file itself (which need not
// exist yet); a directory must exist. It becomes key
// Path3 of section ArdVel in WIN.INI, where the library looks for it, as the host's set-up would
// write it. Without it the library is where WIN.INI already says.
//
// The library's Help asks for VelLib.hlx in the help directory, key Path2; when WIN.INI has none,
// it is the folder of VELLIBS.SYS for the call (shipped_help.h).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_session.h"
#include "objlib/dialog/vellibs.h"
#include "objlib/lbx_format.h"
#include "script_words.h"
#include "shipped_help.h"
#include "subcommands.h"

using namespace plat;

namespace velhost {
namespace {

constexpr const char kUsage[] = "objlib [LIBRARY] [--data FILE] [--script FILE] [--headless]";
constexpr int kNoLibrary = 4;
// The longest directory key Path3 can hold: read into 80 bytes, with a backslash appended.
constexpr size_t kMaxDirectory = 78;

// The entry whose data begins where the file stands, and how long that data is: the library's
// own directory says it (the data runs to the next entry's data, the last one's to the end).
struct ObjectAt {
    std::string name;
    int64_t size = -1;
};

ObjectAt FindObjectAt(HFILE file, int64_t position) {
    ObjectAt found;
    objlib::LbxHeader header;
    if (ReadFileAt(file, 0, &header, sizeof header) != int32_t(sizeof header)) return found;
    const int64_t end = FileSize(file);
    const uint32_t count = header.entryCount.get();
    std::vector<objlib::LbxEntry> entries(count);
    for (uint32_t i = 0; i < count; ++i)
        if (ReadFileAt(file, int64_t(objlib::EntryOffset(i + 1)), &entries[i], objlib::kEntrySize) !=
            int32_t(objlib::kEntrySize))
            return found;
    // Entries without data share their offset with the next one: the last of them owns the data.
    // A damaged directory may name a next offset beyond the file's end or before this one: the
    // data still cannot run past the end of the file, nor have less than nothing.
    for (uint32_t i = 0; i < count; ++i) {
        if (entries[i].dataOffset.get() != uint64_t(position)) continue;
        int64_t next = i + 1 < count ? int64_t(entries[i + 1].dataOffset.get()) : end;
        found.name = std::string(FieldText(entries[i].name));
        found.size = std::max<int64_t>(0, std::min(next, end) - position);
    }
    return found;
}

bool LooksLikeText(const std::vector<uint8_t> &bytes) {
    for (uint8_t b : bytes)
        if (!(std::isprint(b) || b == '\r' || b == '\n' || b == '\t')) return false;
    return true;
}

void PrintData(const std::vector<uint8_t> &bytes) {
    if (bytes.empty()) return;
    if (LooksLikeText(bytes)) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        if (!bytes.empty() && bytes.back() != '\n') std::printf("\n");
        return;
    }
    for (size_t at = 0; at < bytes.size(); at += 16) {
        std::printf("%08zx ", at);
        std::string shown;
        for (size_t i = at; i < at + 16; ++i) {
            if (i < bytes.size()) {
                std::printf(" %02x", bytes[i]);
                shown += std::isprint(bytes[i]) ? char(bytes[i]) : '.';
            } else {
                std::printf("   ");
            }
        }
        std::printf("  %s\n", shown.c_str());
    }
}

// Reads the opened object's data, as the host does, and prints it.
void ShowOpenedObject(HFILE file) {
    const int64_t position = SeekFile(file, 0, SeekFrom::Current);
    ObjectAt object = FindObjectAt(file, position);
    if (object.size < 0) {
        std::printf("no entry of the library begins at %lld\n", static_cast<long long>(position));
        return;
    }
    std::vector<uint8_t> data(size_t(object.size));
    int32_t n = data.empty() ? 0 : ReadFile(file, data.data(), uint32_t(data.size()));
    data.resize(n > 0 ? size_t(n) : 0);
    std::printf("object %s, %lld bytes\n", Quote(object.name).c_str(), static_cast<long long>(object.size));
    PrintData(data);
}

// The bytes of the --data file; false when it cannot be read. It is read before the dialog
// runs, so that an Add never leaves an object whose data could not be had.
bool ReadDataFile(const std::string &dataPath, std::vector<char> *data) {
    data->clear();
    if (dataPath.empty()) return true;
    if (std::filesystem::is_directory(dataPath)) return false;
    std::ifstream in(dataPath, std::ios::binary);
    if (!in) return false;
    data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes the new object's data, as the host does; false when it does not all go.
bool StoreAddedObject(HFILE file, const std::string &dataPath, const std::vector<char> &data) {
    const int64_t position = SeekFile(file, 0, SeekFrom::Current);
    ObjectAt object = FindObjectAt(file, position);
    int32_t n = data.empty() ? 0 : WriteFile(file, data.data(), uint32_t(data.size()));
    if (n != int32_t(data.size())) {
        std::fprintf(stderr, "velhost: the object's data could not all be written (%d of %zu bytes)\n", n,
                     data.size());
        return false;
    }
    std::printf("added %s, %zu bytes%s\n", Quote(object.name).c_str(), data.size(),
                dataPath.empty() ? " (no --data FILE)" : (" from " + dataPath).c_str());
    return true;
}

// Points WIN.INI's Path3 at the library's directory; false (with the reason) when it cannot be.
bool SetLibraryDirectory(std::string library, std::string *error) {
    ResolvedPath resolved = ResolveDosPath(library);
    size_t slash = library.find_last_of("/\\");
    std::string name = slash == std::string::npos ? library : library.substr(slash + 1);
    std::string lower;
    for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    // A name ending in .lbx is a library file even before it exists (the dialog offers to create
    // it); anything else that does not exist would be a directory the library cannot be made in.
    const bool namesFile = resolved.exists ? !std::filesystem::is_directory(resolved.hostPath)
                                           : lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".lbx") == 0;
    if (namesFile) {
        if (lower != "veluser.lbx") {
            *error = "the library is always named VelUser.lbx: " + library;
            return false;
        }
        library = slash == std::string::npos ? "." : library.substr(0, slash);
    }
    while (library.size() > 1 && (library.back() == '/' || library.back() == '\\')) library.pop_back();
    // WIN.INI holds one key a line: a line break would end Path3 there and write what follows
    // as keys of their own.
    if (library.find_first_of("\r\n") != std::string::npos) {
        *error = "a library directory cannot hold a line break";
        return false;
    }
    if (library.size() > kMaxDirectory) {
        *error = "WIN.INI holds a library directory of at most 78 characters: " + library;
        return false;
    }
    if (!resolved.exists && !namesFile) {
        *error = "no such library directory: " + library;
        return false;
    }
    if (!WriteProfileString("ArdVel", "Path3", library.c_str())) {
        *error = "cannot write " + WinIniPath();
        return false;
    }
    return true;
}

}  // namespace

int ObjlibCommand(const Args &args) {
    Args rest;
    std::string dataPath;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size()) dataPath = args[++i];
        else rest.push_back(args[i]);
    }
    HostOptions o;
    std::string error;
    if (!ParseHostOptions(rest, &o, &error) || o.words.size() > 1) return UsageError(error, kUsage);
    std::vector<char> data;
    if (!ReadDataFile(dataPath, &data)) return UsageError("cannot read " + dataPath, kUsage);
    if (!o.words.empty() && !SetLibraryDirectory(o.words[0], &error)) return UsageError(error, kUsage);
    return RunAsHost(o, !o.headless, [dataPath, data](HWND host, ScriptRunner *runner) {
        HINSTANCE module = LoadModule("VELLIBS.SYS");
        auto entry = module >= 32 ? reinterpret_cast<decltype(&VELLIBSYS)>(GetModuleProc(module, "VELLIBSYS"))
                                  : nullptr;
        if (!entry) {
            std::fprintf(stderr, "velhost: cannot load VELLIBS.SYS or its VELLIBSYS (error %d)\n", module);
            if (module >= 32) FreeModule(module);
            return kNoLibrary;
        }
        int32_t result;
        {
            ShippedHelpDirectory help(module, "VelLib.hlx");
            result = entry(host, 0, 0, 0);
        }
        std::printf("objlib -> %d\n", static_cast<int>(result));
        int status = 0;
        if (result == 0) {
            std::printf("no object was opened or added\n");
        } else {
            FileGuard file(objlib::ResultFile(result));
            if (objlib::ResultMode(result) == 1) {
                if (!StoreAddedObject(file.get(), dataPath, data)) status = 1;
            } else {
                ShowOpenedObject(file.get());
            }
        }
        if (runner) runner->lastResult = CallResult{true, "l", result, {}};
        FreeModule(module);
        return status;
    });
}

}  // namespace velhost
