/*
 * Puts together a Platform from the fakes that TestPlatform holds as members, so the two live and
 * die together. The store, the registry and the notifications open the same database file in the
 * test's own folder.
 */
#include "test_platform.h"

#include <stdexcept>
#include <string>

#include "platform/audio_backends.h"

namespace plx::testing {

namespace {

// The services of the test's objectstore.db; no test can run without them.
template <class T>
std::unique_ptr<T> Required(std::unique_ptr<T> service, const char* what) {
  // Stops here with the service's name, before the constructor dereferences a null pointer.
  if (!service) throw std::runtime_error(std::string("test platform: cannot open the ") + what);
  return service;
}

std::unique_ptr<AudioSystem> MakeTestAudio(std::shared_ptr<PlayedAudio> played) {
  VirtualAudioOptions options;
  options.source = PositionSource();
  // The sink shares played with the test, which can read it while audio runs.
  options.sink = MemorySink(std::move(played));
  return MakeVirtualAudio(std::move(options));
}

}  // namespace

std::unique_ptr<AudioSystem> MakeSilentAudioSystem() {
  VirtualAudioOptions options;
  options.captureDevices.clear();
  options.renderDevices.clear();
  return MakeVirtualAudio(std::move(options));
}

// Members are built in the order the header declares them: dir before the services that open files
// in it, played before audio, and platform last, since it refers to the others.
TestPlatform::TestPlatform()
    : store(Required(OpenObjectStore(dir / "objectstore.db", nullptr, nullptr), "object store")),
      registry(Required(OpenRegistry(dir / "objectstore.db", nullptr), "registry")),
      notifications(Required(OpenNotifications(dir / "objectstore.db"), "notifications")),
      audio(MakeTestAudio(played)),
      platform{.info = info,
               .clock = clock,
               .status = status,
               .messageBoxes = boxes,
               .fs = fs,
               .store = *store,
               .registry = *registry,
               .notifications = *notifications,
               .audio = *audio,
               .processes = processes} {}

}  // namespace plx::testing
