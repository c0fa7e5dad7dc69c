// Entering the catalogue: the in-use rule refuses a second entry only while the first runs, and
// the engine bridge loads VELDB3.SYS for one operation.
#include <cstring>
#include <deque>
#include <functional>

#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_templates.h"
#include "catalogue/engine_bridge.h"
#include "catalogue/table_access.h"
#include "catalogue_test_support.h"

using namespace catalogue;

namespace cattest {
namespace {

using veltest::WriteBytes;

// Fixture holding the smallest catalogue an entry can open: one form file, its one record and the
// one category that record names. Play scripts the user, so a test can act while EnterCatalogue is
// still running.
class EntryTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // SetUp runs for every test, but the templates are registered once per process, hence the
        // static flag.
        static bool registered = false;
        if (!registered) {
            plat::RegisterDialogTemplate(&kMainWindowTemplate);
            plat::RegisterMenuTemplate(&kMainMenu);
            registered = true;
        }
        WriteBytes(KelpFile("LEASE.VOR"), FormFile({{kTagEnd, {}}}));
        WriteBytes(KelpFile("KELP2.DBF"), Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE")})));
        catalogue::IconRecord icon;
        // Fields are padded with spaces, and the space in the leading flag byte marks the record
        // as not deleted.
        std::memset(&icon, ' ', sizeof icon);
        std::memcpy(icon.category, "Legal", 5);
        const auto *p = reinterpret_cast<const uint8_t *>(&icon);
        WriteBytes(KelpFile("KELP2ICN.DBF"), Table(kIconLayout, Bytes(p, p + sizeof icon)));
    }
    void TearDown() override {
        // The provider captures this fixture, so it is dropped before the fixture goes.
        plat::SetInputProvider(nullptr);
        CatalogueTest::TearDown();
    }
    // Each step runs when the window waits for the user.
    void Play(std::vector<std::function<void()>> steps) {
        steps_.assign(steps.begin(), steps.end());
        plat::SetInputProvider([this] {
            if (steps_.empty()) return false;
            // The step is copied and taken off the queue before it runs: a step may enter the
            // catalogue again, and a nested wait for input would otherwise run the same step
            // twice.
            auto step = steps_.front();
            steps_.pop_front();
            step();
            return true;
        });
    }
    // Posted, not sent, so the window handles it from its message loop after the step has
    // returned.
    void Cancel() { plat::PostMessage(plat::GetActiveWindow(), plat::WM_COMMAND, plat::IDCANCEL, 0); }

    std::deque<std::function<void()>> steps_;
};

TEST_F(EntryTest, ASecondEntryIsRefusedWhileTheFirstRunsAndAllowedAfterIt) {
    // Starts at -1 so that the 0 expected below proves the nested call was made and returned.
    int32_t nested = -1;
    std::string caption;
    Play({[&] {
        caption = plat::WindowText(plat::GetActiveWindow());
        nested = EnterCatalogue(0, 1, 0);
        Cancel();
    }});
    EXPECT_EQ(EnterCatalogue(0, 1, 0), 0);
    EXPECT_EQ(caption, "KELP [Kelpdesk] - File Manager");
    // A normal run gives 0 too, so it is the message box that shows the refusal.
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"KELP Stop Message|KELP is currently being used.\nAccess Denied."});
    // Returned: the library may be entered again, and the window runs.
    ClearBoxes();
    caption.clear();
    Play({[&] {
        caption = plat::WindowText(plat::GetActiveWindow());
        Cancel();
    }});
    EXPECT_EQ(EnterCatalogue(0, 1, 0), 0);
    EXPECT_EQ(caption, "KELP [Kelpdesk] - File Manager");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

TEST_F(EntryTest, AKindWithoutADialogRunsNothingAndGivesZero) {
    Play({});
    EXPECT_EQ(EnterCatalogue(0, 5, 0), 0);
    EXPECT_EQ(EnterCatalogue(0, 2, 0), 0);  // KELPSERV without a buffer does not run
    EXPECT_TRUE(Boxes().empty());
}

class BridgeTest : public CatalogueTest {};

TEST_F(BridgeTest, CountAndLocateRunThroughALoadedEngineThatIsFreedAfterwards) {
    WriteBytes(KelpFile("KELP2.DBF"), Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE"),
                                                                           Record("Sales", "Order", "ORDER"),
                                                                           Record("Legal", "Deed", "DEED", '*', 'X'),
                                                                           Record("Legal", "Will", "WILL")})));
    std::string table = State().cataloguePath;
    {
        EngineBridge engine;
        ASSERT_TRUE(engine.Attach(0));
        EXPECT_NE(plat::FindLoadedModule("VELDB3.SYS"), 0);
        JaxResultBlock block;
        // A value no count can give, so the 2 below must come from the engine.
        block.matchCount = -1;
        EXPECT_EQ(engine.RunWithBlock("COUNT  " + table + " CATEGORY='Legal' and DISPLAY=", &block), 0);
        // Lease and Will. Order is in Sales, and Deed, though Legal, carries the deletion mark and
        // an X in its display field.
        EXPECT_EQ(int32_t{block.matchCount}, 2);
        // The numbers are first record, last record and step: from 2 upwards, Order and Deed fail,
        // so record 4 is found.
        EXPECT_EQ(engine.RunWithBlock("LOCATE " + table + " CATEGORY='Legal' and DISPLAY= 2 999999 1", &block), 0);
        EXPECT_EQ(int32_t{block.foundRecord}, 4);
        // Backwards from 3 to 1: Deed and Order fail, leaving record 1.
        EXPECT_EQ(engine.RunWithBlock("LOCATE " + table + " CATEGORY='Legal' and DISPLAY= 3 1 -1", &block), 0);
        EXPECT_EQ(int32_t{block.foundRecord}, 1);
        EXPECT_NE(engine.Run("LOCATE"), 0);
    }
    // Checked outside the block, because the engine is freed when the bridge is destroyed.
    EXPECT_EQ(plat::FindLoadedModule("VELDB3.SYS"), 0);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace cattest
