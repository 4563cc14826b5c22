// Records a real-time tone into "\k.wav" (8000 Hz, 8 bit) of a device made in FOLDER and
// never stops by itself: the crash test kills it mid-pass. Gives up after 60 s.
#include <chrono>
#include <cstdio>
#include <thread>

#include "recording_test_rig.h"
#include "test_platform.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  using namespace plx;
  auto fs = testing::MakeTestFileSystem(argv[1]);
  testing::RecordingMessageBoxes boxes;
  VirtualAudioOptions options;
  options.realTime = true;
  options.source = ToneSource(440, 0.5);
  auto audio = MakeVirtualAudio(std::move(options));
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  platform.fs = *fs;
  platform.audio = *audio;
  platform.messageBoxes = boxes;

  TransportState state;
  state.rate = 8000;
  state.bits = 8;
  state.isGsm = false;
  WaveFile file(platform);
  WaveInDevice device(platform);
  if (!file.Create(u"\\k.wav", false)) return 1;
  file.Close();
  RecordingEngine engine(platform, state, file, device);
  engine.StartRecordingPass(u"\\k.wav");
  std::printf("recording\n");
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(60));
  engine.StopRecordingPass();
  return 3;
}
