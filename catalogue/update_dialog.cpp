// Update KELP: the catalogue rebuilt from the form files of the KELP directory (or made for the
// first time). Each form keeps its shown, unmarked records; a form file without any gets one
// record from its information block; forms marked for deletion lose their files and records
// unless taken back; records whose files are missing are listed in UPDATE.TXT.
//
// The records copied to the work table are marked in the catalogue so that the PACK at the end
// leaves only those whose files were missing. Should the run stop before the PACK, those marks
// are taken off again and the work table deleted, so the catalogue is as the run found it
// (apart from the forms the user took back or had deleted).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/command_text.h"
#include "catalogue/compare_text.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/engine_bridge.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue/table_snapshot.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

constexpr uint16_t kWarningText = 551, kHeading = 466, kTakenBack = 465, kToDelete = 550, kUndeleteForm = 552;
constexpr const char *kWorkName = kCatalogueWorkName;
constexpr const char *kReportName = "UPDATE.TXT";
constexpr const char *kPackName = "_KELP2PK.DBF";

struct UpdateRun {
    bool createMode = false;
    bool sentByStart = false;
    bool windows3 = false;
    uint32_t recordCount = 0;
    bool reportWritten = false;
    std::string reportText;  // what UPDATE.TXT holds of this run
    std::vector<int32_t> markedThisRun;  // catalogue records (from 0) marked as copied
};
UpdateRun gRun;

void Report(HWND dialog, uint16_t code) { errorbox::ShowCatalogueError(dialog, code, errorbox::kFailureCode, 1, 1); }

void ReportDos(HWND dialog, const std::string &path) {
    errorbox::RecordErrorPath(path.c_str());
    errorbox::ShowCatalogueError(dialog, uint16_t(CrtLastError()), errorbox::kDosError, 1, 1);
}

std::string WorkPath() { return State().kelpDir + kWorkName; }
std::string BaseName(const char (&field)[8]) {
    std::string name(field, sizeof field);
    return name.substr(0, name.find(' '));
}

std::vector<std::string> Items(HWND dialog, uint16_t list) {
    std::vector<std::string> items;
    LRESULT count = SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[128] = {};
        SendDlgItemMessage(dialog, list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// Writes one report into UPDATE.TXT: the file holds this run's reports so far, the second after
// the first. It is written whole under no name and then takes UPDATE.TXT's in one step, so that
// the file is always the earlier one or the new one, never a part.
bool WriteReport(HWND dialog, const std::string &text) {
    std::string path = State().kelpDir + kReportName;
    std::string whole = gRun.reportText + text;
    ClearLastErrors();
    if (!ReplaceWholeFile(path, whole.data(), whole.size())) {
        if (CrtLastError() == 0) SetLastErrors(kDosDiskFull, kCrtNoSpc);
        ReportDos(dialog, path);
        return false;
    }
    gRun.reportText = whole;
    gRun.reportWritten = true;
    return true;
}

// The catalogue exists when its attributes can be read, or cannot for another reason than a
// missing file.
bool CatalogueExists() {
    uint8_t attributes = 0;
    ClearLastErrors();
    return GetFileAttributes(State().cataloguePath, &attributes) || DosLastError() != kDosFileNotFound;
}

bool Start(HWND dialog) {
    gRun = UpdateRun{};
    if (!Main().catalogueExists) {
        gRun.createMode = true;
        gRun.sentByStart = true;
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    }
    gRun.windows3 = (GetVersion() & 0xFF) == 3;
    EnableWindow(GetDlgItem(dialog, kTakenBack), false);
    CentreOver(dialog, Main().window);
    if (!gRun.createMode) gRun.createMode = !CatalogueExists();
    if (gRun.createMode) {
        std::string text = "Warning: " + State().cataloguePath + " does not exist.  Create?";
        SetDlgItemText(dialog, kWarningText, text.c_str());
        EnableWindow(GetDlgItem(dialog, kUndeleteForm), false);
        EnableWindow(GetDlgItem(dialog, kToDelete), false);
        return true;
    }
    SetDlgItemText(dialog, kHeading, gRun.windows3 ? "File Name    \tTitle" : "File Name   Title");
    if (!OpenTable(kOpenRead, 1, kSeekRecord, 0, State().cataloguePath, kCatalogueLayout)) return false;
    gRun.recordCount = RecordCount();
    bool added = true;
    bool read = ForEachCatalogueRecord(dialog, kCodeUpdateStartRead, [&](int32_t, CatalogueRecord &r) {
        if (r.deleted != kDeletedMark || r.display != ' ') return true;
        std::string name(r.fileName, sizeof r.fileName);
        for (const std::string &item : Items(dialog, kToDelete))
            if (CompareNoCase(item.substr(0, 8).c_str(), name.c_str()) == 0) return true;
        std::string item = name + "    " + (gRun.windows3 ? "\t" : "") + std::string(r.title, sizeof r.title);
        added = SendDlgItemMessage(dialog, kToDelete, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str())) >= 0;
        return added;
    });
    if (!read) return false;
    if (!added) {
        Report(dialog, kCodeUpdateStartAdd);
        return false;
    }
    CloseTable();
    if (SendDlgItemMessage(dialog, kToDelete, LB_GETCOUNT, 0, 0) == 0)
        EnableWindow(GetDlgItem(dialog, kUndeleteForm), false);
    return true;
}

void UndeleteForms(HWND dialog) {
    LRESULT count = SendDlgItemMessage(dialog, kToDelete, LB_GETCOUNT, 0, 0);
    for (LRESULT i = count - 1; i >= 0; --i) {
        if (SendDlgItemMessage(dialog, kToDelete, LB_GETSEL, WPARAM(i), 0) <= 0) continue;
        char text[128] = {};
        if (SendDlgItemMessage(dialog, kToDelete, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text)) < 0)
            return Report(dialog, kCodeUpdateUndeleteRead), (void)EndDialog(dialog, 2);
        if (SendDlgItemMessage(dialog, kTakenBack, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)) < 0)
            return Report(dialog, kCodeUpdateUndeleteAdd), (void)EndDialog(dialog, 2);
        if (SendDlgItemMessage(dialog, kToDelete, LB_DELETESTRING, WPARAM(i), 0) < 0)
            return Report(dialog, kCodeUpdateUndeleteDelete), (void)EndDialog(dialog, 2);
    }
    if (SendDlgItemMessage(dialog, kToDelete, LB_GETCOUNT, 0, 0) == 0)
        EnableWindow(GetDlgItem(dialog, kUndeleteForm), false);
}

