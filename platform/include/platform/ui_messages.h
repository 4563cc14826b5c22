// Window message numbers and the packing of their w and l, the dialogs' standard command
// ids, and the notification codes carried by commands and notifications.
#pragma once

#include <cstdint>

#include "platform/ui_geometry.h"

namespace plx {

inline constexpr unsigned kMsgActivate = 0x0006;  // w: 1 active (2 by a tap), 0 inactive
inline constexpr unsigned kMsgPaint = 0x000F;
inline constexpr unsigned kMsgClose = 0x0010;
inline constexpr unsigned kMsgNotify = 0x004E;       // w: id | code << 16; l: item
inline constexpr unsigned kMsgContextMenu = 0x007B;  // l: x | y << 16, screen pixels
inline constexpr unsigned kMsgKeyDown = 0x0100;      // w: key code; l: 1 when repeated
inline constexpr unsigned kMsgKeyUp = 0x0101;        // w: key code
inline constexpr unsigned kMsgChar = 0x0102;         // w: character
inline constexpr unsigned kMsgInitDialog = 0x0110;
inline constexpr unsigned kMsgCommand = 0x0111;        // w: id | code << 16
inline constexpr unsigned kMsgTimer = 0x0113;          // w: timer id
inline constexpr unsigned kMsgInitMenuPopup = 0x0117;  // w: the popup's handle
inline constexpr unsigned kMsgLButtonDown = 0x0201;    // l: x | y << 16, client pixels
inline constexpr unsigned kMsgLButtonUp = 0x0202;
inline constexpr unsigned kMsgLButtonDblClk = 0x0203;
inline constexpr unsigned kMsgHotKey = 0x0312;  // w: hot-key id; l: modifiers | key << 16
inline constexpr unsigned kMsgUser = 0x0400;    // the programs' own messages start here
inline constexpr unsigned kMsgApp = 0x8000;

inline constexpr std::uintptr_t MakeCommandW(int id, int code) {
  return static_cast<std::uintptr_t>((id & 0xFFFF) | ((code & 0xFFFF) << 16));
}
inline constexpr std::intptr_t MakePointL(int x, int y) {
  return static_cast<std::intptr_t>((x & 0xFFFF) | ((y & 0xFFFF) << 16));
}
inline constexpr Point PointFromL(std::intptr_t l) {
  return Point{static_cast<std::int16_t>(l & 0xFFFF),
               static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}

// Command ids of the dialogs' standard buttons and the title-bar OK.
inline constexpr int kCommandOk = 1;
inline constexpr int kCommandCancel = 2;

// Notification codes carried by commands (OnCommand) and notifications (OnNotify).
inline constexpr int kNotifyClicked = 0;         // buttons, check boxes, pictures
inline constexpr int kNotifyDoubleClicked = 5;   // buttons
inline constexpr int kNotifySelChange = 1;       // drop-down list: item = new selection
inline constexpr int kNotifyEditChange = 0x300;  // edit: text changed by the user
inline constexpr int kNotifyItemChanged = 100;   // list view: item = row now selected
inline constexpr int kNotifyItemClick = 101;     // list view: item = row tapped (-1 none)
inline constexpr int kNotifyItemDoubleClick = 102;
inline constexpr int kNotifyColumnClick = 103;      // list view: item = column
inline constexpr int kNotifyPositionChanged = 110;  // track bar: item = position
inline constexpr int kNotifyDateChanged = 120;      // month calendar
inline constexpr int kNotifyHtmlLink = 130;         // HTML viewer: see OnHtmlLink

}  // namespace plx
