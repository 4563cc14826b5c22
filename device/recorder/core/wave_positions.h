// Position rules shared by the recording and playback engines. Positions are offsets in
// the recording's fixed layout, header included: its audio follows a header of 44 bytes
// (52 for GSM). For a recording the recorder wrote, they are its file offsets; a file from
// elsewhere, whose audio starts somewhere else, is counted as if it started there too, and
// the engines add the difference when they reach the file.
#pragma once

#include <cstdint>

#include "common/wave_layout.h"

namespace plx {

// A position tapped on the progress track, made usable for playback or an overwrite:
// PCM rounds down to a multiple of 1024; GSM becomes 52 + 1625 * floor(P / 1625), a
// whole number of seconds after the header. Negative positions count as 0.
std::int64_t AlignTapPosition(std::int64_t position, bool isGsm);

// Where an overwrite really starts: never inside the header (44 PCM, 52 GSM).
std::int64_t OverwriteStart(std::int64_t position, bool isGsm);

// The audio of the file of layout that the engines play and count: the data chunk's bytes
// in whole samples (GSM: 65-byte blocks); 0 without a data chunk.
std::int64_t AudioBytes(const WaveLayout& layout, bool isGsm);
// The length of the recording in the fixed layout: header plus AudioBytes.
std::int64_t FixedLayoutLength(const WaveLayout& layout, bool isGsm);
// The length its playing time is shown for: FixedLayoutLength, or for a file without a
// data chunk (no recording, or one whose header was never written) its whole length, as
// the fixed layout counts it.
std::int64_t TimedLength(const WaveLayout& layout, bool isGsm);

enum class RecordingPassKind { kNew, kAppend, kOverwrite };

// The data size after a recording pass that wrote `written` bytes:
// new W; append old + W; overwrite from P: max(old, (P - H) + W), with P taken through
// OverwriteStart. Held at the 32-bit maximum rather than wrapping.
std::uint32_t NewDataSize(RecordingPassKind kind, std::uint32_t oldDataSize, std::uint64_t written,
                          std::int64_t overwriteOffset, bool isGsm);

}  // namespace plx