// Writes one deletion flag of the open catalogue; false after showing the DOS error.
bool WriteFlag(HWND dialog, int32_t record, char flag) {
    if (WriteDeletionFlag(record, flag)) return true;
    ReportDos(dialog, State().cataloguePath);
    return false;
}

// The forms taken back lose their mark.
bool TakeBack(HWND dialog) {
    std::vector<std::string> back = Items(dialog, kTakenBack);
    if (back.empty()) return true;
    if (!OpenTable(kOpenReadWrite, 1, kSeekRecord, 0, State().cataloguePath, kCatalogueLayout)) return false;
    bool written = true;
    bool read = ForEachCatalogueRecord(dialog, kCodeUpdateStartRead, [&](int32_t n, CatalogueRecord &r) {
        if (r.deleted != kDeletedMark || r.display != ' ') return true;
        for (const std::string &item : back)
            if (CompareNoCase(item.substr(0, 8).c_str(), std::string(r.fileName, 8).c_str()) == 0)
                written = written && WriteFlag(dialog, n, ' ');
        return written;
    });
    if (read && written) CloseTable();
    return read && written;
}

// The forms left in the deletion list lose their files; a file that cannot be deleted goes into
// the deletion report.
bool DeleteMarkedFiles(HWND dialog) {
    std::vector<std::string> items = Items(dialog, kToDelete);
    std::string failed;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        std::string name = it->substr(0, 8);
        name = name.substr(0, name.find(' '));
        // Only a plain name is deleted: a damaged catalogue cannot send the delete elsewhere.
        std::string path = FormFilePath(name);
        if (path.empty() || !plat::DeleteFile(path)) failed += State().kelpDir + name + kFormExtension + "\r\n";
    }
    if (failed.empty()) return true;
    return WriteReport(dialog,
                       "The following forms were listed in the KELP data file and marked for \r\n"
                       "deletion but were not found in the KELP directory.  These forms have been \r\n"
                       "deleted from the updated KELP data file. \r\n\r\n" +
                           failed);
}

// Appends a catalogue record to the work table and counts it in the header.
bool AppendWorkRecord(HWND dialog, const CatalogueRecord &record) {
    std::string path = WorkPath();
    FileGuard work(plat::OpenFile(path, Access::ReadWrite, Share::DenyWrite));
    TableHeaderBytes header{};
    bool ok = work.valid() && ReadFileAt(work.get(), 0, &header, sizeof header) == int32_t(sizeof header);
    if (ok) {
        uint32_t count = header.recordCount.get();
        int64_t at = header.headerLength.get() + int64_t(count) * sizeof record;
        ok = WriteFileAt(work.get(), at, &record, sizeof record) == int32_t(sizeof record);
        header.recordCount.set(count + 1);
        ok = ok && WriteFileAt(work.get(), 0, &header, sizeof header) == int32_t(sizeof header);
    }
    ok = work.reset() && ok;
    if (!ok) {
        if (CrtLastError() == 0) SetLastErrors(kDosDiskFull, kCrtNoSpc);
        ReportDos(dialog, path);
    }
    return ok;
}

