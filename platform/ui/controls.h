// The built-in controls: styles, messages and notifications.
//
// A control tells its parent what the user did with WM_COMMAND: wParam its id, lParam
// MAKELPARAM(control window, notification code). Notifications come from what the user does
// (mouse, keyboard, a script acting as the user), not from the messages a program sends, except
// EN_CHANGE, which follows every change of an edit's text.
#pragma once
#include <cstdint>

#include "platform/ui/user.h"

namespace plat {

// ---- static ("STATIC") --------------------------------------------------------------------------
inline constexpr uint32_t SS_LEFT = 0x00, SS_CENTER = 0x01, SS_RIGHT = 0x02, SS_ICON = 0x03,
                          SS_BLACKRECT = 0x04, SS_GRAYRECT = 0x05, SS_WHITERECT = 0x06,
                          SS_BLACKFRAME = 0x07, SS_GRAYFRAME = 0x08, SS_WHITEFRAME = 0x09,
                          SS_SIMPLE = 0x0B, SS_LEFTNOWORDWRAP = 0x0C, SS_TYPEMASK = 0x1F,
                          SS_NOPREFIX = 0x80;

// ---- button ("BUTTON") --------------------------------------------------------------------------
inline constexpr uint32_t BS_PUSHBUTTON = 0x00, BS_DEFPUSHBUTTON = 0x01, BS_CHECKBOX = 0x02,
                          BS_AUTOCHECKBOX = 0x03, BS_RADIOBUTTON = 0x04, BS_3STATE = 0x05,
                          BS_AUTO3STATE = 0x06, BS_GROUPBOX = 0x07, BS_AUTORADIOBUTTON = 0x09,
                          BS_TYPEMASK = 0x0F, BS_LEFTTEXT = 0x20;
inline constexpr uint16_t BM_GETCHECK = WM_USER + 0, BM_SETCHECK = WM_USER + 1,
                          BM_GETSTATE = WM_USER + 2, BM_SETSTATE = WM_USER + 3,
                          BM_SETSTYLE = WM_USER + 4,
                          BM_CLICK = WM_USER + 5;  // presses the button as the user would
inline constexpr uint16_t BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2,
                          BST_PUSHED = 4, BST_FOCUS = 8;
inline constexpr uint16_t BN_CLICKED = 0, BN_DOUBLECLICKED = 5;

// ---- edit ("EDIT") ------------------------------------------------------------------------------
inline constexpr uint32_t ES_LEFT = 0x0000, ES_CENTER = 0x0001, ES_RIGHT = 0x0002,
                          ES_MULTILINE = 0x0004, ES_UPPERCASE = 0x0008, ES_LOWERCASE = 0x0010,
                          ES_PASSWORD = 0x0020, ES_AUTOHSCROLL = 0x0080, ES_READONLY = 0x0800;
// EM_GETSEL gives MAKELPARAM(start, end); EM_SETSEL takes lParam MAKELPARAM(start, end)
// (end 0xFFFF: to the end). EM_LIMITTEXT takes the limit in wParam (0: the default 30000).
inline constexpr uint16_t EM_GETSEL = WM_USER + 0, EM_SETSEL = WM_USER + 1,
                          EM_REPLACESEL = WM_USER + 18, EM_LIMITTEXT = WM_USER + 21,
                          EM_GETMODIFY = WM_USER + 8, EM_SETMODIFY = WM_USER + 9;
inline constexpr uint16_t EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300,
                          EN_UPDATE = 0x0400, EN_MAXTEXT = 0x0501;

// ---- list box ("LISTBOX") -----------------------------------------------------------------------
inline constexpr uint32_t LBS_NOTIFY = 0x0001, LBS_SORT = 0x0002, LBS_NOREDRAW = 0x0004,
                          LBS_MULTIPLESEL = 0x0008, LBS_USETABSTOPS = 0x0080,
                          LBS_NOINTEGRALHEIGHT = 0x0100, LBS_STANDARD = 0x00A00003;
// Without LBS_NOINTEGRALHEIGHT a list shows only whole items: when it is made, resized or given
// another font, its height is cut down to a whole number of items (a list lower than one item
// keeps its height).
inline constexpr uint16_t LB_ADDSTRING = WM_USER + 1,     // lParam: text; gives the index
    LB_INSERTSTRING = WM_USER + 2,                        // wParam: index (0xFFFF: the end)
    LB_DELETESTRING = WM_USER + 3,                        // gives the count left
    LB_RESETCONTENT = WM_USER + 5,
    LB_SETSEL = WM_USER + 6,       // multiple: wParam select, lParam index (-1: every item)
    LB_SETCURSEL = WM_USER + 7,    // single: wParam index (0xFFFF: none)
    LB_GETSEL = WM_USER + 8,       // wParam index; gives >0 when selected
    LB_GETCURSEL = WM_USER + 9,    // single: the selection; multiple: the focused item
    LB_GETTEXT = WM_USER + 10,     // wParam index, lParam buffer; gives the length
    LB_GETTEXTLEN = WM_USER + 11,
    LB_GETCOUNT = WM_USER + 12,
    LB_SELECTSTRING = WM_USER + 13,  // prefix search as LB_FINDSTRING, then select (single)
    LB_GETTOPINDEX = WM_USER + 15,
    LB_FINDSTRING = WM_USER + 16,  // wParam: start after this index (0xFFFF: from the top),
                                   // lParam: prefix; case-insensitive, wraps around
    LB_GETSELCOUNT = WM_USER + 17,
    LB_GETSELITEMS = WM_USER + 18,  // wParam max, lParam int16_t*; gives the number written
    LB_SETTABSTOPS = WM_USER + 19,  // wParam count, lParam int16_t* in dialog units
    LB_SETTOPINDEX = WM_USER + 24,
    LB_GETITEMDATA = WM_USER + 26, LB_SETITEMDATA = WM_USER + 27,
    LB_SELITEMRANGE = WM_USER + 28,  // wParam select, lParam MAKELPARAM(first, last)
    LB_FINDSTRINGEXACT = WM_USER + 35;
inline constexpr int16_t LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2;
inline constexpr uint16_t LBN_ERRSPACE = 0xFFFE, LBN_SELCHANGE = 1, LBN_DBLCLK = 2,
                          LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5;
// The most items one list holds; an insert beyond it gives LB_ERRSPACE.
inline constexpr int kListBoxMaxItems = 5000;

// ---- scroll bar ("SCROLLBAR") -------------------------------------------------------------------
// The bar does not move itself: it sends WM_VSCROLL (or WM_HSCROLL) to its parent with a request
// and the parent sets the new position. Arrow, page, Home and End keys on a focused bar become
// requests too.
inline constexpr uint32_t SBS_HORZ = 0x0000, SBS_VERT = 0x0001;
inline constexpr uint16_t SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3,
                          SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7,
                          SB_ENDSCROLL = 8;
inline constexpr int SB_CTL = 2;  // the bar is the control itself
VELPLAT_API int SetScrollPos(HWND bar, int which, int position, bool redraw);
VELPLAT_API int GetScrollPos(HWND bar, int which);
VELPLAT_API void SetScrollRange(HWND bar, int which, int minimum, int maximum, bool redraw);
VELPLAT_API void GetScrollRange(HWND bar, int which, int *minimum, int *maximum);

// ---- the answers to WM_GETDLGCODE ---------------------------------------------------------------
inline constexpr uint16_t DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002,
                          DLGC_WANTALLKEYS = 0x0004, DLGC_WANTMESSAGE = 0x0004,
                          DLGC_HASSETSEL = 0x0008, DLGC_DEFPUSHBUTTON = 0x0010,
                          DLGC_UNDEFPUSHBUTTON = 0x0020, DLGC_RADIOBUTTON = 0x0040,
                          DLGC_WANTCHARS = 0x0080, DLGC_STATIC = 0x0100, DLGC_BUTTON = 0x2000;

}  // namespace plat
