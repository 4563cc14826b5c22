// Runs build/bin/store_helper as a second process of the device and talks to it over
// pipes: its standard output line by line, its standard input held open until Finish.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace plx::testing {

class StoreChild {
 public:
  explicit StoreChild(std::vector<std::string> args) {
    args.insert(args.begin(), std::string(PLX_BIN_DIR) + "/store_helper");
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(in[0], 0);
      close(out[0]);
      close(in[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    close(in[0]);
    out_ = out[0];
    in_ = in[1];
  }
  ~StoreChild() {
    if (pid_ > 0 && !reaped_) Kill();
    if (out_ >= 0) close(out_);
    if (in_ >= 0) close(in_);
  }

  bool started() const { return pid_ > 0; }
  // The next line the child printed, without its newline; empty at the end.
  std::string ReadLine() {
    std::string line;
    char c;
    while (read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Closes the child's standard input and waits; returns its exit code (-1 when killed).
  int Finish() {
    CloseInput();
    return Wait();
  }
  // Closes the child's standard input: end of file for it.
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    Wait();
  }
  // Kills the child but leaves it unreaped, as a process that has ended but is not waited for.
  void KillWithoutWaiting() {
    kill(pid_, SIGKILL);
    // Wait for the kernel to make it a zombie, without reaping it.
    siginfo_t info{};
    waitid(P_PID, pid_, &info, WEXITED | WNOWAIT);
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int in_ = -1;
  bool reaped_ = false;
};

}  // namespace plx::testing
