// The controls of the window layer over Qt widgets.
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <map>

#include "platform/text.h"
#include "ui_impl.h"

namespace plx {

// Declared ahead because HtmlControl uses it before its definition at the end, which has to stand
// outside the unnamed namespace.
std::string DumpQuoted(const std::u16string& text);

namespace {

// Sends a command or a notification of a control to its window.
// Both do nothing once the control's window is gone (owner null).
void SendCommand(Window* owner, int id, int code) {
  if (owner) owner->Send(kMsgCommand, MakeCommandW(id, code), 0);
}
void SendNotify(Window* owner, int id, int code, int item) {
  // What item means depends on code: a row, a column or a slider position, or 0 for a date change.
  if (owner) owner->Send(kMsgNotify, MakeCommandW(id, code), item);
}

// Escapes line ends and quotes, so that a value stays on one line of a dump.
std::string Quoted(const std::u16string& text) {
  std::string s = "\"";
  for (char c : N(text)) {
    if (c == '\n')
      s += "\\n";
    else if (c == '\r')
      s += "\\r";
    else if (c == '"')
      s += "\\\"";
    else
      s += c;
  }
  return s + "\"";
}

// What every control does, over its widget W.
template <class Interface, class W>
class QtControl : public Interface, public ControlBase {
 public:
  // The subclass makes the widget under its Qt parent, and the control keeps a plain pointer to
  // it. Position and the hidden and disabled styles are applied here; the text is left to the
  // subclasses, since a base constructor cannot reach their SetText.
  QtControl(Window& owner, W* widget, const ControlTemplate& t)
      : owner_(&owner), w_(widget), id_(t.id), kind_(t.kind) {
    w_->setGeometry(ToQ(t.rect));
    if (t.style & kStyleHidden) w_->hide();
    if (t.style & kStyleDisabled) w_->setEnabled(false);
  }
  Control& control() override { return *this; }
  QWidget* widget() const override { return w_; }
  // The signal handlers read owner_ when they run, so a signal that arrives after this sends
  // nothing.
  void Detach() override { owner_ = nullptr; }

  int id() const override { return id_; }
  ControlKind kind() const override { return kind_; }
  // For controls without a caption of their own, such as pictures: the window title of a child
  // widget is kept but not drawn.
  void SetText(std::u16string_view text) override { w_->setWindowTitle(ToQ(text)); }
  std::u16string Text() const override { return FromQ(w_->windowTitle()); }
  void Show(bool shown) override { w_->setVisible(shown); }
  // Asks for the control's own flag, so a control counts as shown while its window is not on the
  // screen yet.
  bool IsShown() const override { return !w_->isHidden(); }
  void Enable(bool enabled) override { w_->setEnabled(enabled); }
  // Also false while the parent widget is disabled, since Qt hands that state down to the
  // children.
  bool IsEnabled() const override { return !w_->testAttribute(Qt::WA_Disabled); }
  void Focus() override { w_->setFocus(Qt::OtherFocusReason); }
  bool HasFocus() const override { return w_->hasFocus(); }
  void Move(const Rect& rect) override { w_->setGeometry(ToQ(rect)); }
  Rect GetRect() const override { return FromQ(w_->geometry()); }
  void SetFont(const Font& font) override { w_->setFont(ToQ(font)); }
  // Widgets draw their text and background from different palette roles, so each colour is set for
  // three of them. Without a background, one set earlier stays.
  void SetColors(Color text, std::optional<Color> background) override {
    QPalette p = w_->palette();
    p.setColor(QPalette::WindowText, ToQ(text));
    p.setColor(QPalette::Text, ToQ(text));
    p.setColor(QPalette::ButtonText, ToQ(text));
    if (background) {
      p.setColor(QPalette::Window, ToQ(*background));
      p.setColor(QPalette::Base, ToQ(*background));
      p.setColor(QPalette::Button, ToQ(*background));
      w_->setAutoFillBackground(true);
    }
    w_->setPalette(p);
  }
  // Only CheckBox has a state to set; for the other controls these two do nothing and answer
  // false.
  void Check(bool) override {}
  bool IsChecked() const override { return false; }
  void Invalidate() override { w_->update(); }
  void SetAccessibleName(std::u16string_view name) override { w_->setAccessibleName(ToQ(name)); }
  std::u16string AccessibleName() const override { return FromQ(w_->accessibleName()); }

 protected:
  Window* owner_;  // null once detached
  W* w_;
  int id_;
  ControlKind kind_;
};

// Labels and pictures that tell their window of taps.
class TapLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Left empty unless the control has kStyleNotify; taps then tell nobody.
  std::function<void()> onTap;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release must fall inside the label, so a finger that slides off before lifting does not
    // count as a tap.
    if (onTap && rect().contains(event->position().toPoint())) onTap();
    QLabel::mouseReleaseEvent(event);
  }
};

