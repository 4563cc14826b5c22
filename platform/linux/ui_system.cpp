// The window table of the program, key routing, taps, modal loops and the start of the
// window system.
#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "keys_map.h"
#include "platform/command_line.h"
#include "platform/context.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/store.h"
#include "platform/text.h"
#include "script_driver.h"
#include "ui_bus.h"
#include "ui_screen.h"
#include "ui_services.h"

namespace plx {

// ---------------------------------------------------------------------------------------
// Ui::Impl

Ui::Impl::Impl(WindowSystemOptions o)
    : options(std::move(o)), keyMap(std::make_unique<HostKeyMap>()) {}

Ui::Impl::~Impl() {
  // The filter comes off first, so that no key event reaches eventFilter while the members it
  // reads are being taken apart.
  if (qApp) qApp->removeEventFilter(this);
  bus.reset();
  // Window widgets are children of the screen widget, so Qt deletes those still there along with
  // it.
  delete screen;
}

WindowHandle Ui::Impl::Register(Window* window) {
  // The bus hands out handles when there is one. Without it, the low 15 bits of the process id
  // fill the upper half and a counter the lower 16 bits: process 4660 (0x1234) with the counter at
  // 5 gives 0x12340005.
  WindowHandle handle =
      bus ? bus->NewHandle()
          : (static_cast<WindowHandle>(getpid() & 0x7FFF) << 16) | (nextHandle++ & 0xFFFF);
  if (bus) bus->List(handle, window->ClassName(), window->Title());
  // A new window goes to the back of zOrder, which is the top of the stack. The live set repeats
  // the handles under a lock of its own, because Post looks there instead of in the unlocked
  // window table.
  windows[handle] = window;
  zOrder.push_back(handle);
  std::lock_guard lock(liveMutex);
  live.insert(handle);
  return handle;
}

void Ui::Impl::Unregister(WindowHandle handle) {
  Window* before = Foreground();
  {
    // The lock has its own block and is released before the bus and the handlers below run. From
    // here on Post no longer queues messages for this handle in this program.
    std::lock_guard lock(liveMutex);
    live.erase(handle);
  }
  windows.erase(handle);
  if (bus) bus->Unlist(handle);
  zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), handle), zOrder.end());
  // A hot key left behind would still match in RouteToWindows and, with its window gone, keep its
  // key from every other window.
  hotKeys.erase(std::remove_if(hotKeys.begin(), hotKeys.end(),
                               [handle](const HotKey& h) { return h.window == handle; }),
                hotKeys.end());
  // The input panel goes down with the window that was on top when it was raised.
  if (handle == inputPanelOwner) {
    inputPanelRaised = false;
    inputPanelOwner = 0;
  }
  Window* after = Foreground();
  if (after && after != before && before && before->handle() == 0) {
    Deliver(after->handle(), kMsgActivate, 1, 0);
  }
  UpdateShell();
}

// Called when the title changes: the bus entry is written again, so that other programs find the
// window by its new title, and the top bar is redrawn.
void Ui::Impl::Relist(Window* window) {
  if (bus && window->handle()) bus->List(window->handle(), window->ClassName(), window->Title());
  UpdateShell();
}

// Gives null for a destroyed window as well as for one of another program. Code that ran a handler
// or a nested loop asks here again, by handle, whether its window survived.
Window* Ui::Impl::Local(WindowHandle handle) const {
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second;
}

// The foreground window is not stored but worked out: the topmost one in zOrder that is shown.
// Hidden windows are passed over, disabled ones are not, and the result is null when nothing is
// shown.
Window* Ui::Impl::Foreground() const {
  for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it) {
    Window* w = Local(*it);
    if (w && w->IsShown()) return w;
  }
  return nullptr;
}

// Moves the window to the top and sends the activation messages when that changes the foreground.
// A hidden window still moves up in zOrder, but gets no message, since Foreground skips it.
void Ui::Impl::Activate(Window* window, bool byTap) {
  if (!window || !window->IsCreated()) return;
  Window* before = Foreground();
  WindowHandle h = window->handle();
  if (zOrder.empty() || zOrder.back() != h) {
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), h), zOrder.end());
    zOrder.push_back(h);
  }
  window->impl()->widget->raise();
  // Raising a window puts it above its siblings, the bars and the input panel included, so these
  // must be raised again after it.
  screen->RaiseShell();
  Window* after = Foreground();
  if (after == window && before != window) {
    // A control of this window that already has the focus keeps it; otherwise the window widget
    // itself takes it.
    QWidget* focus = screen->focusWidget();
    if (!focus || !window->impl()->widget->isAncestorOf(focus)) window->impl()->widget->setFocus();
    // The old window hears of its loss (0) before the new one hears of its gain (1, or 2 for a
    // tap). Both go by handle, so the second message looks its window up afresh after the first
    // handler has run.
    if (before) Deliver(before->handle(), kMsgActivate, 0, 0);
    Deliver(h, kMsgActivate, byTap ? 2 : 1, 0);
  }
  UpdateShell();
}

