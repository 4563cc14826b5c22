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
// A program's main starts the window system once (WindowSystem::Start, at the end of
// this header) and reaches everything else through the Platform context.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/msgbox.h"
#include "platform/system.h"

namespace plx {

struct Platform;
class IniFile;
class Shell;
class Keyboard;
class Ui;

// ---------------------------------------------------------------------------------------
// Geometry, colours, fonts, images

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Left and top inside, right and bottom outside, as on the handheld.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  static constexpr Rect At(int x, int y, int width, int height) {
    return Rect{x, y, x + width, y + height};
  }
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color{r, g, b}; }

// height is in pixels (a character cell), as the handheld's LOGFONT gives it.
struct Font {
  std::u16string face = u"Tahoma";
  int height = 12;
  bool bold = false;
  bool underline = false;
  bool italic = false;
};
// A size in points on the handheld's 96-dot-per-inch screen, in pixels (7 points: 9).
constexpr int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

// A bitmap held in memory: width x height pixels, row by row, 0xAARRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  static Image Filled(int width, int height, Color color);
  bool empty() const { return width <= 0 || height <= 0; }
  Color At(int x, int y) const {
    std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
    return Color{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                 static_cast<std::uint8_t>(p)};
  }
};

// Decodes a PNG (or any format the platform reads); an empty image on failure.
Image DecodeImage(const std::vector<std::uint8_t>& bytes);
Image LoadImageFile(const std::string& hostPath);
// Writes a PNG; false when the file cannot be written.
bool SaveImagePng(const Image& image, const std::string& hostPath);

// ---------------------------------------------------------------------------------------
// Painting

// Text placement flags for Painter::DrawText, combined with |.
inline constexpr unsigned kTextLeft = 0x00;
inline constexpr unsigned kTextCenter = 0x01;
inline constexpr unsigned kTextRight = 0x02;
inline constexpr unsigned kTextTop = 0x00;
inline constexpr unsigned kTextVCenter = 0x04;
inline constexpr unsigned kTextBottom = 0x08;
inline constexpr unsigned kTextWordBreak = 0x10;
inline constexpr unsigned kTextEllipsis = 0x20;

// A device context: draws on a window, an owner-drawn control or an Image. Coordinates
// are those of what is painted. Valid only during the call that hands it out.
class Painter {
 public:
  virtual ~Painter() = default;
  // The size of what is painted.
  virtual Size size() const = 0;
  virtual void Line(Point from, Point to, Color color, int width = 1) = 0;
  // The outline of rect, drawn inside it.
  virtual void FrameRect(const Rect& rect, Color color, int width = 1) = 0;
  virtual void FillRect(const Rect& rect, Color color) = 0;
  // A rectangle with rounded corners of the given radius; fill is optional.
  virtual void RoundRect(const Rect& rect, int radius, Color frame,
                         std::optional<Color> fill = std::nullopt) = 0;
  virtual void Ellipse(const Rect& rect, Color frame, std::optional<Color> fill) = 0;
  // The whole image stretched into dest.
  virtual void DrawImage(const Image& image, const Rect& dest) = 0;
  // The part source of the image stretched into dest.
  virtual void DrawImagePart(const Image& image, const Rect& source, const Rect& dest) = 0;
  // As DrawImage; pixels of the colour transparent are left out.
  virtual void DrawImageTransparent(const Image& image, const Rect& dest, Color transparent) = 0;
  // Text inside rect with the kText* flags; clipped to rect.
  virtual void DrawText(std::u16string_view text, const Rect& rect, const Font& font, Color color,
                        unsigned flags = kTextLeft | kTextTop) = 0;
  virtual Size MeasureText(std::u16string_view text, const Font& font) = 0;
};

// Paints on an image of its own size (bitmaps drawn in code).
void PaintImage(Image& image, const std::function<void(Painter&)>& paint);

// ---------------------------------------------------------------------------------------
// Messages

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

// ---------------------------------------------------------------------------------------
// Controls

enum class ControlKind {
  kLabel,
  kEdit,
  kButton,
  kImageButton,
  kCheckBox,
  kDropDown,
  kListView,
  kTrackBar,
  kMonthCalendar,
  kHtmlView,
  kPicture,
};
// "label", "edit", ... as the script driver's dump names them.
const char* ControlKindName(ControlKind kind);

