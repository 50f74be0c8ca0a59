// The window layer's plain numbers: dialog result ids, message kinds,
// notification codes, scroll codes, key codes and flags, style bits and
// text-drawing flags. The values follow the classic desktop conventions so
// that code written from a message-map description reads the same; they are
// the layer's own and never reach the operating system.
#pragma once

#include <cstdint>

namespace wyl {

// An opaque native window handle (the layer's widget). Both copies of the
// layer (the program's and the engine library's) can wrap a handle the other
// made, because the toolkit underneath is one shared library.
using NativeHandle = void*;

// ---- Dialog and message-box result ids --------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

// ---- Message numbers ---------------------------------------------------------
// Send/Post with one of these reaches the matching handler; any other number
// reaches OnMessage. Private messages of the program start at kMsgUser.
namespace msg {
constexpr int kClose = 0x0010;    // OnClose
constexpr int kTimer = 0x0113;    // w = timer id                      -> OnTimer
// The sender of a command or scroll travels as its NativeHandle and is
// resolved when the message is served: null when it was destroyed meanwhile
// (or belongs to the other copy of the layer).
constexpr int kCommand = 0x0111;  // w = PackWParam(id, code), l = sender handle -> OnCommand
constexpr int kHScroll = 0x0114;  // w = PackWParam(code, pos), l = sender handle -> OnScroll
constexpr int kVScroll = 0x0115;  // w = PackWParam(code, pos), l = sender handle -> OnScroll
constexpr int kNotify = 0x004E;   // w = id, l = code                  -> OnNotify
constexpr int kUser = 0x0400;
// Two 32-bit values in one message argument (low, high).
constexpr intptr_t PackWParam(int low, int high) {
  return static_cast<intptr_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                               static_cast<uint32_t>(low));
}
constexpr int LowPart(intptr_t w) { return static_cast<int32_t>(static_cast<uint64_t>(w) & 0xFFFFFFFFu); }
constexpr int HighPart(intptr_t w) { return static_cast<int32_t>(static_cast<uint64_t>(w) >> 32); }
}  // namespace msg

// ---- Notification codes (OnCommand code / OnNotify code) ---------------------
constexpr int BN_CLICKED = 0;
constexpr int BN_DOUBLECLICKED = 5;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;
constexpr int EN_RETURN = 0x0301;  // Enter in a single-line edit (the layer's own)
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;
constexpr int CBN_SELENDOK = 9;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int TCN_SELCHANGE = -551;
constexpr int TCN_SELCHANGING = -552;

// ---- Scroll codes (OnScroll code) ---------------------------------------------
// Scroll bars, sliders and spins report with these; the thumb codes carry pos.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr int TB_LINEUP = 0;
constexpr int TB_LINEDOWN = 1;
constexpr int TB_PAGEUP = 2;
constexpr int TB_PAGEDOWN = 3;
constexpr int TB_THUMBPOSITION = 4;
constexpr int TB_THUMBTRACK = 5;
constexpr int TB_TOP = 6;
constexpr int TB_BOTTOM = 7;
constexpr int TB_ENDTRACK = 8;

enum class Orientation { Horizontal, Vertical };

// ---- Mouse and key flags (the `keys` argument of mouse handlers) -------------
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;
constexpr unsigned MK_ALT = 0x0020;  // the layer's own: Alt held during a mouse event

enum class MouseButton { Left, Right, Middle };

// ---- Key codes (OnKeyDown / OnKeyUp) -------------------------------------------
// Letters and digits are their upper-case ASCII codes ('A', '0').
namespace vk {
constexpr int kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11,
              kMenu = 0x12, kPause = 0x13, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21,
              kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
              kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF2 = 0x71, kF3 = 0x72,
              kF4 = 0x73, kF5 = 0x74, kF6 = 0x75, kF7 = 0x76, kF8 = 0x77, kF9 = 0x78,
              kF10 = 0x79, kF11 = 0x7A, kF12 = 0x7B, kAdd = 0x6B, kSubtract = 0x6D,
              kOemPlus = 0xBB, kOemMinus = 0xBD;
}  // namespace vk

