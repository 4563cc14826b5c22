/*
 * Helpers that prepare a settings dialog: they strip it to full screen, move its controls to
 * another template's positions, add image buttons and show warnings. They keep no state and act on
 * the dialog passed in.
 */
#include "recorder/shell/settings_screen_window.h"

#include "platform/msgbox.h"
#include "platform/shell.h"
#include "recorder/shell/preferences_logic.h"

namespace plx {

void MakeSettingsScreenFullScreen(const WindowPlatform& platform, Dialog& dialog) {
  dialog.RemoveMenuBar();
  platform.shell->MakeFullScreenDialog(dialog.handle());
  platform.shell->FullScreen(dialog.handle(), kFullScreenHideInputButton);
  platform.shell->ShowInputButton(false);
}

// Only rects are taken over; texts, styles and fonts stay. With 0 or an unknown template the
// dialog keeps its own positions, and ids it lacks are skipped.
void TakeTemplatePositions(Dialog& dialog, int positions) {
  if (positions == 0) return;
  const DialogTemplate* t = dialog.ui().FindDialog(positions);
  if (t == nullptr) return;
  for (const ControlTemplate& c : t->controls) {
    if (Control* control = dialog.Item(c.id)) control->Move(c.rect);
  }
}

void AddImageButton(Dialog& dialog, const SettingsScreenLayout& layout, int id, int normalBitmap,
                    int pressedBitmap, std::u16string_view name) {
  // An existing item is reused where it stands, so a repeated call only renews its bitmaps and
  // name.
  if (dialog.Item(id) == nullptr) {
    dialog.CreateItem({ControlKind::kImageButton, id, u"", layout.RectOf(id), 0});
  }
  if (auto* button = dialog.ItemAs<ImageButton>(id)) {
    button->SetImages(dialog.ui().LoadBitmap(normalBitmap), dialog.ui().LoadBitmap(pressedBitmap));
    button->SetAccessibleName(name);
  }
}

void ShowWarning(const WindowPlatform& platform, const Window& owner, const std::u16string& text) {
  platform.messageBoxes->Show(owner.handle(), text, kWarningCaption, kMbOk | kMbIconWarning);
}

}  // namespace plx