class Label : public QtControl<Control, TapLabel> {
 public:
  Label(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new TapLabel(parent), t) {
    int align = Qt::AlignTop;
    if (t.style & kStyleCenter)
      align |= Qt::AlignHCenter;
    else if (t.style & kStyleRight)
      align |= Qt::AlignRight;
    else
      align |= Qt::AlignLeft;
    w_->setAlignment(Qt::Alignment(align));
    w_->setWordWrap(true);
    // Shows the text as it is, so that "<b>" in a caption is not taken for markup.
    w_->setTextFormat(Qt::PlainText);
    if (t.style & kStyleBorder) w_->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (t.style & kStyleNotify) w_->onTap = [this] { SendCommand(owner_, id_, kNotifyClicked); };
    SetText(t.text);
  }
  void SetText(std::u16string_view text) override { w_->setText(ToQ(text)); }
  std::u16string Text() const override { return FromQ(w_->text()); }
};

class Edit : public QtControl<EditControl, QLineEdit> {
 public:
  Edit(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new QLineEdit(parent), t) {
    w_->setText(ToQ(t.text));
    if (t.style & kStyleCenter) w_->setAlignment(Qt::AlignHCenter);
    if (t.style & kStyleRight) w_->setAlignment(Qt::AlignRight);
    if (t.style & kStylePassword) w_->setEchoMode(QLineEdit::Password);
    SetDigitsOnly(t.style & kStyleDigits);
    SetReadOnly(t.style & kStyleReadOnly);
    // Connected after the first text is in place, so making the control sends no change. Later
    // texts do send one, those from SetText as well as typed ones.
    QObject::connect(w_, &QLineEdit::textChanged, w_,
                     [this] { SendCommand(owner_, id_, kNotifyEditChange); });
  }
  void SetText(std::u16string_view text) override { w_->setText(ToQ(text)); }
  std::u16string Text() const override { return FromQ(w_->text()); }
  void SetMaxLength(int characters) override {
    // Zero or less means no limit of its own; 32767 is the default of QLineEdit.
    w_->setMaxLength(characters > 0 ? characters : 32767);
  }
  void SetDigitsOnly(bool digits) override {
    if (digits) {
      // The validator holds back typed characters; SetText is not checked against it. The pattern
      // also accepts empty text, so the field can be cleared.
      w_->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), w_));
    } else {
      w_->setValidator(nullptr);
    }
  }
  void SetReadOnly(bool readOnly) override { w_->setReadOnly(readOnly); }
  bool IsReadOnly() const override { return w_->isReadOnly(); }
  void SetSelection(int start, int end) override {
    // A negative end stands for the end of the text. Qt wants a length: 2 and -1 on "abcde" select
    // three characters from position 2.
    if (end < 0) end = static_cast<int>(w_->text().size());
    w_->setSelection(start, end - start);
  }
};

// A push button, drawn by Qt or by its window (owner draw).
class PushButtonWidget : public QPushButton {
 public:
  PushButtonWidget(QWidget* parent) : QPushButton(parent) {}
  std::function<void(QPainter&)> ownerDraw;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // With an owner-draw function Qt paints nothing itself, neither frame nor caption.
    if (!ownerDraw) return QPushButton::paintEvent(event);
    QPainter p(this);
    ownerDraw(p);
  }
};

class Button : public QtControl<Control, PushButtonWidget> {
 public:
  Button(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new PushButtonWidget(parent), t) {
    w_->setText(ToQ(t.text));
    // In a dialog, Enter then presses the button that has the focus; setDefault marks the one it
    // presses otherwise.
    w_->setAutoDefault(true);
    w_->setDefault(t.style & kStyleDefault);
    if (t.style & kStyleOwnerDraw) {
      // Runs at each paint and passes the button's state of that moment, with the rectangle
      // starting at 0,0. Once the window is gone nothing is drawn.
      w_->ownerDraw = [this](QPainter& p) {
        QtPainter painter(p, Size{w_->width(), w_->height()});
        DrawItem item;
        item.controlId = id_;
        item.rect = Rect::At(0, 0, w_->width(), w_->height());
        item.pressed = w_->isDown();
        item.focused = w_->hasFocus();
        item.disabled = !w_->isEnabled();
        if (owner_) WindowAccess::DrawItem(*owner_, item, painter);
      };
    }
    QObject::connect(w_, &QPushButton::clicked, w_,
                     [this] { SendCommand(owner_, id_, kNotifyClicked); });
  }
  void SetText(std::u16string_view text) override { w_->setText(ToQ(text)); }
  std::u16string Text() const override { return FromQ(w_->text()); }
};

class ImageButtonWidget : public QAbstractButton {
 public:
  explicit ImageButtonWidget(QWidget* parent) : QAbstractButton(parent) {}
  QImage normal, pressed;
  // The pressed look as the program asked for it, kept apart from Qt's isDown so that it outlasts
  // a tap.
  bool forcedPressed = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Without a pressed image the normal one serves both states.
    const QImage& image = (isDown() || forcedPressed) && !pressed.isNull() ? pressed : normal;
    // The image is scaled to fill the whole button.
    if (!image.isNull()) p.drawImage(QRect(0, 0, width(), height()), image);
    // The focus shows as a black line one pixel high along the bottom edge.
    if (hasFocus()) p.fillRect(QRect(0, height() - 1, width(), 1), Qt::black);
  }
};