// Calls the handler directly for a window of this program and asks the bus for others. A result of
// 0 may be the handler's own answer or mean that nobody answered.
std::intptr_t Ui::Impl::Deliver(WindowHandle handle, unsigned message, std::uintptr_t w,
                                std::intptr_t l) {
  Window* window = Local(handle);
  if (window) return WindowAccess::Dispatch(*window, message, w, l);
  if (bus) return bus->Send(handle, message, w, l).value_or(0);
  return 0;
}

// Queues the message and returns without waiting; true means queued, not handled. It checks the
// locked live set, not the window table, and the queued connection runs Deliver later on the
// thread this object belongs to.
bool Ui::Impl::Post(WindowHandle handle, unsigned message, std::uintptr_t w, std::intptr_t l) {
  {
    std::lock_guard lock(liveMutex);
    if (!live.count(handle)) return bus && bus->Post(handle, message, w, l);
  }
  // The handle is captured, not the window, so a window destroyed before its turn is simply not
  // found in the table by Deliver.
  QMetaObject::invokeMethod(
      this, [this, handle, message, w, l] { Deliver(handle, message, w, l); },
      Qt::QueuedConnection);
  return true;
}

// Entry point for a key press or release. keysDown is updated before any decision, so it also
// follows keys that go to a popup menu. The result tells whether a window took the key; what the
// shell did is left in shellTookKey.
bool Ui::Impl::RouteKey(int code, bool up, bool repeated) {
  if (up)
    keysDown.erase(code);
  else
    keysDown.insert(code);
  shellTookKey = false;
  // An open popup menu takes the keys.
  if (QApplication::activePopupWidget()) return false;
  // Any other key going down clears the flag. Windows down, A down, A up, Windows up therefore
  // opens no Start menu, while Windows down and up with nothing between does.
  if (!up) windowsKeyAlone = code == kKeyWindows;
  bool taken = RouteToWindows(code, up, repeated);
  if (!taken) shellTookKey = ShellKey(code, up);
  return taken;
}

bool Ui::Impl::ShellKey(int code, bool up) {
  // What the handheld's shell does with the keys no program takes: an application key
  // starts its program; a key without one, or a program that will not start, is said.
  if (!up && code >= kKeyApp1 && code <= 0xCF) {
    // The program is looked up in the configuration at each press. The key counts as handled even
    // if nothing starts; its release falls through to the false at the end.
    std::u16string program = ProgramForAppKeyImpl(options.config, code);
    if (program.empty()) {
      std::fprintf(stderr, "Shell: %s starts nothing\n", KeyName(code).c_str());
    } else if (processes == nullptr || !processes->StartProgram(program)) {
      std::fprintf(stderr, "Shell: %s cannot start %s\n", KeyName(code).c_str(),
                   N(program).c_str());
    }
    return true;
  }
  if (code == kKeyWindows) {
    // Down waits for the key's release: alone, it opens the Start menu.
    if (up && windowsKeyAlone) std::fprintf(stderr, "Shell: Start menu\n");
    return true;
  }
  if (!up && code == kKeyPower) {
    std::fprintf(stderr, "Shell: power key\n");
    return true;
  }
  return false;
}

