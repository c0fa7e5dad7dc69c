/*
 * Takes a run from the command tail to an exit status. The work area is obtained before the file
 * word is parsed, so a lack of memory is returned even when the command line is wrong too. Once
 * the file is open, ScanAndReport joins the block reader, the scanner and the font list over that
 * one area and prints what they gathered.
 */
#include <new>

#include "macscan/block_scan.h"
#include "macscan/command_tail.h"
#include "macscan/font_list.h"
#include "macscan/macscan.h"
#include "macscan/report.h"
#include "macscan/scanner.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace macscan {

int ScanAndReport(BlockSource &source, WorkArea &area, std::FILE *out) {
    FontList fonts(area.fonts);
    MacroScanner scanner(fonts, area.lineBuffer);
    switch (ScanBlocks(source, area.readBuffer, scanner)) {
    // An empty file counts as success, but its output stops after the file line.
    case ScanOutcome::Empty: return kExitReport;
    case ScanOutcome::ReadError: return kExitRead;
    case ScanOutcome::Scanned: break;
    }
    PrintReport(out, scanner.macro(), fonts);
    return kExitReport;
}

int RunMacScan(std::string_view commandTail, std::FILE *out) {
    PrintBanner(out);
    plat::GlobalGuard block(plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, sizeof(WorkArea)));
    void *memory = block ? plat::GlobalLock(block.get()) : nullptr;
    if (memory == nullptr) return kExitNoMemory;
    // Placement new starts the object's lifetime in the raw block; the storage still belongs to
    // the guard.
    WorkArea &area = *new (memory) WorkArea;

    std::string_view word;
    if (!TakeFileWord(commandTail, &word)) {
        PrintUsage(out);
        return kExitUsage;
    }
    // The name is kept at the start of the area until the first block is read over it.
    char *name = reinterpret_cast<char *>(area.readBuffer);
    if (!MakeFileName(word, name, sizeof area.readBuffer)) {
        // Far longer than any path the platform takes: it cannot name a file.
        std::string full(word);
        if (NeedsDefaultExtension(word)) full += kDefaultExtension;
        PrintFileLine(out, full.c_str());
        PrintOpenError(out, full.c_str());
        return kExitOpen;
    }
    // The name lies in readBuffer, so it must be printed and opened before ScanAndReport starts
    // reading blocks.
    PrintFileLine(out, name);
    plat::FileGuard file(plat::OpenFile(name, plat::Access::Read, plat::Share::Compat));
    if (!file.valid()) {
        PrintOpenError(out, name);
        return kExitOpen;
    }
    FileBlockSource source(file.get());
    return ScanAndReport(source, area, out);
}

}  // namespace macscan