// Whether a FILENAME field holds the name, as the engine's FILENAME=name compares them: the field
// without its leading and trailing blanks, folded to lower case when the name has no capital.
bool FileNameIs(const char (&field)[8], const std::string &name) {
    std::string text(field, sizeof field);
    size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    bool exact = false;
    for (char c : name) exact = exact || (c >= 'A' && c <= 'Z');
    if (!exact)
        for (char &c : text)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text == name;
}

// Where a form's records are found from record `start` (from 1) on: by the engine's LOCATE, or,
// for a name that no command line can carry (a quote in a host file name, or a word the engine
// would read as a set, a range or a file), by reading the catalogue here with the same match.
class FormRecordFinder {
public:
    FormRecordFinder(EngineBridge &engine, const std::string &base)
        : engine_(engine), base_(base), byEngine_(ConditionCanHold(base)),
          prefix_("LOCATE " + CommandName(State().cataloguePath) + " FILENAME='" + base + "'") {}

    // The next record at or after `start`, 0 when there is none; false after a reported failure.
    bool Next(HWND dialog, int32_t start, int32_t *found) {
        if (!byEngine_) return Read(dialog, start, found);
        JaxResultBlock block{};
        // Quoted, so that a host file name with a blank stays one word and cannot move the range.
        int16_t code = engine_.RunWithBlock(prefix_ + " " + std::to_string(start) + " 999999 1", &block);
        if (code != 0) {
            errorbox::ShowCatalogueError(dialog, uint16_t(code), errorbox::kEngineCode, 1, 0);
            return false;
        }
        *found = block.foundRecord;
        return true;
    }

private:
    bool Read(HWND dialog, int32_t start, int32_t *found) {
        *found = 0;
        if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return false;
        for (uint32_t n = uint32_t(std::max(start, 1)) - 1; n < RecordCount() && *found == 0; ++n) {
            if (!ReadRecordAt(int32_t(n))) {
                Report(dialog, kCodeUpdateLocatedRead);
                return false;
            }
            const auto *r = reinterpret_cast<const CatalogueRecord *>(OpenTableNow().record);
            if (FileNameIs(r->fileName, base_)) *found = int32_t(n) + 1;
        }
        CloseTable();
        return true;
    }

    EngineBridge &engine_;
    std::string base_;
    bool byEngine_;
    std::string prefix_;
};

// Copies the form's shown, unmarked records to the work table; gives whether any was copied, or
// false in *ok after a reported failure.
bool CopyRecordsOf(HWND dialog, EngineBridge &engine, const std::string &fileName, bool *ok) {
    std::string base = fileName.substr(0, std::min(fileName.find('.'), size_t(8)));
    FormRecordFinder finder(engine, base);
    bool copied = false;
    for (int32_t start = 1;;) {
        int32_t found = 0;
        if (!finder.Next(dialog, start, &found)) return *ok = false;
        if (found == 0) break;
        if (!OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return *ok = false;
        if (!ReadRecordAt(found - 1)) {
            Report(dialog, kCodeUpdateLocatedRead);
            return *ok = false;
        }
        CatalogueRecord r;
        std::memcpy(&r, OpenTableNow().record, sizeof r);
        if (r.deleted != kDeletedMark && r.display == ' ') {
            if (!AppendWorkRecord(dialog, r) || !WriteFlag(dialog, found - 1, kDeletedMark)) {
                CloseTable();
                return *ok = false;
            }
            gRun.markedThisRun.push_back(found - 1);
            copied = true;
        }
        CloseTable();
        if (uint32_t(found) >= gRun.recordCount) break;
        start = found + 1;
    }
    return copied;
}

// A run that stops before the PACK takes its copy marks back off and deletes its work table.
void Undo() {
    CloseTable();
    if (!gRun.markedThisRun.empty() &&
        OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) {
        for (int32_t n : gRun.markedThisRun) WriteDeletionFlag(n, ' ');
        CloseTable();
    }
    gRun.markedThisRun.clear();
    plat::DeleteFile(WorkPath());
}

// The records left after the PACK are those whose files were not found.
bool ReportMissing(HWND dialog, const std::string &packed) {
    if (!OpenTable(kOpenRead, 1, kSeekRecord, 0, packed, kCatalogueLayout)) return true;
    std::string lines;
    ForEachCatalogueRecord(dialog, kCodeUpdateLocatedRead, [&](int32_t, CatalogueRecord &r) {
        lines += State().kelpDir + BaseName(r.fileName) + kFormExtension + "\r\n";
        return true;
    });
    CloseTable();
    if (lines.empty()) return true;
    std::string text = gRun.reportWritten ? "\r\n\r\n\r\n" : "";
    text += "The following forms were listed in the KELP data file but were not found in \r\n"
            "the KELP directory.  Therefore they are not included in the updated KELP \r\n"
            "data file. \r\n\r\n" +
            lines;
    return WriteReport(dialog, text);
}

// The catalogue as the copies left it, for the engine's PACK: the catalogue itself keeps every
// record until the new one has taken its name, so that a run stopped after the PACK still finds
// it whole. A copy that cannot be made whole is reported and deleted.
bool CopyForPack(HWND dialog, const std::string &to) {
    const std::string &from = State().cataloguePath;
    FileGuard in(plat::OpenFile(from, Access::Read, Share::DenyWrite));
    if (!in.valid()) return ReportDos(dialog, from), false;
    FileGuard out(CreateFile(to, Share::DenyWrite));
    if (!out.valid()) return ReportDos(dialog, to), false;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        int32_t got = ReadFile(in.get(), buffer.data(), uint32_t(buffer.size()));
        if (got == 0) break;
        bool ok = got > 0 && WriteFile(out.get(), buffer.data(), uint32_t(got)) == got;
        if (ok) continue;
        if (got > 0 && CrtLastError() == 0) SetLastErrors(kDosDiskFull, kCrtNoSpc);
        ReportDos(dialog, got < 0 ? from : to);
        out.reset();
        plat::DeleteFile(to);
        return false;
    }
    if (out.reset()) return true;
    ReportDos(dialog, to);
    plat::DeleteFile(to);
    return false;
}