class ImageButtonControl : public QtControl<ImageButton, ImageButtonWidget> {
 public:
  ImageButtonControl(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new ImageButtonWidget(parent), t) {
    // The paint code does not draw this text; it is kept for Text.
    w_->setText(ToQ(t.text));
    // Lets the button take the focus from the keyboard as well as from a tap.
    w_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(w_, &QAbstractButton::clicked, w_,
                     [this] { SendCommand(owner_, id_, kNotifyClicked); });
  }
  void SetText(std::u16string_view text) override { w_->setText(ToQ(text)); }
  std::u16string Text() const override { return FromQ(w_->text()); }
  void SetImages(const Image& normal, const Image& pressed) override {
    w_->normal = ToQ(normal);
    w_->pressed = ToQ(pressed);
    w_->update();
  }
  void SetPressed(bool pressed) override {
    w_->forcedPressed = pressed;
    w_->update();
  }
  bool IsPressed() const override { return w_->forcedPressed || w_->isDown(); }
};

class CheckBox : public QtControl<Control, QCheckBox> {
 public:
  CheckBox(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new QCheckBox(parent), t) {
    w_->setText(ToQ(t.text));
    // clicked comes from the user's taps and keys and not from setChecked, so Check sends no
    // command.
    QObject::connect(w_, &QCheckBox::clicked, w_,
                     [this] { SendCommand(owner_, id_, kNotifyClicked); });
  }
  void SetText(std::u16string_view text) override { w_->setText(ToQ(text)); }
  std::u16string Text() const override { return FromQ(w_->text()); }
  void Check(bool checked) override { w_->setChecked(checked); }
  bool IsChecked() const override { return w_->isChecked(); }
};

