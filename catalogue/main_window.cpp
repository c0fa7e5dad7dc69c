// The main window's procedure: start-up, painting, commands and tear-down.
#include "catalogue/main_window.h"

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/dialog_templates.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/host_imports.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

constexpr uint16_t kRegister = 0x100, kRelease = 0x101, kSecondCode = 0x106, kSecondValue = 0x10F;

void Report(uint16_t code) { errorbox::ShowCatalogueError(Main().window, code, errorbox::kFailureCode, 1, 1); }

// The picture cache: five bitmaps' bits of the size of one picture box, in one block.
bool AllocatePictureCache() {
    MainWindowState &m = Main();
    RECT box;
    GetClientRect(GetDlgItem(m.window, kSlotPicture), &box);
    HDC dc = GetDC(m.window);
    // A throwaway bitmap compatible with the window's display gives the colour format and row
    // length to plan for. With a box of 32 by 32 at 32 bits and one plane, a row takes 128 bytes,
    // a part 128 * 1 * 32 = 4096 bytes and the five parts 20480.
    HBITMAP probe = CreateCompatibleBitmap(dc, box.right, box.bottom);
    BITMAP info{};
    GetObject(probe, sizeof info, &info);
    DeleteObject(probe);
    ReleaseDC(m.window, dc);
    m.pictureWidth = info.bmWidth;
    m.pictureHeight = info.bmHeight;
    m.picturePlanes = info.bmPlanes;
    m.pictureBits = info.bmBitsPixel;
    m.cachePartSize = uint32_t(info.bmWidthBytes) * info.bmPlanes * info.bmHeight;
    m.cacheBlock = GlobalAlloc(kGmemMoveable | kGmemZeroInit, kSlotCount * m.cachePartSize);
    if (!m.cacheBlock) {
        Report(kCodeCacheAlloc);
        return false;
    }
    m.cache = static_cast<uint8_t *>(GlobalLock(m.cacheBlock));
    // The handle stays in cacheBlock after a failed lock, so CloseMainWindow still frees the
    // block.
    if (!m.cache) {
        Report(kCodeCacheLock);
        return false;
    }
    return true;
}

// Start-up; false when the window has been closed.
bool StartUp(HWND window) {
    MainWindowState &m = Main();
    // The state is static and outlives the window, so a second opening would otherwise start with
    // old values. The window handle is stored straight afterwards because the error boxes and
    // CloseMainWindow use it.
    m = MainWindowState{};
    m.window = window;
    LibraryState &s = State();
    // Sets the paths that the steps below read, so it comes before them. Its result is not tested:
    // after a refused Path1 the directory is "KELP\" and start-up goes on with that.
    BuildKelpDir();
    RecoverSetAsideTables();
    FindData found;
    if (!FindFirstFile(s.kelpDir + kFormPattern, kAttrNormal | kAttrReadOnly | kAttrArchive, &found)) {
        MessageBox(window,
                   "No forms exist in the KELP directory.  Please run ZIRURUZA to specify a KELP directory where "
                   "forms are stored.",
                   "KELP Warning Message", kMbOk | kMbIconStop);
        CloseMainWindow(2);
        return false;
    }
    FindClose(&found);
    bool noCategories = false;
    if (!DosFileExists(s.iconPath)) {
        int16_t answer = MessageBox(window,
                                    "No categories are displayed in KELP.  Please use 'Update-Add Category' command "
                                    "to add categories.",
                                    "KELP Warning Message", kMbOk);
        // The empty table is written only after OK; another answer or a failed write closes the
        // window.
        if (answer != kIdOk || !WriteEmptyTable(window, s.iconPath, kIconLayout)) {
            CloseMainWindow(2);
            return false;
        }
        noCategories = true;
    }
    CentreOver(window, 0);
    m.top = m.selected = 0;
    m.direction = 1;
    m.firstRecord = m.lastRecord = 1;
    if (!LoadCategories()) {
        CloseMainWindow(2);
        return false;
    }
    if (noCategories) EnableCategoryCommands(false);
    EnableWindow(GetDlgItem(window, kFormInfoButton), false);
    m.host = LoadHost();
    HostImageService(m.host, 1, kRegister, s.instance, ImageServiceBlock());
    HostImageService(m.host, 0, kSecondCode, kSecondValue, nullptr);
    // Set only after the host calls, so a start-up that ends earlier does not send a release.
    m.registered = true;
    if (!AllocatePictureCache()) {
        CloseMainWindow(2);
        return false;
    }
    // CloseMainWindow puts the saved procedure back; a null savedBarProc tells it that this step
    // was not reached.
    m.savedBarProc = SubclassWindow(GetDlgItem(window, kCategoryBar), CategoryBarProc);
    if (!DosFileExists(s.cataloguePath)) {
        int16_t answer = MessageBox(window,
                                    "The KELP data file does not exist in the KELP directory.  Press OK to create the "
                                    "data file or Cancel to exit KELP.",
                                    "KELP Stop Message", kMbOkCancel | kMbIconStop);
        if (answer != kIdOk) {
            CloseMainWindow(2);
            return false;
        }
        m.catalogueExists = false;
        // SendMessage returns when the update dialog has ended, so catalogueExists is false for
        // the dialog's whole run and becomes true afterwards.
        SendMessage(window, WM_COMMAND, kCmdUpdate, 0);
    }
    m.catalogueExists = true;
    return true;
}

