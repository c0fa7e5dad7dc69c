// Every platform call of an operation made to fail or come short in turn, or the process killed
// at it. Growth and Pack leave the library byte for byte as it was or as the complete new one,
// and no other file; every operation reports a code, closes its files and frees its blocks.
#include "library_test_support.h"
#include "objlib/lbx_io.h"
#include "support/fault_loop.h"

namespace objlibtest {
namespace {

using plat::fault::Op;

class FaultLoopTest : public LibraryTest {
protected:
    // A library of A, B and C (marked for deletion) whose directory is full, so that the next
    // Add grows it.
    void BuildFullLibrary() {
        Create();
        Add("A", std::string(40000, 'a'));  // more than one copy buffer
        Add("B", "bbbb");
        Add("C", "cc");
        Add("D", "dd");
        Relist();
        ASSERT_TRUE(Mark(" D", objlib::MarkAction::Delete).ok());
        ASSERT_TRUE(objlib::PackLibrary(dialog_, paths_).ok());
        Relist();
        ASSERT_TRUE(Mark(" C", objlib::MarkAction::Delete).ok());
        ASSERT_TRUE(objlib::SaveSelection(dialog_, paths_).ok());
        Bytes lib = Library();
        ASSERT_EQ(HeaderField(lib, 8), 3);
        ASSERT_EQ(HeaderField(lib, 10), 3);
    }

    objlib::LibStatus Grow() {
        plat::FileGuard library(
            plat::OpenFile(paths_.libraryPath, plat::Access::ReadWrite, plat::Share::Compat));
        objlib::LbxHeader header;
        EXPECT_TRUE(objlib::ReadHeader(library.get(), &header));
        armAfterSetup_();
        return objlib::GrowDirectory(dialog_, paths_, &library, &header);
    }

    // Runs `operation` once without faults to learn the complete new library, then with each
    // fault at each call until a call number is reached that the operation no longer makes.
    template <typename Operation>
    void RewriteFaultLoop(Operation operation) {
        const Bytes before = Library();
        armAfterSetup_ = [] {};
        ASSERT_TRUE(operation().ok());
        const Bytes after = Library();
        ASSERT_NE(after, before);
        const std::set<std::string> names = Names();
        veltest::RunFaultLoops(veltest::AllFileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            WriteBytes(objlib::kLibraryFileName, before);
            ClearBoxes();
            armAfterSetup_ = [&] { point.Arm(); };
            objlib::LibStatus status = operation();
            const Bytes now = Library();
            EXPECT_TRUE(now == before || now == after) << "the library is neither old nor new";
            EXPECT_EQ(Names(), names) << "a file left beside the library";
            EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
            EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
            // Questions asked before the operation (Create's) are not counted.
            int codes = 0;
            for (const std::string &text : BoxTexts()) codes += text.rfind("ERROR CODE = ", 0) == 0;
            if (status.ok()) {
                EXPECT_EQ(now, after);
                EXPECT_EQ(codes, 0);
            } else {
                EXPECT_EQ(codes, 1);
            }
        });
    }

    // Runs `operation` once to learn the new library, then in a child process killed at each
    // file call in turn: afterwards the library is the old one or the new one (byte for byte,
    // or, with `sameObjects`, object for object), and nothing else is in the directory.
    void RewriteCrashLoops(const std::function<objlib::LibStatus()> &operation, bool sameObjects = false) {
        const Bytes before = Library();
        const std::set<std::string> names = Names();
        ASSERT_TRUE(operation().ok());
        const Bytes after = Library();
        auto same = [&](const Bytes &a, const Bytes &b) { return sameObjects ? Objects(a) == Objects(b) : a == b; };
        int points = veltest::RunCrashLoops(
            veltest::CrashOps(), [&] { WriteBytes(objlib::kLibraryFileName, before); },
            [&] { return operation().ok() ? 0 : 1; },
            [&](Op op, int n, const veltest::ChildEnd &end) {
                SCOPED_TRACE("killed at call " + std::to_string(n) + " of kind " + std::to_string(int(op)));
                const Bytes now = Library();
                if (end.killed) {
                    EXPECT_TRUE(same(now, before) || same(now, after)) << "the library is neither old nor new";
                } else {
                    EXPECT_EQ(end.code, 0);
                    EXPECT_TRUE(same(now, after));
                }
                EXPECT_EQ(Names(), names) << "a file left beside the library";
            });
        EXPECT_GT(points, 0);
    }