// A list to choose one text from, where index -1 means that nothing is selected. The program's own
// changes do not notify the window; a choice by the user does.
class DropDownControl : public QtControl<DropDown, QComboBox> {
 public:
  DropDownControl(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new QComboBox(parent), t), sorted_(t.style & kStyleSort) {
    w_->setMaxVisibleItems(8);
    // activated is sent for the user's choice, also when the same item is chosen again.
    QObject::connect(w_, &QComboBox::activated, w_,
                     [this] { SendCommand(owner_, id_, kNotifySelChange); });
  }
  // The text of a drop-down list is its selected item's.
  void SetText(std::u16string_view text) override { SetSelection(FindItem(text)); }
  std::u16string Text() const override { return FromQ(w_->currentText()); }
  int AddItem(std::u16string_view text) override {
    int index = w_->count();
    // Goes past the items that sort before the text or equal it, ignoring case: "banana" goes to
    // index 1 between "Apple" and "Pear", and an equal text goes after those already there. This
    // counts on the list being in order, which InsertItem does not check.
    if (sorted_) {
      QString q = ToQ(text);
      index = 0;
      while (index < w_->count() &&
             QString::compare(w_->itemText(index), q, Qt::CaseInsensitive) <= 0)
        ++index;
    }
    return InsertItem(index, text);
  }
  int InsertItem(int index, std::u16string_view text) override {
    // An index out of range appends; the index really used is returned.
    if (index < 0 || index > w_->count()) index = w_->count();
    QSignalBlocker block(w_);
    // The selection stays with its item: with item 2 selected, inserting at 1 makes the selection
    // 3, and inserting at 3 leaves it at 2.
    int selected = w_->currentIndex();
    w_->insertItem(index, ToQ(text));
    // Inserting into an empty box selects nothing, as on the handheld.
    w_->setCurrentIndex(selected < 0 ? -1 : (selected >= index ? selected + 1 : selected));
    return index;
  }
  void DeleteItem(int index) override { w_->removeItem(index); }
  void Clear() override { w_->clear(); }
  int Count() const override { return w_->count(); }
  std::u16string ItemText(int index) const override { return FromQ(w_->itemText(index)); }
  // Matches the whole text with its case. The -1 for no match goes on from SetText to
  // SetSelection, so an unknown text clears the selection.
  int FindItem(std::u16string_view text) const override {
    return w_->findText(ToQ(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
  }
  void SetSelection(int index) override {
    QSignalBlocker block(w_);
    w_->setCurrentIndex(index);
  }
  int Selection() const override { return w_->currentIndex(); }
  std::vector<std::string> DumpDetails() const override {
    std::vector<std::string> lines;
    for (int i = 0; i < w_->count(); ++i)
      lines.push_back("item " + std::to_string(i) + " " + Quoted(ItemText(i)));
    return lines;
  }

 private:
  bool sorted_;
};

// Owner-drawn rows of a list view.
class RowDelegate : public QStyledItemDelegate {
 public:
  RowDelegate(QObject* parent,
              std::function<void(QPainter*, const QStyleOptionViewItem&, int)> draw,
              std::function<int()> height)
      : QStyledItemDelegate(parent), draw_(std::move(draw)), height_(std::move(height)) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Drawing happens once for each row, with the first column; otherwise a row would be drawn
    // again for every further column.
    if (index.column() != 0) return;
    draw_(p, option, index.row());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Asked at each measurement, so a new height needs no new delegate. Zero or less keeps Qt's
    // own height.
    int h = height_();
    return h > 0 ? QSize(s.width(), h) : s;
  }

 private:
  std::function<void(QPainter*, const QStyleOptionViewItem&, int)> draw_;
  std::function<int()> height_;
};

// A table over a flat QTreeWidget, in which a row is the index of a top-level item. Three things
// are kept apart: the selected item, Qt's current item, which follows the keys, and mark_, the row
// last touched or selected. Changes made by the program run under QuietScope, so that they do not
// look like the user's.
class ListViewControl : public QtControl<ListView, QTreeWidget> {
 public:
  ListViewControl(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new QTreeWidget(parent), t), ownerDraw_(t.style & kStyleOwnerDraw) {
    w_->setRootIsDecorated(false);
    w_->setItemsExpandable(false);
    // Tells Qt that the rows are equally high, so it need not measure each one; RowHeightNow
    // measures the first row on the same ground.
    w_->setUniformRowHeights(true);
    // Starts without columns, so that the first AddColumn becomes column 0.
    w_->setColumnCount(0);
    w_->setSelectionMode(QAbstractItemView::SingleSelection);
    w_->setSelectionBehavior(QAbstractItemView::SelectRows);
    w_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    w_->header()->setStretchLastSection(false);
    w_->header()->setSectionsMovable(false);
    if (t.style & kStyleNoHeader) w_->setHeaderHidden(true);
    if (ownerDraw_) {
      // Spans the whole row: the window draws all of it.
      w_->setItemDelegate(new RowDelegate(
          w_,
          [this](QPainter* p, const QStyleOptionViewItem& option, int row) {
            // option.rect covers the first column alone, so the width is taken from the viewport.
            QRect full(0, option.rect.top(), w_->viewport()->width(), option.rect.height());
            // The view uses this painter for its other rows too, so the shift and whatever the
            // window sets must be undone.
            p->save();
            // The window draws each row from 0,0, wherever the row stands on the screen.
            p->translate(full.topLeft());
            QtPainter painter(*p, Size{full.width(), full.height()});
            DrawItem item;
            item.controlId = id_;
            item.item = row;
            item.rect = Rect::At(0, 0, full.width(), full.height());
            item.selected = option.state & QStyle::State_Selected;
            item.focused = option.state & QStyle::State_HasFocus;
            if (owner_) WindowAccess::DrawItem(*owner_, item, painter);
            p->restore();
          },
          [this] { return rowHeight_; }));
    }
    // Reports a move of the current item by key or tap. Row -1 tells that there is none now and
    // leaves the mark alone.
    QObject::connect(w_, &QTreeWidget::currentItemChanged, w_, [this](QTreeWidgetItem* item) {
      if (quiet_) return;
      int row = item ? w_->indexOfTopLevelItem(item) : -1;
      // Set before the notification, so that the window's handler already reads the new mark.
      if (row >= 0) mark_ = row;
      SendNotify(owner_, id_, kNotifyItemChanged, row);
    });
    // Comes for a tap on the current row too, where currentItemChanged stays silent.
    QObject::connect(w_, &QTreeWidget::itemClicked, w_, [this](QTreeWidgetItem* item) {
      int row = w_->indexOfTopLevelItem(item);
      mark_ = row;
      SendNotify(owner_, id_, kNotifyItemClick, row);
    });
    QObject::connect(w_, &QTreeWidget::itemDoubleClicked, w_, [this](QTreeWidgetItem* item) {
      SendNotify(owner_, id_, kNotifyItemDoubleClick, w_->indexOfTopLevelItem(item));
    });
    QObject::connect(w_->header(), &QHeaderView::sectionClicked, w_,
                     [this](int column) { SendNotify(owner_, id_, kNotifyColumnClick, column); });
  }
  // The text of a list view is its selected row's first cell.
  void SetText(std::u16string_view) override {}
  std::u16string Text() const override {
    // Without a selection the text is empty.
    int row = Selection();
    return row < 0 ? std::u16string() : Cell(row, 0);
  }
  int AddColumn(std::u16string_view title, int width, unsigned alignment) override {
    int column = w_->columnCount();
    w_->setColumnCount(column + 1);
    QTreeWidgetItem* header = w_->headerItem();
    header->setText(column, ToQ(title));
    // Centre wins when both alignment bits are set.
    int align = alignment & kTextCenter  ? Qt::AlignHCenter
                : alignment & kTextRight ? Qt::AlignRight
                                         : Qt::AlignLeft;
    header->setTextAlignment(column, Qt::Alignment(align | Qt::AlignVCenter));
    // Kept for InsertRow, which copies the alignments into each new item; rows that are there
    // already do not take this one.
    alignments_.push_back(align | Qt::AlignVCenter);
    w_->setColumnWidth(column, width);
    return column;
  }
  int ColumnCount() const override { return w_->columnCount(); }
  int ColumnWidth(int column) const override { return w_->columnWidth(column); }
  void SetColumnWidth(int column, int width) override { w_->setColumnWidth(column, width); }
  void SetHeaderImage(int column, const Image& image) override {
    // An empty image takes the icon away.
    w_->headerItem()->setIcon(column,
                              image.empty() ? QIcon() : QIcon(QPixmap::fromImage(ToQ(image))));
  }
  int InsertRow(int index, std::u16string_view text) override {
    // Changing the rows can make Qt move its current item, which is no action of the user's.
    QuietScope quiet(this);
    // An index out of range appends the row.
    if (index < 0 || index > w_->topLevelItemCount()) index = w_->topLevelItemCount();
    auto* item = new QTreeWidgetItem();
    item->setText(0, ToQ(text));
    for (int c = 0; c < static_cast<int>(alignments_.size()); ++c)
      item->setTextAlignment(c, Qt::Alignment(alignments_[c]));
    w_->insertTopLevelItem(index, item);
    // The mark stays with its row: a mark at 3 becomes 4 when a row goes in at 3 or before. A mark
    // of -1 stays.
    if (mark_ >= index) ++mark_;
    return index;
  }
  void SetCell(int row, int column, std::u16string_view text) override {
    // A row that does not exist gives a null item, and the call does nothing.
    if (auto* item = w_->topLevelItem(row)) item->setText(column, ToQ(text));
  }
  std::u16string Cell(int row, int column) const override {
    auto* item = w_->topLevelItem(row);
    return item ? FromQ(item->text(column)) : std::u16string();
  }
  void SetRowData(int row, std::intptr_t data) override {
    // The program's value travels with the item, in the first cell's user data, so it keeps to its
    // row when others are inserted or deleted.
    if (auto* item = w_->topLevelItem(row))
      item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  }
  std::intptr_t RowData(int row) const override {
    auto* item = w_->topLevelItem(row);
    // A row that does not exist answers 0, the same as a row without data.
    return item ? static_cast<std::intptr_t>(item->data(0, Qt::UserRole).toLongLong()) : 0;
  }
  void DeleteRow(int row) override {
    QuietScope quiet(this);
    // takeTopLevelItem hands the item over to the caller, so it is deleted here.
    delete w_->takeTopLevelItem(row);
    // Deleting the marked row clears the mark; deleting row 2 turns a mark of 5 into 4.
    if (mark_ == row)
      mark_ = -1;
    else if (mark_ > row)
      --mark_;
  }
  void Clear() override {
    QuietScope quiet(this);
    w_->clear();
    mark_ = -1;
  }
  int RowCount() const override { return w_->topLevelItemCount(); }
  // Selects without a notification. A row that does not exist, such as -1, clears both the
  // selection and the current item but leaves the mark where it was.
  void Select(int row) override {
    QuietScope quiet(this);
    QTreeWidgetItem* item = w_->topLevelItem(row);
    if (item) {
      w_->setCurrentItem(item);
      item->setSelected(true);
      mark_ = row;
    } else {
      w_->clearSelection();
      w_->setCurrentItem(nullptr);
    }
  }
  int Selection() const override {
    // Goes by the selected items and not by the current one, which may exist without being
    // selected.
    auto items = w_->selectedItems();
    return items.isEmpty() ? -1 : w_->indexOfTopLevelItem(items.front());
  }
  int SelectionMark() const override { return mark_; }
  void SetSelectionMark(int row) override { mark_ = row; }
  void EnsureVisible(int row) override {
    if (auto* item = w_->topLevelItem(row)) w_->scrollToItem(item);
  }
  int TopRow() const override {
    // A point just inside the corner of the viewport finds the topmost row on the screen. When no
    // item is there, the answer is row 0, or -1 for an empty list.
    QTreeWidgetItem* item = w_->itemAt(QPoint(1, 1));
    return item ? w_->indexOfTopLevelItem(item) : (RowCount() > 0 ? 0 : -1);
  }
  int VisibleRowCount() const override {
    int h = RowHeightNow();
    // Counts whole rows: 200 pixels with rows of 24 give 8.
    return h > 0 ? w_->viewport()->height() / h : 0;
  }
  void ScrollRows(int rows) override {
    QScrollBar* bar = w_->verticalScrollBar();
    // Counts on Qt's scrolling by item, where one step of the bar is one row. The bar itself stops
    // at both ends.
    bar->setValue(bar->value() + rows);
  }
  void SetRowHeight(int pixels) override {
    // The owner-draw delegate reads this as the row height.
    rowHeight_ = pixels;
    // Makes the view measure its rows again; without it the old heights would stay on the screen.
    w_->doItemsLayout();
  }
  int RowAt(Point point) const override {
    // The point is given in the control's pixels, header included, while itemAt wants those of the
    // viewport below the header.
    QPoint p = w_->viewport()->mapFrom(w_, QPoint(point.x, point.y));
    QTreeWidgetItem* item = w_->itemAt(p);
    return item ? w_->indexOfTopLevelItem(item) : -1;
  }
  std::vector<std::string> DumpDetails() const override {
    std::vector<std::string> lines;
    for (int r = 0; r < RowCount(); ++r) {
      std::string line = "row " + std::to_string(r);
      for (int c = 0; c < ColumnCount(); ++c) line += " " + Quoted(Cell(r, c));
      if (r == Selection()) line += " selected";
      lines.push_back(line);
    }
    return lines;
  }

