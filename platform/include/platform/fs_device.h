// The file system of a device folder, and the storage cards named in its device.ini.
//
// A card is a section of device.ini:
//
//   [card SD Card]
//   ; the host folder: any folder; a relative path is relative to the device folder
//   folder = cards/sd
//   ; yes or no; a card without the key is inserted
//   inserted = yes
//
// An inserted card whose host folder exists is present: the root folder "\SD Card" of the
// handheld. A section whose name the handheld cannot hold, or without a folder, is left out;
// of two cards whose names differ only in case, the first counts.
//
// How changes travel between the processes of a device: device.ini is the one record of
// the card state. InsertCard and RemoveCard rewrite it (under a lock file in run/, by an
// atomic rename). Every file system reads it again when it has changed (checked by a stat
// at each use of the root), so calls see a change at once. A file system that has card
// listeners runs one platform thread that watches the device folder with inotify and also
// looks at the card folders twice a second, so a host folder that appears or disappears
// (a stick unmounted, a folder removed) is reported like an insert or a removal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/fs.h"
#include "platform/ini_file.h"

namespace plx {

// The file system of a device: "\" is paths.fs (made when it is missing), cards as
// config names them (and as device.ini names them later on).
std::unique_ptr<FileSystem> MakeDeviceFileSystem(const DevicePaths& paths, const IniFile& config);

struct CardInfo {
  std::string name;        // as in device.ini, "SD Card"
  std::string hostFolder;  // absolute
  bool inserted = false;   // as device.ini says
  bool present = false;    // inserted and its host folder exists
};

// The cards of the device's device.ini, in file order.
std::vector<CardInfo> ListCards(const DevicePaths& paths);

// Marks the card name (matched ignoring case) inserted or removed in device.ini; every
// file system of the device reports the change to its listeners. False, with the reason
// in *error when given, for an unknown card or a device.ini that cannot be written.
// Inserting an inserted card (or removing a removed one) succeeds and changes nothing.
bool InsertCard(const DevicePaths& paths, const std::string& name, std::string* error = nullptr);
bool RemoveCard(const DevicePaths& paths, const std::string& name, std::string* error = nullptr);

}  // namespace plx