// Offers the key in turn to the hot keys, the foreground window's key handler and its menu bar.
// The first taker ends the search, and false leaves the key to the shell.
bool Ui::Impl::RouteToWindows(int code, bool up, bool repeated) {
  Window* fg = Foreground();
  bool held = false;
  for (const HotKey& h : hotKeys) {
    if (h.key != code) continue;
    held = true;
    if (fg && h.window == fg->handle()) {
      // The message carries the id in w and, in l, the modifiers in the low 16 bits and the key
      // code in the high ones. Key 0x41 with modifiers 2 going down arrives as 0x00410002, which
      // Window::OnMessage splits again.
      unsigned mods = h.modifiers | (up ? kModKeyUp : 0);
      Deliver(h.window, kMsgHotKey, static_cast<std::uintptr_t>(h.id),
              static_cast<std::intptr_t>(mods | (static_cast<unsigned>(code) << 16)));
      return true;
    }
  }
  // A hot key of a window in the background takes the key from everyone.
  if (held) return true;
  // A disabled foreground window, such as the owner of a modal dialog, gets no keys of its own.
  if (!fg || !fg->IsEnabled()) return false;
  // A result other than 0 means the handler used the key. That comes before the menu bar, so a
  // program can take F1 and F2 for itself.
  if (Deliver(fg->handle(), up ? kMsgKeyUp : kMsgKeyDown, static_cast<std::uintptr_t>(code),
              repeated ? 1 : 0))
    return true;
  if (!up && (code == kKeyF1 || code == kKeyF2) && fg->HasMenuBar()) {
    int side = code == kKeyF1 ? 0 : 1;
    // The popup runs a nested loop until it is closed. Starting it from a timer lets the present
    // key event finish first.
    QTimer::singleShot(0, this, [this, side] { OpenMenuBarPopup(side); });
    return true;
  }
  return false;
}

// Where typed keys should go: an open popup first, then the focused control inside the foreground
// window, then that window's own widget. A focus left in another window is not used. Null means
// neither a popup nor a shown window.
QWidget* Ui::Impl::FocusWidget() const {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    return popup->focusWidget() ? popup->focusWidget() : popup;
  }
  Window* fg = Foreground();
  if (!fg) return nullptr;
  QWidget* focus = screen->focusWidget();
  QWidget* top = fg->impl()->widget;
  if (focus && (focus == top || top->isAncestorOf(focus))) return focus;
  return top;
}

// Sends a key straight to the focused widget, past the windows' key handlers, and returns whether
// the widget accepted it. A code without a Qt key, or the lack of a target, gives false.
bool Ui::Impl::KeyToFocus(int code, bool up) {
  auto key = keyMap->QtKeyFor(code);
  QWidget* target = FocusWidget();
  if (!key || !target) return false;
  QString text;
  // Text fields insert the event's text, not its key, so printable codes need one. Letters are
  // typed in lower case: code 65 sends the text "a".
  if ((code >= '0' && code <= '9')) text = QChar(code);
  if (code >= 'A' && code <= 'Z') text = QChar(code).toLower();
  if (code == kKeySpace || code == kKeyAction) text = QStringLiteral(" ");
  if (code == kKeyReturn) text = QStringLiteral("\r");
  QKeyEvent event(up ? QEvent::KeyRelease : QEvent::KeyPress, *key, Qt::NoModifier, text);
  // While this is set, eventFilter lets key events through unrouted. Without it the key would come
  // back to RouteKey and could be handled twice.
  injecting = true;
  QApplication::sendEvent(target, &event);
  injecting = false;
  return event.isAccepted();
}

// Imitates a key of the host keyboard. Unlike KeyToFocus it leaves injecting unset, so the events
// pass through eventFilter and are routed to windows, hot keys and shell as real ones are.
void Ui::Impl::HostKey(int qtKey) {
  QString text;
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Space) text = QChar(qtKey);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) text = QChar(qtKey).toLower();
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    // The target is found anew for the release, because the press may have opened a popup or
    // changed the foreground window.
    QWidget* target = FocusWidget();
    if (!target) target = screen;
    QKeyEvent event(type, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
  }
}

// Types each UTF-16 unit as a press and a release. All of them go to the widget that had the focus
// at the start, and injecting keeps them from the windows' key handlers.
void Ui::Impl::TypeText(const std::u16string& text) {
  QWidget* target = FocusWidget();
  if (!target) return;
  injecting = true;
  for (char16_t c : text) {
    QString s(QChar(static_cast<ushort>(c)));
    // Qt numbers the letter keys by their capitals: "a" (0x61) becomes "A" (0x41), which is
    // Qt::Key_A, while the text stays in lower case.
    int key = s.toUpper().at(0).unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, s);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, s);
    QApplication::sendEvent(target, &release);
  }
  injecting = false;
}

