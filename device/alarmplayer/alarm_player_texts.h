// The alarm player's longer fixed texts.
#pragma once

namespace plx {

// The breaks here are a bare \n, while kTipsTextBody has \r\n; code that splits or measures these
// texts has to accept both.
inline constexpr char16_t kMainAboutText[] =
    u"This program is the AudioAlarm\nhandler for the Parlivox Voice\nRecorder Application";

// Adjacent literals are joined with nothing between them, so the space at the end of a piece is
// all that separates two words, as in "file " before "that has".
inline constexpr char16_t kTipsTextBody[] =
    u" Red file(s): file that has the alarm\r\n set to be played later.\r\n Blue file(s):file "
    u"that has the alarm\r\n set and the alarm already goes off.\r\n Black file(s):file with no "
    u"alarm.\r\n -The list shows all the wave files\r\n and folders in the current folder. \r\n "
    u"Use scrollbar or the keyup and keydown \r\n on or the key up and keydown  \r\n on the Dpad "
    u"to navigate within \r\n the list.\r\n - Tap the Name header to switch\r\n the list display "
    u"between\r\n ascending/descending order of\r\n  name.\r\n -Tap the triangle to switch \r\n "
    u"between displaying size and \r\ndate & time.\r\n -Tap the \"Size\"header to switch the\r\n "
    u"list display between \r\nascending/descending of date.";

}  // namespace plx