 private:
  // Holds back the notifications of currentItemChanged for its lifetime. It puts the former value
  // back instead of false, so that scopes can be nested.
  struct QuietScope {
    explicit QuietScope(ListViewControl* c) : c_(c), was_(c->quiet_) { c->quiet_ = true; }
    ~QuietScope() { c_->quiet_ = was_; }
    ListViewControl* c_;
    bool was_;
  };
  int RowHeightNow() const {
    // Without a row to measure, answers with the height that was set or, failing that, one
    // estimated from the font.
    if (RowCount() == 0) return rowHeight_ > 0 ? rowHeight_ : w_->fontMetrics().height() + 2;
    return w_->visualItemRect(w_->topLevelItem(0)).height();
  }
  bool ownerDraw_;
  int rowHeight_ = 0;
  // The row last tapped, selected or set by SetSelectionMark; -1 for none.
  int mark_ = -1;
  bool quiet_ = false;
  // One Qt alignment for each column, in column order.
  std::vector<int> alignments_;
};

class TrackBarControl : public QtControl<TrackBar, QSlider> {
 public:
  TrackBarControl(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new QSlider(Qt::Horizontal, parent), t) {
    w_->setRange(0, 100);
    // actionTriggered comes from the user's keys, taps and drags and not from setValue, so
    // SetPosition sends nothing.
    QObject::connect(w_, &QSlider::actionTriggered, w_, [this](int) {
      // The position the action moves to is set after this signal.
      QMetaObject::invokeMethod(
          w_, [this] { SendNotify(owner_, id_, kNotifyPositionChanged, w_->value()); },
          Qt::QueuedConnection);
    });
  }
  // The text of a track bar is its position in decimal, and setting a text does nothing.
  std::u16string Text() const override { return W(std::to_string(w_->value())); }
  void SetText(std::u16string_view) override {}
  void SetRange(int minimum, int maximum) override { w_->setRange(minimum, maximum); }
  void SetPosition(int position) override {
    QSignalBlocker block(w_);
    w_->setValue(position);
  }
  int Position() const override { return w_->value(); }
  void SetPageSize(int size) override { w_->setPageStep(size); }
};

// The navigation pad moves a calendar's selection: Left and Right by a day, Up and Down by
// a week; each move tells the window as a tap does.
class CalendarKeys : public QObject {
 public:
  CalendarKeys(QCalendarWidget* calendar, std::function<void()> moved)
      : QObject(calendar), calendar_(calendar), moved_(std::move(moved)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only key presses matter here; other events and other keys take their usual way.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const QDate date = calendar_->selectedDate();
    QDate to;
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Left:
        to = date.addDays(-1);
        break;
      case Qt::Key_Right:
        to = date.addDays(1);
        break;
      case Qt::Key_Up:
        // A week back may leave the month: from 1 March 2023 this gives 22 February.
        to = date.addDays(-7);
        break;
      case Qt::Key_Down:
        to = date.addDays(7);
        break;
      default:
        return QObject::eventFilter(watched, event);
    }
    calendar_->setSelectedDate(to);
    // Called after the date is set, so that the window reads the new one.
    moved_();
    // The key ends here; otherwise the calendar's own key handling would move the selection a
    // second time.
    return true;
  }

