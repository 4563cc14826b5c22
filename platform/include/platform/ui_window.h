// A program's top-level windows and the dialogs built from its templates, and Ui, the
// window system of one program: its resources, windows by handle (of any program of the
// device), messages, the event loop and the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/ui_controls.h"
#include "platform/ui_geometry.h"
#include "platform/ui_painter.h"
#include "platform/ui_resources.h"
#include "platform/window_handle.h"

namespace plx {

class Ui;

// Styles of a window created in code (Window::Create), combined with |.
inline constexpr unsigned kWindowTitleOk = 0x01;
inline constexpr unsigned kWindowHidden = 0x02;

// Flags of TrackPopupMenu.
inline constexpr unsigned kPopupReturnCommand = 0x01;  // return the command, send none

// A top-level window of the program on the handheld's screen. Subclasses override the
// handlers they need. Not copyable; destroying it destroys the window.
class Window {
 public:
  explicit Window(Ui& ui);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates a window in code with a title and a class name (FindWindow finds it by both),
  // at rect in screen pixels. False when it exists already.
  bool Create(std::u16string_view title, std::u16string_view className, const Rect& rect,
              unsigned style = 0, Window* owner = nullptr);
  // Destroys the window and its controls; the object stays usable for Create. Safe inside
  // the window's own handlers. The destructor destroys a window still open, but by then
  // a subclass's OnDestroy is no longer called: call Destroy first where that matters.
  void Destroy();
  bool IsCreated() const;
  // Device-wide handle; 0 before Create.
  WindowHandle handle() const;
  Ui& ui() const { return ui_; }

  void SetTitle(std::u16string_view title);
  std::u16string Title() const;
  std::u16string ClassName() const;
  // Shows OK in the top bar while this window is active.
  void SetTitleOk(bool shown);

  // Screen pixels.
  void Move(const Rect& rect);
  Rect WindowRect() const;
  // Client size as a rect at 0, 0.
  Rect ClientRect() const;
  void Show(bool shown);
  bool IsShown() const;
  void Enable(bool enabled);
  bool IsEnabled() const;
  void SetForeground();
  bool IsForeground() const;
  // Repaints the window (all of it, or rect) soon; Update repaints at once.
  void Invalidate();
  void Invalidate(const Rect& rect);
  void Update();

  // A timer by id: OnTimer(id) every ms milliseconds until KillTimer. Setting an
  // existing id restarts it.
  void SetTimer(int id, int ms);
  void KillTimer(int id);

  // Messages to this window: Post queues it, Send runs it now.
  void Post(unsigned message, std::uintptr_t w = 0, std::intptr_t l = 0);
  std::intptr_t Send(unsigned message, std::uintptr_t w = 0, std::intptr_t l = 0);

  // Controls by id; null when there is none (or not of that kind).
  Control* Item(int id) const;
  template <class T>
  T* ItemAs(int id) const {
    return dynamic_cast<T*>(Item(id));
  }
  // Creates a control in code; null when the id is taken.
  Control* CreateItem(const ControlTemplate& control);
  // Ids of the controls in creation order.
  std::vector<int> ItemIds() const;
  // Shorthands; an unknown id does nothing and reads as empty, false or 0.
  void SetItemText(int id, std::u16string_view text);
  std::u16string ItemText(int id) const;
  // The leading decimal number of the control's text (0 when it has none).
  int ItemInt(int id) const;
  void ShowItem(int id, bool shown);
  void EnableItem(int id, bool enabled);
  void CheckItem(int id, bool checked);
  bool IsItemChecked(int id) const;
  void FocusItem(int id);
  // The id of the control with the focus, 0 for none.
  int FocusedItem() const;

  // The bottom menu bar of soft keys: the top-level popups of a menu resource, whose
  // captions are the soft keys. Soft keys F1 and F2 open the left and right popup when the
  // window does not take them in OnKeyDown. False when the menu does not exist.
  bool SetMenuBar(int menuId);
  void RemoveMenuBar();
  void ShowMenuBar(bool shown);
  bool HasMenuBar() const;
  Menu* MenuBarMenu();

  // Shows a popup menu at a point in screen pixels and waits for the choice. Returns the
  // command chosen (0 when dismissed); sends it as a command unless kPopupReturnCommand.
  // The window first gets kMsgInitMenuPopup. A tap outside the menu closes it and goes on
  // to what lies under it.
  // Popup menus open inside the screen (moved in from the edges, upwards from a point near
  // the bottom); one too large for it gets a smaller font, texts cut short and, when still
  // too tall, pages: its last item "More..." opens the next page.
  int TrackPopupMenu(const Menu& popup, Point screenPoint, unsigned flags = 0);

