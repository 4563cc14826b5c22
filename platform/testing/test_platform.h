// A whole Platform of fakes for tests: every service there, each one a test can reach
// and look into. A test rebinds the ones it needs otherwise (`t.platform.store = faulty;`);
// objects that keep a reference to t.platform then use the new one.
//
//   info           DeviceInfo as it comes: a 240x320 screen, no OEM text
//   clock          FakeClock at its default start, moved only by the test
//   status         FakeSystemStatus: battery and memory as the test sets them
//   boxes          RecordingMessageBoxes: every box noted, answered OK unless queued
//   fs             InMemoryFileSystem
//   store, registry, notifications   on one objectstore.db in a folder of the test's own
//   audio          virtual audio at full speed: a microphone whose bytes name their own
//                  position (PositionSource), a speaker that keeps what it played
//   processes      RecordingProcesses: notes the programs started; no named mutexes
#pragma once

#include <memory>

#include "audio_helpers.h"
#include "fake_clock.h"
#include "fake_system_status.h"
#include "in_memory_file_system.h"
#include "platform/audio.h"
#include "platform/context.h"
#include "platform/notify.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/system.h"
#include "recording_message_boxes.h"
#include "recording_processes.h"
#include "temp_dir.h"

namespace plx::testing {

// An audio system with neither microphone nor speaker: what a device without sound gives.
std::unique_ptr<AudioSystem> MakeSilentAudioSystem();

class TestPlatform {
 public:
  TestPlatform();
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  TempDir dir;
  DeviceInfo info;
  FakeClock clock;
  FakeSystemStatus status;
  RecordingMessageBoxes boxes;
  InMemoryFileSystem fs;
  std::unique_ptr<ObjectStore> store;
  std::unique_ptr<Registry> registry;
  std::unique_ptr<Notifications> notifications;
  std::shared_ptr<PlayedAudio> played = std::make_shared<PlayedAudio>();
  std::unique_ptr<AudioSystem> audio;
  RecordingProcesses processes;

  Platform platform;
};

}  // namespace plx::testing