int16_t Continue(HWND dialog) {
    // The update sends its LOCATEs and its PACK only after it has taken forms back and deleted
    // files: a KELP directory no command can name is refused before any of that.
    if (!gRun.createMode && !KelpDirTakesCommands(dialog)) return 2;
    if (!gRun.sentByStart) {
        int16_t answer = MessageBox(dialog,
                                    gRun.createMode ? "Creating KELP may take a few minutes."
                                                    : "Updating KELP may take a few minutes.",
                                    "KELP - Update", kMbOkCancel | kMbIconExclamation);
        if (answer != kIdOk) return 2;
    }
    if (!gRun.createMode && (!TakeBack(dialog) || !DeleteMarkedFiles(dialog))) return 2;
    if (!WriteEmptyTable(dialog, WorkPath(), kCatalogueLayout)) return 2;
    FindData found;
    if (!FindFirstFile(State().kelpDir + kFormPattern, kAttrNormal | kAttrReadOnly | kAttrArchive, &found)) {
        Report(dialog, kCodeUpdateNoForms);
        Undo();
        return 2;
    }
    EngineBridge engine;
    if (!gRun.createMode && !engine.Attach(dialog)) {
        FindClose(&found);
        Undo();
        return 2;
    }
    do {
        bool ok = true;
        bool copied = !gRun.createMode && CopyRecordsOf(dialog, engine, found.name, &ok);
        if (!ok) {
            FindClose(&found);
            engine.Detach();
            Undo();
            return 2;
        }
        // A form file that cannot be read has been reported; the others go on.
        if (!copied) ReadFormInfo(dialog, found.name, WorkPath());
    } while (FindNextFile(&found));
    if (!gRun.createMode) {
        std::string packed = State().kelpDir + kPackName;
        bool copied = CopyForPack(dialog, packed);
        int16_t code = copied ? engine.Run("PACK " + CommandName(packed)) : 0;
        engine.Detach();
        if (code != 0) errorbox::ShowCatalogueError(dialog, uint16_t(code), errorbox::kEngineCode, 1, 0);
        if (!copied || code != 0) {
            plat::DeleteFile(packed);
            Undo();
            return 2;
        }
        ReportMissing(dialog, packed);
        plat::DeleteFile(packed);
    }
    if (!ReplaceCatalogue(dialog, WorkPath())) {
        // The old catalogue kept its name: its copy marks come off again.
        if (!gRun.createMode) Undo();
        return 2;
    }
    gRun.markedThisRun.clear();
    if (gRun.reportWritten && DosFileExists(State().kelpDir + kReportName))
        MessageBox(dialog,
                   "KELP was unable to find some form files listed in the KELP data file.  A listing of these files is "
                   "provided in the file UPDATE.TXT",
                   "KELP - Update Warning Message", kMbOk | kMbIconExclamation);
    ResetAfterTableChange();
    return 1;
}

}  // namespace

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::UpdateProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        if (!Start(dialog)) EndDialog(dialog, 2);
        return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: {
            HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
            int16_t code = Continue(dialog);
            SetCursor(old);
            EndDialog(dialog, code);
            return 1;
        }
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kUndeleteForm: UndeleteForms(dialog); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, 20, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}
