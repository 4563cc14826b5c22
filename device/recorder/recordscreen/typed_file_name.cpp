/*
 * Checks a typed name rule by rule and returns at the first one broken, with the message to show,
 * or else returns the name to use.
 */
#include "recorder/recordscreen/typed_file_name.h"

namespace plx {
namespace {

constexpr char16_t kReserved[] = u"\\/:*?\"<>|";

TypedFileName Refused(const char16_t* message, bool keepFocus = false) {
  TypedFileName result;
  result.message = message;
  result.keepFocus = keepFocus;
  return result;
}

}  // namespace

TypedFileName CheckTypedFileName(const std::u16string& text) {
  if (text.empty()) return Refused(u"Please Enter new filename and try again");
  if (text.find_first_of(kReserved) != std::u16string::npos) {
    return Refused(
        u"File name can not contain any of the following characters:\n \\ / : * ? \" < > | ", true);
  }
  bool hasExtension =
      text.find(u".WAV") != std::u16string::npos || text.find(u".wav") != std::u16string::npos;
  std::u16string name = text;
  if (!hasExtension) {
    name += u".WAV";
    // The length is measured with the extension added: 20 typed characters make 24 and pass, 21
    // make 25 and are refused.
    if (name.size() < 5 || name.size() > kNameFieldLimit) {
      return Refused(u"Inavlid Filename. Please Enter filename again");
    }
  } else if (name.size() < 5) {
    // A bare ".WAV" ends here, being only four characters long.
    return Refused(u"Invalid Filename. Please Enter filename again");
  }
  TypedFileName result;
  result.accepted = true;
  result.name = name;
  return result;
}

}  // namespace plx
