// The error box and the help loader, over stand-in VELHELP.SYS and VELHOST modules that live
// beside this test program (found before any others).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "catalogue/errorbox/errorbox.h"

using namespace plat;

namespace {

// Counts runs of the close action that SetUp installs. No table is open in these tests, so the
// count is the only trace that a close was asked for.
int gClosed = 0;
void CountClose() { ++gClosed; }

class ErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowing();
        ClearMessageBoxLog();
        host_ = LoadModule("VELHOST");
        help_ = LoadModule("VELHELP.SYS");
        ASSERT_GE(host_, 32);
        ASSERT_GE(help_, 32);
        ASSERT_NE(ModulePath(host_).find("errorbox_fakes"), std::string::npos) << ModulePath(host_);
        SetHostAnswer(0);
        errorbox::ErrorBoxSettings settings;
        settings.strings = host_;
        settings.closeTable = CountClose;
        errorbox::SetErrorBoxSettings(settings);
        // Clears the path a previous test recorded, which would otherwise turn up as the caption
        // of a DOS error.
        errorbox::RecordErrorPath(nullptr);
        gClosed = 0;
        Answer(kIdNo);
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        FreeModule(help_);
        FreeModule(host_);
    }

    // Masks out the icon bits before comparing, so kMbYesNo | kMbIconStop still counts as a Yes/No
    // box. A box with other buttons gets OK, whatever answer was set.
    void Answer(int16_t answer) {
        SetMessageBoxHandler([answer](const ShownMessageBox &box) -> int16_t {
            return (box.style & kMbButtonMask) == kMbYesNo ? answer : int16_t(kIdOk);
        });
    }
    // The cast hides any mismatch from the compiler, so this signature has to change together with
    // FAKEHOSTANSWER in the module.
    void SetHostAnswer(int16_t answer) {
        reinterpret_cast<void (*)(int16_t)>(GetModuleProc(host_, "FAKEHOSTANSWER"))(answer);
    }
    // The module writes five values, so last needs room for five. The count runs on for as long as
    // the module stays loaded.
    int32_t HostCalls(int32_t *last) {
        return reinterpret_cast<int32_t (*)(int32_t *)>(GetModuleProc(host_, "FAKEHOSTCALLS"))(last);
    }
    // Writes four values: window, type, topic and file. The returned count is cumulative, so a
    // test takes it before and after the call and compares.
    int32_t HelpCalls(int32_t *last) {
        return reinterpret_cast<int32_t (*)(int32_t *)>(GetModuleProc(help_, "FAKEHELPCALLS"))(last);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With an empty
    // log it hands back a blank box, so the caller's comparisons fail instead of reading the end
    // of an empty list.
    const ShownMessageBox &OnlyBox() {
        EXPECT_EQ(MessageBoxLog().size(), 1u);
        static ShownMessageBox none;
        return MessageBoxLog().empty() ? none : MessageBoxLog().back();
    }

    HINSTANCE host_ = 0, help_ = 0;
};

TEST_F(ErrorBoxTest, AFailureCodeAsksForHelpAndYesOpensTopicThreeOfHelpFileThree) {
    Answer(kIdYes);
    int32_t before[4];
    int32_t calls = HelpCalls(before);
    // The fourth argument picks the caption, 1 giving the error caption and 0 the message caption.
    // The last one asks for the table to be closed; it is 0 here, so gClosed stays 0.
    errorbox::ShowCatalogueError(77, 0x30D2, errorbox::kFailureCode, 1, 0);
    const ShownMessageBox &box = OnlyBox();
    EXPECT_EQ(box.text, "ERROR CODE = 30d2  Need Help?");
    EXPECT_EQ(box.caption, "KELP Error");
    EXPECT_EQ(box.style, kMbYesNo | kMbIconStop);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(errorbox::ErrorBoxAnswer(), kIdYes);
    int32_t last[4];
    EXPECT_EQ(HelpCalls(last), calls + 1);
    EXPECT_EQ(last[0], 77);
    EXPECT_EQ(last[1], 0);
    EXPECT_EQ(last[2], 3);
    EXPECT_EQ(last[3], 3);
    // The help library was loaded for the one request: only this test's reference is left.
    EXPECT_EQ(ModuleReferenceCount(help_), 1);
    EXPECT_EQ(gClosed, 0);
}