namespace {
// Plays one tap or a double one, in the order Qt gives for real clicks: press, release,
// double-click, release. The second press is replaced by the double-click event.
void SendMouse(QWidget* target, QPoint local, QPoint global, bool twice) {
  QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  // A handler may delete the widget it was called for, for instance by closing what it belongs to.
  // The guard turns null then, and the remaining events are dropped.
  QPointer<QWidget> guard(target);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  if (!twice || !guard) return;
  QMouseEvent again(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &again);
  if (!guard) return;
  QMouseEvent last(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(target, &last);
}
}  // namespace

// A long press, sent as a context-menu event to the innermost widget at the point after open
// popups have been closed. A widget that ignores the event passes it on to its parent, and so up
// to the window.
void Ui::Impl::Hold(Point p) {
  QPoint pt(p.x, p.y);
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  QWidget* target = screen->childAt(pt);
  if (!target) target = screen;
  QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(screen, pt),
                          screen->mapToGlobal(pt));
  QApplication::sendEvent(target, &event);
}

// Taps at a point given in screen widget coordinates. Popups are top-level windows of their own,
// hence the detour over global coordinates to see whether the tap hits one.
void Ui::Impl::Tap(Point p, bool twice) {
  QPoint pt(p.x, p.y);
  QPoint global = screen->mapToGlobal(pt);
  if (QWidget* popup = QApplication::activePopupWidget()) {
    if (popup->geometry().contains(global)) {
      QPoint inPopup = popup->mapFromGlobal(global);
      QWidget* target = popup->childAt(inPopup);
      if (!target) target = popup;
      SendMouse(target, target->mapFromGlobal(global), global, twice);
      return;
    }
    // A tap outside a popup closes it and goes on to what lies under it.
    popup->close();
  }
  // The innermost widget under the point is the first choice, and from there the search climbs to
  // an enabled one. With a modal dialog open, a tap on its disabled owner climbs all the way to
  // the screen widget, so the owner does not hear of it.
  QWidget* target = screen->childAt(pt);
  if (!target) target = screen;
  while (target != screen && !target->isEnabled()) target = target->parentWidget();
  // A tap gives the focus as a click does (Qt does so only for the host's own clicks).
  for (QWidget* w = target; w && w != screen; w = w->parentWidget()) {
    // The nearest widget that accepts focus by click takes it, so a tap on a label inside a window
    // moves the focus to the window.
    if (w->focusPolicy() & Qt::ClickFocus) {
      w->setFocus(Qt::MouseFocusReason);
      break;
    }
  }
  SendMouse(target, target->mapFrom(screen, pt), global, twice);
}

// Runs a nested loop that Quit can end. Once the program is quitting, a new loop is not entered at
// all.
int Ui::Impl::RunLoop(QEventLoop& loop) {
  if (quitting) return quitCode;
  loops.push_back(&loop);
  int code = loop.exec();
  // The loop usually lives on the caller's stack, so its pointer must leave the list before this
  // returns, or a later Quit would reach into a dead object.
  loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
  return code;
}

// Ends all nested loops at once. The flag is set first, so that a handler run while popups close
// cannot start another loop. Popups are closed separately, because a menu's loop is Qt's own and
// is not listed in loops.
void Ui::Impl::Quit(int code) {
  quitting = true;
  quitCode = code;
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  for (QEventLoop* loop : loops) loop->exit(code);
}

// The bar is hidden only at the wish of the foreground window; with no window in front it shows.
bool Ui::Impl::TopBarShown() const {
  Window* fg = Foreground();
  return !(fg && fg->impl()->hidesTopBar);
}

// Brings the bars, the input panel and the window heights into line with the present state. It
// works everything out anew, so it may be called after any change and as often as needed. Before
// the screen widget exists it does nothing.
void Ui::Impl::UpdateShell() {
  if (!screen) return;
  Window* fg = Foreground();
  const int height = options.screen.screenHeight;
  // Windows with a menu bar end above it.
  for (const auto& [handle, w] : windows) {
    Window::Impl* i = w->impl();
    if (!i->widget) continue;
    // shrunkForMenuBar remembers which windows were shortened, so a second call does not cut again
    // and windows that were short anyway are not stretched. With a height of 320 and a bar of 26,
    // a window whose last row is 319 ends at row 293 and goes back to 319 when its bar goes.
    bool bar = i->hasMenuBar && i->menuBarShown;
    QRect g = i->widget->geometry();
    if (bar && !i->shrunkForMenuBar && g.bottom() >= height - kMenuBarHeight) {
      g.setBottom(height - kMenuBarHeight - 1);
      i->widget->setGeometry(g);
      i->shrunkForMenuBar = true;
    } else if (!bar && i->shrunkForMenuBar) {
      g.setBottom(height - 1);
      i->widget->setGeometry(g);
      i->shrunkForMenuBar = false;
    }
  }
  TopBar* top = screen->topBar;
  // With no window in front, the program's name stands in for a title.
  top->title = fg ? ToQ(fg->Title()) : ToQ(options.programName);
  top->ok = fg && fg->impl()->titleOk;
  for (int i = 0; i < kLedCount; ++i) top->leds[i] = leds.Get(i);
  top->setVisible(TopBarShown());
  top->update();

  MenuBarWidget* bar = screen->menuBar;
  // The bar also appears without a menu when the input button has to be shown, as the button sits
  // on it.
  bool barShown = (fg && fg->HasMenuBar()) || inputButtonShown;
  bar->captions.clear();
  if (fg && fg->HasMenuBar())
    for (const MenuItem& item : fg->impl()->menuBar.items()) bar->captions << ToQ(item.text);
  bar->inputButton = inputButtonShown;
  bar->setGeometry(0, height - kMenuBarHeight, options.screen.screenWidth, kMenuBarHeight);
  bar->setVisible(barShown);
  bar->update();

  // The panel stands on the menu bar when there is one, otherwise on the lower edge of the screen.
  int panelBottom = barShown ? height - kMenuBarHeight : height;
  screen->inputPanel->setGeometry(0, panelBottom - kInputPanelHeight, options.screen.screenWidth,
                                  kInputPanelHeight);
  screen->inputPanel->setVisible(inputPanelRaised);
  screen->RaiseShell();
}

