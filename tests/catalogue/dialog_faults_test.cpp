// The dialogs that rewrite the catalogue, run in-process with the engine loaded by name, under a
// file or memory fault at each of their calls (the engine's own calls too): the catalogue and the
// icon table are left byte for byte as before or complete and new, every failure is shown, only
// the form files marked for deletion are deleted, UPDATE.TXT is whole or absent, and no file is
// left open. Sort is also run by each field it offers.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_templates.h"
#include "catalogue/form_info.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue_test_support.h"
#include "support/fault_loop.h"

using namespace catalogue;

namespace cattest {
namespace {

using veltest::HostExists;
using veltest::ReadBytes;
using veltest::WriteBytes;

// The records of a table's bytes, or nothing with *whole false when the header's count of
// records of its length does not fit in the file.
std::vector<Bytes> RecordsOf(const Bytes &table, bool *whole) {
    std::vector<Bytes> records;
    *whole = table.size() >= 32;
    if (!*whole) return records;
    uint32_t count = plat::LoadU32(&table[4]);
    size_t header = plat::LoadU16(&table[8]), length = plat::LoadU16(&table[10]);
    *whole = length == kCatalogueLayout.recordLength && table.size() >= header + size_t(count) * length;
    if (!*whole) return records;
    for (uint32_t n = 0; n < count; ++n)
        records.emplace_back(table.begin() + long(header + n * length), table.begin() + long(header + (n + 1) * length));
    return records;
}

Bytes Concat(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes FormOf(const std::string &title, const std::string &category) {
    return FormFile({{kTagTitle, Text(title)}, {kTagCategory, Text(category)}, {kTagEnd, {}}});
}

class DialogFaultTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The update's "may take a few minutes" is answered OK, "Need Help?" No.
        plat::SetMessageBoxHandler([](const plat::ShownMessageBox &box) -> int16_t {
            uint32_t buttons = box.style & plat::kMbButtonMask;
            return buttons == plat::kMbYesNo ? int16_t(plat::kIdNo) : int16_t(plat::kIdOk);
        });
        icons_ = IconTable({"Legal", "Sales"});
        Main().catalogueExists = true;  // the update waits for its Continue instead of posting it
    }

    static Bytes IconTable(const std::vector<std::string> &categories) {
        Bytes records;
        for (const std::string &c : categories) {
            IconRecord r;
            std::memset(&r, ' ', sizeof r);
            std::memcpy(r.category, c.data(), c.size());
            const auto *p = reinterpret_cast<const uint8_t *>(&r);
            records.insert(records.end(), p, p + sizeof r);
        }
        return Table(kIconLayout, records);
    }

    // Runs one dialog: created, `prepare` given it (its choices), then `command` sent, armed
    // just before.
    void RunDialog(const plat::DialogTemplate &dialogTemplate, plat::DLGPROC proc,
                   const std::function<void(plat::HWND)> &prepare, uint16_t command, const veltest::FaultPoint *point) {
        plat::HWND dialog = plat::CreateDialogIndirectParam(0, &dialogTemplate, 0, proc, 0);
        ASSERT_NE(dialog, 0);
        if (prepare) prepare(dialog);
        if (point) point->Arm();
        plat::SendMessage(dialog, plat::WM_COMMAND, command, 0);
        CloseTable();
        if (plat::IsWindow(dialog)) plat::DestroyWindow(dialog);
    }
    static std::function<void(plat::HWND)> Press(uint16_t id) {
        return [id](plat::HWND dialog) { plat::SendMessage(dialog, plat::WM_COMMAND, id, 0); };
    }

    // Whether a box other than the dialogs' own questions and notices was shown: a failure.
    bool FailureShown() const {
        for (const std::string &box : Boxes()) {
            bool notice = false;
            for (const char *caption : {"KELP - Update|", "KELP - Update Warning Message|", "KELP - Remove Category|"})
                notice = notice || box.rfind(caption, 0) == 0;
            if (!notice) return true;
        }
        return false;
    }

