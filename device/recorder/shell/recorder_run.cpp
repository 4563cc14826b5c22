/*
 * Keeps the launch key and answers lookups of icons and bitmap sizes for the screens.
 */
#include "recorder/shell/recorder_run.h"

namespace plx {

RecorderRun::RecorderRun(int screenWidth) : settings_(screenWidth) {}

void RecorderRun::SetLaunchKey(int key) {
  launchedByKey_ = true;
  launchKey_ = key;
}

const KeypadIconEntry* RecorderRun::FindIcon(KeypadIcon code) const {
  return FindKeypadIcon(icons_, code);
}

Size RecorderRun::BitmapSize(int bitmap) const {
  // find, unlike operator[], adds no entry for an unmeasured bitmap.
  auto it = bitmapSizes_.find(bitmap);
  return it == bitmapSizes_.end() ? Size{} : it->second;
}

}  // namespace plx
