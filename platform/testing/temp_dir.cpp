/*
 * Makes a uniquely named folder with mkdtemp, which fills in the X's in place, and deletes it with
 * its contents.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <filesystem>

namespace plx::testing {

TempDir::TempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/plxtest.XXXXXX";
  char* made = mkdtemp(base.data());
  path_ = made ? made : base;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace plx::testing
