/*
 * Joins a Ui to the window bus. A wake-up from the bus becomes a queued call of Pump on the link's
 * own thread, and the messages the bus dispatches go to the Ui's windows through Deliver. In the
 * other direction each BusLink call passes to WindowBus, whose statuses become an optional or a
 * bool.
 */
#include "ui_bus.h"

#include <unistd.h>

#include <QObject>
#include <climits>

#include "window_bus.h"

namespace plx {

namespace {

class WindowBusLink : public BusLink {
 public:
  WindowBusLink(Ui::Impl& ui, std::unique_ptr<WindowBus> bus) : ui_(ui), bus_(std::move(bus)) {
    bus_->SetDispatcher([this](const BusMessage& m) {
      DispatchResult r;
      // A target that is not a window of this Ui gets the default result, without the delivered
      // mark.
      if (!ui_.Local(m.target)) return r;
      r.delivered = true;
      r.result = ui_.Deliver(m.target, m.message, m.wParam, m.lParam);
      return r;
    });
    WindowBus* raw = bus_.get();
    bus_->SetWakeUp([this, raw] {
      // The queued connection runs Pump from the event loop of the thread context_ lives in,
      // whichever thread the wake-up comes from.
      QMetaObject::invokeMethod(
          &context_, [raw] { raw->Pump(); }, Qt::QueuedConnection);
    });
  }
  // The callback uses context_, so it is taken away before the members are destroyed.
  ~WindowBusLink() override { bus_->SetWakeUp(nullptr); }

  WindowHandle NewHandle() override { return bus_->NewHandle(); }
  void List(WindowHandle handle, const std::u16string& className,
            const std::u16string& title) override {
    bus_->RegisterWindow(handle, className, title);
  }
  void Unlist(WindowHandle handle) override { bus_->UnregisterWindow(handle); }
  WindowHandle Find(std::u16string_view className, std::u16string_view title) override {
    // The bus gets an unset optional, not an empty string, for a name that may be anything.
    std::optional<std::u16string> c, t;
    if (!className.empty()) c = std::u16string(className);
    if (!title.empty()) t = std::u16string(title);
    return bus_->FindWindow(c, t);
  }
  std::optional<std::intptr_t> Send(WindowHandle handle, unsigned message, std::uintptr_t w,
                                    std::intptr_t l) override {
    SendResult r = bus_->SendMessage(handle, message, w, l);
    // Keeps a failed send apart from a window that answered 0.
    if (!r.ok()) return std::nullopt;
    return r.result;
  }
  bool Post(WindowHandle handle, unsigned message, std::uintptr_t w, std::intptr_t l) override {
    return bus_->PostMessage(handle, message, w, l) == BusStatus::kOk;
  }
  bool IsWindow(WindowHandle handle) override { return bus_->IsListed(handle); }

 private:
  Ui::Impl& ui_;
  QObject context_;  // wake-ups queued for this link go with it
  std::unique_ptr<WindowBus> bus_;
};

std::string ProgramPath() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length. A
  // failure gives an empty path.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

std::unique_ptr<BusLink> BusLink::Start(Ui::Impl& ui, const std::string& runDir,
                                        std::string* error) {
  WindowBus::Options options;
  options.runDir = runDir;
  options.programPath = ProgramPath();
  auto bus = WindowBus::Start(options, error);
  if (!bus) return nullptr;
  return std::make_unique<WindowBusLink>(ui, std::move(bus));
}

}  // namespace plx
