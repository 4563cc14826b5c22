#include "device_leds.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileSystemWatcher>
#include <QString>

namespace plx {
namespace {

char LedByte(LedMode mode) {
  switch (mode) {
    case LedMode::kOn:
      return '1';
    case LedMode::kBlink:
      return '2';
    default:
      return '0';
  }
}

LedMode LedFromByte(char c) {
  if (c == '1') return LedMode::kOn;
  if (c == '2') return LedMode::kBlink;
  return LedMode::kOff;
}

bool Valid(int led) { return led >= 0 && led < kLedCount; }

// The file, opened without following a link someone left in its place.
int OpenLedFile(const std::string& path, int flags) {
  return ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

DeviceLeds::DeviceLeds() = default;
DeviceLeds::~DeviceLeds() = default;

void DeviceLeds::UseRunFolder(const std::string& runDir, std::function<void()> changed) {
  path_ = runDir + "/leds";
  // Created off when missing, so the watcher has a file to look at.
  int fd = OpenLedFile(path_, O_RDWR | O_CREAT);
  if (fd < 0) {
    path_.clear();
    return;
  }
  char bytes[kLedCount];
  if (::pread(fd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    for (char& b : bytes) b = '0';
    if (::pwrite(fd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
      // Read as off until a program writes it.
    }
  }
  ::close(fd);
  watcher_ = std::make_unique<QFileSystemWatcher>();
  watcher_->addPath(QString::fromStdString(path_));
  QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged,
                   [changed = std::move(changed)](const QString&) {
                     if (changed) changed();
                   });
}

void DeviceLeds::Set(int led, LedMode mode) {
  if (!Valid(led)) return;
  local_[led] = mode;
  if (path_.empty()) return;
  int fd = OpenLedFile(path_, O_WRONLY | O_CREAT);
  if (fd < 0) return;
  const char byte = LedByte(mode);
  // One byte in place: a reader sees the old or the new state, never a torn one.
  if (::pwrite(fd, &byte, 1, led) != 1) {
    // The program's own state stays; other programs keep showing the old one.
  }
  ::close(fd);
}

LedMode DeviceLeds::Get(int led) const {
  if (!Valid(led)) return LedMode::kOff;
  if (path_.empty()) return local_[led];
  int fd = OpenLedFile(path_, O_RDONLY);
  if (fd < 0) return local_[led];
  char byte = '0';
  const bool read = ::pread(fd, &byte, 1, led) == 1;
  ::close(fd);
  return read ? LedFromByte(byte) : local_[led];
}

}  // namespace plx
