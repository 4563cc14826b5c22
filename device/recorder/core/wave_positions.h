// Position rules shared by the recording and playback engines. Positions are file
// offsets, header included.
#pragma once

#include <cstdint>

namespace plx {

// A position tapped on the progress track, made usable for playback or an overwrite:
// PCM rounds down to a multiple of 1024; GSM becomes 52 + 1625 * floor(P / 1625), a
// whole number of seconds after the header. Negative positions count as 0.
std::int64_t AlignTapPosition(std::int64_t position, bool isGsm);

// Where an overwrite really starts: never inside the header (44 PCM, 52 GSM).
std::int64_t OverwriteStart(std::int64_t position, bool isGsm);

enum class RecordingPassKind { kNew, kAppend, kOverwrite };

// The data size after a recording pass that wrote `written` bytes:
// new W; append old + W; overwrite from P: max(old, (P - H) + W), with P taken through
// OverwriteStart. Held at the 32-bit maximum rather than wrapping.
std::uint32_t NewDataSize(RecordingPassKind kind, std::uint32_t oldDataSize, std::uint64_t written,
                          std::int64_t overwriteOffset, bool isGsm);

}  // namespace plx
