// Drawing: device contexts, fonts, text, rectangles and bitmaps, over cairo.
//
// A device context draws into a window (its client area on the virtual screen, clipped to what
// of the window is visible) or into a memory bitmap selected into a memory context. Coordinates
// are pixels (the text mapping mode) moved by the window and viewport origins. GDI objects (fonts,
// brushes, bitmaps) and contexts are 16-bit handles; every one a program creates it deletes.
#pragma once
#include <cstdint>

#include "platform/api.h"
#include "platform/ui/user.h"

namespace plat {

using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HFONT = uint16_t;
using HBITMAP = uint16_t;

// ---- contexts -------------------------------------------------------------------------------

struct PAINTSTRUCT {
    HDC hdc = 0;
    bool erase = false;
    RECT paint;  // the bounds of the update region, client pixels
};
// The context of a window's client area; release it with ReleaseDC.
VELPLAT_API HDC GetDC(HWND window);
VELPLAT_API int ReleaseDC(HWND window, HDC dc);
// Starts painting: the context is clipped to the update region, which becomes valid; the
// background is erased first (WM_ERASEBKGND) when the invalidation asked for it.
VELPLAT_API HDC BeginPaint(HWND window, PAINTSTRUCT *paint);
VELPLAT_API void EndPaint(HWND window, const PAINTSTRUCT *paint);
// A memory context compatible with `dc` (or the display), with a 1 x 1 bitmap selected.
VELPLAT_API HDC CreateCompatibleDC(HDC dc);
VELPLAT_API bool DeleteDC(HDC dc);
VELPLAT_API int SaveDC(HDC dc);
VELPLAT_API bool RestoreDC(HDC dc, int saved);  // -1: the last saved

inline constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12,
                     PLANES = 14, NUMCOLORS = 24, ASPECTX = 40, ASPECTY = 42, LOGPIXELSX = 88,
                     LOGPIXELSY = 90;
VELPLAT_API int GetDeviceCaps(HDC dc, int index);

// Mapping: device = (logical - window origin) + viewport origin.
inline constexpr int MM_TEXT = 1;
VELPLAT_API int SetMapMode(HDC dc, int mode);  // only MM_TEXT; gives the previous mode
VELPLAT_API int GetMapMode(HDC dc);
VELPLAT_API void SetWindowOrg(HDC dc, int x, int y);
VELPLAT_API void SetViewportOrg(HDC dc, int x, int y);
VELPLAT_API bool DPtoLP(HDC dc, POINT *points, int count);
VELPLAT_API bool LPtoDP(HDC dc, POINT *points, int count);

// ---- objects (brushes, pens, fonts, bitmaps) --------------------------------------------------------------------------------

inline constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3,
                     BLACK_BRUSH = 4, NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
                     SYSTEM_FONT = 13, ANSI_VAR_FONT = 12, ANSI_FIXED_FONT = 11;
VELPLAT_API HGDIOBJ GetStockObject(int index);
// Gives the object of the same kind it replaces (0 on failure).
VELPLAT_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects and objects selected into a context are not deleted (false).
VELPLAT_API bool DeleteObject(HGDIOBJ object);
VELPLAT_API HBRUSH CreateSolidBrush(COLORREF color);
inline constexpr int PS_SOLID = 0, PS_NULL = 5;  // other styles draw solid
VELPLAT_API HGDIOBJ CreatePen(int style, int width, COLORREF color);
// The number of GDI objects and contexts a program holds (stock objects not counted).
VELPLAT_API int GdiObjectCount();

// ---- fonts ----------------------------------------------------------------------------------

inline constexpr int FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700;
inline constexpr uint8_t DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
inline constexpr uint8_t FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30,
                         FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50;
inline constexpr uint8_t ANSI_CHARSET = 0, DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1,
                         PROOF_QUALITY = 2;

struct LOGFONT {
    int16_t lfHeight = 0;  // > 0: cell height; < 0: character height; 0: the default
    int16_t lfWidth = 0;   // average width; 0: as the face has it
    int16_t lfEscapement = 0, lfOrientation = 0;
    int16_t lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = ANSI_CHARSET;
    uint8_t lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = DEFAULT_QUALITY;
    uint8_t lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    char lfFaceName[32] = {};
};
// "Helv", the Swiss family and the default are DejaVu Sans; fixed pitch, the modern family and
// "Courier" are DejaVu Sans Mono; the Roman family and "Tms Rmn" are DejaVu Serif.
VELPLAT_API HFONT CreateFontIndirect(const LOGFONT *font);
VELPLAT_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                             uint8_t italic, uint8_t underline, uint8_t strikeOut,
                             uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision,
                             uint8_t quality, uint8_t pitchAndFamily, const char *face);

