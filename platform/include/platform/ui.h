// Windows, dialogs and controls of the handheld's window system.
//
// A program describes its screens in resource tables (Resources: strings, dialog
// templates, menus, bitmaps) and subclasses Dialog (or Window) for each screen. The
// platform creates the controls of a template, delivers messages to the window's
// OnMessage, whose default sends them on to the typed handlers (OnCommand, OnTimer,
// OnKeyDown, ...), and runs modal loops.
//
// Threads: every call here is for the user-interface thread, except Ui::PostMessage,
// which any thread may call.
//
// Coordinates are logical screen pixels (the handheld's 240 x 320, 320 x 320 or
// 240 x 240); a window's client coordinates start at its own top-left corner; the
// screen's top 26 pixels are the shell's top bar, a menu bar takes the bottom 26.
// Dialogs are placed full screen below the top bar unless their template says otherwise.
//
// Windows of other programs of the device are reached by handle through FindWindow,
// SendMessage and PostMessage. Only the messages the programs exchange cross, and only
// with the numbers they carry (never a pointer): any other message to a window of another
// program is not delivered (SendMessage gives 0, PostMessage false), whichever side sends it.
//
// A program's main starts the window system once (WindowSystem::Start,
// ui_window_system.h) and reaches everything else through the Platform context.
//
// The layer's headers hold one concern each; this one includes them all:
//   ui_geometry.h        points, sizes, rectangles
//   ui_painter.h         colours, fonts, images and the painter
//   ui_messages.h        message numbers, command ids, notification codes
//   ui_controls.h        the controls
//   ui_resources.h       resource tables and menus
//   ui_window.h          windows, dialogs and Ui
//   ui_window_system.h   starting the window system
//   window_handle.h      WindowHandle
#pragma once

#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/ui_controls.h"
#include "platform/ui_geometry.h"
#include "platform/ui_messages.h"
#include "platform/ui_painter.h"
#include "platform/ui_resources.h"
#include "platform/ui_window.h"
#include "platform/ui_window_system.h"
#include "platform/window_handle.h"