 private:
  QCalendarWidget* calendar_;
  std::function<void()> moved_;
};

class CalendarControl : public QtControl<MonthCalendar, QCalendarWidget> {
 public:
  CalendarControl(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new QCalendarWidget(parent), t) {
    w_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Typed characters do not open a date editor over the month.
    w_->setDateEditEnabled(false);
    QObject::connect(w_, &QCalendarWidget::clicked, w_,
                     [this] { SendNotify(owner_, id_, kNotifyDateChanged, 0); });
    auto* keys = new CalendarKeys(w_, [this] { SendNotify(owner_, id_, kNotifyDateChanged, 0); });
    w_->installEventFilter(keys);
    // The calendar shows its days in an inner table view, which can hold the focus and so receive
    // the keys; the filter has to sit on both widgets.
    if (auto* view = w_->findChild<QTableView*>()) view->installEventFilter(keys);
  }
  // The text of a calendar is its date in ISO form, such as 2024-03-05.
  std::u16string Text() const override { return FromQ(w_->selectedDate().toString(Qt::ISODate)); }
  void SetText(std::u16string_view) override {}
  void SetDate(const SystemTime& date) override {
    QSignalBlocker block(w_);
    w_->setSelectedDate(QDate(date.year, date.month, date.day));
  }
  SystemTime Date() const override {
    QDate d = w_->selectedDate();
    SystemTime t;
    t.year = static_cast<std::uint16_t>(d.year());
    t.month = static_cast<std::uint16_t>(d.month());
    t.day = static_cast<std::uint16_t>(d.day());
    // Qt counts Monday as 1 to Sunday as 7; the remainder makes Sunday 0 and leaves the others.
    t.dayOfWeek = static_cast<std::uint16_t>(d.dayOfWeek() % 7);
    return t;
  }
};

// The viewer shows the program's own pages only: it opens no file and fetches nothing.
// Every resource a page names is answered here, never left to the text document, which
// would read a file of that name: inline images are asked of the window when the page is
// set and registered under names of our own; anything else (style sheets, background
// images) gets nothing.
class HtmlBrowser : public QTextBrowser {
 public:
  HtmlBrowser(QWidget* parent, Window& window, int id)
      : QTextBrowser(parent), owner(&window), id_(id) {}
  Window* owner;  // null once the window is gone
  // The document asks here for a resource it has not been given through addResource.
  QVariant loadResource(int type, const QUrl&) override {
    if (type == QTextDocument::ImageResource) return QVariant(NoImage());
    return QVariant(QString());
  }