    void ExpectIconsAsBefore() { EXPECT_EQ(ReadBytes(KelpFile("KELP2ICN.DBF")), icons_); }
    void ExpectFilesClosed() { EXPECT_EQ(plat::OpenFileCount(), baseFiles_); }

    Bytes icons_;
};

TEST_F(DialogFaultTest, ASortThatFailsLeavesTheCatalogueAsItWasAndShowsWhy) {
    const Bytes old = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Order", "ORDER"), Record("Legal", "Lease", "LEASE"),
                                                           Record("Sales", "Deed", "DEED")}));
    auto putBack = [&] {
        WriteBytes(KelpFile("KELP2.DBF"), old);
        WriteBytes(KelpFile("KELP2ICN.DBF"), icons_);
        std::remove(KelpFile("_KELP2.DBF").c_str());
        std::remove(KelpFile("_KELP2.OLD").c_str());
    };
    putBack();
    RunDialog(kSortTemplate, SortProc, Press(500), plat::IDOK, nullptr);
    const Bytes sorted = ReadBytes(KelpFile("KELP2.DBF"));
    bool whole = false;
    std::vector<Bytes> records = RecordsOf(sorted, &whole);
    ASSERT_TRUE(whole);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(std::string(records[0].begin() + 1, records[0].begin() + 5), "Deed");
    ASSERT_FALSE(FailureShown());

    int visited = veltest::RunFaultLoops(veltest::AllFileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        putBack();
        ClearBoxes();
        RunDialog(kSortTemplate, SortProc, Press(500), plat::IDOK, &point);
        Bytes now = ReadBytes(KelpFile("KELP2.DBF"));
        if (now != sorted) {
            EXPECT_EQ(now, old);
            EXPECT_TRUE(FailureShown());
        }
        // A work table left by a failed replacement is the sorted catalogue, whole.
        if (HostExists(KelpFile("_KELP2.DBF"))) {
            EXPECT_EQ(ReadBytes(KelpFile("_KELP2.DBF")), sorted);
        }
        ExpectIconsAsBefore();
        ExpectFilesClosed();
    });
    EXPECT_GT(visited, 20);
}

// Sort by each field offered: the records come out in that field's order, each byte for byte as
// it was, and the header changes only in its date.
TEST_F(DialogFaultTest, SortOrdersTheRecordsByEachFieldOfferedAndChangesNothingElse) {
    struct Values {
        const char *title, *formNumber, *category, *file, *revision, *department, *designer;
    };
    const Values values[] = {
        {"Cedar", "F-4", "Bravo", "CCC", "19950101", "Audit", "Cole"},
        {"Alder", "F-3", "Delta", "AAA", "19930101", "Claims", "Baker"},
        {"Dogwood", "F-2", "Alpha", "DDD", "19960101", "Books", "Diaz"},
        {"Birch", "F-1", "Charlie", "BBB", "19940101", "Deeds", "Adams"},
    };
    auto put = [](char *field, size_t width, const char *text) {
        std::memset(field, ' ', width);
        std::memcpy(field, text, std::strlen(text));
    };
    std::vector<CatalogueRecord> originals;
    for (const Values &v : values) {
        CatalogueRecord r = Record(v.category, v.title, v.file);
        put(r.formNumber, sizeof r.formNumber, v.formNumber);
        put(r.revisionDate, sizeof r.revisionDate, v.revision);
        put(r.department, sizeof r.department, v.department);
        put(r.designer, sizeof r.designer, v.designer);
        originals.push_back(r);
    }
    const Bytes old = Table(kCatalogueLayout, RecordBytes(originals));
    struct Option {
        uint16_t id;
        size_t offset, width;
    };
    const Option options[] = {
        {500, offsetof(CatalogueRecord, title), 50},        {501, offsetof(CatalogueRecord, category), 30},
        {502, offsetof(CatalogueRecord, formNumber), 30},   {503, offsetof(CatalogueRecord, revisionDate), 8},
        {504, offsetof(CatalogueRecord, department), 30},   {505, offsetof(CatalogueRecord, fileName), 8},
        {506, offsetof(CatalogueRecord, designer), 30},
    };
    for (const Option &o : options) {
        SCOPED_TRACE(o.id);
        WriteBytes(KelpFile("KELP2.DBF"), old);
        WriteBytes(KelpFile("KELP2ICN.DBF"), icons_);
        ClearBoxes();
        RunDialog(kSortTemplate, SortProc, Press(o.id), plat::IDOK, nullptr);
        EXPECT_FALSE(FailureShown());
        std::vector<CatalogueRecord> expected = originals;
        std::stable_sort(expected.begin(), expected.end(), [&](const CatalogueRecord &a, const CatalogueRecord &b) {
            return std::memcmp(reinterpret_cast<const char *>(&a) + o.offset,
                               reinterpret_cast<const char *>(&b) + o.offset, o.width) < 0;
        });
        // The four orders differ from field to field, so each field really was the key.
        ASSERT_NE(RecordBytes(expected), RecordBytes(originals)) << "fixture";
        Bytes now = ReadBytes(KelpFile("KELP2.DBF"));
        bool whole = false;
        std::vector<Bytes> got = RecordsOf(now, &whole);
        ASSERT_TRUE(whole);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], RecordBytes({expected[i]})) << "record " << i;
        Bytes header(now.begin(), now.begin() + kCatalogueLayout.headerLength);
        Bytes oldHeader(old.begin(), old.begin() + kCatalogueLayout.headerLength);
        std::fill(header.begin() + 1, header.begin() + 4, 0);
        std::fill(oldHeader.begin() + 1, oldHeader.begin() + 4, 0);
        EXPECT_EQ(header, oldHeader);
        ExpectIconsAsBefore();
    }
}

