// The commands of the help window: the three views, following links and cross-references, Exit.
#include <algorithm>
#include <climits>

#include "help/viewer/help_window.h"

using namespace plat;

namespace help {
namespace {

// The wait cursor for as long as this lives.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_ ? previous_ : LoadCursor(0, IDC_ARROW)); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    HCURSOR previous_;
};

// Moves the focus as the dialog manager does, so that the focused button shows as the default.
void FocusButton(HelpWindow &w, uint16_t id) {
    SendMessage(w.dialog, WM_NEXTDLGCTL, GetDlgItem(w.dialog, id), 1);
}

void SetExitForPick(HelpWindow &w, bool enable) {
    if (Library().pickMode) EnableWindow(GetDlgItem(w.dialog, kIdExit), enable);
}

void SetScroll(HelpWindow &w) {
    HWND bar = GetDlgItem(w.dialog, kIdScrollBar);
    SetScrollRange(bar, SB_CTL, 0, w.scrollEnd, false);
    SetScrollPos(bar, SB_CTL, w.topLine, true);
}

void ClearSelection(HelpWindow &w) {
    w.selectedLink = kNoLink;
    w.selectedLine = -1;
}

// Ends the window after a failure and gives false (setting *failed when given).
bool Failed(HelpWindow &w, uint16_t code, bool *failed = nullptr) {
    FailWindow(w, code);
    if (failed) *failed = true;
    return false;
}

// Leaves foreign mode before Contents or Index. When the user wants to remain in the other
// file, it becomes the loaded one (and, with `rememberTopic`, its shown topic is the one
// Contents selects). Gives false when loading it failed and the window has ended.
bool LeaveForeignFile(HelpWindow &w, bool rememberTopic) {
    if (!w.foreign) return true;
    w.foreign = false;
    if (!w.askToRemain || !ShowHelpTableMessage(w.dialog, kMsgRemainInFile)) return true;
    WaitCursor wait;
    std::string path = w.foreignPath;
    if (!LoadHelpFile(w.dialog, path, &w.file)) {
        EndWindow(w, -1);
        return false;
    }
    if (rememberTopic) Library().rememberedTopic = w.foreignTopic;
    return true;
}

// Reads the block of `record` from `path` into the window and locks it; gives 0 or the code
// of the failure among `codes` (no memory, file missing, lock, seek, read).
uint16_t EnterBlock(HelpWindow &w, std::string_view path, const HlxTopic &record,
                    const uint16_t (&codes)[5], std::span<const uint8_t> *bytes) {
    w.ReleaseBlock();
    switch (ReadTopicBlock(path, record, &w.block)) {
    case BlockStatus::Ok: break;
    case BlockStatus::NoMemory: return codes[0];
    case BlockStatus::FileNotFound: return codes[1];
    case BlockStatus::Lock: return codes[2];
    case BlockStatus::Seek: return codes[3];
    case BlockStatus::Read: return codes[4];
    }
    if (!w.block.Lock(bytes)) return codes[2];
    w.blockLocked = true;
    return 0;
}

// Lays the description text out in the narrowed text area with the text font.
uint16_t LayOutDescription(HelpWindow &w) {
    HDC dc = GetDC(w.dialog);
    if (!dc) return kCodeMeasureContext;
    int saved = SaveDC(dc);
    uint16_t code = 0;
    if (!SelectObject(dc, w.fonts.normal)) {
        code = kCodeMeasureFont;
    } else {
        int width = (w.textArea.right - w.textArea.left) - 2 * w.fonts.margin;
        // A line of thousands of characters never fits; it is not measured (the width is a
        // 16-bit number and would wrap).
        auto measure = [dc](std::string_view s) {
            if (s.size() > 4096) return INT_MAX;
            return int(LOWORD(GetTextExtent(dc, s.data(), int(s.size()))));
        };
        w.wrapped = WrapDescription(w.description.text, width, measure);
        w.shape = ShapeDescription(int(w.wrapped.size()), w.fonts.textHeight, w.fonts.lineHeight,
                                   int(w.description.links.size()));
        w.scrollEnd = DescriptionScrollEnd(int(w.wrapped.size()), w.shape.linkCount,
                                           w.textArea.bottom - w.textArea.top, w.fonts.textHeight);
    }
    RestoreDC(dc, saved);
    ReleaseDC(w.dialog, dc);
    return code;
}

// The record a selected cross-reference leads to, read from its file; false when the jump is
// refused (the window stays as it was) or has failed (the window has ended: *failed set).
bool FollowCrossRef(HelpWindow &w, bool *failed) {
    int k = w.selectedLink >> 8;
    HlxCrossRef ref;
    if (!w.foreign) {
        if (!w.file.CopyCrossRef(k, &ref)) return Failed(w, kCodeLoadedCrossRef, failed);
    } else {
        uint16_t code = 0;
        switch (ReadForeignCrossRef(w.foreignPath, k, &ref)) {
        case ForeignStatus::Ok: break;
        case ForeignStatus::OpenFailed: code = kCodeForeignFileMissing; break;
        case ForeignStatus::HeaderRead: code = kCodeForeignHeaderRead; break;
        case ForeignStatus::RecordSeek: code = kCodeForeignCrossRefSeek; break;
        default: code = kCodeForeignCrossRefRead; break;
        }
        if (code) return Failed(w, code, failed);
    }
    auto path = ResolveCrossRefFile(w.dialog, FieldText(ref.fileName), Library().helpDirectory);
    if (!path) return false;
    ForeignTopic target;
    uint16_t code = 0;
    switch (ReadForeignTopic(w.dialog, *path, ref.topicIndex.get(), &target)) {
    case ForeignStatus::Ok: break;
    case ForeignStatus::OpenFailed: ShowMissingHelpFile(w.dialog, path->c_str()); return false;
    case ForeignStatus::NotInFile: return false;
    case ForeignStatus::HeaderRead: code = kCodeTargetHeaderRead; break;
    case ForeignStatus::TitleSeek: code = kCodeTargetTitleSeek; break;
    case ForeignStatus::TitleRead: code = kCodeTargetTitleRead; break;
    case ForeignStatus::RecordSeek: code = kCodeTargetTopicSeek; break;
    case ForeignStatus::RecordRead: code = kCodeTargetTopicRead; break;
    }
    if (code) return Failed(w, code, failed);
    if (!AcceptForeignTopic(w.dialog, ref, target.record)) return false;
    w.foreign = true;
    w.foreignPath = *path;
    w.foreignShortTitle = target.shortTitle;
    w.foreignHeader = target.header;
    w.foreignTopic = ref.topicIndex.get();
    w.current = target.record;
    return true;
}

// A topic link inside a topic of another file: that file's record.
bool FollowForeignTopic(HelpWindow &w, bool *failed) {
    ForeignTopic target;
    uint16_t code = 0;
    switch (ReadForeignTopic(w.dialog, w.foreignPath, uint16_t(w.selectedLink), &target)) {
    case ForeignStatus::Ok: break;
    case ForeignStatus::NotInFile: return false;
    case ForeignStatus::OpenFailed:
    case ForeignStatus::HeaderRead: code = kCodeForeignTopicMissing; break;
    case ForeignStatus::TitleSeek:
    case ForeignStatus::RecordSeek: code = kCodeForeignTopicSeek; break;
    default: code = kCodeForeignTopicRead; break;
    }
    if (code) return Failed(w, code, failed);
    w.foreignHeader = target.header;
    w.foreignTopic = w.selectedLink;
    w.current = target.record;
    return true;
}

}  // namespace

