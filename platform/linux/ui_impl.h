// The insides of Ui and Window: the window table of the program, the screen widget,
// modal loops, key routing. Private to platform/linux.
#pragma once

#include <QEventLoop>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "device_leds.h"
#include "platform/keys.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "ui_qt.h"

namespace plx {

class ScreenWidget;
class WindowWidget;
class KeyboardImpl;
class ScriptDriver;
class HostKeyMap;
class Processes;
class BusLink;

// Calls the protected handlers of a Window for the platform.
struct WindowAccess {
  static std::intptr_t Dispatch(Window& w, unsigned message, std::uintptr_t wp, std::intptr_t lp) {
    return w.OnMessage(message, wp, lp);
  }
  static void Paint(Window& w, Painter& p) { w.OnPaint(p); }
  static void DrawItem(Window& w, const plx::DrawItem& item, Painter& p) { w.OnDrawItem(item, p); }
  static void HtmlLink(Window& w, int id, const std::u16string& href) { w.OnHtmlLink(id, href); }
  static bool HtmlImage(Window& w, int id, const std::u16string& src, Image* image) {
    return w.OnHtmlImage(id, src, image);
  }
};

// One control: the interface the program sees plus what the platform needs of it.
class ControlBase {
 public:
  virtual ~ControlBase() = default;
  virtual Control& control() = 0;
  virtual QWidget* widget() const = 0;
  // The window is going: the control calls it no more.
  virtual void Detach() = 0;
  // Extra lines of the dump (list rows, drop-down items), each without a newline.
  virtual std::vector<std::string> DumpDetails() const { return {}; }
  // HTML viewers: the texts of the links of the page shown, in order.
  virtual std::vector<std::u16string> LinkTexts() const { return {}; }
  // HTML viewers: scrolls the link with that text (blanks around it do not count) into
  // view and gives its middle in the control's own pixels; nothing when there is none.
  virtual std::optional<QPoint> RevealLink(const std::u16string& /*text*/) { return std::nullopt; }
};

struct Window::Impl {
  Window* self = nullptr;
  QPointer<WindowWidget> widget;
  WindowHandle handle = 0;
  std::u16string title;
  std::u16string className;
  bool titleOk = false;
  WindowHandle owner = 0;
  std::map<int, std::unique_ptr<ControlBase>> controls;
  std::vector<int> order;
  std::map<int, int> timers;  // program id -> Qt timer id
  Menu menuBar;
  bool hasMenuBar = false;
  bool menuBarShown = true;
  bool shrunkForMenuBar = false;
  // Shell state of the window.
  bool hidesTopBar = false;
  // Modal loop of a dialog.
  QEventLoop* loop = nullptr;
  bool ended = false;
  int result = 0;
  bool isDialog = false;
  int dialogId = 0;

  ControlBase* Find(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second.get();
  }
};

// A registration of a hot key.
struct HotKey {
  WindowHandle window = 0;
  int id = 0;
  unsigned modifiers = 0;
  int key = 0;
};

struct Ui::Impl : public QObject {
  explicit Impl(WindowSystemOptions options);
  ~Impl() override;

  WindowSystemOptions options;
  Processes* processes = nullptr;  // starts the programs of the application keys
  const Resources* resources = nullptr;
  ScreenWidget* screen = nullptr;
  std::map<WindowHandle, Window*> windows;
  std::vector<WindowHandle> zOrder;  // the last is on top
  std::uint32_t nextHandle = 1;
  // Handles of live windows, for PostMessage from any thread.
  mutable std::mutex liveMutex;
  std::set<WindowHandle> live;
  std::vector<QEventLoop*> loops;
  bool quitting = false;
  int quitCode = 0;
  int scale = 1;

  // Keys.
  std::unique_ptr<HostKeyMap> keyMap;
  std::set<int> keysDown;
  std::vector<HotKey> hotKeys;
  bool injecting = false;
  QEvent* lastKeyEvent = nullptr;
  QPointer<QWidget> lastKeyTarget;