// The update in both modes. Update mode: ORDER shown in Legal; O'NEIL, whose records the update
// reads itself (no command line carries its quote), shown in Sales; DEED marked for deletion (its
// file goes); GONE's file is missing (UPDATE.TXT); NEWONE has a file and no record (read from its
// block). Create mode: the same files, no catalogue.
struct UpdateCase {
    const char *name;
    bool create;
};

TEST_F(DialogFaultTest, AnUpdateThatFailsLeavesTheCatalogueAsItWasOrCompleteAndDeletesOnlyMarkedFiles) {
    const Bytes old = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Order", "ORDER"),
                                                           Record("Legal", "Deed", "DEED", '*'),
                                                           Record("Sales", "Quoted", "O'NEIL"),
                                                           Record("Sales", "Gone", "GONE")}));
    const std::vector<std::pair<std::string, Bytes>> forms = {
        {"ORDER.VOR", FormOf("Order form", "Legal")},
        {"DEED.VOR", FormOf("Deed form", "Legal")},
        {"NEWONE.VOR", FormOf("New form", "Sales")},
        {"O'NEIL.VOR", FormOf("Quoted form", "Legal")},
    };
    for (const UpdateCase &c : {UpdateCase{"update", false}, UpdateCase{"create", true}}) {
        SCOPED_TRACE(c.name);
        auto putBack = [&] {
            if (c.create) std::remove(KelpFile("KELP2.DBF").c_str());
            else WriteBytes(KelpFile("KELP2.DBF"), old);
            WriteBytes(KelpFile("KELP2ICN.DBF"), icons_);
            for (const auto &[name, bytes] : forms) WriteBytes(KelpFile(name), bytes);
            for (const char *leftover : {"_KELP2.DBF", "_KELP2.OLD", "UPDATE.TXT"}) std::remove(KelpFile(leftover).c_str());
        };
        putBack();
        RunDialog(kUpdateTemplate, UpdateProc, {}, plat::IDOK, nullptr);
        const Bytes updated = ReadBytes(KelpFile("KELP2.DBF"));
        bool whole = false;
        const std::vector<Bytes> records = RecordsOf(updated, &whole);
        ASSERT_TRUE(whole);
        const Bytes report = c.create ? Bytes() : ReadBytes(KelpFile("UPDATE.TXT"));
        if (!c.create) {
            // NEWONE's from its block, O'NEIL's and ORDER's own, in the order of their files
            ASSERT_EQ(records.size(), 3u);
            EXPECT_EQ(std::string(records[1].begin() + 81, records[1].begin() + 86), "Sales");
            EXPECT_FALSE(HostExists(KelpFile("DEED.VOR")));
            ASSERT_FALSE(report.empty());
        } else {
            ASSERT_EQ(records.size(), 4u);
        }
        ClearBoxes();  // the clean update's warning about UPDATE.TXT
        const std::string notDeleted =
            "The following forms were listed in the KELP data file and marked for \r\n"
            "deletion but were not found in the KELP directory.  These forms have been \r\n"
            "deleted from the updated KELP data file. \r\n\r\n" +
            State().kelpDir + "DEED.VOR\r\n";
        const Bytes undeleted(notDeleted.begin(), notDeleted.end());

        int visited = veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            putBack();
            ClearBoxes();
            RunDialog(kUpdateTemplate, UpdateProc, {}, plat::IDOK, &point);
            // A marked form file that could not be deleted is told of by UPDATE.TXT and its box.
            bool shown = FailureShown();
            for (const std::string &box : Boxes())
                shown = shown || (box.rfind("KELP - Update Warning Message|", 0) == 0 && !c.create &&
                                  HostExists(KelpFile("DEED.VOR")));
            Bytes now = ReadBytes(KelpFile("KELP2.DBF"));
            if (now != updated) {
                EXPECT_TRUE(shown);
                if (c.create && now.empty()) {
                    EXPECT_FALSE(HostExists(KelpFile("KELP2.DBF")));
                } else if (now != old) {
                    // A form file that could not be read was reported and left out; the
                    // catalogue is whole and holds only records of the complete one.
                    bool nowWhole = false;
                    std::vector<Bytes> got = RecordsOf(now, &nowWhole);
                    EXPECT_TRUE(nowWhole);
                    // A marked form whose file could not be deleted is read again from it.
                    for (const Bytes &r : got) {
                        if (std::string(r.begin() + 111, r.begin() + 115) == "DEED" && HostExists(KelpFile("DEED.VOR")))
                            continue;
                        EXPECT_NE(std::find(records.begin(), records.end(), r), records.end());
                    }
                }
            }
            // Only the form marked for deletion may have gone.
            for (const auto &[name, bytes] : forms) {
                if (name == "DEED.VOR" && !c.create && !HostExists(KelpFile(name))) continue;
                EXPECT_EQ(ReadBytes(KelpFile(name)), bytes) << name;
            }
            // UPDATE.TXT is whole: the missing forms, or the form that could not be deleted and
            // then (when the run went on) the missing forms.
            if (HostExists(KelpFile("UPDATE.TXT"))) {
                Bytes text = ReadBytes(KelpFile("UPDATE.TXT"));
                const std::string gap = "\r\n\r\n\r\n";
                const Bytes withBoth = Concat(Concat(undeleted, Bytes(gap.begin(), gap.end())), report);
                EXPECT_TRUE(text == report || text == undeleted || text == withBoth) << std::string(text.begin(), text.end());
            }
            ExpectIconsAsBefore();
            ExpectFilesClosed();
        });
        EXPECT_GT(visited, 20);
    }
}