// ---- Window style bits (Create and dialog templates) --------------------------
namespace ws {
constexpr uint32_t kChild = 0x0001;        // a child window (default when a parent is given)
constexpr uint32_t kPopup = 0x0002;        // a top-level window without system frame
constexpr uint32_t kOverlapped = 0x0004;   // a top-level window with the system frame
constexpr uint32_t kVisible = 0x0008;      // shown at creation
constexpr uint32_t kDisabled = 0x0010;     // disabled at creation
constexpr uint32_t kBorder = 0x0020;       // a thin frame
constexpr uint32_t kClientEdge = 0x0040;   // a sunken edge (edits of templates)
constexpr uint32_t kTabStop = 0x0080;
constexpr uint32_t kGroup = 0x0100;        // starts a radio group
constexpr uint32_t kVScroll = 0x0200;
constexpr uint32_t kHScroll = 0x0400;
constexpr uint32_t kTransparentToMouse = 0x0800;  // clicks pass to what lies below
constexpr uint32_t kToolWindow = 0x1000;   // top-level helper that never takes focus
constexpr uint32_t kStayOnTop = 0x2000;
constexpr uint32_t kHidden = 0x4000;       // dialog templates: not shown at creation
// Kind-specific bits (same values mean different things for different kinds).
constexpr uint32_t kDefaultButton = 0x00010000;  // push button: the dialog's default
constexpr uint32_t kFlat = 0x00020000;           // button: flat look
constexpr uint32_t kOwnerDraw = 0x00040000;      // control drawn by its OnPaint / OnDrawItem
constexpr uint32_t kThreeState = 0x00080000;     // check box
constexpr uint32_t kPushLike = 0x00100000;       // check/radio that looks like a button
constexpr uint32_t kMultiLine = 0x00010000;      // edit
constexpr uint32_t kReadOnly = 0x00020000;       // edit
constexpr uint32_t kNumber = 0x00080000;         // edit: digits only
constexpr uint32_t kPassword = 0x00100000;       // edit
constexpr uint32_t kWantReturn = 0x00200000;     // multi-line edit takes Enter
constexpr uint32_t kDropDownList = 0x00010000;   // combo box: list only (default)
constexpr uint32_t kDropDown = 0x00020000;       // combo box: editable
constexpr uint32_t kSimple = 0x00080000;         // combo box: list always shown
constexpr uint32_t kSort = 0x00100000;           // combo and list box
constexpr uint32_t kMultiSelect = 0x00200000;    // list box
constexpr uint32_t kVertical = 0x00010000;       // slider, scroll bar, spin, progress
constexpr uint32_t kNoTicks = 0x00020000;        // slider
constexpr uint32_t kCenter = 0x00010000;         // static: centred text
constexpr uint32_t kRight = 0x00020000;          // static: right-aligned text
constexpr uint32_t kPicture = 0x00080000;        // static: shows a bitmap
constexpr uint32_t kSunken = 0x00100000;         // static: sunken frame
}  // namespace ws

// ---- Text drawing flags (Dc::DrawText) -----------------------------------------
namespace dt {
constexpr unsigned kLeft = 0x0000;
constexpr unsigned kTop = 0x0000;
constexpr unsigned kCenter = 0x0001;
constexpr unsigned kRight = 0x0002;
constexpr unsigned kVCenter = 0x0004;
constexpr unsigned kBottom = 0x0008;
constexpr unsigned kWordBreak = 0x0010;
constexpr unsigned kSingleLine = 0x0020;
constexpr unsigned kNoClip = 0x0100;
constexpr unsigned kCalcRect = 0x0400;
constexpr unsigned kNoPrefix = 0x0800;
constexpr unsigned kPathEllipsis = 0x4000;
constexpr unsigned kEndEllipsis = 0x8000;
}  // namespace dt

// ---- Message-box flags -----------------------------------------------------------
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
constexpr unsigned MB_YESNOCANCEL = 0x0003;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_RETRYCANCEL = 0x0005;
constexpr unsigned MB_TYPEMASK = 0x000F;
constexpr unsigned MB_ICONERROR = 0x0010;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONWARNING = 0x0030;
constexpr unsigned MB_ICONINFORMATION = 0x0040;
constexpr unsigned MB_ICONMASK = 0x00F0;
constexpr unsigned MB_DEFBUTTON2 = 0x0100;
constexpr unsigned MB_DEFBUTTON3 = 0x0200;

}  // namespace wyl