  // Shell state.
  bool inputButtonShown = false;
  bool inputPanelRaised = false;
  // The window that raised the input panel: the panel goes down with it.
  WindowHandle inputPanelOwner = 0;
  // The device's LEDs, kept in the run folder so every program shows the same.
  DeviceLeds leds;

  ScriptDriver* script = nullptr;  // set while a script plays
  std::unique_ptr<BusLink> bus;    // null: windows of this process only

  // Window table.
  WindowHandle Register(Window* window);
  void Unregister(WindowHandle handle);
  // The window's title or class changed.
  void Relist(Window* window);
  Window* Local(WindowHandle handle) const;
  Window* Foreground() const;
  void Activate(Window* window, bool byTap = false);
  void Raise(Window* window);
  // Places a window's widget; screen pixels.
  void Place(Window* window, const Rect& rect);
  std::intptr_t Deliver(WindowHandle handle, unsigned message, std::uintptr_t w, std::intptr_t l);
  bool Post(WindowHandle handle, unsigned message, std::uintptr_t w, std::intptr_t l);

  // Keys from the host keyboard, the script or SendKey. Returns true when a window took it;
  // shellTookKey then says whether the shell acted on a key no window took.
  bool RouteKey(int code, bool up, bool repeated);
  bool RouteToWindows(int code, bool up, bool repeated);
  // The shell's own keys: application keys, the Start menu, power. True when it acted.
  bool ShellKey(int code, bool up);
  bool windowsKeyAlone = false;
  bool shellTookKey = false;
  // Hands a key that no window took to the focused control; true when a control took it.
  bool KeyToFocus(int code, bool up);
  void TypeText(const std::u16string& text);
  // A press and release of a host key, as the host keyboard gives them.
  void HostKey(int qtKey);
  // A tap at logical screen pixels: press and release (twice for a double tap).
  void Tap(Point p, bool twice = false);
  // Tap and hold: the context-menu request of what lies at p.
  void Hold(Point p);

  // Modal loops.
  int RunLoop(QEventLoop& loop);
  void Quit(int code);

  // Shell parts: the top bar, the menu bar, the input panel.
  void UpdateShell();
  // Raises or lowers the input panel. Raised, it belongs to the newest window (the one a
  // dialog's initialisation is building, or the one in front) unless it was up already.
  void RaiseInputPanel(bool raised);
  bool TopBarShown() const;
  // The menu bar of the foreground window: open its left (0) or right (1) popup.
  void OpenMenuBarPopup(int side);

  // The screen as shown, open popups included, in display pixels.
  QImage Grab() const;
  // True when message boxes cannot wait for a person: a script plays, or no display.
  bool AnswersAtOnce() const;
  QWidget* FocusWidget() const;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window that hosts a Window's controls and paints its background.
class WindowWidget : public QWidget {
  Q_OBJECT
 public:
  WindowWidget(Window* window, QWidget* parent);
  Window* owner = nullptr;  // null once the window is destroyed

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
};

// Creates the control of a template on a window; null for an unknown kind.
std::unique_ptr<ControlBase> MakeControl(Window& owner, QWidget* parent, const ControlTemplate& t);
// Builds a Qt menu of a menu's items; actions carry their command ids as data.
void FillQMenu(QMenu* menu, const std::vector<MenuItem>& items);
// Makes a filled popup menu fit a screen of that size: a smaller font, texts cut short with
// an ellipsis when it is still too wide, and when it is still too tall, only its first items
// and "More..." (command kMenuMoreCommand) for the rest.
// Returns how many of its items it still shows.
inline constexpr int kMenuMoreCommand = -1;
int FitPopupMenu(QMenu& menu, QSize screen);
// The text of a menu item as its menu gave it, even when the screen shows it cut short.
QString MenuItemText(const QAction& action);
// Where a fitted popup menu asked for at `at` (screen pixels) opens so that all of it lies
// on the screen.
QPoint PlacePopupMenu(const QMenu& menu, QPoint at, QSize screen);

// The active window's controls, in the script driver's dump format.
std::string DumpWindow(Ui::Impl& ui, Window* window);

}  // namespace plx