// Add category (a new name, sorted in) and Remove category (the selected one, through the
// engine's PACK): the icon table as before or as the clean run leaves it, the catalogue untouched.
struct CategoryCase {
    const char *name;
    const plat::DialogTemplate *dialogTemplate;
    plat::DLGPROC proc;
    std::function<void(plat::HWND)> prepare;
    std::vector<std::string> after;  // the categories of the icon table after a clean run
};

TEST_F(DialogFaultTest, ACategoryChangeThatFailsLeavesTheIconTableAsItWasAndShowsWhy) {
    const Bytes catalogueBytes = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE"),
                                                                      Record("Sales", "Order", "ORDER")}));
    const CategoryCase cases[] = {
        {"add new", &kAddCategoryTemplate, AddCategoryProc,
         [](plat::HWND dialog) {
             plat::SendMessage(dialog, plat::WM_COMMAND, 512, 0);
             plat::SetDlgItemText(dialog, 514, "Bank");
         },
         {"Bank", "Legal", "Sales"}},
        {"remove selected", &kRemoveCategoryTemplate, RemoveCategoryProc, nullptr, {"Sales"}},
    };
    for (const CategoryCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto putBack = [&] {
            WriteBytes(KelpFile("KELP2.DBF"), catalogueBytes);
            WriteBytes(KelpFile("KELP2ICN.DBF"), icons_);
            for (const char *leftover : {"_KELP2IC.DBF", "_KELP2IC.OLD"}) std::remove(KelpFile(leftover).c_str());
            ASSERT_TRUE(LoadCategories());
            Main().selected = 0;
        };
        putBack();
        RunDialog(*c.dialogTemplate, c.proc, c.prepare, plat::IDOK, nullptr);
        const Bytes changed = ReadBytes(KelpFile("KELP2ICN.DBF"));
        ASSERT_FALSE(FailureShown());
        // The clean run's table holds the categories expected, in order.
        ASSERT_GE(changed.size(), kIconLayout.headerLength + c.after.size() * sizeof(IconRecord));
        ASSERT_EQ(plat::LoadU32(&changed[4]), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            const uint8_t *r = &changed[kIconLayout.headerLength + i * sizeof(IconRecord)];
            EXPECT_EQ(std::string(r + 1, r + 1 + c.after[i].size()), c.after[i]);
        }

        int visited = veltest::RunFaultLoops(veltest::AllFileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            putBack();
            ClearBoxes();
            RunDialog(*c.dialogTemplate, c.proc, c.prepare, plat::IDOK, &point);
            Bytes now = ReadBytes(KelpFile("KELP2ICN.DBF"));
            if (now != changed) {
                EXPECT_EQ(now, icons_);
                EXPECT_TRUE(FailureShown());
            }
            EXPECT_EQ(ReadBytes(KelpFile("KELP2.DBF")), catalogueBytes);
            ExpectFilesClosed();
        });
        EXPECT_GT(visited, 20);
    }
}