TEST_F(ErrorBoxTest, NoLeavesHelpClosedAndAnyOtherSeverityGivesTheMessageCaption) {
    int32_t last[4];
    int32_t calls = HelpCalls(last);
    errorbox::ShowCatalogueError(0, 0x3010, errorbox::kFailureCode, 0, 1);
    EXPECT_EQ(OnlyBox().caption, "KELP Message");
    EXPECT_EQ(errorbox::ErrorBoxAnswer(), kIdNo);
    EXPECT_EQ(HelpCalls(last), calls);
    EXPECT_EQ(gClosed, 1);
}

TEST_F(ErrorBoxTest, AnEngineCodeTheHostDeclinesIsShownAboveTheLibrarysCodes) {
    errorbox::ShowCatalogueError(12, 0x12, errorbox::kEngineCode, 1, 1);
    // The box adds 0x4000 to the engine's code, so 0x12 reads 4012. The host is asked about the
    // same code on another base: 18 + 23000 = 23018.
    EXPECT_EQ(OnlyBox().text, "ERROR CODE = 4012  Need Help?");
    EXPECT_EQ(OnlyBox().style, kMbYesNo | kMbIconStop);
    int32_t last[5];
    EXPECT_GE(HostCalls(last), 1);
    EXPECT_EQ(last[0], 12);
    EXPECT_EQ(last[1], 0x12 + 23000);
    EXPECT_EQ(last[2], 22040);
    EXPECT_EQ(last[3], 16);
    EXPECT_EQ(last[4], 0);
    EXPECT_EQ(gClosed, 1);
    EXPECT_EQ(ModuleReferenceCount(host_), 1);
}

TEST_F(ErrorBoxTest, AnEngineCodeTheHostShowsGivesNoBoxOfOurOwn) {
    // A nonzero answer means the host has shown the message itself. The beep and the closing of
    // the table still have to happen.
    SetHostAnswer(1);
    errorbox::ShowCatalogueError(12, 0x12, errorbox::kEngineCode, 1, 1);
    EXPECT_TRUE(MessageBoxLog().empty());
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(gClosed, 1);
}