void Paint(HWND window) {
    MainWindowState &m = Main();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    DrawLogoIfTouched(window, ps.paint, kLogoBox);
    PictureMode mode = m.reloadPictures ? PictureMode::Reload : PictureMode::Cache;
    // Cleared before drawing, so a reload asked for while the pictures are drawn is kept for the
    // next paint.
    m.reloadPictures = false;
    DrawCategoryPictures(mode);
    MarkSelection(dc);
    EndPaint(window, &ps);
}

// A sub-dialog owned by the main window; -1 (it could not run) closes the window as Cancel.
int16_t RunSubDialog(const char *name, DLGPROC procedure) {
    int16_t status = DialogBox(State().instance, name, Main().window, procedure);
    if (status == -1) CloseMainWindow(2);
    return status;
}

// The title list of the selected category again, from its first page.
void ReloadTitlesFromFirstPage() {
    MainWindowState &m = Main();
    // The old page bounds belong to the list before the change, so paging starts again forward
    // from record 1.
    m.direction = 1;
    m.firstRecord = m.lastRecord = 1;
    SetFocus(GetDlgItem(m.window, kCategoryBar));
    LoadTitleList();
}

// The window closes with 1 when a form is opened from the search, and with 2 for Cancel, Exit or a
// sub-dialog that could not run, so the two outcomes can be told apart by the dialog's result.
void Command(HWND window, uint16_t id, LPARAM lParam) {
    switch (id) {
    case IDOK: OpenCommand(); break;
    case IDCANCEL:
    case kCmdExit: CloseMainWindow(2); break;
    case kHelpButton: errorbox::ShowHelp(window, 0, 0, 3); break;
    case kFormInfoButton:
        // Records count from 0, so 0 is a valid selection and only the -1 for no selection is
        // turned away.
        if (SelectedTitleRecord() >= 0) RunSubDialog(kFormInfoTemplate.name, FormInfoProc);
        break;
    // The list box's notification code is in the high word of lParam; the low word holds its
    // window handle.
    case kTitleList: TitleListNotified(HIWORD(lParam)); break;
    case kCmdOpenFromSearch: CloseMainWindow(1); break;
    case kCmdSearch:
        if (RunSubDialog(kSearchSelectTemplate.name, SearchSelectProc) == 1)
            RunSubDialog(kSearchDisplayTemplate.name, SearchDisplayProc);
        break;
    case kCmdSort:
        if (RunSubDialog(kSortTemplate.name, SortProc) == 1) SetFocus(GetDlgItem(window, kCategoryBar));
        break;
    case kCmdAbout: RunSubDialog(kAboutTemplate.name, AboutProc); break;
    case kCmdUpdate:
        // The column is where the user goes on from after the categories were reloaded.
        if (RunSubDialog(kUpdateTemplate.name, UpdateProc) == 1) SetFocus(GetDlgItem(window, kCategoryBar));
        break;
    case kCmdPrintList: RunSubDialog(kPrintTemplate.name, PrintListProc); break;
    case kCmdLock: RunSubDialog(kLockTemplate.name, LockProc); break;
    case kCmdUnlock: RunSubDialog(kUnlockTemplate.name, UnlockProc); break;
    case kCmdDelete:
    case kCmdUndelete:
        if (RunSubDialog(id == kCmdDelete ? kDeleteTemplate.name : kUndeleteTemplate.name,
                         id == kCmdDelete ? DeleteProc : UndeleteProc) == 1)
            ReloadTitlesFromFirstPage();
        break;
    case kCmdAddCategory: RunSubDialog(kAddCategoryTemplate.name, AddCategoryProc); break;
    case kCmdRemoveCategory: RunSubDialog(kRemoveCategoryTemplate.name, RemoveCategoryProc); break;
    case kCmdChangeIcon: ChangeCategoryIcon(window); break;
    case kCmdAddForm: RunSubDialog(kAddFormTemplate.name, AddFormProc); break;
    case kCmdRemoveForm:
        if (RunSubDialog(kRemoveFormTemplate.name, RemoveFormProc) == 1) ReloadTitlesFromFirstPage();
        break;
    default:
        break;
    }
}

}  // namespace