// The picture chosen through Change Category Icon goes into its record: the icon table holds the
// old name or the new one, whole, with its date, and a failure is shown.
TEST_F(DialogFaultTest, ANewCategoryPictureIsWrittenWholeOrNotAtAll) {
    const std::string picture = State().kelpDir + "PICTURES\\SALES.BMP";
    WriteBytes(KelpFile("KELP2ICN.DBF"), icons_);
    plat::SetFixedClock({2003, 11, 2, 0}, {9, 30, 0, 0});
    ASSERT_TRUE(StoreIconFile(0, 1, picture));
    const Bytes changed = ReadBytes(KelpFile("KELP2ICN.DBF"));
    ASSERT_EQ(changed.size(), icons_.size());
    const size_t at = kIconLayout.headerLength + sizeof(IconRecord) + offsetof(IconRecord, iconFile);
    EXPECT_EQ(std::string(changed.begin() + long(at), changed.begin() + long(at + picture.size())), picture);
    EXPECT_EQ(Bytes(changed.begin() + 1, changed.begin() + 4), (Bytes{103, 11, 2}));
    ASSERT_FALSE(FailureShown());

    int visited = veltest::RunFaultLoops(veltest::AllFileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        WriteBytes(KelpFile("KELP2ICN.DBF"), icons_);
        ClearBoxes();
        point.Arm();
        bool stored = StoreIconFile(0, 1, picture);
        Bytes now = ReadBytes(KelpFile("KELP2ICN.DBF"));
        EXPECT_EQ(now, stored ? changed : icons_);
        EXPECT_EQ(FailureShown(), !stored);
        ExpectFilesClosed();
    });
    EXPECT_GT(visited, 5);
}

