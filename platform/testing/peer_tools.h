// The other programs tests check our files against (sox, soxi, ffprobe, ffmpeg), and the
// measure by which decoded audio is compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plx::testing {

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error, trailing blanks removed
};
CommandResult RunCommand(const std::string& command);
// The program is on the PATH.
bool HaveTool(const std::string& name);
// path in single quotes for the shell (paths of tests hold no quote).
std::string Quoted(const std::string& path);

// The samples of a WAV file as sox decodes them: mono 16-bit signed, at the file's rate.
// Empty when sox fails.
std::vector<std::int16_t> SoxDecode(const std::string& wav);
// The file's duration in seconds as soxi -D and as ffprobe (the container's duration)
// give it; -1 when the program fails.
double SoxSeconds(const std::string& wav);
double FfprobeSeconds(const std::string& wav);

// Samples in the layout a render device gets them: 8-bit unsigned or 16-bit signed, as
// 16-bit signed values (8-bit ones scaled as sox scales them).
std::vector<std::int16_t> PcmToSamples(const std::vector<std::uint8_t>& bytes, int bits);

struct Correlation {
  double value = -1;  // normalised cross-correlation, 1 for the same signal
  long lag = 0;       // b's samples lag a's by this many
};
// The best correlation of a and b over lags of -maxLag to maxLag samples, over the span
// both hold.
Correlation BestCorrelation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                            long maxLag);

}  // namespace plx::testing