void Ui::Impl::RaiseInputPanel(bool raised) {
  // The owner is the top of zOrder at the moment the panel goes up. Raising a panel that is
  // already up keeps the first owner, and Unregister lowers the panel when that window goes.
  if (raised && !inputPanelRaised) inputPanelOwner = zOrder.empty() ? 0 : zOrder.back();
  if (!raised) inputPanelOwner = 0;
  inputPanelRaised = raised;
  UpdateShell();
}

// Opens the popup of one soft key, side 0 on the left and 1 on the right. It runs from a timer
// after the key press, so the foreground window and its menu bar are checked again here.
void Ui::Impl::OpenMenuBarPopup(int side) {
  Window* fg = Foreground();
  if (!fg || !fg->HasMenuBar()) return;
  const auto& items = fg->impl()->menuBar.items();
  if (side >= static_cast<int>(items.size())) return;
  const MenuItem& item = items[side];
  if (item.items.empty()) {
    // A soft key without a popup is a command of its own.
    if (item.command) fg->Send(kMsgCommand, MakeCommandW(item.command, 0), 0);
    return;
  }
  Menu popup(item.items);
  // This menu is filled just to learn its size; TrackPopupMenu builds the one that is shown.
  QMenu probe;
  FillQMenu(&probe, popup.items());
  FitPopupMenu(probe, QSize(options.screen.screenWidth, options.screen.screenHeight));
  QSize size = probe.sizeHint();
  // The popup sits on the bar at its key's edge. On a 240 by 320 screen with a bar of 26, a
  // right-hand popup of 100 by 90 goes to x 140 and y 204. Negative results are moved to 0.
  int x = side == 0 ? 0 : options.screen.screenWidth - size.width();
  int y = options.screen.screenHeight - kMenuBarHeight - size.height();
  fg->TrackPopupMenu(popup, Point{std::max(0, x), std::max(0, y)}, 0);
}

QImage Ui::Impl::Grab() const {
  // Lists lay out new rows from a timer of their own: a shot taken before it shows them.
  for (QTreeView* view : screen->findChildren<QTreeView*>())
    if (view->isVisible()) view->doItemsLayout();
  QPixmap pixmap = screen->grab();
  // A popup is a window of its own and missing from the screen widget's picture, so it is drawn in
  // at its offset from the screen.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    QPainter p(&pixmap);
    QPoint at = popup->mapToGlobal(QPoint(0, 0)) - screen->mapToGlobal(QPoint(0, 0));
    p.drawPixmap(at, popup->grab());
  }
  return pixmap.toImage();
}

// True when nobody can be expected to press a button: a script is driving the program, or Qt runs
// on one of its platforms without a visible display.
bool Ui::Impl::AnswersAtOnce() const {
  return script != nullptr || QGuiApplication::platformName() == QLatin1String("offscreen") ||
         QGuiApplication::platformName() == QLatin1String("minimal");
}

