#pragma once
// Runs the built program as a child process with its home and XDG folders under a test folder,
// and collects its exit code, standard output and standard error. A process still running when
// its object goes is killed. Wait also records the child's peak memory.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class GridwalkProcess {
 public:
  GridwalkProcess(const std::vector<std::string>& arguments, const std::filesystem::path& root) {
    for (const char* name : {"home", "run", "config", "share"}) std::filesystem::create_directories(root / name);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    const std::string program = GW_BINARY_DIR "/gridwalk";
    std::vector<std::string> environment = {"HOME=" + (root / "home").string(),
                                            "XDG_RUNTIME_DIR=" + (root / "run").string(),
                                            "XDG_CONFIG_HOME=" + (root / "config").string(),
                                            "XDG_DATA_HOME=" + (root / "share").string(), "PATH=/usr/bin:/bin"};
    // Sanitizer settings pass through, so the program runs as the tests do.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
      if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      close(out[0]);
      close(err[0]);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (auto& entry : environment) envp.push_back(entry.data());
      envp.push_back(nullptr);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
  }
  ~GridwalkProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
  }
  GridwalkProcess(const GridwalkProcess&) = delete;
  GridwalkProcess& operator=(const GridwalkProcess&) = delete;

  // Reads output until stdout holds text; false when it did not come in time or the process ended.
  bool WaitForOutput(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (out_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= end || !ReadSome(20)) return out_.find(text) != std::string::npos;
    }
    return true;
  }

  // Waits for the end (killing the process after timeoutSeconds); the exit code, or -1000 for a
  // process that was killed or died by a signal.
  int Wait(double timeoutSeconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (ReadSome(20) && std::chrono::steady_clock::now() < end) {
    }
    int status = 0;
    rusage usage{};
    const bool late = std::chrono::steady_clock::now() >= end;
    const pid_t reaped = late ? wait4(pid_, &status, WNOHANG, &usage) : 0;
    if (late && reaped == 0) {
      kill(pid_, SIGKILL);
      wait4(pid_, &status, 0, &usage);
      exited_ = true;
      peakKilobytes_ = usage.ru_maxrss;
      return -1000;
    }
    if (reaped != pid_) wait4(pid_, &status, 0, &usage);
    exited_ = true;
    peakKilobytes_ = usage.ru_maxrss;
    while (ReadSome(0)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
  }

  void Signal(int signal) {
    if (pid_ > 0 && !exited_) kill(pid_, signal);
  }

  void Kill() {
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
  }

  const std::string& Out() const { return out_; }
  // The child's peak resident memory in kilobytes, once Wait returned.
  long PeakKilobytes() const { return peakKilobytes_; }
  const std::string& Err() const { return err_; }

 private:
  // One poll round; false once both pipes are closed.
  bool ReadSome(int milliseconds) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    int open = (outFd_ >= 0) + (errFd_ >= 0);
    if (open == 0) return false;
    if (poll(fds, 2, milliseconds) <= 0) return true;
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? outFd_ : errFd_;
      if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) (i == 0 ? out_ : err_).append(buffer, static_cast<size_t>(n));
      else {
        close(fd);
        fd = -1;
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool exited_ = false;
  long peakKilobytes_ = 0;
  std::string out_;
  std::string err_;
};

// What a finished run left: its exit code, its two outputs and its peak memory.
struct GridwalkResult {
  int code;
  std::string out;
  std::string err;
  long peakKilobytes;
};

// Runs the program in root until it ends (killed after timeoutSeconds).
inline GridwalkResult RunGridwalk(const std::vector<std::string>& arguments, const std::filesystem::path& root,
                                  double timeoutSeconds = 10) {
  GridwalkProcess process(arguments, root);
  const int code = process.Wait(timeoutSeconds);
  return {code, process.Out(), process.Err(), process.PeakKilobytes()};
}
