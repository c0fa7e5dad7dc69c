// Failure codes of the help window, shown as "ERROR CODE = " boxes (the loading codes
// 0x30a1 .. 0x30aa are the file layer's, help/help_file.h). Grouped by the part of the window
// that reports them.
#pragma once
#include <cstdint>

namespace help {

// Tells apart the places where the window can fail, as 16-bit numbers in which 0 means success.
// Layout and drawing functions return such a code, and their callers test it with a plain `if
// (code)` before ending the window, so no failure may take the value 0. Some codes cover more than
// one cause, since the callers map the statuses of the file layer onto them.
enum WindowCode : uint16_t {
    kCodeNone = 0,
    // VELHELP
    kCodeNoWindowProc = 0x3000,
    // commands
    kCodeOpenDialog = 0x3010,
    kCodeContentsAfterOpen = 0x3011,
    kCodeInfoDialog = 0x3012,
    kCodeCurrentTopic = 0x3013,
    kCodeForeignFileMissing = 0x3016,
    kCodeForeignHeaderRead = 0x3019,
    kCodeForeignCrossRefSeek = 0x301a,
    kCodeForeignCrossRefRead = 0x301b,
    kCodeLoadedCrossRef = 0x301c,
    kCodeTargetOpen = 0x301d,
    kCodeTargetHeaderRead = 0x3020,
    kCodeTargetTitleSeek = 0x3021,
    kCodeTargetTitleRead = 0x3022,
    kCodeTargetTopicSeek = 0x3023,
    kCodeTargetTopicRead = 0x3024,
    // FollowForeignTopic gives this both when the file does not open and when its header cannot be
    // read.
    kCodeForeignTopicMissing = 0x3025,
    kCodeForeignTopicSeek = 0x3026,
    kCodeForeignTopicRead = 0x3027,
    kCodeLoadedTopic = 0x3028,
    // These five go as an array, in the order no memory, file missing, lock, seek, read, to
    // EnterBlock, which picks one by position.
    kCodeBlockNoMemory = 0x3029,
    // ShowDescription treats this one apart: the window ends with the missing-file message for the
    // path instead of a code box.
    kCodeBlockFileMissing = 0x302a,
    kCodeBlockLock = 0x302b,
    kCodeBlockSeek = 0x302c,
    kCodeBlockRead = 0x302d,
    kCodeMeasureContext = 0x302e,
    kCodeMeasureFont = 0x302f,
    // The window ends with 0 here, where FailWindow would end it with -1.
    kCodeIndexRecord = 0x3031,
    kCodeIndexNoMemory = 0x3032,
    kCodeIndexFileMissing = 0x3033,
    kCodeIndexLock = 0x3034,
    kCodeIndexSeek = 0x3035,
    kCodeIndexRead = 0x3036,
    kCodeMeasureMetrics = 0x3037,
    kCodePickTopic = 0x3038,
    // line metrics
    kCodeMetricsFont = 0x3040,
    kCodeMetricsRead = 0x3041,
    // redraw
    kCodeNoView = 0x3050,
    // Contents pass
    kCodeContentsFont = 0x3060,
    kCodeContentsTopic = 0x3061,
    // Description pass
    kCodeDescriptionTopic = 0x3070,
    kCodeDescriptionTitleFont = 0x3071,
    kCodeDescriptionBlock = 0x3072,
    kCodeDescriptionTextFont = 0x3073,
    kCodeDescriptionLinkFont = 0x3074,
    kCodeForeignCaptionFile = 0x3075,
    kCodeForeignCaptionHeader = 0x3078,
    kCodeForeignCaptionSeek = 0x3079,
    kCodeForeignCaptionRead = 0x307a,
    kCodeDescriptionCrossRef = 0x307b,
    kCodeForeignTitleFile = 0x307c,
    kCodeForeignTitleSeek = 0x307d,
    kCodeForeignTitleRead = 0x307e,
    kCodeDescriptionLinkTopic = 0x307f,
    // Index pass
    kCodeIndexBlock = 0x3090,
    kCodeIndexPassRecord = 0x3091,
    kCodeIndexFont = 0x3092,
    kCodeIndexCrossRef = 0x3093,
    kCodeIndexTopic = 0x3094,
    kCodeIndexEntryFont = 0x3095,
    // INFO dialog
    kCodeInfoRecord = 0x30b0,
    // start
    kCodeBoldFont = 0x30c0,
    kCodeNormalFont = 0x30c1,
    kCodeItalicFont = 0x30c2,
    kCodeTopicRecord = 0x30c3,
    kCodeStartTopic = 0x30c4,
    kCodeStartDescription = 0x30c5,
    // Open dialog
    kCodeOpenListedFile = 0x30d2,
    kCodeOpenHeaderRead = 0x30d3,
    kCodeOpenTitleSeek = 0x30d4,
    kCodeOpenTitleRead = 0x30d5,
    kCodeOpenListFull = 0x30d6,
    kCodeOpenNoEntry = 0x30d7,
    kCodeOpenDoubleClick = 0x30d8,
    kCodeOpenEntryText = 0x30d9,
};

}  // namespace help
