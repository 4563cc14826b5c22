// Programs of the handheld: starting one by its device path, and the named mutexes the
// programs of one device share.
//
// Programs live in the device's file system as the installer put them: an entry such as
// "\windows\cprog.exe" is a host executable or a link to one. Starting a path runs what
// is installed there, in its own session, with the device folder in PLX_DEVICE; a path
// where nothing runnable is installed fails, as on the handheld. The command line the
// handheld hands a program as one text reaches it as its one argument (none when the
// command line is empty), unsplit, so that blanks and quotes arrive as they were given.
//
// The top-level windows of the device's running programs come from the window table, each
// with the program file of the process that owns it (the running executable's path).
//
// A named mutex is known to every process of the device by its name, compared ignoring
// case. It exists while any process holds a handle to it; it is owned by one thread at a
// time, recursively (each Wait of the owner needs its Release). A process that ends
// while it owns one frees it. Handles are made by CreateNamedMutex and closed by
// destroying them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/window_handle.h"

namespace plx {

struct DevicePaths;

enum class MutexWait {
  kAcquired,  // the calling thread owns the mutex now
  kTimeout,   // another thread kept it for the whole wait
  kFailed,    // the platform refused (the handle is unusable)
};

class NamedMutex {
 public:
  virtual ~NamedMutex() = default;
  // Waits until the calling thread owns the mutex, at most timeoutMs (0: only tries,
  // kMutexWaitForever: no limit). Any thread.
  virtual MutexWait Wait(std::uint32_t timeoutMs) = 0;
  // Gives up one ownership of the calling thread; false when that thread owns none.
  virtual bool Release() = 0;
};

inline constexpr std::uint32_t kMutexWaitForever = 0xFFFFFFFF;

// A top-level window of a running program of the device.
struct ProgramWindow {
  WindowHandle handle = 0;
  std::u16string programFile;  // the owning process's program file (a host path)
  std::u16string className;
  std::u16string title;
  bool operator==(const ProgramWindow& other) const = default;
};

// How eagerly the scheduler runs a thread: its own level, or only when nothing else
// of the device wants to run.
enum class ThreadPriority { kNormal, kLowest };

// The longest name a mutex may have, in UTF-16 code units.
inline constexpr std::size_t kMaxMutexName = 260;

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the program at devicePath (looked up ignoring case) with commandLine, without
  // waiting for it. False when nothing runnable is installed there or the start failed.
  // Any thread.
  virtual bool StartProgram(const std::u16string& devicePath,
                            const std::u16string& commandLine) = 0;
  bool StartProgram(const std::u16string& devicePath) { return StartProgram(devicePath, {}); }

  // Opens the mutex called name, creating it when no process of the device has it; when
  // initialOwner is true and this call created it, the calling thread owns it. *existed
  // (when given) says whether it was there already. Null on failure, with the reason in
  // *error (when given): kErrorInvalidName for an empty name, one longer than
  // kMaxMutexName or one with a control character; kErrorAccessDenied when the device's
  // run folder refuses.
  virtual std::unique_ptr<NamedMutex> CreateNamedMutex(const std::u16string& name,
                                                       bool initialOwner, bool* existed,
                                                       ErrorCode* error) = 0;

  // Every top-level window of the device's live programs, this one's included: by
  // ascending process id, each program's in the order it opened them. Empty when the
  // window table cannot be read. Any thread.
  virtual std::vector<ProgramWindow> ListTopLevelWindows() = 0;
  // The program file of the running program, as ListTopLevelWindows gives its windows'.
  virtual std::u16string CurrentProgramFile() = 0;
  // Sets the calling thread's priority; false when the platform refused.
  virtual bool SetCurrentThreadPriority(ThreadPriority priority) = 0;
};

// The programs of a device folder; paths must outlive the returned object.
std::unique_ptr<Processes> MakeDeviceProcesses(const DevicePaths& paths);

// The named mutexes kept in runDir (a device's run/ folder, made 0700 when missing), as
// CreateNamedMutex above; for fakes of Processes that share real mutexes.
std::unique_ptr<NamedMutex> CreateNamedMutexIn(const std::string& runDir,
                                               const std::u16string& name, bool initialOwner,
                                               bool* existed, ErrorCode* error);

// The host folder holding the running program's executable (the build's bin/, where the
// device's programs and plxdevice are built); empty when it cannot be told.
std::string HostProgramFolder();

}  // namespace plx
