/*
 * Loads a small test module by several spellings and search routes, and checks its handle,
 * reference count and exports. A load result of 32 or more is a handle, and a lower one is an
 * error number. Function pointers taken from a module may be called only while a reference to it
 * is held.
 */
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using Fn = int (*)();

TEST(Modules, LoadFromTheCallersDirectoryAndRunStartUp) {
    plattest::ScratchDir dir;  // the current directory holds no module
    // Another test sets this variable, so it is cleared to make sure the module is not found
    // through it.
    unsetenv("VEL_PATH");
    plat::HINSTANCE m = plat::LoadModule("testmod.sys");
    ASSERT_GE(m, 32);
    // The request was in lower case, but the path carries the file's own spelling.
    EXPECT_EQ(plat::ModulePath(m), std::string(VEL_BIN_DIR) + "/TESTMOD.SYS");
    auto instance = reinterpret_cast<Fn>(plat::GetModuleProc(m, "TestModInstance"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance(), m);  // start-up kept the instance handle
    EXPECT_EQ(plat::GetModuleProc(m, "NoSuchExport"), nullptr);
    EXPECT_TRUE(plat::FreeModule(m));
    EXPECT_EQ(plat::ModuleReferenceCount(m), 0);
}

TEST(Modules, StateLivesWhileLoadedAndReferencesCount) {
    plattest::ScratchDir dir;
    plat::HINSTANCE a = plat::LoadModule("TESTMOD.SYS");
    ASSERT_GE(a, 32);
    // A full path to a module already loaded gives the same handle and adds a reference.
    plat::HINSTANCE b = plat::LoadModule(VEL_BIN_DIR "/testmod.sys");
    EXPECT_EQ(a, b);
    EXPECT_EQ(plat::ModuleReferenceCount(a), 2);
    // The folder and the letter case are ignored here, and no reference is taken: two frees are
    // enough to unload the module below.
    EXPECT_EQ(plat::FindLoadedModule("C:\\ANY\\TestMod.Sys"), a);

    auto count = reinterpret_cast<Fn>(plat::GetModuleProcByOrdinal(a, 7));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(plat::GetModuleProcByOrdinal(a, 8), nullptr);

    EXPECT_TRUE(plat::FreeModule(a));
    EXPECT_EQ(count(), 3);  // still loaded: one reference left
    EXPECT_TRUE(plat::FreeModule(b));
    EXPECT_FALSE(plat::FreeModule(b));

    plat::HINSTANCE again = plat::LoadModule("TESTMOD.SYS");
    ASSERT_GE(again, 32);
    auto fresh = reinterpret_cast<Fn>(plat::GetModuleProc(again, "TESTMODCOUNT"));
    EXPECT_EQ(fresh(), 1);  // a new load starts with fresh state
    plat::FreeModule(again);
}

TEST(Modules, FailuresGiveNumbersBelow32) {
    plattest::ScratchDir dir;
    // The file exists but is no module, which must be told apart from a file that is missing.
    plattest::WriteText(dir.file("BROKEN.SYS"), "this is not a module");
    EXPECT_EQ(plat::LoadModule("NOSUCH.SYS"), plat::kLoadFileNotFound);
    EXPECT_EQ(plat::LoadModule("broken.sys"), plat::kLoadInvalidFormat);  // found in the current directory
    EXPECT_EQ(plat::LoadModule(""), plat::kLoadFileNotFound);
    EXPECT_EQ(plat::LoadModule(nullptr), plat::kLoadFileNotFound);
    EXPECT_EQ(plat::GetModuleProc(5, "X"), nullptr);
    EXPECT_FALSE(plat::FreeModule(40));
}

TEST(Modules, VelPathIsSearched) {
    plattest::ScratchDir dir;
    // The first folder in the list holds no module, so the search has to go on to the second.
    setenv("VEL_PATH", (dir.path() + ":" + VEL_BIN_DIR).c_str(), 1);
    plat::HINSTANCE m = plat::LoadModule("Testmod.Sys");
    ASSERT_GE(m, 32);
    plat::FreeModule(m);
}

}  // namespace
