// Notifications that pass every call to another one. A test subclasses it and overrides
// the calls it wants to fail (a registration the device refuses, say).
#pragma once

#include "platform/notify.h"

namespace plx::testing {

class ForwardingNotifications : public Notifications {
 public:
  explicit ForwardingNotifications(Notifications* target) : target_(target) {}

  ErrorCode SetUserNotification(NotificationHandle replace, const NotificationTrigger& trigger,
                                const UserNotification* user, NotificationHandle* handle) override {
    return target_->SetUserNotification(replace, trigger, user, handle);
  }
  ErrorCode ClearUserNotification(NotificationHandle handle) override {
    return target_->ClearUserNotification(handle);
  }
  ErrorCode HandleAppNotifications(const std::u16string& application) override {
    return target_->HandleAppNotifications(application);
  }
  std::vector<RegisteredNotification> List() override { return target_->List(); }
  std::vector<RegisteredNotification> FireDue(FileTime now) override {
    return target_->FireDue(now);
  }

 protected:
  Notifications* target() const { return target_; }

 private:
  Notifications* target_;
};

}  // namespace plx::testing
