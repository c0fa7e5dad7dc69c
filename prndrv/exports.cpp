// VELPRN.DRV: the printer driver entry points, by name and by ordinal, and the mode dialog.
#include <cstring>
#include <type_traits>

#include "prndrv/prndrv.h"

using namespace plat;

namespace {

// Every entry point answers as a driver that draws nothing does.
constexpr uint32_t kNotDrawn = 0x80000000u;
// 0x8000 lies beyond the largest int16_t, 32767, so the cast turns it into -32768, the same 16
// bits read as a signed number.
constexpr int16_t kNoScan = static_cast<int16_t>(0x8000);

// Runs at compile time, where std::strcmp cannot be used. The loop stops at the first difference
// or at the end of a, so the strings match only when both stand at their terminator: "PIXEL"
// against "PIXELS" stops at zero against 'S' and fails. Neither pointer may be null.
constexpr bool SameName(const char *a, const char *b) {
    for (; *a && *a == *b; ++a, ++b) {}
    return *a == *b;
}

}  // namespace

extern "C" {
// The pair with the null name closes the list. The order matters as well as the numbers, because
// the check below compares this table with kPrinterEntries position by position.
VEL_EXPORT constexpr ModuleOrdinal VEL_ORDINALS[] = {
    {1, "BITBLT"},       {2, "COLORINFO"},      {3, "CONTROL"},      {4, "DISABLE"},      {5, "ENABLE"},
    {6, "ENUMDFONTS"},   {7, "ENUMOBJ"},        {8, "OUTPUT"},       {9, "PIXEL"},        {10, "REALIZEOBJECT"},
    {11, "STRBLT"},      {12, "SCANLR"},        {13, "DEVICEMODE"},  {14, "EXTTEXTOUT"},  {15, "GETCHARWIDTH"},
    {16, "DEVICEBITMAP"}, {17, "FASTBORDER"},   {18, "SETATTRIBUTE"}, {100, "DIALOGFN"},  {0, nullptr}};
// A null pointer ends this list too. DeviceMode asks for the template by its name, not through
// this pointer.
VEL_EXPORT const DialogTemplate *const VEL_DIALOGS[] = {&prndrv::kModeDialog, nullptr};
// The module's description, as a list of drivers shows it.
VEL_EXPORT constexpr char VEL_DESCRIPTION[] = "DDRV VelPrn";
}

// The ordinals are every printer driver's.
constexpr bool OrdinalsAreThePrinterEntries() {
    constexpr size_t n = sizeof kPrinterEntries / sizeof kPrinterEntries[0];
    // The extra element is the closing pair: 19 entries need a table of 20. Testing the sizes
    // first keeps the loop below from indexing past the end of VEL_ORDINALS.
    if (sizeof VEL_ORDINALS / sizeof VEL_ORDINALS[0] != n + 1) return false;
    for (size_t i = 0; i < n; ++i)
        if (VEL_ORDINALS[i].ordinal != kPrinterEntries[i].ordinal ||
            !SameName(VEL_ORDINALS[i].exportName, kPrinterEntries[i].name))
            return false;
    return true;
}
// A renumbered, renamed or moved entry stops the build here, before a caller that goes by ordinal
// could reach the wrong function.
static_assert(OrdinalsAreThePrinterEntries());
// The description is spelled out both here and in prndrv.h; a change to one has to be made in the
// other.
static_assert(SameName(VEL_DESCRIPTION, prndrv::kModuleDescription));

// The instance has to be stored before DEVICEMODE is called, since DeviceMode opens its dialog
// with it.
VEL_EXPORT int LIBMAIN(HINSTANCE instance) {
    prndrv::SetInstance(instance);
    return 0;
}

// The first pointer stays untyped because a call may want either the device information or a
// device block set up. The third and last arguments are not used.
VEL_EXPORT int16_t ENABLE(void *deviceOrInfo, uint16_t style, const char *, const char *outputName, const void *) {
    return prndrv::Enable(deviceOrInfo, style, outputName);
}
// The cast checks nothing: the caller has to pass the device block that ENABLE set up.
VEL_EXPORT int16_t DISABLE(void *device) { return prndrv::Disable(static_cast<prndrv::DeviceBlock *>(device)); }
VEL_EXPORT int16_t CONTROL(void *device, uint16_t escape, const void *inData, void *outData) {
    return prndrv::Control(static_cast<prndrv::DeviceBlock *>(device), escape, inData, outData);
}
VEL_EXPORT int16_t DEVICEMODE(HWND owner, HINSTANCE, const char *, const char *) { return prndrv::DeviceMode(owner); }
// DeviceMode hands ModeDialogProc to DialogBox directly; this forwarder gives the same procedure a
// name and ordinal 100 for callers outside the module.
VEL_EXPORT int16_t DIALOGFN(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return prndrv::ModeDialogProc(dialog, message, wParam, lParam);
}

