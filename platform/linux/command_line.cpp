/*
 * Turns argv into a CommandLine, or stops at the first bad argument with a message in *error.
 * ParseCommandLine offers each argument to TakeValue once per option the program kind allows; what
 * no option takes is either refused or kept, in order, in words. ParseScale checks both --scale
 * and the PLX_SCALE variable, so the two share one range. A device folder still empty at the end
 * comes from DefaultDeviceDir.
 */
#include "platform/command_line.h"

#include <cstdlib>

#include "platform/device.h"

namespace plx {
namespace {

constexpr char kScaleRange[] = "not a whole number from 1 to 8";

// The value of option name at argv[i]: "--name VALUE" (i moves on) or "--name=VALUE".
// Nothing when arg is another option.
bool TakeValue(int argc, char** argv, int& i, const std::string& name, std::string* value,
               bool* missing) {
  const std::string arg = argv[i];
  if (arg == name) {
    // A next argument that starts with two dashes is not swallowed as the value: "--device --scale
    // 2" reports a missing folder. The result is still true, so that the caller reports the gap
    // instead of trying other options.
    if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0 || !*argv[i + 1]) {
      *missing = true;
      return true;
    }
    *value = argv[++i];
    return true;
  }
  if (arg.rfind(name + "=", 0) == 0) {
    *value = arg.substr(name.size() + 1);
    *missing = value->empty();
    return true;
  }
  return false;
}

}  // namespace

bool ParseScale(const std::string& text, int* scale) {
  // At most two digits get through, so atoi meets no sign and cannot overflow: "08" gives 8, while
  // "008" and "+3" fail. *scale is left alone on failure.
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int value = std::atoi(text.c_str());
  if (value < 1 || value > 8) return false;
  *scale = value;
  return true;
}

bool ParseCommandLine(int argc, char** argv, ProgramKind kind, CommandLine* line,
                      std::string* error) {
  *line = CommandLine{};
  const bool windows = kind != ProgramKind::kTool;
  struct Option {
    const char* name;
    const char* needs;
    bool windowsOnly;
  };
  static const Option kOptions[] = {
      {"--device", "a folder", false}, {"--script", "a file", true}, {"--scale", "a number", true}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    bool taken = false;
    for (const Option& option : kOptions) {
      // For a tool, --script and --scale are skipped here and end as unknown options below.
      if (option.windowsOnly && !windows) continue;
      std::string value;
      bool missing = false;
      if (!TakeValue(argc, argv, i, option.name, &value, &missing)) continue;
      if (missing) {
        *error = std::string(option.name) + " needs " + option.needs;
        return false;
      }
      const std::string name = option.name;
      if (name == "--device") line->device = value;
      if (name == "--script") line->script = value;
      if (name == "--scale" && !ParseScale(value, &line->scale)) {
        *error = "--scale " + value + ": " + kScaleRange;
        return false;
      }
      taken = true;
      break;
    }
    if (taken) continue;
    const bool help = arg == "--help" || arg == "-h";
    const char* takes =
        windows ? " (the options are --device DIR, --script FILE, --scale N)" : " (see --help)";
    // A tool's word may be a negative number ("time shift -3600"), not an option.
    const bool negativeNumber =
        !windows && arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
    // A lone "-" is not an option, and a tool's --help or -h goes into words for the caller to
    // find.
    if (arg.size() > 1 && arg[0] == '-' && !(help && !windows) && !negativeNumber) {
      *error = "unknown option " + arg + takes;
      return false;
    }
    if (kind == ProgramKind::kWindows) {
      *error = "unexpected argument '" + arg + "'" + takes;
      return false;
    }
    line->words.push_back(arg);
  }
  if (windows) {
    const char* env = std::getenv("PLX_SCALE");
    int ignored = 0;
    // Only a check: the parsed number is dropped, and a bad value fails even when --scale was
    // given.
    if (env && *env && !ParseScale(env, &ignored)) {
      *error = std::string("PLX_SCALE=") + env + ": " + kScaleRange;
      return false;
    }
  }
  if (line->device.empty()) line->device = DefaultDeviceDir();
  return true;
}

}  // namespace plx
