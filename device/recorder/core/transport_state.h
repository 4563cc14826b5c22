// The flags, offsets and requests through which the record/playback screen steers the one
// worker of its current pass, recording or playback.
//
// The user-interface thread writes the commands (recording, playing, paused, the offsets and
// the requests); the worker reads them once per block or chunk and writes the progress
// fields and passFinished. Every shared field is an atomic written whole; no lock is taken.
// The format fields (isGsm, rate, bits) and the step sizes are set by the screen while no
// pass runs and only read by the worker.
#pragma once

#include <atomic>
#include <cstdint>

namespace plx {

struct TransportState {
  // Recording.
  std::atomic<bool> recording{false};             // the capture loop keeps running
  std::atomic<bool> paused{false};                // recording: audio is dropped; playback: idles
  std::atomic<bool> pauseSeen{false};             // GSM: a block was dropped since the last write
  std::atomic<bool> passFinished{true};           // false while a pass runs
  std::atomic<std::uint32_t> overwriteOffset{0};  // file offset to overwrite from; 0 = none
  std::atomic<bool> appendMode{false};
  std::atomic<bool> keepFileClosed{false};  // the card went away: leave the file closed
  // File offset the capture loop writes at next, for the elapsed-time display.
  std::atomic<std::uint32_t> recordPosition{0};

  // The open recording's format: timing pair and header shape.
  bool isGsm = false;
  std::uint32_t rate = 8000;
  std::uint32_t bits = 8;

  // Backlight time-outs saved at the start of a pass (worker only).
  std::uint32_t savedBatteryTimeout = 0;
  std::uint32_t savedAcTimeout = 0;

  // Playback.
  std::atomic<bool> playing{false};
  std::atomic<bool> fastForwardRequest{false};
  std::atomic<bool> rewindRequest{false};
  std::atomic<bool> replayRequest{false};
  std::atomic<bool> restartRequest{false};
  std::atomic<std::uint32_t> seekTarget{0};  // file offset from a tap; 0 = none

  // Values the screen keeps for the player.
  std::uint32_t ffSeconds = 6;
  std::uint32_t rewSeconds = 6;
  std::uint32_t scaleSeconds = 1;                 // seconds per tick of the progress track
  std::atomic<std::uint32_t> volumeLevel{65500};  // 16-bit device level of both channels
  std::atomic<std::uint32_t> playPosition{0};     // offset of the chunk last sent to the device
  std::atomic<std::uint32_t> fileLength{0};       // as the last playback pass measured it

  std::uint32_t ByteRate() const { return rate * bits / 8; }
};

}  // namespace plx
