// The window layer's link to the device's window bus: device-wide handles, the window
// table, and messages to the windows of other processes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui_impl.h"

namespace plx {

class BusLink {
 public:
  // Joins the bus of runDir and routes the messages it brings to ui's windows. Null (and
  // a reason in *error) when the bus cannot start; the program then has local windows only.
  static std::unique_ptr<BusLink> Start(Ui::Impl& ui, const std::string& runDir,
                                        std::string* error);
  virtual ~BusLink() = default;

  virtual WindowHandle NewHandle() = 0;
  // Lists a window (again, after a new title) or takes it out of the window table.
  virtual void List(WindowHandle handle, const std::u16string& className,
                    const std::u16string& title) = 0;
  virtual void Unlist(WindowHandle handle) = 0;
  // Empty class or title match any.
  virtual WindowHandle Find(std::u16string_view className, std::u16string_view title) = 0;
  // A window of another process: its result, or empty when there is no such window.
  virtual std::optional<std::intptr_t> Send(WindowHandle handle, unsigned message, std::uintptr_t w,
                                            std::intptr_t l) = 0;
  virtual bool Post(WindowHandle handle, unsigned message, std::uintptr_t w, std::intptr_t l) = 0;
  virtual bool IsWindow(WindowHandle handle) = 0;
};

}  // namespace plx
