// Loads random bytes as a help file and walks everything the viewer would read of it: every
// topic block with its links, laid out as the window lays out its views (wrapped text, index
// lines), the index, the cross-references (into the same file), the foreign link texts; and the
// dump of hlxc, whose source must compile back to the same dump.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "help/help.h"
#include "help/viewer/view_lines.h"
#include "platform/platform.h"
#include "tools/hlxc/hlxc.h"
#include "fuzz/support/work_dir.h"

namespace {

const char *kFile = "FUZZ.HLX";

void EnterScratchDirectory() { velfuzz::EnterWorkDir(); }

// The window's layout of a description: every wrapped line lies inside the text, in order, and
// holds something unless its paragraph is empty; the column has room for every link.
void LayOut(const help::Description &d) {
    auto measure = [](std::string_view s) { return int(s.size()) * 7; };
    for (int width : {1, 7, 524}) {
        std::vector<std::string_view> lines = help::WrapDescription(d.text, width, measure);
        const char *at = d.text.data();
        for (std::string_view line : lines) {
            if (line.data() < at || line.data() + line.size() > d.text.data() + d.text.size())
                __builtin_trap();
            if (line.size() > 1 && measure(line) > width) __builtin_trap();  // a line that does not fit
            at = line.data() + line.size();
        }
        help::DescriptionShape shape = help::ShapeDescription(int(lines.size()), 16, 16, int(d.links.size()));
        if (shape.textLines != int(lines.size())) __builtin_trap();
        for (size_t j = 0; j < d.links.size(); ++j)
            if (shape.LinkAt(shape.firstLinkLine() + int(j)) != int(j)) __builtin_trap();
        if (help::DescriptionScrollEnd(int(lines.size()), shape.linkCount, 249, 16) < 0) __builtin_trap();
    }
}

void WalkBlock(const help::HelpFile &file, const help::HlxTopic &record, bool index) {
    help::HelpBlock block;
    if (help::ReadTopicBlock(file.path(), record, &block) != help::BlockStatus::Ok) return;
    std::span<const uint8_t> bytes;
    if (!block.Lock(&bytes)) return;
    std::vector<uint16_t> links;
    if (index) {
        std::vector<help::IndexGroup> groups;
        if (help::ParseIndex(bytes, record, &groups)) {
            for (const auto &g : groups) links.insert(links.end(), g.links.begin(), g.links.end());
            // The Index view scrolls over exactly the lines the index record counts.
            if (help::IndexLines(groups).size() != record.textLength.get()) __builtin_trap();
        }
    } else {
        help::Description d;
        if (help::ParseDescription(bytes, record, &d)) {
            help::DescriptionLines(d.text);
            LayOut(d);
            links = d.links;
        }
    }
    block.Unlock();
    for (size_t i = 0; i < links.size() && i < 16; ++i) {
        help::DecodedLink link = help::DecodeLink(links[i], file.lastTopic(), file.crossRefCount());
        if (link.kind == help::LinkKind::Broken) continue;
        std::string text;
        help::ReadForeignLinkText(file.path(), link.value, &text);
    }
}

void CheckDumpRoundTrip(const uint8_t *data, size_t size) {
    std::string dumped, error;
    if (!hlxc::DumpHelpFile({data, size}, &dumped, &error)) return;
    std::vector<uint8_t> compiled;
    if (!hlxc::CompileHelpSource(dumped, &compiled, &error)) return;  // e.g. beyond a limit
    std::string again;
    if (!hlxc::DumpHelpFile(compiled, &again, &error) || again != dumped) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    EnterScratchDirectory();
    velfuzz::WriteInputFile(kFile, data, size);
    plat::ClearMessageBoxLog();
    help::HelpFile file;
    if (help::LoadHelpFile(0, kFile, &file)) {
        help::HlxTopic record;
        for (int i = 0; i <= file.lastTopic(); ++i)
            if (file.CopyTopic(i, &record)) WalkBlock(file, record, false);
        if (file.CopyIndexRecord(&record)) WalkBlock(file, record, true);
        for (int k = 1; k <= file.crossRefCount(); ++k) {
            help::HlxCrossRef ref;
            if (!file.CopyCrossRef(k, &ref)) continue;
            help::ForeignTopic topic;
            if (help::ReadForeignTopic(0, kFile, ref.topicIndex.get(), &topic) == help::ForeignStatus::Ok)
                help::AcceptForeignTopic(0, ref, topic.record);
            help::ReadForeignCrossRef(kFile, k, &ref);
        }
        help::FindTopicById(file, 1);
    }
    CheckDumpRoundTrip(data, size);
    return 0;
}