// Control styles, combined with |. Controls are shown and enabled unless told otherwise.
inline constexpr unsigned kStyleHidden = 0x0001;
inline constexpr unsigned kStyleDisabled = 0x0002;
inline constexpr unsigned kStyleBorder = 0x0004;
inline constexpr unsigned kStyleOwnerDraw = 0x0008;  // buttons, list views: OnDrawItem paints
inline constexpr unsigned kStyleCenter = 0x0010;     // label, edit: text centred
inline constexpr unsigned kStyleRight = 0x0020;      // label, edit: text to the right
inline constexpr unsigned kStyleMultiLine = 0x0040;  // label: word wrap; edit: several lines
inline constexpr unsigned kStyleDigits = 0x0100;     // edit: digits only
inline constexpr unsigned kStyleReadOnly = 0x0200;   // edit
inline constexpr unsigned kStylePassword = 0x0400;   // edit
inline constexpr unsigned kStyleDefault = 0x0800;    // push button: the default button
inline constexpr unsigned kStyleSort = 0x1000;       // drop-down list: items sorted
inline constexpr unsigned kStyleNoHeader = 0x2000;   // list view without column headers
inline constexpr unsigned kStyleNotify = 0x4000;     // label, picture: taps send commands

// What an owner-drawn control is to draw (OnDrawItem).
struct DrawItem {
  int controlId = 0;
  int item = -1;  // list-view row, -1 for buttons
  Rect rect;      // in the control's (or the row's) painter coordinates
  bool selected = false;
  bool focused = false;
  bool pressed = false;
  bool disabled = false;
};

// Common to every control. A control belongs to its window and lives as long as it.
class Control {
 public:
  virtual ~Control() = default;
  virtual int id() const = 0;
  virtual ControlKind kind() const = 0;

