// The recorder and its object store when other programs hold it, or it cannot be had: the
// start under busy writers, the settings at an exit while the store is locked, and what a
// user is told when the store is unusable.
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "recorder_program.h"

namespace plx::e2e {
namespace {

// A store that is no store ends the program with its cause on standard error and in a
// message box, which a user at a screen sees.
TEST(RecorderStore, AStoreThatCannotBeOpenedIsReportedInAMessageBox) {
  struct Case {
    const char* what;
    // Spoils the store of the device at path; returns what undoes it, or null when this
    // machine cannot make the case.
    std::function<std::function<void()>(const std::string& store)> spoil;
    const char* cause;
  } cases[] = {
      {"a folder",
       [](const std::string& store) {
         std::filesystem::remove(store);
         std::filesystem::create_directory(store);
         return [] {};
       },
       "is a folder, not an object store"},
      {"a read-only file",
       [](const std::string& store) -> std::function<void()> {
         std::filesystem::permissions(store, std::filesystem::perms::owner_read);
         // Permissions do not stop the superuser; an immutable file does.
         if (geteuid() == 0 && std::system(("chattr +i " + Quoted(store) + " 2>/dev/null").c_str()))
           return nullptr;
         return [store] { std::system(("chattr -i " + Quoted(store) + " 2>/dev/null").c_str()); };
       },
       "cannot write "},
  };
  for (const auto& c : cases) {
    RecorderDevice device;
    const std::string store = device.path() + "/objectstore.db";
    auto undo = c.spoil(store);
    if (!undo) {
      ADD_FAILURE() << c.what << ": cannot be made here";
      continue;
    }
    const ProgramRun run = device.Recorder({"wait 500", "dump"});
    undo();
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
    for (const char* said : {"Parlivox: cannot open the object store: ",
                             "MessageBox [Parlivox] cannot open the object store: "}) {
      const std::size_t at = run.output.find(said);
      ASSERT_NE(at, std::string::npos) << c.what << ": " << run.output;
      const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
      EXPECT_NE(line.find(c.cause), std::string::npos) << c.what << ": " << line;
      EXPECT_NE(line.find(store), std::string::npos) << c.what << ": " << line;
    }
    // No window of the program came up.
    EXPECT_EQ(run.output.find("dialog "), std::string::npos) << c.what << ": " << run.output;
  }
}

}  // namespace
}  // namespace plx::e2e