// Delete and Undelete by category write the flag of each record taken: a failure part way takes
// the flags already written back off, so the catalogue is as it was or wholly marked.
TEST_F(DialogFaultTest, MarksThatCannotAllBeWrittenAreTakenBackOff) {
    const Bytes clear = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE"), Record("Sales", "Order", "ORDER"),
                                                             Record("Legal", "Deed", "DEED")}));
    const Bytes marked = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE", '*'),
                                                              Record("Sales", "Order", "ORDER", '*'),
                                                              Record("Legal", "Deed", "DEED", '*')}));
    for (const char *form : {"LEASE.VOR", "ORDER.VOR", "DEED.VOR"}) WriteBytes(KelpFile(form), FormOf(form, "Legal"));
    struct MarkCase {
        const char *name;
        const plat::DialogTemplate *dialogTemplate;
        plat::DLGPROC proc;
        const Bytes &before, &after;
    };
    const MarkCase cases[] = {{"delete", &kDeleteTemplate, DeleteProc, clear, marked},
                              {"undelete", &kUndeleteTemplate, UndeleteProc, marked, clear}};
    auto everyCategory = [](plat::HWND dialog) { plat::SendDlgItemMessage(dialog, 465, plat::LB_SETSEL, 1, -1); };
    for (const MarkCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto putBack = [&] {
            WriteBytes(KelpFile("KELP2.DBF"), c.before);
            WriteBytes(KelpFile("KELP2ICN.DBF"), icons_);
            ASSERT_TRUE(LoadCategories());
        };
        putBack();
        RunDialog(*c.dialogTemplate, c.proc, everyCategory, plat::IDOK, nullptr);
        ASSERT_EQ(ReadBytes(KelpFile("KELP2.DBF")), c.after);  // the clock gives the table's own date
        ASSERT_FALSE(FailureShown());
        int visited = veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            putBack();
            ClearBoxes();
            RunDialog(*c.dialogTemplate, c.proc, everyCategory, plat::IDOK, &point);
            Bytes now = ReadBytes(KelpFile("KELP2.DBF"));
            if (now != c.after) {
                EXPECT_EQ(now, c.before);
                EXPECT_TRUE(FailureShown());
            }
            ExpectIconsAsBefore();
            ExpectFilesClosed();
        });
        EXPECT_GT(visited, 10);
    }
}

bool HostReadOnly(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

// Lock and Unlock of every form change only the host files' permissions: under a fault in the
// catalogue's walk each form is locked (or unlocked) or the failure was shown, and neither table
// changes.
TEST_F(DialogFaultTest, LockAndUnlockOfEveryFormChangeOnlyPermissionsAndShowEachFailure) {
    const Bytes catalogueBytes = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE"),
                                                                      Record("Sales", "Order", "ORDER")}));
    const char *const forms[] = {"LEASE.VOR", "ORDER.VOR"};
    for (bool locking : {true, false}) {
        SCOPED_TRACE(locking ? "lock" : "unlock");
        auto putBack = [&] {
            WriteBytes(KelpFile("KELP2.DBF"), catalogueBytes);
            WriteBytes(KelpFile("KELP2ICN.DBF"), icons_);
            for (const char *form : forms) {
                chmod(KelpFile(form).c_str(), 0644);
                WriteBytes(KelpFile(form), FormOf(form, "Legal"));
                if (!locking) chmod(KelpFile(form).c_str(), 0444);
            }
            ASSERT_TRUE(LoadCategories());
        };
        const plat::DialogTemplate &dialogTemplate = locking ? kLockTemplate : kUnlockTemplate;
        plat::DLGPROC proc = locking ? LockProc : UnlockProc;
        putBack();
        RunDialog(dialogTemplate, proc, Press(462), plat::IDOK, nullptr);
        for (const char *form : forms) ASSERT_EQ(HostReadOnly(KelpFile(form)), locking) << form;
        ASSERT_FALSE(FailureShown());
        int visited = veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            putBack();
            ClearBoxes();
            RunDialog(dialogTemplate, proc, Press(462), plat::IDOK, &point);
            bool allDone = true;
            for (const char *form : forms) allDone = allDone && HostReadOnly(KelpFile(form)) == locking;
            EXPECT_TRUE(allDone || FailureShown());
            EXPECT_EQ(ReadBytes(KelpFile("KELP2.DBF")), catalogueBytes);
            ExpectIconsAsBefore();
            ExpectFilesClosed();
        });
        EXPECT_GT(visited, 3);
        for (const char *form : forms) chmod(KelpFile(form).c_str(), 0644);
    }
}