  // Screen pixels to the window's client pixels and back.
  Point ScreenToClient(Point p) const;
  Point ClientToScreen(Point p) const;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 protected:
  // Every message of this window arrives here first. The default runs the typed handlers
  // below and returns what they give; an override passes the messages it does not take
  // to Window::OnMessage.
  virtual std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l);

  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  // A command from a control, a menu or the top bar: id and notification code.
  virtual void OnCommand(int id, int code);
  // Notifications of list views, track bars, calendars (kNotify*).
  virtual void OnNotify(int /*id*/, int /*code*/, int /*item*/) {}
  virtual void OnTimer(int /*id*/) {}
  // Keys reach the window before the focused control. Return true to take the key.
  virtual bool OnKeyDown(int /*key*/, bool /*repeated*/) { return false; }
  virtual bool OnKeyUp(int /*key*/) { return false; }
  virtual bool OnChar(char16_t /*c*/) { return false; }
  // A registered hot key while this window is the foreground window.
  virtual void OnHotKey(int /*id*/, unsigned /*modifiers*/, int /*key*/) {}
  // Paints the window's background; controls are drawn over it.
  virtual void OnPaint(Painter& /*painter*/) {}
  // Taps on the window outside its controls, in client pixels.
  virtual void OnLButtonDown(Point /*p*/) {}
  virtual void OnLButtonUp(Point /*p*/) {}
  virtual void OnLButtonDblClk(Point /*p*/) {}
  virtual void OnContextMenu(Point /*screenPoint*/) {}
  // Paints an owner-drawn control or list-view row. This and the HTML viewer's two
  // handlers are called directly, not through OnMessage.
  virtual void OnDrawItem(const DrawItem& /*item*/, Painter& /*painter*/) {}
  virtual void OnActivate(bool /*active*/, bool /*byTap*/) {}
  // The top bar's close request or kMsgClose; the default destroys the window.
  virtual void OnClose();
  // A tap on a link of an HTML viewer.
  virtual void OnHtmlLink(int /*id*/, const std::u16string& /*href*/) {}
  // An inline image of an HTML viewer: fill *image and return true to show it.
  virtual bool OnHtmlImage(int /*id*/, const std::u16string& /*source*/, Image* /*image*/) {
    return false;
  }

 private:
  friend struct WindowAccess;
  Ui& ui_;
  std::unique_ptr<Impl> impl_;
};

// A window built from a dialog template of the program's resources.
class Dialog : public Window {
 public:
  Dialog(Ui& ui, int templateId);
  ~Dialog() override;

  // Shows the dialog over owner (disabled meanwhile; null: the foreground window) and runs
  // until EndDialog; returns its result. -1 when the template does not exist; kIdCancel
  // when Ui::Quit ended the loop (and at once after a Quit).
  int DoModal(Window* owner = nullptr);
  // Shows the dialog without waiting. False when the template does not exist.
  bool CreateModeless(Window* owner = nullptr);
  // Ends the modal loop with result (or destroys a modeless dialog).
  void EndDialog(int result);
  int templateId() const { return templateId_; }
  bool IsModal() const { return modal_; }

 protected:
  // After the controls exist, before the dialog is first drawn.
  virtual bool OnInitDialog() { return true; }
  // Command 1 (OK, the title-bar OK) and 2 (Cancel); the defaults end the dialog.
  virtual void OnOk() { EndDialog(kIdOk); }
  virtual void OnCancel() { EndDialog(kIdCancel); }
  void OnCommand(int id, int code) override;
  void OnClose() override { OnCancel(); }
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override;

 private:
  bool Build(Window* owner);
  int templateId_;
  bool modal_ = false;
};

// ---------------------------------------------------------------------------------------
// The window system of one program

class Ui {
 public:
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  // The program's resources; kept by reference.
  void SetResources(const Resources* resources);
  const Resources* resources() const;
  std::u16string LoadString(int id) const;
  const DialogTemplate* FindDialog(int id) const;
  // An empty menu when the id does not exist.
  Menu LoadMenu(int id) const;
  // An empty image when the id does not exist.
  Image LoadBitmap(int id) const;

  // The first window with that class and title, in any process of the device; an empty
  // argument matches any. 0 when there is none.
  WindowHandle FindWindow(std::u16string_view className, std::u16string_view title);
  // Runs the message in the window's thread and returns its result (0 for no window).
  std::intptr_t SendMessage(WindowHandle window, unsigned message, std::uintptr_t w,
                            std::intptr_t l);
  // Queues the message; false when the window does not exist. Any thread.
  bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t w, std::intptr_t l);
  // A window of this program by handle; null for others.
  Window* FromHandle(WindowHandle window) const;
  WindowHandle ForegroundWindow() const;
  bool SetForegroundWindow(WindowHandle window);
  bool IsWindow(WindowHandle window);

  // Runs the event loop until Quit; returns Quit's code.
  int Run();
  // Ends Run and every modal loop.
  void Quit(int code);
  // Runs what is queued (messages, timers that are due) and returns.
  void ProcessEvents();
  // Closes an open popup menu as if it were dismissed (its TrackPopupMenu returns 0).
  void CloseMenus();
  bool IsMenuOpen() const;

  // The screen in logical pixels.
  const DeviceInfo& screen() const;
  // What the screen shows now, in logical pixels times the display scale.
  Image GrabScreen() const;
  int displayScale() const;
  void MessageBeep();

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  friend class WindowSystem;
  explicit Ui(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plx