  // A document of html whose inline images the window has answered.
  QTextDocument* Build(const QString& html) {
    auto* doc = new QTextDocument(this);  // the browser answers its resource requests
    // Set before the page is read, so that text without a font of its own takes the control's.
    doc->setDefaultFont(font());
    doc->setHtml(html);
    struct Use {
      int position;
      int length;
      QTextImageFormat format;
    };
    // The images are collected first and changed afterwards, because changing a format alters the
    // fragments the loop is walking over.
    std::vector<Use> uses;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.charFormat().isImageFormat())
          uses.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
      }
    }
    std::map<QString, QString> names;  // as the page gives it -> our own
    std::map<QString, bool> answered;  // our own name -> the window gave an image
    for (Use& use : uses) {
      const QString source = use.format.name();
      // The window is asked once for each distinct name; a picture used twice on the page shares
      // one answer.
      auto [it, added] = names.try_emplace(source, QString());
      if (added) {
        // The new entry is already counted, so the first image becomes "qrc:/plx-inline/1".
        it->second = QStringLiteral("qrc:/plx-inline/%1").arg(names.size());
        Image image;
        answered[it->second] =
            owner && WindowAccess::HtmlImage(*owner, id_, FromQ(source), &image) && !image.empty();
        // Registered under our own name before the format below refers to it. An image that was
        // refused, or given empty, gets the transparent pixel.
        doc->addResource(QTextDocument::ImageResource, QUrl(it->second),
                         QVariant(answered[it->second] ? ToQ(image) : NoImage()));
      }
      use.format.setName(it->second);
      QTextCursor cursor(doc);
      // Selects the image's characters and gives them the new format. The text keeps its length,
      // so the positions collected for the later images still hold.
      cursor.setPosition(use.position);
      cursor.setPosition(use.position + use.length, QTextCursor::KeepAnchor);
      cursor.setCharFormat(use.format);
    }
    images_.clear();
    // The way back from our names to the page's, for Images. It describes the document just built,
    // so the callers put that document in place at once.
    for (const auto& [source, own] : names) images_[own] = {source, answered[own]};
    return doc;
  }

  // The page's inline images by the names it gives them, in order of appearance.
  std::vector<std::pair<QString, bool>> Images() const {
    std::vector<std::pair<QString, bool>> out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat()) continue;
        // The document carries our own name by now; images_ leads back to the one in the page.
        const QString own = f.toImageFormat().name();
        auto found = images_.find(own);
        if (found == images_.end())
          out.emplace_back(own, false);
        else
          out.emplace_back(found->second.first, found->second.second);
      }
    }
    return out;
  }

  // One link as the reader sees it; start and end are character positions in the document, end
  // being the first one after the link.
  struct Link {
    QString text;
    QString target;
    int start;
    int end;
  };
  // The links of the page in order; next to each other, fragments with one target are one.
  std::vector<Link> Links() const {
    std::vector<Link> links;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat format = f.charFormat();
        // Named anchors without a target are places to jump to, not links.
        if (!format.isAnchor() || format.anchorHref().isEmpty()) continue;
        const QString target = format.anchorHref();
        // A link with a bold word in it comes as several fragments: 5 to 8 and 8 to 12 with one
        // target become 5 to 12. Two links with the same target and text between them stay two.
        if (!links.empty() && links.back().target == target && links.back().end == f.position()) {
          links.back().text += f.text();
          links.back().end = f.position() + f.length();
        } else {
          links.push_back({f.text(), target, f.position(), f.position() + f.length()});
        }
      }
    }
    // Trimmed after the joining, since blanks at the edge of a fragment may separate words inside
    // the link.
    for (Link& link : links) link.text = link.text.trimmed();
    return links;
  }

  // Scrolls the link into view; its middle in the browser's own pixels.
  QPoint RevealLink(const Link& link) {
    QTextCursor cursor(document());
    // The middle of the link, so that the point lies on its text and not on its edge.
    cursor.setPosition((link.start + link.end) / 2);
    setTextCursor(cursor);
    ensureCursorVisible();
    // Taken after the scrolling, as the rectangle is relative to the viewport and moves with it.
    const QRect r = cursorRect(cursor);
    return viewport()->mapTo(this, QPoint(r.center().x(), r.center().y()));
  }

 private:
  // What an image the window does not answer shows: nothing, one transparent pixel.
  static QImage NoImage() {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
  }
  int id_;
  std::map<QString, std::pair<QString, bool>> images_;  // our own name -> the page's, answered
};