// A stand-in for the main window's title list, whose selected item names the form.
const plat::DialogItem kTitleListItem[] = {{302, "LISTBOX", "", 0, 0, 100, 100, 0}};
const plat::DialogTemplate kTitlesOnly{"TITLES", "", plat::WS_POPUP, nullptr, 0, 0, 120, 120, kTitleListItem, 1};
int16_t NoProc(plat::HWND, uint16_t, plat::WPARAM, plat::LPARAM) { return 0; }

// Add form to two more categories and Remove form from two of its three: a failure part way
// leaves the catalogue as it was, never the form in some of the chosen categories.
TEST_F(DialogFaultTest, AFormIsAddedToOrRemovedFromEveryChosenCategoryOrNone) {
    const Bytes icons = IconTable({"Bank", "Legal", "Sales"});
    const Bytes one = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE"), Record("Sales", "Order", "ORDER")}));
    const Bytes three = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE"), Record("Sales", "Order", "ORDER"),
                                                             Record("Bank", "Lease", "LEASE"), Record("Sales", "Lease", "LEASE")}));
    const Bytes removed = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE", '*', 'X'),
                                                               Record("Sales", "Order", "ORDER"),
                                                               Record("Bank", "Lease", "LEASE", '*', 'X'),
                                                               Record("Sales", "Lease", "LEASE")}));
    plat::HWND titles = plat::CreateDialogIndirectParam(0, &kTitlesOnly, 0, NoProc, 0);
    ASSERT_NE(titles, 0);
    Main().window = titles;
    plat::SendDlgItemMessage(titles, 302, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>("Lease"));
    plat::SendDlgItemMessage(titles, 302, plat::LB_SETCURSEL, 0, 0);
    Main().titleCount = 1;
    Main().titleMap[0] = 0;  // LEASE's Legal record

    struct FormCase {
        const char *name;
        const plat::DialogTemplate *dialogTemplate;
        plat::DLGPROC proc;
        uint16_t list;
        const Bytes &before, &after;
    };
    const FormCase cases[] = {{"add", &kAddFormTemplate, AddFormProc, 535, one, three},
                              {"remove", &kRemoveFormTemplate, RemoveFormProc, 545, three, removed}};
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The first two items: Bank and Sales offered to add; Legal and Bank of the three to remove.
        auto chooseTwo = [&](plat::HWND dialog) {
            plat::SendDlgItemMessage(dialog, c.list, plat::LB_SETSEL, 1, 0);
            plat::SendDlgItemMessage(dialog, c.list, plat::LB_SETSEL, 1, 1);
        };
        auto putBack = [&] {
            WriteBytes(KelpFile("KELP2.DBF"), c.before);
            WriteBytes(KelpFile("KELP2ICN.DBF"), icons);
            ASSERT_TRUE(LoadCategories());
        };
        putBack();
        RunDialog(*c.dialogTemplate, c.proc, chooseTwo, plat::IDOK, nullptr);
        ASSERT_EQ(ReadBytes(KelpFile("KELP2.DBF")), c.after);
        ASSERT_FALSE(FailureShown());
        int visited = veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            putBack();
            ClearBoxes();
            RunDialog(*c.dialogTemplate, c.proc, chooseTwo, plat::IDOK, &point);
            Bytes now = ReadBytes(KelpFile("KELP2.DBF"));
            if (now != c.after) {
                EXPECT_EQ(now, c.before);
                EXPECT_TRUE(FailureShown());
            }
            EXPECT_EQ(ReadBytes(KelpFile("KELP2ICN.DBF")), icons);
            ExpectFilesClosed();
        });
        EXPECT_GT(visited, 10);
    }
    Main().window = 0;
    Main().titleCount = 0;
    plat::DestroyWindow(titles);
}

}  // namespace
}  // namespace cattest
