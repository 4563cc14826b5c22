// The controls of a window: their kinds and styles, what an owner-drawn control is to
// draw, and what each kind of control does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"
#include "platform/ui_geometry.h"
#include "platform/ui_painter.h"

namespace plx {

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
  // What a control whose text does not say stands for (a button drawn as a picture); the
  // script driver's dump shows it.
  virtual void SetAccessibleName(std::u16string_view name) = 0;
  virtual std::u16string AccessibleName() const = 0;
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

// A month of days, one selected. A tap on a day, or the navigation keys while it has the
// focus (Left/Right a day, Up/Down a week), select and notify (kNotifyDateChanged); the
// script driver's dump shows the selection as YYYY-MM-DD.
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

}  // namespace plx