  virtual void SetText(std::u16string_view text) = 0;
  virtual std::u16string Text() const = 0;
  virtual void Show(bool shown) = 0;
  // Shown by itself (the window may be hidden).
  virtual bool IsShown() const = 0;
  virtual void Enable(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  virtual void Focus() = 0;
  virtual bool HasFocus() const = 0;
  // Position in the window's client pixels.
  virtual void Move(const Rect& rect) = 0;
  virtual Rect GetRect() const = 0;
  virtual void SetFont(const Font& font) = 0;
  // Text colour and, when given, background colour.
  virtual void SetColors(Color text, std::optional<Color> background = std::nullopt) = 0;
  // Check boxes; other controls ignore it and report false.
  virtual void Check(bool checked) = 0;
  virtual bool IsChecked() const = 0;
  virtual void Invalidate() = 0;
};

class EditControl : public Control {
 public:
  // 0 is no limit.
  virtual void SetMaxLength(int characters) = 0;
  virtual void SetDigitsOnly(bool digits) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual bool IsReadOnly() const = 0;
  // Selects characters [start, end); end -1 is the end of the text.
  virtual void SetSelection(int start, int end) = 0;
};

// A push button drawn with images; pressed shows the second image.
class ImageButton : public Control {
 public:
  virtual void SetImages(const Image& normal, const Image& pressed) = 0;
  // Draws the button pressed (or not) until told otherwise.
  virtual void SetPressed(bool pressed) = 0;
  virtual bool IsPressed() const = 0;
};

class DropDown : public Control {
 public:
  // Returns the item's index (its place once sorted).
  virtual int AddItem(std::u16string_view text) = 0;
  virtual int InsertItem(int index, std::u16string_view text) = 0;
  virtual void DeleteItem(int index) = 0;
  virtual void Clear() = 0;
  virtual int Count() const = 0;
  virtual std::u16string ItemText(int index) const = 0;
  // The index of the item with exactly that text, or -1.
  virtual int FindItem(std::u16string_view text) const = 0;
  // -1 selects nothing. Sends no notification.
  virtual void SetSelection(int index) = 0;
  virtual int Selection() const = 0;
};

// A report view: rows of cells under column headers.
class ListView : public Control {
 public:
  // alignment: kTextLeft, kTextCenter or kTextRight.
  virtual int AddColumn(std::u16string_view title, int width, unsigned alignment = kTextLeft) = 0;
  virtual int ColumnCount() const = 0;
  virtual int ColumnWidth(int column) const = 0;
  virtual void SetColumnWidth(int column, int width) = 0;
  // An image drawn in the column's header, left of its title; an empty image removes it.
  virtual void SetHeaderImage(int column, const Image& image) = 0;
  // Inserts a row with its first cell; returns its index.
  virtual int InsertRow(int index, std::u16string_view text) = 0;
  virtual void SetCell(int row, int column, std::u16string_view text) = 0;
  virtual std::u16string Cell(int row, int column) const = 0;
  virtual void SetRowData(int row, std::intptr_t data) = 0;
  virtual std::intptr_t RowData(int row) const = 0;
  virtual void DeleteRow(int row) = 0;
  virtual void Clear() = 0;
  virtual int RowCount() const = 0;
  // The selected row, -1 for none. Sends no notification.
  virtual void Select(int row) = 0;
  virtual int Selection() const = 0;
  // The selection mark: the row last selected by the user or by Select, -1 for none.
  virtual int SelectionMark() const = 0;
  virtual void SetSelectionMark(int row) = 0;
  virtual void EnsureVisible(int row) = 0;
  virtual int TopRow() const = 0;
  virtual int VisibleRowCount() const = 0;
  // Scrolls by rows (negative: up).
  virtual void ScrollRows(int rows) = 0;
  // Owner-drawn rows (style kStyleOwnerDraw) of this height in pixels.
  virtual void SetRowHeight(int pixels) = 0;
  // The row under a point of the control, -1 for none.
  virtual int RowAt(Point point) const = 0;
};

class TrackBar : public Control {
 public:
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
  virtual void SetPageSize(int size) = 0;
};

class MonthCalendar : public Control {
 public:
  // Year, month and day of date are used.
  virtual void SetDate(const SystemTime& date) = 0;
  virtual SystemTime Date() const = 0;
};

// Shows HTML handed over in parts. Link taps reach the owner's OnHtmlLink, inline images
// are asked of the owner's OnHtmlImage.
class HtmlView : public Control {
 public:
  virtual void Clear() = 0;
  virtual void AddText(std::u16string_view html) = 0;
  // Shows what was added since Clear.
  virtual void EndOfSource() = 0;
  virtual void ScrollToTop() = 0;
};

class Picture : public Control {
 public:
  // Shown at its own size at the control's top-left corner; stretched when stretch.
  virtual void SetImage(const Image& image, bool stretch = false) = 0;
};

// ---------------------------------------------------------------------------------------
// Resources

struct ControlTemplate {
  ControlKind kind = ControlKind::kLabel;
  int id = 0;
  std::u16string text;
  Rect rect;  // client pixels
  unsigned style = 0;
};

// Dialog styles, combined with |.
inline constexpr unsigned kDialogTitleOk = 0x01;       // the top bar shows OK (command 1)
inline constexpr unsigned kDialogNoFullScreen = 0x02;  // placed at its own size, centred

struct DialogTemplate {
  int id = 0;
  std::u16string caption;
  int width = 0;   // 0: the screen's width
  int height = 0;  // 0: the screen's height below the top bar
  std::vector<ControlTemplate> controls;
  Font font;
  unsigned style = 0;
};

// Menu item flags, combined with |.
inline constexpr unsigned kMenuSeparator = 0x01;
inline constexpr unsigned kMenuChecked = 0x02;
inline constexpr unsigned kMenuGrayed = 0x04;

// An item with items of its own is a popup.
struct MenuItem {
  std::u16string text;
  int command = 0;
  unsigned flags = 0;
  std::vector<MenuItem> items;
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuItem> items;
};

struct StringResource {
  int id = 0;
  std::u16string text;
};

struct BitmapResource {
  int id = 0;
  std::function<Image()> make;  // draws the bitmap or decodes it from bytes
};

// One program's resources. The program keeps them alive while its windows exist.
struct Resources {
  std::u16string programName;
  std::vector<StringResource> strings;
  std::vector<DialogTemplate> dialogs;
  std::vector<MenuTemplate> menus;
  std::vector<BitmapResource> bitmaps;
};

// A menu in use: a copy of a menu resource whose items can be checked and greyed.
class Menu {
 public:
  Menu() = default;
  explicit Menu(std::vector<MenuItem> items) : items_(std::move(items)) {}
  bool empty() const { return items_.empty(); }
  const std::vector<MenuItem>& items() const { return items_; }
  // The popup at a top-level position (an empty menu when there is none).
  Menu SubMenu(int index) const;
  // Change every item with that command; false when there is none.
  bool CheckItem(int command, bool checked);
  bool EnableItem(int command, bool enabled);
  bool IsChecked(int command) const;
  bool IsEnabled(int command) const;