struct TEXTMETRIC {
    int16_t tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading;
    int16_t tmAveCharWidth, tmMaxCharWidth, tmWeight;
    uint8_t tmItalic, tmUnderlined, tmStruckOut, tmFirstChar, tmLastChar, tmDefaultChar,
        tmBreakChar, tmPitchAndFamily, tmCharSet;
    int16_t tmOverhang, tmDigitizedAspectX, tmDigitizedAspectY;
};
VELPLAT_API bool GetTextMetrics(HDC dc, TEXTMETRIC *metrics);
// Low word the width, high word the height of the text in the selected font.
VELPLAT_API uint32_t GetTextExtent(HDC dc, const char *text, int count);

// ---- text -----------------------------------------------------------------------------------

inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
VELPLAT_API COLORREF SetTextColor(HDC dc, COLORREF color);
VELPLAT_API COLORREF GetTextColor(HDC dc);
VELPLAT_API COLORREF SetBkColor(HDC dc, COLORREF color);
VELPLAT_API COLORREF GetBkColor(HDC dc);
VELPLAT_API int SetBkMode(HDC dc, int mode);
VELPLAT_API int GetBkMode(HDC dc);
// Text with its top left corner at x, y; count -1: up to the NUL.
VELPLAT_API bool TextOut(HDC dc, int x, int y, const char *text, int count);

inline constexpr uint16_t DT_TOP = 0x0000, DT_LEFT = 0x0000, DT_CENTER = 0x0001,
                          DT_RIGHT = 0x0002, DT_VCENTER = 0x0004, DT_BOTTOM = 0x0008,
                          DT_WORDBREAK = 0x0010, DT_SINGLELINE = 0x0020, DT_EXPANDTABS = 0x0040,
                          DT_NOCLIP = 0x0100, DT_CALCRECT = 0x0400, DT_NOPREFIX = 0x0800;
// Draws text in a rectangle; gives the height drawn. "&" marks the next character (underlined)
// and "&&" draws one ampersand, unless DT_NOPREFIX. DT_CALCRECT only measures: the rectangle's
// bottom (and, for one line, right) edge is set to fit the text.
VELPLAT_API int DrawText(HDC dc, const char *text, int count, RECT *rect, uint16_t format);

// ---- rectangles and pixels ------------------------------------------------------------------

VELPLAT_API int FillRect(HDC dc, const RECT *rect, HBRUSH brush);
VELPLAT_API int FrameRect(HDC dc, const RECT *rect, HBRUSH brush);  // one pixel wide
VELPLAT_API void InvertRect(HDC dc, const RECT *rect);
VELPLAT_API COLORREF GetPixel(HDC dc, int x, int y);  // 0xFFFFFFFF outside
VELPLAT_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
VELPLAT_API bool MoveTo(HDC dc, int x, int y);
VELPLAT_API bool LineTo(HDC dc, int x, int y);  // in the selected pen (default: black, 1 pixel)
// Filled with the selected brush and framed with the selected pen, inside the rectangle.
VELPLAT_API bool Rectangle(HDC dc, int left, int top, int right, int bottom);

// ---- bitmaps --------------------------------------------------------------------------------

// The display's bitmaps are 32 bits a pixel, one plane, rows of 4 x width bytes: blue, green,
// red and an unused byte.
struct BITMAP {
    int16_t bmType, bmWidth, bmHeight, bmWidthBytes;
    uint8_t bmPlanes, bmBitsPixel;
    void *bmBits;
};
VELPLAT_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Only 1 plane of 32 bits a pixel is made; `bits` (may be null) fills it.
VELPLAT_API HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel,
                                 const void *bits);
// For a bitmap fills a BITMAP (bmBits null); gives the bytes written.
VELPLAT_API int GetObject(HGDIOBJ object, int size, void *buffer);
VELPLAT_API int32_t GetBitmapBits(HBITMAP bitmap, int32_t count, void *bits);
VELPLAT_API int32_t SetBitmapBits(HBITMAP bitmap, uint32_t count, const void *bits);

inline constexpr uint32_t SRCCOPY = 0x00CC0020, SRCINVERT = 0x00660046, SRCAND = 0x008800C6,
                          SRCPAINT = 0x00EE0086, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042,
                          WHITENESS = 0x00FF0062;
VELPLAT_API bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source,
                        int sourceX, int sourceY, uint32_t rop);
VELPLAT_API bool PatBlt(HDC dc, int x, int y, int width, int height, uint32_t rop);
// Copies a source rectangle into a destination rectangle of another size (nearest pixel).
VELPLAT_API bool StretchBlt(HDC destination, int x, int y, int width, int height, HDC source,
                            int sourceX, int sourceY, int sourceWidth, int sourceHeight, uint32_t rop);

// ---- the system's colours ---------------------------------------------------------------------

// The colours the platform paints with: dialogs and buttons are COLOR_BTNFACE, edits and lists
// COLOR_WINDOW.
inline constexpr int COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
                     COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_WINDOWTEXT = 8,
                     COLOR_CAPTIONTEXT = 9, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
                     COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17,
                     COLOR_BTNTEXT = 18;
VELPLAT_API COLORREF GetSysColor(int index);

}  // namespace plat