// Sees the events of the whole application and routes the keys meant for the screen or a widget in
// it. Returning true stops the event; false lets the widget have it.
bool Ui::Impl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  if (injecting || QApplication::activePopupWidget()) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !(widget == screen || screen->isAncestorOf(widget))) return false;
  // A key the focused control ignored comes again on its way up to the parents.
  if (event == lastKeyEvent && lastKeyTarget && widget != lastKeyTarget &&
      widget->isAncestorOf(lastKeyTarget))
    return false;
  lastKeyEvent = event;
  lastKeyTarget = widget;
  auto* key = static_cast<QKeyEvent*>(event);
  bool up = event->type() == QEvent::KeyRelease;
  // A held key can reach Qt as repeated pairs of release and press. Skipping the repeated releases
  // leaves windows with one key-up at the real end and keeps the key in keysDown until then.
  if (up && key->isAutoRepeat()) return false;
  // Host keys without a code in the map are left to the focused widget.
  auto code = keyMap->CodeFor(key->key());
  if (!code) return false;
  return RouteKey(*code, up, key->isAutoRepeat());
}

// ---------------------------------------------------------------------------------------
// Ui

Ui::Ui(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Ui::~Ui() = default;

// Keeps the pointer without copying, so the resources must outlive their use here. The loaders
// below treat a null pointer as having no resources.
void Ui::SetResources(const Resources* resources) { impl_->resources = resources; }
const Resources* Ui::resources() const { return impl_->resources; }

// The first entry with the id wins. A missing id gives empty text, the same as an entry that is
// empty.
std::u16string Ui::LoadString(int id) const {
  if (impl_->resources)
    for (const auto& s : impl_->resources->strings)
      if (s.id == id) return s.text;
  return {};
}

// The result points into the resources and is good for as long as they are.
const DialogTemplate* Ui::FindDialog(int id) const {
  if (impl_->resources)
    for (const auto& d : impl_->resources->dialogs)
      if (d.id == id) return &d;
  return nullptr;
}

// An unknown id gives an empty menu, which Window::SetMenuBar answers with false.
Menu Ui::LoadMenu(int id) const {
  if (impl_->resources)
    for (const auto& m : impl_->resources->menus)
      if (m.id == id) return Menu(m.items);
  return Menu();
}

// The picture is made anew by its entry's function at each call; an entry without a function
// counts as missing.
Image Ui::LoadBitmap(int id) const {
  if (impl_->resources)
    for (const auto& b : impl_->resources->bitmaps)
      if (b.id == id && b.make) return b.make();
  return Image();
}

// An empty class name or title matches everything. With a bus its answer is final; without one the
// program's own windows are searched from the bottom of zOrder up, hidden ones included.
WindowHandle Ui::FindWindow(std::u16string_view className, std::u16string_view title) {
  if (impl_->bus) return impl_->bus->Find(className, title);
  for (WindowHandle h : impl_->zOrder) {
    Window* w = impl_->Local(h);
    if (!w) continue;
    if (!className.empty() && w->ClassName() != className) continue;
    if (!title.empty() && w->Title() != title) continue;
    return h;
  }
  return 0;
}

std::intptr_t Ui::SendMessage(WindowHandle window, unsigned message, std::uintptr_t w,
                              std::intptr_t l) {
  return impl_->Deliver(window, message, w, l);
}

bool Ui::PostMessage(WindowHandle window, unsigned message, std::uintptr_t w, std::intptr_t l) {
  return impl_->Post(window, message, w, l);
}

Window* Ui::FromHandle(WindowHandle window) const { return impl_->Local(window); }

WindowHandle Ui::ForegroundWindow() const {
  Window* w = impl_->Foreground();
  return w ? w->handle() : 0;
}

// Works for windows of this program. Show already activates a hidden window, and the second
// Activate then finds it in front and sends no further message.
bool Ui::SetForegroundWindow(WindowHandle window) {
  Window* w = impl_->Local(window);
  if (!w) return false;
  if (!w->IsShown()) w->Show(true);
  impl_->Activate(w);
  return true;
}

bool Ui::IsWindow(WindowHandle window) {
  return impl_->Local(window) != nullptr || (impl_->bus && impl_->bus->IsWindow(window));
}

// The program's main loop. quitting stays set after Quit, so a later Run returns the same code at
// once until PlayScript clears it.
int Ui::Run() {
  if (impl_->quitting) return impl_->quitCode;
  QEventLoop loop;
  impl_->RunLoop(loop);
  return impl_->quitCode;
}

void Ui::Quit(int code) { impl_->Quit(code); }

void Ui::CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

bool Ui::IsMenuOpen() const { return QApplication::activePopupWidget() != nullptr; }

void Ui::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

const DeviceInfo& Ui::screen() const { return impl_->options.screen; }

Image Ui::GrabScreen() const { return FromQ(impl_->Grab()); }

int Ui::displayScale() const { return impl_->scale; }

void Ui::MessageBeep() { QApplication::beep(); }

// ---------------------------------------------------------------------------------------
// WindowSystem

// The object store's change messages, posted to the windows that asked for them in any
// program of the device. A window whose queue is full (a flood of posts from elsewhere)
// misses this message but keeps its registration.
class UiStoreSink : public StoreChangeSink {
 public:
  explicit UiStoreSink(Ui& ui) : ui_(ui) {}
  // The result says whether the window still exists, not whether the message arrived. Without a
  // bus a failed post means the window is gone, so it gives false.
  bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t w,
            std::intptr_t l) override {
    if (ui_.PostMessage(window, message, w, l)) return true;
    BusLink* bus = ui_.impl().bus.get();
    return bus && bus->IsWindow(window);
  }

 private:
  Ui& ui_;
};