    std::function<void()> armAfterSetup_ = [] {};
};

TEST_F(FaultLoopTest, GrowthIsAllOrNothing) {
    BuildFullLibrary();
    RewriteFaultLoop([this] { return Grow(); });
}

// Create over a library the user agreed to overwrite: the old library or the new empty one.
TEST_F(FaultLoopTest, CreateOverALibraryIsAllOrNothing) {
    BuildFullLibrary();
    answer_ = plat::kIdYes;
    RewriteFaultLoop([this] {
        armAfterSetup_();
        return objlib::CreateLibrary(dialog_, paths_);
    });
}

// Create where there is no library: a failure leaves none, never one without its whole header.
TEST_F(FaultLoopTest, CreateOfANewLibraryLeavesAWholeOneOrNone) {
    const std::set<std::string> names = Names();
    veltest::RunFaultLoops(veltest::AllFileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        std::remove(Path(objlib::kLibraryFileName).c_str());
        ClearBoxes();
        point.Arm();
        objlib::LibStatus status = objlib::CreateLibrary(dialog_, paths_);
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
        if (status.ok()) {
            EXPECT_EQ(Library().size(), objlib::kHeaderSize);
            EXPECT_EQ(HeaderField(Library(), 2), 11);
        } else {
            EXPECT_EQ(BoxTexts().size(), 1u);
            EXPECT_EQ(Names(), names);
        }
    });
}

TEST_F(FaultLoopTest, PackIsAllOrNothing) {
    BuildFullLibrary();
    RewriteFaultLoop([this] {
        armAfterSetup_();
        return objlib::PackLibrary(dialog_, paths_);
    });
}

TEST_F(FaultLoopTest, AKillDuringARewriteLeavesTheOldOrTheNewLibrary) {
    BuildFullLibrary();
    const Bytes start = Library();
    {
        SCOPED_TRACE("growth");
        RewriteCrashLoops([this] { return Grow(); });
    }
    {
        SCOPED_TRACE("pack");
        WriteBytes(objlib::kLibraryFileName, start);
        RewriteCrashLoops([this] { return objlib::PackLibrary(dialog_, paths_); });
    }
    {
        SCOPED_TRACE("create over it");
        WriteBytes(objlib::kLibraryFileName, start);
        answer_ = plat::kIdYes;
        RewriteCrashLoops([this] { return objlib::CreateLibrary(dialog_, paths_); });
    }
    {
        // An Add that grows the directory and then takes its entry in: the objects are the old
        // ones, or the old ones and the new one.
        SCOPED_TRACE("add");
        WriteBytes(objlib::kLibraryFileName, start);
        RewriteCrashLoops([this] {
            dialog_.name = "New";
            plat::FileGuard file;
            return objlib::AddObject(dialog_, paths_, &file);
        }, true);
    }
}

// The operations that work in place: each fault gives a code, and the library can still be
// listed afterwards.
TEST_F(FaultLoopTest, InPlaceOperationsReportAndRelease) {
    BuildFullLibrary();
    const Bytes start = Library();
    struct Named {
        const char *name;
        std::function<objlib::LibStatus(FakeDialog &)> run;
    };
    const Named operations[] = {
        {"list", [&](FakeDialog &d) { return objlib::ListObjects(d, paths_); }},
        {"open", [&](FakeDialog &d) {
             plat::FileGuard f;
             return objlib::OpenObject(d, paths_, &f);
         }},
        {"add", [&](FakeDialog &d) {
             d.name = "New";
             plat::FileGuard f;
             return objlib::AddObject(d, paths_, &f);
         }},
        {"delete", [&](FakeDialog &d) { return objlib::MarkObject(d, paths_, objlib::MarkAction::Delete); }},
        {"replace", [&](FakeDialog &d) { return objlib::MarkObject(d, paths_, objlib::MarkAction::Replace); }},
        {"save", [&](FakeDialog &d) { return objlib::SaveSelection(d, paths_); }},
    };
    for (const Named &o : operations) {
        SCOPED_TRACE(o.name);
        const std::set<std::string> names = Names();
        veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            WriteBytes(objlib::kLibraryFileName, start);
            FakeDialog d;
            ASSERT_TRUE(objlib::ListObjects(d, paths_).ok());
            ASSERT_TRUE(d.SelectText(" A"));
            ClearBoxes();
            point.Arm();
            objlib::LibStatus status = o.run(d);
            EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
            EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
            EXPECT_EQ(Names(), names);
            if (!status.ok()) {
                ASSERT_FALSE(plat::MessageBoxLog().empty());
                EXPECT_EQ(plat::MessageBoxLog().back().caption, "Object Library Error");
            }
            // What listing needs: the header, a version it takes, and every entry in use.
            const Bytes now = Library();
            ASSERT_GE(now.size(), objlib::kHeaderSize);
            EXPECT_EQ(HeaderField(now, 2), 11);
            EXPECT_LE(HeaderField(now, 8), HeaderField(now, 10));
            EXPECT_GE(now.size(), objlib::DataStart(HeaderField(now, 8)));
        });
    }
}

}  // namespace
}  // namespace objlibtest
