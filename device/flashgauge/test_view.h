// What a test screen shows, as the standard and the custom test drive it. The screens
// implement it with their controls; tests implement it with a recorder.
#pragma once

#include <string>

namespace plx::flashgauge {

class TestView {
 public:
  virtual ~TestView() = default;
  virtual void SetSpaceLine(const std::u16string& text) = 0;
  virtual void SetStatus(const std::u16string& text) = 0;
  virtual void ShowMessage(const std::u16string& text, const std::u16string& caption) = 0;
  // Arms the screen's one-shot timer; the screen calls Tick() when it fires.
  virtual void ArmTimer(unsigned ms) = 0;
  virtual void CancelTimer() = 0;
  virtual void Repaint() = 0;
};

// The standard test also shows three results.
class StandardTestView : public TestView {
 public:
  enum Result { kWrite32Bit = 1043, kWrite8K = 1044, kRead8K = 1045 };
  virtual void SetResult(Result which, const std::u16string& text) = 0;
};

// The custom test reads its three fields.
class CustomTestView : public TestView {
 public:
  enum Field { kNumFiles = 1038, kFileSize = 1039, kChunkSize = 1040 };
  virtual std::u16string FieldText(Field which) = 0;
};

}  // namespace plx::flashgauge