 private:
  std::vector<MenuItem> items_;
};

// ---------------------------------------------------------------------------------------
// Windows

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

// ---------------------------------------------------------------------------------------
// Starting the window system: a program's main, before any window
//
// WindowSystem::Start takes these out of argv:
//   --script FILE   plays FILE into the event loop (also PLX_SCRIPT=FILE);
//   --scale N       draws each logical pixel as N x N display pixels (also PLX_SCALE; the
//                   default is [display] scale in device.ini, else 2).
// device.ini [keys] maps host keys to key codes (keys.h).
//
// The automation script: one command per line, '#' starts a comment.
//   key down|up CODE     a key by code (0x25, 37) or name (Left, Action, SoftLeft, App1)
//   press CODE           down and up
//   hostkey NAME         a press and release of a host key ("F5", "Space"), through the
//                        key map as the host keyboard's keys go
//   type TEXT            the characters of TEXT to the focused control
//   tap X Y              a tap at logical screen pixels (on an open popup menu: its item;
//                        outside it: the menu closes and the tap goes on)
//   doubletap X Y        two taps in quick succession
//   hold X Y             tap and hold: the context-menu request (kMsgContextMenu)
//   wait MS              lets the program run for MS milliseconds
//   answer ok|cancel|yes|no   the answer to the next message box
//   dump                 the active window's controls to standard output (below)
//   shot FILE.png        a screenshot (screen size times the display scale)
//   quit                 ends every loop: Ui::Run returns 0 and modal dialogs kIdCancel, so
//                        the program ends as it does when closed
// Commands run one after another from the event loop, whichever loop runs (a modal
// dialog's, a popup menu's); a script that ends without quit leaves the program running.
// The dump:
//   window "TITLE" class CLASS [dialog ID]
//     ID KIND "TEXT" shown|hidden enabled|disabled checked|unchecked [focus]
//       row N "CELL" "CELL" ... [selected]       (list views)
//       item N "TEXT"                            (drop-down lists)
//     menu COMMAND "TEXT" enabled|disabled checked|unchecked [current]   (open popup)
//   led off|on|blink
//   end
// Texts are UTF-8 with \n for line breaks.
// Each message box is written to standard error as "MessageBox [CAPTION] TEXT -> ANSWER"
// (line breaks as \n). Under a script, or without a display, a message box without a
// queued answer answers its first button at once. A line the driver does not understand,
// a tap off the screen or a shot that cannot be written ends the program with code 2 and a
// message "FILE:LINE: why" on standard error.

struct WindowSystemOptions {
  DeviceInfo screen;
  std::u16string programName;       // caption of message boxes without one
  const IniFile* config = nullptr;  // device.ini: [keys], [display], [appkeys]; may be null
  std::string runDir;               // the device's run/ folder; empty: windows of this process only
  std::string script;               // a script file, as --script gives it
  int scale = 0;                    // 0: from the arguments, the environment or device.ini
};

class WindowSystem {
 public:
  // Creates the host's application object when there is none (once per process; a later
  // Start keeps its display scale). Takes --script and --scale out of argv; exits with
  // code 2 when the script cannot be read or parsed.
  static std::unique_ptr<WindowSystem> Start(int& argc, char** argv, WindowSystemOptions options);
  ~WindowSystem();

  Ui& ui();
  Shell& shell();
  Keyboard& keyboard();
  MessageBoxes& messageBoxes();
  // Fills ui, shell, keyboard and messageBoxes of the context, and takes the file system
  // of the context for drive notifications and its object store, whose change messages
  // then reach the windows that asked for them in any program of the device. The store
  // must outlive the window system.
  void Attach(Platform& platform);
  // Plays a script given as text (name is used in messages); the same as --script. An
  // earlier script's quit no longer holds.
  bool PlayScript(const std::string& text, const std::string& name, std::string* error);

  struct Parts;

 private:
  WindowSystem();
  std::unique_ptr<Parts> parts_;
};

}  // namespace plx