void HelpWindow::ReleaseBlock() {
    if (blockLocked) block.Unlock();
    blockLocked = false;
    block = HelpBlock();
    description = Description();
    wrapped.clear();
    shape = DescriptionShape();
    indexLines.clear();
}

void SetButtons(HelpWindow &w, bool contents, bool description, bool index) {
    EnableWindow(GetDlgItem(w.dialog, kIdContents), contents);
    EnableWindow(GetDlgItem(w.dialog, kIdDescription), description);
    EnableWindow(GetDlgItem(w.dialog, kIdIndex), index);
}

void FailWindow(HelpWindow &w, uint16_t code) {
    if (w.ended) return;
    // Ended before the box, so that painting behind the box does not fail (and tell) again.
    EndWindow(w, -1);
    ShowHelpErrorCode(w.dialog, code);
}

std::string DescriptionCaption(const HelpWindow &w) {
    std::string_view title = FieldText(w.current.title);
    if (w.foreign) return TopicCaption(WindowTitleFor(w.foreignShortTitle, w.foreignPath), title);
    return TopicCaption(w.file.windowTitle(), title);
}

void ShowContents(HelpWindow &w, bool askFirst) {
    SetButtons(w, false, false, true);
    SetExitForPick(w, true);
    FocusButton(w, kIdIndex);
    w.ReleaseBlock();
    if (askFirst) {
        if (!LeaveForeignFile(w, true)) return;
    } else {
        w.foreign = false;
    }
    SetWindowText(w.dialog, (w.file.windowTitle() + " - Contents").c_str());
    w.view = View::Contents;
    w.scrollEnd = ScrollEnd(w.file.topicCount(), w.Page());
    int &remembered = Library().rememberedTopic;
    if (remembered < 0 || remembered > w.file.lastTopic()) remembered = 0;
    w.topLine = std::min(w.scrollEnd, remembered);
    ClearSelection(w);
    w.autoSelect = true;
    SetScroll(w);
    if (uint16_t code = Redraw(w)) FailWindow(w, code);
}

