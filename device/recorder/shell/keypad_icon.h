// The icons of the keypad graphic, by code: the screens pick one for each button from its
// function (keypad_icons.h), the recorder's icon table gives its bitmaps, and the
// record/playback screen runs the command of the icon a button shows. Codes run from 1 to
// 53; there is no 39. The names say what a function shows the icon for; a soft-key variant
// is the one the two soft keys show.
#pragma once

#include <cstdint>

namespace plx {

enum KeypadIcon : std::int32_t {
  kNoIcon = 0,  // a button that shows none
  kIconAlarmSoftKey = 1,
  kIconSystemSoftKey = 2,
  kIconScrollUp = 3,
  kIconScrollDown = 4,
  kIconRecord = 5,
  kIconGoToRecordScreen = 6,
  kIconGoToRecPlusScreen = 7,
  kIconCalendar = 8,
  kIconSpare9 = 9,  // in the table, shown for no function
  kIconHandheldHome = 10,
  kIconSpare11 = 11,  // in the table, shown for no function
  kIconNoFunction = 12,
  kIconPlayCentre = 13,  // Play on the navigation pad's centre
  kIconPlay = 14,
  kIconDelete = 15,
  kIconFileInformation = 16,
  kIconRewind = 17,
  kIconFastForward = 18,
  kIconAppend = 19,
  kIconRecorderHome = 20,
  kIconOverwrite = 21,
  kIconPauseRecording = 22,
  kIconPausePlayback = 23,
  kIconStop = 24,
  kIconSkipToBeginning = 25,
  kIconVolumeUpSoftKey = 26,
  kIconVolumeDownSoftKey = 27,
  kIconRecordStatusSoftKey = 28,
  kIconRecordStatus = 29,
  kIconPlaybackStatusSoftKey = 30,
  kIconPlaybackStatus = 31,
  kIconEmail = 32,
  kIconBeam = 33,
  kIconPower = 34,
  kIconAlarm = 35,
  kIconSystem = 36,
  kIconVolumeUp = 37,
  kIconVolumeDown = 38,
  kIconMenu = 40,
  kIconStart = 41,
  kIconOk = 42,
  kIconMenuSoftKey = 43,
  kIconPhoneOnButton = 44,  // the green phone key's function on an application button or soft key
  kIconPhone = 45,
  kIconDeleteSoftKey = 46,
  kIconButton1 = 47,  // an application button left to the handheld: its number
  kIconButton2 = 48,
  kIconButton3 = 49,
  kIconButton4 = 50,
  kIconRename = 51,
  kIconRenameSoftKey = 52,
  kIconMessaging = 53,
};

// Whether n is the code of an icon: 1 to 53 except 39.
constexpr bool IsKeypadIconCode(int n) {
  return n >= kIconAlarmSoftKey && n <= kIconMessaging && n != 39;
}

}  // namespace plx
