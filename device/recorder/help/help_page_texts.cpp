/*
 * Holds the HTML of the help pages and hands it out as numbered string resources. HelpPages()
 * lists the numbers that make up each page, and a page split over several strings opens its html
 * and body tags in the first and closes them in the last. Link targets and image names in the
 * markup are keys into IndexLinks() and HelpImages(), compared exactly, so both sides must change
 * together. Attribute values stand in single quotes, which need no escaping inside the C++
 * literals.
 */
#include "recorder/help/help_page_texts.h"

namespace plx {
namespace {

// Each heading opens its page; the pages of one table row are joined without separators.
constexpr char16_t kWelcome[] =
    u"<html><body><center><font color='#1e50c8'><b>Welcome to the Parlivox tutorial</b></font>"
    u"</center><br>"
    u"These pages show how the recorder works: the home screen, the recording list, the "
    u"keypad graphic, the record and playback screen, the settings, the file commands and "
    u"the copies of your recordings on the PC.<br><br>"
    u"Tap <b>Next</b> to read on, or <b>Done</b> to start recording.<br><br>"
    u"The tutorial comes back at every start until you tick the box below. You can read "
    u"it again at any time: tap <img src='INFO'> at the top right of the home screen, or "
    u"choose <b>Help</b> in the <b>Menu</b> of the home screen's bar.</body></html>";

// Eight links share seven targets: Home stands on the home screen line and on the tool bar line,
// and both open page 1. The link texts are repeated in IndexLinks(), down to the space that ends
// the first one, so an edit to a text or target belongs in both places. The non-breaking spaces
// indent the three lines that are parts of the home screen.
constexpr char16_t kIndex[] =
    u"<html><body><center><b>1. Parlivox Derovado Help Index</b></center><br>"
    u"<a href='Home'>Home Screen--Divided into 3 sections </a><br>"
    u"&nbsp;&nbsp;<a href='Home'>Top Line--Tool Bar w/settings</a><br>"
    u"&nbsp;&nbsp;<a href='FileOrg'>Middle Section--Audio File List</a><br>"
    u"&nbsp;&nbsp;<a href='RecCntl'>Bottom Graphic--Record Controls</a><br>"
    u"<a href='Rec'>Record Playback Screen</a><br>"
    u"<a href='Options'>Options and Preferences</a><br>"
    u"<a href='Flmgt'>File Management</a><br>"
    u"<a href='Cond'>Conduit and File Location on PC</a><br><br>"
    u"<center><font color='#606060'>Tap any line to advance</font></center></body></html>";

// This is page 1 although its heading says 2: the headings count the index as 1, while
// HelpPage::number counts it as 0. Menu mode is explained here, and pages 5 and 6 refer to it
// without explaining it again, so they depend on this text.
constexpr char16_t kHomeToolbar[] =
    u"<html><body><center><b>2. Home Screen Toolbar--Left to Right</b></center><br>"
    u"The home screen has three parts: the tool bar at the top, the list of recordings in "
    u"the middle and the keypad graphic at the bottom.<br><br>"
    u"<img src='RENCH'> <b>Menu mode.</b> The bar shows two menus in place of the boxes: "
    u"<b>Menu</b> (Preferences, Button Setup, System, Help, About, Companion Products) and "
    u"<b>File</b> (the file commands). A tap anywhere else brings the boxes back.<br>"
    u"<b>Storage box.</b> Where the recordings are: <b>Int Mem</b> (the handheld's memory) "
    u"or <b>SDCard</b> (the storage card).<br>"
    u"<b>Folder box.</b> The folder whose recordings the list shows.<br>"
    u"<img src='DEL'> <b>Delete</b> the selected recording (you are asked first).<br>"
    u"<img src='SYS'> <b>System information</b>: memory, card and battery.<br>"
    u"<img src='INFO'> <b>Help</b>: these pages.<br><br>"
    u"The <b>ok</b> at the top right ends the program; the folder and the column widths are "
    u"kept for the next start.</body></html>";

// The words red and blue are drawn in the colours they name, so changing one means changing both
// the word and its font tag. The UP and DOWN images stand for the sort order, whereas Up and Down
// in bold are presses on the navigation pad.
constexpr char16_t kFileOrganization[] =
    u"<html><body><center><b>3. Audio File Organization</b></center><br>"
    u"The list shows the folders and the recordings (WAV files) of the folder chosen in the "
    u"folder box. Recordings live in the folder <b>Parlivox Pers</b> of the handheld's "
    u"memory or of the storage card; new ones go to its folder <b>Record</b> unless you "
    u"choose another.<br><br>"
    u"Tap a row to select it; press <b>Up</b> and <b>Down</b> on the navigation pad to move "
    u"through the list. Double-tap a folder to open it, a recording to see its "
    u"information.<br>"
    u"The columns are <b>Name</b>, <b>Size</b> and <b>Date</b>; drag a header's edge to "
    u"widen it. Tap a header to sort by that column, <img src='UP'> ascending, tap again for "
    u"<img src='DOWN'> descending.<br><br>"
    u"A recording in <font color='#d61e1e'><b>red</b></font> has an alarm still to come; "
    u"one in <font color='#1e50c8'><b>blue</b></font> has an alarm that has gone off. "
    u"Recordings smaller than 1 KB are aborted ones: the list removes them.</body></html>";

// First of the four strings of page 3. It leaves html and body open for kRecordControlsMore to
// close, and its two final line breaks make the blank line before the next part, since joining
// adds nothing. The button functions listed are the delivered ones, which Button Setup can change,
// so the words "as delivered" have to stay.
constexpr char16_t kRecordControlsIntro[] =
    u"<html><body><center><b>4. Record Controls--Making it work</b></center><br>"
    u"The graphic at the bottom of the screen is a picture of the handheld's buttons: the "
    u"navigation pad, the two soft keys and the four application buttons. Each shows the "
    u"picture of what it does now; tapping a part of the graphic is the same as pressing "
    u"that button. Every button can be given other functions under Button Setup.<br><br>"
    u"<b>On the home screen</b> (as delivered):<br>"
    u"Right: record a new recording.<br>"
    u"Left: open the selected recording on the record screen.<br>"
    u"Centre (Action): play the selected recording.<br>"
    u"Up, Down: move through the list.<br>"
    u"Left soft key: the alarm of the selected recording <img src='alarm'>.<br>"
    u"Right soft key: the menus.<br><br>";

// Second part of page 3, a fragment without html or body tags that makes sense only between its
// neighbours. Like the part before it, it ends in two line breaks to set off the next heading.
constexpr char16_t kRecordControlsRecording[] =
    u"<b>While recording:</b><br>"
    u"<img src='RECN'> Record starts a recording pass; the screen counts its time.<br>"
    u"<img src='PAUSE'> Right pauses and resumes.<br>"
    u"<img src='STOP'> Down stops; the recording is kept.<br><br>";

// Third part of page 3, stored under number 2. The 6 seconds apply until the preferences described
// in kOptions set another step, so a change to that default must reach this text as well.
constexpr char16_t kRecordControlsPlayback[] =
    u"<b>While playing:</b><br>"
    u"<img src='PLAY'> Centre plays the open recording from its start.<br>"
    u"<img src='RWND'> Left steps back, <img src='FWD'> Right steps forward (6 seconds, "
    u"or the step set in the preferences).<br>"
    u"Centre pauses and resumes; Down stops; the soft keys turn the volume down and "
    u"up.<br><br>";

// Last part of page 3, stored under number 3. It closes the tags that kRecordControlsIntro opened,
// so it must stay last in the page's list: a part placed after it would fall outside the document.
constexpr char16_t kRecordControlsMore[] =
    u"<b>With a recording open:</b><br>"
    u"<img src='APND'> Right adds a new recording pass at the end (Rec+).<br>"
    u"<img src='OVR'> Up records over the recording from the marker on, as a tape "
    u"recorder does.<br>"
    u"<img src='HOME'> Down goes back to the home screen.<br>"
    u"<img src='GTRPLUS'> On the home screen, Left opens a recording for Rec+.</body></html>";

// First of the four strings of page 4. It opens the document, which stays open through the times
// and alarm parts until kRecordScreenMenu closes it.
constexpr char16_t kRecordScreenIntro[] =
    u"<html><body><center><b>5. Record / Playback Screen</b></center><br>"
    u"This screen shows one recording. At the top: where it is stored and the "
    u"<b>Menu</b> button. Below: the recording's name, which you can change by typing a "
    u"new one while nothing runs.<br><br>";

// Second part of page 4. Its number, 33099, is higher than the 33097 of the alarm part that
// follows it: the place on the page comes from the list in HelpPages(), not from the number.
constexpr char16_t kRecordScreenTimes[] =
    u"<b>Times.</b> While recording: the time recorded and the time still available on "
    u"the storage. While playing: the time played and the whole length. The track shows "
    u"where you are in the recording; the marker can be moved along it.<br><br>";

// Third part of page 4. The image name alarm is lower case, unlike the other sixteen names, and
// the exact comparison means that Alarm would find no image.
constexpr char16_t kRecordScreenAlarm[] =
    u"<b>Alarm.</b> <img src='alarm'> sets the recording's alarm: at its time the alarm "
    u"player starts and plays the recording, also when the recorder is not running. The "
    u"line beside it says when the alarm goes off.<br>"
    u"<b>Volume.</b> The slider sets the playback volume.<br><br>";

// Last part of page 4, with the closing tags for the whole page. Rename File and Audio Info also
// appear in kFileManagement, so a command that gets a new name needs both texts changed.
constexpr char16_t kRecordScreenMenu[] =
    u"<b>Menu:</b> Rename File, Set Alarm, Audio Info (format, length and size), Email "
    u"and Beam. The menu works while nothing is recording or playing.<br><br>"
    u"Press Down (Parlivox Home) or tap <b>ok</b> to go back to the home screen; a running "
    u"recording is stopped and kept.</body></html>";

// Four PCM rates in two sample widths make eight formats, and GSM 6.10 is the ninth, which is the
// count kCompanionProducts gives. The sample name follows the template piece by piece: %m%d gives
// 0612, %H%M gives 1530 and %S gives 45, with the spaces kept and .WAV added. The text contains
// bare percent signs, so it must be shown as it stands and never used as a printf format.
constexpr char16_t kOptions[] =
    u"<html><body><center><b>6. Options and Preferences</b></center><br>"
    u"In menu mode, <b>Menu</b> opens:<br><br>"
    u"<b>Preferences</b>: the recording format (PCM at 8, 11, 22 or 44 kHz in 8 or 16 bits, "
    u"or GSM 6.10, the smallest), the fast-forward and rewind steps, the playback volume, "
    u"the microphone gain, a beep when recording starts, and the filename template that "
    u"names new recordings (as delivered <b>%m%d %H%M %S</b>, which gives names such as "
    u"0612 1530 45.WAV).<br>"
    u"<b>Button Setup</b>: the function of each button on the home screen and in the "
    u"record screen's Idle, Record and Playback modes.<br>"
    u"<b>System</b>: the memory, the storage card and the battery.<br>"
    u"<b>Help</b>, <b>About</b> and <b>Companion Products</b>.</body></html>";

// Page 6, a complete document in one string. That deleting a recording asks first is also said in
// kHomeToolbar, and that Email and Beam belong to the record screen also in kRecordScreenMenu, so
// these texts have to be kept in step.
constexpr char16_t kFileManagement[] =
    u"<html><body><center><b>7. File Management</b></center><br>"
    u"In menu mode, <b>File</b> opens the file commands; tap and hold a row for the same "
    u"menu:<br><br>"
    u"<b>Audio Info</b>: format, length, size and date of the selected recording.<br>"
    u"<b>Rename File</b>: a new name; .WAV is added when it is missing.<br>"
    u"<b>Delete File</b>, <b>Delete All Files</b> of the folder (you are asked first).<br>"
    u"<b>Move File</b>: into another folder, given by its path.<br>"
    u"<b>Create Folder</b>, <b>Delete Folder</b> in the current folder.<br><br>"
    u"A recording's alarm follows it when it is renamed or moved and goes with it when it "
    u"is deleted. Email and Beam on the record screen send the open recording.</body></html>";

// The closing line names Back and Done but not Next, in line with this page's row in HelpPages(),
// which hides Next. If a page is added after this one, that line, the row and kLastPage all have
// to change.
constexpr char16_t kFileLocationOnPc[] =
    u"<html><body><center><b>8. File Location on PC</b></center><br>"
    u"Each time the handheld is connected to the PC and synchronises, the PC's transfer "
    u"tool copies the new and changed recordings of the folders <b>Parlivox Pers</b> "
    u"(memory and card) into a folder tree on the PC, one folder for each folder of the "
    u"handheld.<br><br>"
    u"The transfer window on the PC chooses that folder (Browse...), shows each run and "
    u"keeps a log of the files copied (PlxFileTransfer_LogA.txt and "
    u"PlxFileTransfer_LogB.txt), which its two log links open.<br><br>"
    u"Tap <b>Back</b> to go back through the pages, or <b>Done</b>.</body></html>";

// The template help, as it has always read.
constexpr char16_t kTemplateHelp[] =
    u"<html><body><center><b>Filename Template Elements</b></center><br>"
    u"New recordings are named by the template; these elements stand for the time the "
    u"recording starts, other characters are kept. .WAV is added.<br><br>"
    u"<b>%a</b> weekday, short (Mon)<br>"
    u"<b>%A</b> weekday (Monday)<br>"
    u"<b>%b</b> month, short (Jan)<br>"
    u"<b>%B</b> month (January)<br>"
    u"<b>%c</b> date and time, MMDDYYHHMMSS<br>"
    u"<b>%d</b> day of the month, 01 - 31<br>"
    u"<b>%H</b> hour, 00 - 23<br>"
    u"<b>%I</b> hour, 01 - 12<br>"
    u"<b>%m</b> month, 01 - 12<br>"
    u"<b>%M</b> minute, 00 - 59<br>"
    u"<b>%p</b> AM or PM<br>"
    u"<b>%S</b> second, 00 - 59<br>"
    u"<b>%w</b> weekday, 0 - 6 (Sunday 0)<br>"
    u"<b>%x</b> date, MMDDYY<br>"
    u"<b>%X</b> time, HHMMSS<br>"
    u"<b>%y</b> year, 00 - 99<br>"
    u"<b>%Y</b> year with the century<br>"
    u"<b>%%</b> the character %</body></html>";

// Shown alone by HelpForm::kCompanionProducts, so it opens and closes its own document. It has no
// row in HelpPages(), which is why its heading carries no page number and no index link leads to
// it.
constexpr char16_t kCompanionProducts[] =
    u"<html><body><center><b>The Parlivox Family of</b><br>"
    u"<b>Intelligent Dictation Products</b></center><br>"
    u"<b>Parlivox</b>, the recorder: dictation driven by the handheld's buttons, in nine "
    u"formats, with folders on the memory and the card.<br><br>"
    u"<b>PlxAlarm</b>, the alarm player: plays a recording when its alarm comes due, with "
    u"Snooze, and lists the alarms still to come.<br><br>"
    u"<b>Flashgauge</b>: measures how fast a storage card writes and reads.<br><br>"
    u"<b>PlxFileTransfer</b> and its sync provider on the PC: copy the recordings to the PC "
    u"at every synchronisation and keep a log.</body></html>";

}  // namespace

// Pairs each text with the number that HelpPages(), kTemplateHelpString or
// kCompanionProductsString uses for it. The numbers must be unique and agree with those users, but
// the order of the rows does not decide the order of the pages. A new page needs its text here and
// a row in HelpPages(). The vector is built anew on each call, while the character arrays have
// static storage and outlive it.
std::vector<StringResource> HelpPageStrings() {
  return {
      {33078, kWelcome},
      {33079, kIndex},
      {33080, kHomeToolbar},
      {33081, kFileOrganization},
      {33082, kRecordControlsIntro},
      {33098, kRecordControlsRecording},
      {2, kRecordControlsPlayback},
      {3, kRecordControlsMore},
      {33083, kRecordScreenIntro},
      {33099, kRecordScreenTimes},
      {33097, kRecordScreenAlarm},
      {33084, kRecordScreenMenu},
      {33085, kOptions},
      {33086, kFileManagement},
      {33087, kFileLocationOnPc},
      {33074, kTemplateHelp},
      {33100, kCompanionProducts},
  };
}

}  // namespace plx
