/*
 * Sets the rate, bits and GSM flag in the transport state, from an audio type id or from an
 * existing file's header. The fields are plain, not atomic, so both functions belong before a pass
 * starts.
 */
#include "recorder/core/recording_format.h"

#include "common/wave_file.h"
#include "common/wave_header.h"
#include "recorder/core/audio_format.h"

namespace plx {

void ChooseRecordingFormat(TransportState& state, std::uint32_t audioType) {
  const AudioFormat format = AudioFormatFromId(audioType);
  const AudioTiming timing = TimingOf(format);
  state.rate = timing.rate;
  state.bits = timing.bits;
  state.isGsm = IsGsm(format);
}

bool ChooseRecordingFormatOfFile(TransportState& state, WaveFile& file,
                                 const std::u16string& path) {
  if (!file.Open(path, state.isGsm)) return false;
  // Copied by value, so the format is still there after the Close below.
  const WaveFileFormat header = file.format();
  file.Close();
  const AudioTiming timing =
      TimingFromHeader(header.formatTag, header.samplesPerSec, header.bitsPerSample);
  state.rate = timing.rate;
  state.bits = timing.bits;
  state.isGsm = header.formatTag == kGsmFormatTag;
  return true;
}

}  // namespace plx
