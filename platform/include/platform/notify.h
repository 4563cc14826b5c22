// User notifications: the device starts a program at a set time with a command line, and
// may show the user a title, a text and a sound with it. Notifications are kept in the
// device's object store file, so they outlive the programs that set them and every
// process of the device sees the same ones.
//
// Calls follow the handheld's notification calls: set (register or replace) one, clear
// one by its handle, and mark every fired notification of a program as handled. Every call
// returns an ErrorCode (errors.h) and is safe from any thread; several processes may use
// one file at once. Handles are never reused, so a stale handle kept in a settings record
// can never clear another program's notification.
//
// A notification goes: registered -> fired (its time came and its program was started;
// the device's scheduler does that through FireDue) -> handled (removed). Clearing removes
// it in either state.
//
// Inner format (SQLite, WAL, busy timeout for the other processes): notifications (handle
// AUTOINCREMENT, kind, event, application, folded application, arguments, start and end
// time as file times, the user part, fired).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/system.h"

namespace plx {

using NotificationHandle = std::uint32_t;  // 0 is "no notification"

// Trigger kinds. Time and classic time are the ones the device runs.
inline constexpr std::uint32_t kNotificationEvent = 1;
inline constexpr std::uint32_t kNotificationTime = 2;
inline constexpr std::uint32_t kNotificationPeriod = 3;
inline constexpr std::uint32_t kNotificationClassicTime = 4;

// The size a caller gives its trigger, as the handheld's trigger structure has it.
inline constexpr std::uint32_t kNotificationTriggerSize = 52;

// The command line of a program started by a classic time notification.
inline constexpr char16_t kAppRunToHandleNotification[] = u"AppRunToHandleNotification";

struct NotificationTrigger {
  std::uint32_t size = kNotificationTriggerSize;
  std::uint32_t kind = kNotificationClassicTime;
  std::uint32_t event = 0;
  std::u16string application;  // absolute device path of the program or its shortcut
  std::u16string arguments;    // the command line of a time notification
  SystemTime startTime;        // local time
  SystemTime endTime;          // all zero: none
};

// Action flags of the user part, combined with |.
inline constexpr std::uint32_t kNotificationActionLed = 0x01;
inline constexpr std::uint32_t kNotificationActionVibrate = 0x02;
inline constexpr std::uint32_t kNotificationActionDialog = 0x04;
inline constexpr std::uint32_t kNotificationActionSound = 0x08;
inline constexpr std::uint32_t kNotificationActionRepeat = 0x10;

// What the user is shown when the notification fires.
struct UserNotification {
  std::uint32_t actionFlags = 0;
  std::u16string title;
  std::u16string text;
  std::u16string sound;
  std::uint32_t maxSound = 0;
  std::uint32_t reserved = 0;
  bool operator==(const UserNotification& other) const = default;
};

struct RegisteredNotification {
  NotificationHandle handle = 0;
  NotificationTrigger trigger;  // startTime and endTime as stored (day of week computed)
  std::optional<UserNotification> user;
  std::u16string commandLine;  // what the program is started with
  bool fired = false;
};

class Notifications {
 public:
  virtual ~Notifications() = default;

  // Registers a notification, or, when replace is not 0, changes that one in place (it
  // keeps its handle and is due again). user may be null. *handle gets the handle.
  // kErrorInvalidParameter for a trigger of another size, an application that is not an
  // absolute device path, or a start time that is no valid date and time;
  // kErrorNotSupported for event and period triggers; kErrorInvalidHandle when replace
  // names no registered notification.
  virtual ErrorCode SetUserNotification(NotificationHandle replace,
                                        const NotificationTrigger& trigger,
                                        const UserNotification* user,
                                        NotificationHandle* handle) = 0;
  // Removes a notification, fired or not. kErrorInvalidHandle when there is none of that
  // handle (never registered, cleared or handled already).
  virtual ErrorCode ClearUserNotification(NotificationHandle handle) = 0;
  // Removes every fired notification of application (compared ignoring case); the ones
  // still to come stay.
  virtual ErrorCode HandleAppNotifications(const std::u16string& application) = 0;

  // Every notification, by start time, then by handle.
  virtual std::vector<RegisteredNotification> List() = 0;
  // Marks every notification that is due at now (its start time not later) and has not
  // fired as fired, and returns those, in List order. For the device's scheduler, which
  // starts their programs.
  virtual std::vector<RegisteredNotification> FireDue(FileTime now) = 0;
};

// A notification whose only action is its sound: when it fires the device plays the
// sound (the user part's sound file, at most maxSound) and starts no program.
bool IsSoundOnly(const RegisteredNotification& notification);

// kErrorSuccess when trigger may be registered, else the error SetUserNotification gives.
ErrorCode CheckNotificationTrigger(const NotificationTrigger& trigger);
// The command line a notification's program is started with: kAppRunToHandleNotification
// for classic time notifications, the arguments for the others.
std::u16string NotificationCommandLine(const NotificationTrigger& trigger);

// Opens the notifications kept in the SQLite file dbPath (the device's objectstore.db),
// creating their table when missing. A damaged file is moved aside as OpenObjectStore
// does, and *recovered (when given) says so. Null when the file cannot be opened or
// created, with the reason in *error.
std::unique_ptr<Notifications> OpenNotifications(const std::string& dbPath,
                                                 std::string* recovered = nullptr,
                                                 std::string* error = nullptr);

}  // namespace plx