// The services and the script driver hold references to the window system in ui and must go before
// it.
struct WindowSystem::Parts {
  std::unique_ptr<UiStoreSink> storeSink;
  ObjectStore* store = nullptr;  // the store whose change messages go through storeSink
  std::unique_ptr<Ui> ui;
  std::unique_ptr<KeyboardImpl> keyboard;
  std::unique_ptr<ShellImpl> shell;
  std::unique_ptr<UiMessageBoxes> messageBoxes;
  std::unique_ptr<ScriptDriver> script;
};

WindowSystem::WindowSystem() : parts_(std::make_unique<Parts>()) {}

WindowSystem::~WindowSystem() {
  // The store belongs to the platform and may live on, so it must let go of the sink before the
  // sink is destroyed.
  if (parts_->store) parts_->store->SetChangeSink(nullptr);
  // The driver goes first and ui last, since everything in between refers to the object behind ui.
  parts_->script.reset();
  parts_->messageBoxes.reset();
  parts_->shell.reset();
  parts_->keyboard.reset();
  parts_->ui.reset();
}

namespace {

// Takes an option out of the argument list and returns its value, from either "--scale 3" or
// "--scale=3"; the last one given wins. The arguments "app --scale 3 a.txt" shrink to "app a.txt",
// with argc going from 4 to 2. A name at the very end has no value and stays in the list.
std::string TakeOption(int& argc, char** argv, const std::string& name) {
  std::string value;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == name && i + 1 < argc) {
      value = argv[++i];
    } else if (arg.rfind(name + "=", 0) == 0) {
      value = arg.substr(name.size() + 1);
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  // The list keeps its closing null, as C promises for argv.
  argv[argc] = nullptr;
  return value;
}

// The offscreen display cannot raise windows or grab the keyboard and says so each time a
// menu opens, and Qt finds no runtime folder on machines without a login session: neither
// matters here. Everything else goes to the usual place.
QtMessageHandler previousHandler = nullptr;
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (previousHandler) previousHandler(type, context, message);
}

// Qt allows one application object in a process, so a second window system shares the first one's
// and its scale. The scale factor and rounding policy must be set before the object is created,
// which is when Qt reads them. A QT_SCALE_FACTOR already in the environment wins.
void EnsureApplication(int scale) {
  if (QApplication::instance()) return;
  previousHandler = qInstallMessageHandler(FilterMessages);
  if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // QApplication keeps a reference to argc and the argv pointer for its whole life, so both must
  // be static.
  static int argc = 1;
  static char name[] = "parlivox";
  static char* argv[] = {name, nullptr};
  // Lives for the rest of the process, as every Qt program's application object.
  new QApplication(argc, argv);
}

}  // namespace

