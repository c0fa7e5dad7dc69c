/*
 * Loads shared libraries at run time and hands them out as small integer instances, each standing
 * for a slot in one process-wide table. A load turns a file name into a canonical host path, then
 * either adds a reference to the slot already holding that path or opens the library and runs its
 * startup routine. Lookups by name or ordinal go through the slot, so an instance works only while
 * references remain. The table has no lock of its own.
 */
#include "platform/modules.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <cstdlib>
#include <vector>

#include "platform/dospath.h"
#include "platform/internal.h"

namespace plat {
namespace {

// Slot 0 is instance 32 and slot 2 is instance 34; lower values are left for load error codes,
// which share the return type.
constexpr HINSTANCE kFirstInstance = 32;

struct Module {
    std::string path;  // canonical host path, the module's identity
    void *library = nullptr;
    // Zero marks the slot as free for reuse.
    int references = 0;
};

std::vector<Module> &Modules() {
    static std::vector<Module> modules;
    return modules;
}

// The pointer goes into the vector, so a load that grows the table invalidates it.
Module *Find(HINSTANCE instance) {
    if (instance < kFirstInstance) return nullptr;
    size_t index = instance - kFirstInstance;
    if (index >= Modules().size() || Modules()[index].references == 0) return nullptr;
    return &Modules()[index];
}

// A file directly under the root gives an empty string, which still works once "/" and a name are
// appended.
std::string DirectoryOf(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The directory of the module (or program) holding `address`.
std::string DirectoryOfCaller(const void *address) {
    Dl_info info{};
    // A name without a slash says nothing about the directory, so the program's own path is used
    // instead.
    if (dladdr(address, &info) != 0 && info.dli_fname != nullptr && std::strchr(info.dli_fname, '/')) {
        char real[PATH_MAX];
        if (realpath(info.dli_fname, real) != nullptr) return DirectoryOf(real);
    }
    char exe[PATH_MAX];
    // readlink adds no terminator; one byte is kept back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        return DirectoryOf(exe);
    }
    return ".";
}

// The first existing file of that name (found without regard to case) in the search order.
std::string Locate(const char *fileName, const void *caller) {
    std::string_view name(fileName);
    // A name with a separator or drive colon is tried only as given, without the directory search.
    if (name.find_first_of("/\\:") != std::string_view::npos) {
        ResolvedPath p = ResolveDosPath(name);
        return p.dosError == 0 && p.exists ? p.hostPath : std::string();
    }
    std::vector<std::string> dirs{DirectoryOfCaller(caller)};
    if (const char *vp = std::getenv("VEL_PATH"); vp != nullptr) {
        std::string_view rest(vp);
        while (!rest.empty()) {
            // Empty entries are skipped: "/a::/b" gives "/a" and "/b".
            size_t colon = rest.find(':');
            std::string_view dir = rest.substr(0, colon);
            if (!dir.empty()) dirs.emplace_back(dir);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    dirs.emplace_back(".");
    for (const std::string &dir : dirs) {
        ResolvedPath p = ResolveDosPath(dir + "/" + std::string(name));
        if (p.dosError == 0 && p.exists) return p.hostPath;
    }
    return {};
}

}  // namespace

// Must stay out of line: the return address has to lie in the calling module, whose directory is
// searched first.
__attribute__((noinline)) HINSTANCE LoadModule(const char *fileName) {
    const void *caller = __builtin_return_address(0);
    if (fileName == nullptr || *fileName == '\0') return kLoadFileNotFound;
    // The search may disturb the error numbers, so they are put back before the outcome is known.
    uint16_t dos = DosLastError();
    int16_t crt = CrtLastError();
    std::string found = Locate(fileName, caller);
    SetLastErrors(dos, crt);
    if (found.empty()) {
        detail::FailDos(kDosFileNotFound);
        return kLoadFileNotFound;
    }
    char real[PATH_MAX];
    // Resolving links makes different names for one file share a slot.
    std::string identity = realpath(found.c_str(), real) ? std::string(real) : found;

    auto &modules = Modules();
    for (size_t i = 0; i < modules.size(); ++i) {
        if (modules[i].references > 0 && modules[i].path == identity) {
            ++modules[i].references;
            return static_cast<HINSTANCE>(kFirstInstance + i);
        }
    }
    // RTLD_NOW makes unresolved functions fail here, not at their first call.
    void *library = dlopen(identity.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        detail::FailDos(kDosInvalidAccess);
        return kLoadInvalidFormat;
    }
    size_t index = 0;
    while (index < modules.size() && modules[index].references > 0) ++index;
    if (index == modules.size()) modules.push_back({});
    // The slot is filled before startup runs, so the routine can already use its instance.
    modules[index] = {identity, library, 1};
    auto instance = static_cast<HINSTANCE>(kFirstInstance + index);

    if (auto startup = reinterpret_cast<ModuleStartup>(dlsym(library, "LIBMAIN"))) {
        // Nonzero means success; on zero the slot is emptied again.
        if (startup(instance) != 0) {
            dlclose(library);
            modules[index] = {};
            return kLoadStartupFailed;
        }
    }
    return instance;
}

void *GetModuleProc(HINSTANCE instance, const char *exportName) {
    Module *m = Find(instance);
    if (m == nullptr || exportName == nullptr) return nullptr;
    if (void *p = dlsym(m->library, exportName)) return p;
    // Exports are spelled in upper case; a name asked for in any case finds them.
    std::string upper(exportName);
    for (char &c : upper) c = detail::FoldAscii(c);
    return dlsym(m->library, upper.c_str());
}

void *GetModuleProcByOrdinal(HINSTANCE instance, uint16_t ordinal) {
    Module *m = Find(instance);
    if (m == nullptr || ordinal == 0) return nullptr;
    const auto *table = static_cast<const ModuleOrdinal *>(dlsym(m->library, "VEL_ORDINALS"));
    // An entry with a null name ends the table.
    for (; table != nullptr && table->exportName != nullptr; ++table)
        if (table->ordinal == ordinal) return GetModuleProc(instance, table->exportName);
    return nullptr;
}

bool FreeModule(HINSTANCE instance) {
    Module *m = Find(instance);
    if (m == nullptr) return false;
    if (--m->references == 0) {
        dlclose(m->library);
        *m = {};
    }
    return true;
}

// Compares the last path component only and adds no reference; the first match in slot order wins.
HINSTANCE FindLoadedModule(const char *fileName) {
    if (fileName == nullptr) return 0;
    std::string_view name(fileName);
    size_t slash = name.find_last_of("/\\:");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    auto &modules = Modules();
    for (size_t i = 0; i < modules.size(); ++i) {
        if (modules[i].references == 0) continue;
        std::string_view base(modules[i].path);
        base.remove_prefix(base.rfind('/') + 1);
        if (detail::EqualNoCase(base, name)) return static_cast<HINSTANCE>(kFirstInstance + i);
    }
    return 0;
}

std::string ModulePath(HINSTANCE instance) {
    Module *m = Find(instance);
    return m ? m->path : std::string();
}

int ModuleReferenceCount(HINSTANCE instance) {
    Module *m = Find(instance);
    return m ? m->references : 0;
}

}  // namespace plat