class HtmlControl : public QtControl<HtmlView, HtmlBrowser> {
 public:
  HtmlControl(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new HtmlBrowser(parent, owner, t.id), t) {
    // The browser goes nowhere by itself: a tapped link arrives in anchorClicked and is passed to
    // the window, which decides.
    w_->setOpenLinks(false);
    w_->setOpenExternalLinks(false);
    w_->setUndoRedoEnabled(false);
    QObject::connect(w_, &QTextBrowser::anchorClicked, w_, [this](const QUrl& url) {
      if (owner_) WindowAccess::HtmlLink(*owner_, id_, FromQ(url.toString()));
    });
    if (!t.text.empty()) {
      AddText(t.text);
      // Builds the page at once, so the window may be asked for images while this control is still
      // being made.
      EndOfSource();
    }
  }
  void Detach() override {
    QtControl::Detach();
    // The browser has a window pointer of its own, used by Build; it must be cleared too, or a
    // later page would ask a window that is gone.
    w_->owner = nullptr;
  }
  std::u16string Text() const override { return FromQ(w_->toPlainText()); }
  void SetText(std::u16string_view text) override {
    Clear();
    AddText(text);
    EndOfSource();
  }
  void Clear() override {
    source_.clear();
    // Replaces the page shown with an empty one, not just the collected source.
    w_->setDocument(w_->Build(QString()));
  }
  // Only collects the source. The page is read as a whole in EndOfSource, so a piece may end in
  // the middle of a tag.
  void AddText(std::u16string_view html) override { source_ += ToQ(html); }
  // The source is kept afterwards, so text added later without Clear continues the same page.
  void EndOfSource() override { w_->setDocument(w_->Build(source_)); }
  void ScrollToTop() override { w_->verticalScrollBar()->setValue(0); }

  // Lists the links, then the images with whether the window supplied them, then the scroll
  // position.
  std::vector<std::string> DumpDetails() const override {
    std::vector<std::string> lines;
    for (const auto& link : w_->Links())
      lines.push_back("link " + DumpQuoted(FromQ(link.text)) + " " +
                      DumpQuoted(FromQ(link.target)));
    for (const auto& [name, shown] : w_->Images())
      lines.push_back("image " + DumpQuoted(FromQ(name)) + (shown ? " shown" : " none"));
    const QScrollBar* bar = w_->verticalScrollBar();
    lines.push_back("scroll " + std::to_string(bar->value()) + " of " +
                    std::to_string(bar->maximum()));
    return lines;
  }
  std::vector<std::u16string> LinkTexts() const override {
    std::vector<std::u16string> texts;
    for (const auto& link : w_->Links()) texts.push_back(FromQ(link.text));
    return texts;
  }
  std::optional<QPoint> RevealLink(const std::u16string& text) override {
    for (const auto& link : w_->Links()) {
      // Links gives trimmed texts, so the wanted one is trimmed as well. Of several links with the
      // same text the first is taken.
      if (link.text != ToQ(text).trimmed()) continue;
      return w_->RevealLink(link);
    }
    return std::nullopt;
  }

 private:
  QString source_;
};

class PictureControl : public QtControl<Picture, TapLabel> {
 public:
  PictureControl(Window& owner, QWidget* parent, const ControlTemplate& t)
      : QtControl(owner, new TapLabel(parent), t) {
    w_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (t.style & kStyleNotify) w_->onTap = [this] { SendCommand(owner_, id_, kNotifyClicked); };
  }
  void SetImage(const Image& image, bool stretch) override {
    // Stretching fills the control without regard to the proportions; otherwise the image keeps
    // its size and starts at the top left.
    w_->setScaledContents(stretch);
    w_->setPixmap(QPixmap::fromImage(ToQ(image)));
  }
};

}  // namespace

// Makes the control for the kind in the template. owner receives its messages, while parent is the
// Qt widget it lives in. A kind outside the list gives null, so callers need to check.
std::unique_ptr<ControlBase> MakeControl(Window& owner, QWidget* parent, const ControlTemplate& t) {
  switch (t.kind) {
    case ControlKind::kLabel:
      return std::make_unique<Label>(owner, parent, t);
    case ControlKind::kEdit:
      return std::make_unique<Edit>(owner, parent, t);
    case ControlKind::kButton:
      return std::make_unique<Button>(owner, parent, t);
    case ControlKind::kImageButton:
      return std::make_unique<ImageButtonControl>(owner, parent, t);
    case ControlKind::kCheckBox:
      return std::make_unique<CheckBox>(owner, parent, t);
    case ControlKind::kDropDown:
      return std::make_unique<DropDownControl>(owner, parent, t);
    case ControlKind::kListView:
      return std::make_unique<ListViewControl>(owner, parent, t);
    case ControlKind::kTrackBar:
      return std::make_unique<TrackBarControl>(owner, parent, t);
    case ControlKind::kMonthCalendar:
      return std::make_unique<CalendarControl>(owner, parent, t);
    case ControlKind::kHtmlView:
      return std::make_unique<HtmlControl>(owner, parent, t);
    case ControlKind::kPicture:
      return std::make_unique<PictureControl>(owner, parent, t);
  }
  return nullptr;
}

// Gives a fixed word for each kind, and "control" for a value outside the list.
const char* ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return "label";
    case ControlKind::kEdit:
      return "edit";
    case ControlKind::kButton:
      return "button";
    case ControlKind::kImageButton:
      return "imagebutton";
    case ControlKind::kCheckBox:
      return "checkbox";
    case ControlKind::kDropDown:
      return "dropdown";
    case ControlKind::kListView:
      return "listview";
    case ControlKind::kTrackBar:
      return "trackbar";
    case ControlKind::kMonthCalendar:
      return "calendar";
    case ControlKind::kHtmlView:
      return "html";
    case ControlKind::kPicture:
      return "picture";
  }
  return "control";
}

// Lends Quoted to code outside the unnamed namespace, so that dumps made elsewhere escape text in
// the same way.
std::string DumpQuoted(const std::u16string& text) { return Quoted(text); }

}  // namespace plx
