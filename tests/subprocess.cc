#include "tests/subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace zr::testing {

const char* BinaryPath() { return ZR_BINARY_PATH; }

namespace {

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the calculator stopped reading: it has finished
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

ProcessResult RunFed(
    const std::function<bool(const std::function<void(std::string_view)>&)>& feed) {
  // A calculator that finishes before its input is used up closes the pipe;
  // the writer must see an error, not die of SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  int to_child[2], from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    signal(SIGPIPE, SIG_DFL);
    execl(BinaryPath(), BinaryPath(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);

  std::thread writer([&] {
    const std::function<void(std::string_view)> put = [&](std::string_view text) {
      WriteAll(to_child[1], text);
    };
    while (feed(put)) {
    }
    close(to_child[1]);
  });

  ProcessResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(from_child[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(from_child[0]);
  writer.join();

  int wait_status = 0;
  rusage usage{};
  while (wait4(pid, &wait_status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.peak_rss_kib = usage.ru_maxrss;
  return result;
}

ProcessResult RunPiped(std::string_view input) {
  return RunFed([input](const std::function<void(std::string_view)>& put) {
    put(input);
    return false;
  });
}

}  // namespace zr::testing
