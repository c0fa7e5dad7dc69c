// The help window played by scenario scripts: views, links, cross-references, request types,
// the INFO and Open dialogs, pick mode, and the messages and codes of bad input.
#include "window_test_support.h"

namespace helptest {
namespace {

#define EXPECT_PLAYED(run)                                                        \
    do {                                                                          \
        EXPECT_EQ((run).status, 0) << (run).out << (run).err;                     \
    } while (0)

TEST_F(WindowScenario, ViewsButtonsDoubleClicksAndKeys) {
    CompileUsualFiles();
    ScriptRun run = Play("views.vel");
    EXPECT_PLAYED(run);
    // The long description scrolls over 20 text lines, 2 links and its title.
    EXPECT_TRUE(run.HasInOrder({"  104 SCROLLBAR \"\" enabled visible range 0..8 position 0"})) << run.out;
}

TEST_F(WindowScenario, RequestTypesFileValuesAndTopicIds) {
    CompileUsualFiles();
    CompileInto("shape", "sub/Shapes.hlx");
    ScriptRun run = Play("requests.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, CrossReferencesIntoASecondFile) {
    CompileUsualFiles();
    ScriptRun run = Play("xrefs.vel");
    EXPECT_PLAYED(run);
}

}  // namespace
}  // namespace helptest