void ShowIndex(HelpWindow &w) {
    SetButtons(w, true, false, false);
    SetExitForPick(w, false);
    FocusButton(w, kIdContents);
    w.ReleaseBlock();
    if (!LeaveForeignFile(w, false)) return;
    SetWindowText(w.dialog, (w.file.windowTitle() + " - Index").c_str());
    w.view = View::Index;
    w.topLine = 0;
    ClearSelection(w);
    HlxTopic record;
    if (!w.file.CopyIndexRecord(&record)) {
        // The file has no index record to read: the window closes as after Exit.
        EndWindow(w, 0);
        ShowHelpErrorCode(w.dialog, kCodeIndexRecord);
        return;
    }
    static constexpr uint16_t kIndexCodes[5] = {kCodeIndexNoMemory, kCodeIndexFileMissing,
                                                kCodeIndexLock, kCodeIndexSeek, kCodeIndexRead};
    std::span<const uint8_t> bytes;
    if (uint16_t code = EnterBlock(w, w.file.path(), record, kIndexCodes, &bytes))
        return FailWindow(w, code);
    std::vector<IndexGroup> groups;
    if (!ParseIndex(bytes, record, &groups)) return FailWindow(w, kCodeIndexBlock);
    w.indexLines = IndexLines(groups);
    w.scrollEnd = ScrollEnd(int(w.indexLines.size()), w.Page());
    SetScroll(w);
    if (uint16_t code = Redraw(w)) FailWindow(w, code);
}

bool ShowDescription(HelpWindow &w, bool draw) {
    if (w.selectedLink == kNoLink) return true;
    bool failed = false;
    if (w.selectedLink > 0xFF) {
        if (!FollowCrossRef(w, &failed)) return !failed;
    } else if (w.foreign) {
        if (!FollowForeignTopic(w, &failed)) return !failed;
    } else {
        if (!w.file.CopyTopic(w.selectedLink, &w.current))
            return Failed(w, kCodeLoadedTopic);
        w.foreign = false;
        Library().rememberedTopic = w.selectedLink;
    }
    w.shownTopic = w.foreign ? w.foreignTopic : w.selectedLink;
    SetWindowText(w.dialog, DescriptionCaption(w).c_str());
    SetButtons(w, true, false, true);
    SetExitForPick(w, false);
    FocusButton(w, kIdContents);
    w.view = View::Description;
    static constexpr uint16_t kBlockCodes[5] = {kCodeBlockNoMemory, kCodeBlockFileMissing,
                                                kCodeBlockLock, kCodeBlockSeek, kCodeBlockRead};
    std::span<const uint8_t> bytes;
    std::string path = w.foreign ? w.foreignPath : w.file.path();
    if (uint16_t code = EnterBlock(w, path, w.current, kBlockCodes, &bytes)) {
        if (code == kCodeBlockFileMissing) {
            EndWindow(w, -1);
            ShowMissingHelpFile(w.dialog, path.c_str());
        } else {
            FailWindow(w, code);
        }
        return false;
    }
    if (!ParseDescription(bytes, w.current, &w.description))
        return Failed(w, kCodeDescriptionBlock);
    if (uint16_t code = LayOutDescription(w)) return Failed(w, code);
    w.topLine = 0;
    ClearSelection(w);
    SetScroll(w);
    if (draw) {
        if (uint16_t code = Redraw(w)) return Failed(w, code);
    }
    return true;
}

void ExitWindow(HelpWindow &w) {
    if (Library().pickMode) {
        w.pickResult = -1;
        if (!w.foreign && w.selectedLink >= 0 && w.selectedLink <= 0xFF) {
            HlxTopic topic;
            if (!w.file.CopyTopic(w.selectedLink, &topic)) return FailWindow(w, kCodePickTopic);
            w.pickResult = topic.topicId.get();
        }
    }
    EndWindow(w, 0);
}

}  // namespace help