std::unique_ptr<WindowSystem> WindowSystem::Start(int& argc, char** argv,
                                                  WindowSystemOptions options) {
  // Both options are removed even when the caller's own settings win, so the program does not take
  // them for its own arguments.
  std::string script = TakeOption(argc, argv, "--script");
  std::string scaleArg = TakeOption(argc, argv, "--scale");
  if (options.script.empty()) options.script = script;
  if (options.script.empty()) {
    if (const char* env = std::getenv("PLX_SCRIPT")) options.script = env;
  }
  // The first scale given wins: the caller's, --scale, PLX_SCALE, [display] scale, 2. One
  // that cannot be right ends the program before anything starts.
  int scale = options.scale;
  // Does nothing once a scale is settled: with --scale 3 given, a wrong PLX_SCALE goes unread and
  // unreported.
  auto take = [&](const std::string& text, const std::string& where) {
    if (scale > 0 || text.empty() || ParseScale(text, &scale)) return;
    std::fprintf(stderr, "%s: %s%s: not a whole number from 1 to 8\n",
                 N(options.programName).c_str(), where.c_str(), text.c_str());
    std::exit(2);
  };
  take(scaleArg, "--scale ");
  if (const char* env = std::getenv("PLX_SCALE")) take(env, "PLX_SCALE=");
  if (options.config) take(options.config->GetOr("display", "scale", ""), "[display] scale = ");
  if (scale <= 0) scale = 2;
  // A scale set by the caller does not pass through ParseScale, so the upper limit is applied
  // here.
  EnsureApplication(std::min(scale, 8));

  std::unique_ptr<WindowSystem> system(new WindowSystem());
  auto impl = std::make_unique<Ui::Impl>(options);
  // Moving the unique_ptr does not move the object, so this reference stays good after the next
  // line.
  Ui::Impl& u = *impl;
  system->parts_->ui.reset(new Ui(std::move(impl)));
  // Reads back the ratio really in force, which differs from the one asked for if the environment
  // or an earlier application object decided it.
  u.scale = static_cast<int>(std::lround(qApp->devicePixelRatio()));
  if (u.options.config)
    for (const std::string& problem : u.keyMap->Apply(*u.options.config))
      std::fprintf(stderr, "%s\n", problem.c_str());
  if (!u.options.runDir.empty()) {
    std::string error;
    // The bus is a convenience: if it cannot start, the program says so and runs on with its own
    // windows.
    u.bus = BusLink::Start(u, u.options.runDir, &error);
    if (!u.bus)
      std::fprintf(stderr, "window bus: %s; the windows of other programs cannot be reached\n",
                   error.c_str());
  }
  if (!u.options.runDir.empty()) u.leds.UseRunFolder(u.options.runDir, [&u] { u.UpdateShell(); });
  u.screen = new ScreenWidget(u, options.screen.screenWidth, options.screen.screenHeight);
  u.screen->show();
  u.screen->activateWindow();
  // The filter compares widgets with the screen, so it is installed after the screen has been
  // created.
  qApp->installEventFilter(&u);
  u.UpdateShell();

  system->parts_->keyboard = std::make_unique<KeyboardImpl>(u);
  system->parts_->shell = std::make_unique<ShellImpl>(u);
  system->parts_->messageBoxes = std::make_unique<UiMessageBoxes>(u);

  if (!options.script.empty()) {
    std::ifstream in(options.script);
    std::string error;
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the script\n", options.script.c_str());
      std::exit(2);
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!system->PlayScript(text.str(), options.script, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(2);
    }
  }
  return system;
}

Ui& WindowSystem::ui() { return *parts_->ui; }
Shell& WindowSystem::shell() { return *parts_->shell; }
Keyboard& WindowSystem::keyboard() { return *parts_->keyboard; }
MessageBoxes& WindowSystem::messageBoxes() { return *parts_->messageBoxes; }

// Connects the window system to the platform's services. It keeps pointers to them, so the
// platform must outlive this object or a further Attach. Until this has run, an application key
// finds no process service and reports that its program cannot start.
WindowPlatform WindowSystem::Attach(const Platform& platform) {
  WindowPlatform windows(platform, *parts_->ui, *parts_->shell, *parts_->keyboard);
  windows.messageBoxes = *parts_->messageBoxes;
  parts_->shell->SetFileSystem(&platform.fs.get());
  parts_->ui->impl().processes = &platform.processes.get();
  // On a second Attach the old store must drop the old sink first, because the next line destroys
  // it.
  if (parts_->store) parts_->store->SetChangeSink(nullptr);
  parts_->storeSink = std::make_unique<UiStoreSink>(*parts_->ui);
  parts_->store = &platform.store.get();
  parts_->store->SetChangeSink(parts_->storeSink.get());
  return windows;
}

// Parses the whole text before touching anything, so a script with errors leaves a running one as
// it was.
bool WindowSystem::PlayScript(const std::string& text, const std::string& name,
                              std::string* error) {
  std::vector<ScriptCommand> commands;
  if (!ParseScript(text, name, &commands, error)) return false;
  Ui::Impl& u = parts_->ui->impl();
  // Clears an earlier Quit, so that loops can run again for the new script.
  u.quitting = false;
  parts_->script = std::make_unique<ScriptDriver>(u, std::move(commands), name);
  u.script = parts_->script.get();
  parts_->script->Start();
  return true;
}

}  // namespace plx