// From here to SETATTRIBUTE the parameters are unnamed and unread, so no result depends on them
// and nothing is written through the pointers.
VEL_EXPORT int16_t BITBLT(void *, int16_t, int16_t, void *, int16_t, int16_t, int16_t, int16_t, uint32_t, void *,
                          void *) {
    return 0;
}
VEL_EXPORT uint32_t COLORINFO(void *, uint32_t, uint32_t *) { return 0; }
VEL_EXPORT int16_t ENUMDFONTS(void *, const char *, void *, void *) { return 0; }
VEL_EXPORT int16_t ENUMOBJ(void *, int16_t, void *, void *) { return 0; }
VEL_EXPORT int16_t OUTPUT(void *, int16_t, int16_t, POINT *, void *, void *, void *, RECT *) { return 0; }
VEL_EXPORT uint32_t PIXEL(void *, int16_t, int16_t, uint32_t, void *) { return kNotDrawn; }
VEL_EXPORT uint32_t REALIZEOBJECT(void *, int16_t, void *, void *, void *) { return 0; }
VEL_EXPORT uint32_t STRBLT(void *, int16_t, int16_t, RECT *, const char *, int16_t, void *, void *, void *) {
    return kNotDrawn;
}
// The result is 16 bits wide, so it needs its own constant: kNotDrawn cut down to its low 16 bits
// would be 0.
VEL_EXPORT int16_t SCANLR(void *, int16_t, int16_t, uint32_t, int16_t) { return kNoScan; }
VEL_EXPORT uint32_t EXTTEXTOUT(void *, int16_t, int16_t, RECT *, const char *, int16_t, void *, void *, void *,
                               int16_t *, RECT *, uint16_t) {
    return kNotDrawn;
}
VEL_EXPORT int16_t GETCHARWIDTH(void *, int16_t *, uint16_t, uint16_t, void *, void *, void *) { return 0; }
VEL_EXPORT int16_t DEVICEBITMAP(void *, int16_t, void *, uint8_t *) { return 0; }
VEL_EXPORT int16_t FASTBORDER(RECT *, uint16_t, uint16_t, uint32_t, void *, void *, void *, RECT *) { return 0; }
VEL_EXPORT int16_t SETATTRIBUTE(void *, int16_t, int16_t, int16_t) { return 0; }

// Each entry point has the platform's type for it.
static_assert(std::is_same_v<decltype(&ENABLE), ENABLEPROC>);
// The match must be exact. An int where the platform's type has int16_t, or a parameter too few,
// fails to compile instead of upsetting a call made through the platform's pointer type.
static_assert(std::is_same_v<decltype(&DISABLE), DISABLEPROC>);
static_assert(std::is_same_v<decltype(&CONTROL), CONTROLPROC>);
static_assert(std::is_same_v<decltype(&DEVICEMODE), DEVICEMODEPROC>);
static_assert(std::is_same_v<decltype(&DIALOGFN), DLGPROC>);
static_assert(std::is_same_v<decltype(&BITBLT), BITBLTPROC>);
static_assert(std::is_same_v<decltype(&COLORINFO), COLORINFOPROC>);
static_assert(std::is_same_v<decltype(&ENUMDFONTS), ENUMDFONTSPROC>);
static_assert(std::is_same_v<decltype(&ENUMOBJ), ENUMOBJPROC>);
static_assert(std::is_same_v<decltype(&OUTPUT), OUTPUTPROC>);
static_assert(std::is_same_v<decltype(&PIXEL), PIXELPROC>);
static_assert(std::is_same_v<decltype(&REALIZEOBJECT), REALIZEOBJECTPROC>);
static_assert(std::is_same_v<decltype(&STRBLT), STRBLTPROC>);
static_assert(std::is_same_v<decltype(&SCANLR), SCANLRPROC>);
static_assert(std::is_same_v<decltype(&EXTTEXTOUT), EXTTEXTOUTPROC>);
static_assert(std::is_same_v<decltype(&GETCHARWIDTH), GETCHARWIDTHPROC>);
static_assert(std::is_same_v<decltype(&DEVICEBITMAP), DEVICEBITMAPPROC>);
static_assert(std::is_same_v<decltype(&FASTBORDER), FASTBORDERPROC>);
static_assert(std::is_same_v<decltype(&SETATTRIBUTE), SETATTRIBUTEPROC>);
