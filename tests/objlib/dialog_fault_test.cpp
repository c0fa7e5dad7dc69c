// Add, Replace and Pack through the dialog with every platform call of theirs made to fail or
// come short in turn, and with the disk filling up: the library is always the one before or the
// complete new one, nothing is left open or behind, and every failure is shown in a box.
#include "dialog_driver.h"
#include "dialog_support.h"
#include "support/fault_loop.h"

namespace objlibtest {
namespace {

struct Command {
    const char *name;
    std::vector<Step> (*steps)(const std::function<void()> &arm);
};

// The user's part of each command; `arm` runs just before the command itself.
Step Armed(const std::function<void()> &arm, Step step) {
    return [arm, step](plat::HWND active) {
        arm();
        step(active);
    };
}

const Command kCommands[] = {
    {"add", [](const std::function<void()> &arm) {
         return std::vector<Step>{TypeName("Vase"), Armed(arm, Choose(7))};
     }},
    {"replace", [](const std::function<void()> &arm) {
         return std::vector<Step>{TypeName("Chair"), Armed(arm, Choose(8))};
     }},
    {"pack", [](const std::function<void()> &arm) {
         return std::vector<Step>{Armed(arm, Choose(5)), Choose(2)};
     }},
};

class DialogFaultTest : public DialogTest {
protected:
    // Runs the command once; the host writes no data, so an added object is empty.
    int32_t RunCommand(DialogDriver &driver, const Command &command, const std::function<void()> &arm) {
        ClearBoxes();
        int32_t result = driver.Run(command.steps(arm));
        if (result != 0) {
            plat::HFILE file = plat::HFILE(result & 0xFFFF);
            // A close made to fail is done again, as a host would.
            if (!plat::CloseFile(file)) plat::CloseFile(file);
        }
        return result;
    }

    // What every run must leave, failed or not: a failure shows an error box and hands back no
    // file; a run without a box has done the whole command.
    void ExpectSound(const Command &command, int32_t result, const Bytes &before, const Bytes &after) {
        const std::vector<Object> objects = Objects(Library());
        EXPECT_TRUE(objects == Objects(before) || objects == Objects(after))
            << "the library is neither the one before nor the complete new one";
        EXPECT_EQ(Names(), names_) << "a file left beside the library";
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
        bool boxed = false;
        for (const plat::ShownMessageBox &box : plat::MessageBoxLog())
            boxed = boxed || (box.caption == "Object Library Error" && box.text.rfind("ERROR CODE = ", 0) == 0);
        if (boxed) {
            EXPECT_EQ(result, 0) << "a file handed back after an error box";
        } else {
            EXPECT_EQ(objects, Objects(after)) << "a command that failed without an error box";
            EXPECT_EQ(result != 0, HandsBackAFile(command));
        }
    }

    std::set<std::string> names_;  // what the directory holds before each run

    // Add and Replace hand back the file; Pack ends with Cancel.
    static bool HandsBackAFile(const Command &command) { return std::string(command.name) != "pack"; }
};

TEST_F(DialogFaultTest, EveryFailedCallOfAddReplaceAndPackIsBoxedAndLosesNothing) {
    BuildFullLibrary();
    const Bytes before = Library();
    names_ = Names();
    DialogDriver driver;
    ASSERT_TRUE(driver.loaded());
    const int windows = plat::WindowCount();
    for (const Command &command : kCommands) {
        SCOPED_TRACE(command.name);
        WriteBytes(objlib::kLibraryFileName, before);
        ASSERT_EQ(RunCommand(driver, command, [] {}) != 0, HandsBackAFile(command));
        const Bytes after = Library();
        ASSERT_NE(Objects(after), Objects(before));
        int points = veltest::RunFaultLoops(veltest::AllFileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            WriteBytes(objlib::kLibraryFileName, before);
            int32_t result = RunCommand(driver, command, [&] { point.Arm(); });
            ExpectSound(command, result, before, after);
        });
        EXPECT_GT(points, 0);
        EXPECT_EQ(plat::WindowCount(), windows);
    }
}

TEST_F(DialogFaultTest, AFullDiskDuringAddReplaceAndPackIsBoxedAndLosesNothing) {
    BuildFullLibrary();
    const Bytes before = Library();
    names_ = Names();
    DialogDriver driver;
    ASSERT_TRUE(driver.loaded());
    for (const Command &command : kCommands) {
        SCOPED_TRACE(command.name);
        WriteBytes(objlib::kLibraryFileName, before);
        RunCommand(driver, command, [] {});
        const Bytes after = Library();
        // The disk fills at each of these points of the copy the command writes: before it, in
        // the header, in the directory, in the data, or not at all.
        for (uint64_t budget : {0u, 1u, 31u, 32u, 100u, 560u, 700u, 5000u}) {
            SCOPED_TRACE("room for " + std::to_string(budget) + " bytes");
            WriteBytes(objlib::kLibraryFileName, before);
            int32_t result = RunCommand(driver, command, [budget] {
                plat::fault::Reset();
                plat::fault::SetWriteBudget(budget);
            });
            plat::fault::Reset();
            ExpectSound(command, result, before, after);
        }
    }
}

}  // namespace
}  // namespace objlibtest