MainWindowState &Main() {
    // Created at the first call and shared by the whole library, so there is room for one main
    // window at a time.
    static MainWindowState state;
    return state;
}

void ResetAfterTableChange() {
    MainWindowState &m = Main();
    // Zero is valid for any number of categories, even none, whereas the old top and selection
    // could lie beyond the end of a shortened table.
    m.top = m.selected = 0;
    LoadCategories();
    HWND list = GetDlgItem(m.window, kTitleList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    // The count goes to 0 together with the list box, so that titleMap entries of the old table no
    // longer count as titles.
    m.titleCount = 0;
    EnableWindow(GetDlgItem(m.window, kFormInfoButton), false);
    RefreshCategoryColumn();
}

// Can be called from whatever stage start-up reached, since the cache, the registration and the
// bar's procedure are each tested first and cleared once undone. The image service is released
// before FreeHost because the call goes through m.host, and the bar gets its own procedure back
// before EndDialog ends the window.
void CloseMainWindow(int16_t code) {
    MainWindowState &m = Main();
    if (m.cacheBlock) {
        GlobalUnlock(m.cacheBlock);
        GlobalFree(m.cacheBlock);
        m.cacheBlock = 0;
        m.cache = nullptr;
    }
    if (m.registered) HostImageService(m.host, 1, kRelease, State().instance, nullptr);
    m.registered = false;
    if (m.savedBarProc) SubclassWindow(GetDlgItem(m.window, kCategoryBar), m.savedBarProc);
    m.savedBarProc = nullptr;
    FreeHost(m.host);
    m.host = 0;
    CloseTable();
    EndDialog(m.window, code);
}

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::MainWindowProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // StartUp's result can be dropped here, because it has already closed the window when it gives
    // false.
    case WM_INITDIALOG: StartUp(dialog); return 1;
    case WM_PAINT: Paint(dialog); return 1;
    case WM_COMMAND: Command(dialog, wParam, lParam); return 1;
    case WM_VSCROLL: MoveSelection(wParam, int16_t(LOWORD(lParam))); return 1;
    // The casts keep the sign: a client position of -3 arrives as 65533 in its 16-bit word and
    // becomes -3 again.
    case WM_LBUTTONDOWN: ClickAt(POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))}); return 1;
    // The first press of a double click has already come as WM_LBUTTONDOWN, so ClickAt has run
    // before the titles are loaded.
    case WM_LBUTTONDBLCLK: LoadTitleList(); return 1;
    default: return 0;
    }
}