TEST_F(ErrorBoxTest, DosErrorsShowTheirTextWithTheRecordedPathAsCaption) {
    struct Case {
        uint16_t number;
        const char *path;
        const char *text;
        const char *caption;
    } cases[] = {
        {2, "KELP\\KELP2.DBF", "MS-DOS Error: No such file or directory.", "KELP\\KELP2.DBF"},
        {36, "KELP\\X.VOR", "MS-DOS Error: Resource deadlock would occur.", "KELP\\X.VOR"},
        {0, "KELP\\X.VOR", "DOS error number: 0", "KELP\\X.VOR"},
        {0x1F, nullptr, "DOS error number: 1f", "KELP Error"},
        {5, nullptr, "DOS error number: 5", "KELP Error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ClearMessageBoxLog();
        // Recording nullptr wipes the path of the case before; without that, 0x1F would carry the
        // caption KELP\X.VOR. Numbers without a text are written in hexadecimal, hence 1f.
        errorbox::RecordErrorPath(c.path);
        errorbox::ShowCatalogueError(0, c.number, errorbox::kDosError, 1, 1);
        EXPECT_EQ(OnlyBox().text, c.text);
        EXPECT_EQ(OnlyBox().caption, c.caption);
        EXPECT_EQ(OnlyBox().style, kMbOk | kMbIconStop);
    }
    // One close for each case, since each asks for it; adding a case changes this number.
    EXPECT_EQ(gClosed, 5);
}

TEST_F(ErrorBoxTest, WithoutAStringTableEveryDosErrorIsShownByItsNumber) {
    errorbox::ErrorBoxSettings settings = errorbox::CurrentErrorBoxSettings();
    // Only the string table is taken away. Error 2 has a text when the table is there, so the
    // number in the box can come from nothing else.
    settings.strings = 0;
    errorbox::SetErrorBoxSettings(settings);
    errorbox::ShowCatalogueError(0, 2, errorbox::kDosError, 1, 0);
    EXPECT_EQ(OnlyBox().text, "DOS error number: 2");
}

TEST_F(ErrorBoxTest, AnUnknownKindSaysSoAndLeavesTheTableOpen) {
    // Severity 0 would give a failure code the message caption, and the final 1 would close the
    // table. An unknown kind ignores both.
    errorbox::ShowCatalogueError(0, 0x30D2, 3, 0, 1);
    EXPECT_EQ(OnlyBox().text, "Unknown Error");
    EXPECT_EQ(OnlyBox().caption, "KELP Error");
    EXPECT_EQ(OnlyBox().style, kMbOk);
    EXPECT_EQ(gClosed, 0);
}

TEST_F(ErrorBoxTest, AnotherLibraryPlugsInItsCaptionsAndHelpFile) {
    // Starts from the defaults and not from the current settings, so CountClose is no longer
    // installed and the close request in the call below has nothing to run.
    errorbox::ErrorBoxSettings settings;
    settings.errorCaption = "Object Library Error";
    settings.messageCaption = "Object Library Message";
    settings.helpFile = 4;
    settings.helpTopic = 0;
    errorbox::SetErrorBoxSettings(settings);
    Answer(kIdYes);
    errorbox::ShowCatalogueError(5, 0x3020, errorbox::kFailureCode, 1, 1);
    EXPECT_EQ(OnlyBox().text, "ERROR CODE = 3020  Need Help?");
    EXPECT_EQ(OnlyBox().caption, "Object Library Error");
    int32_t last[4];
    HelpCalls(last);
    EXPECT_EQ(last[2], 0);
    EXPECT_EQ(last[3], 4);
    EXPECT_EQ(gClosed, 0);  // no close action was given
}

// The help loader from a module whose own directory holds no help library (none), or one
// without the "VelHelp" entry (noentry); VEL_PATH is cleared so that nothing else is found.
TEST(HelpLoader, AHelpLibraryThatDoesNotLoadOrLacksItsEntryIsReported) {
    ResetWindowing();
    unsetenv("VEL_PATH");
    for (const char *dir : {"helpcall_none", "helpcall_noentry"}) {
        SCOPED_TRACE(dir);
        ClearMessageBoxLog();
        SetMessageBoxHandler(nullptr);
        std::string path = std::string(VEL_BIN_DIR) + "/" + dir + "/HELPCALL.SYS";
        HINSTANCE caller = LoadModule(path.c_str());
        ASSERT_GE(caller, 32) << path;
        auto call = reinterpret_cast<int16_t (*)(HWND)>(GetModuleProc(caller, "CALLSHOWHELP"));
        ASSERT_NE(call, nullptr);
        // A return of 0 tells the caller that no help was shown. A missing library and a missing
        // entry give the same box, so the text alone does not tell them apart.
        EXPECT_EQ(call(9), 0);
        ASSERT_EQ(MessageBoxLog().size(), 1u);
        EXPECT_EQ(MessageBoxLog()[0].text, "Help Library Did Not Load");
        EXPECT_EQ(MessageBoxLog()[0].caption, "Help Error");
        EXPECT_EQ(MessageBoxLog()[0].style, kMbOk);
        // Nothing stays loaded: the module without the entry was freed again.
        std::string stray = std::string(VEL_BIN_DIR) + "/" + dir + "/VELHELP.SYS";
        EXPECT_EQ(FindLoadedModule(stray.c_str()), 0);
        FreeModule(caller);
    }
}

}  // namespace
