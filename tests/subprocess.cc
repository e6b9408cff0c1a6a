/*
 * Starts a program with its three standard streams on pipes, feeds its input, collects both
 * outputs and reports how it ended. RunPiped wraps a string as a one-step feed for RunFed, which
 * forks and then works from two sides: a writer thread runs the feed while the calling thread sits
 * in ReadBoth. The child is reaped only after both outputs are closed and the writer has joined.
 */
#include "tests/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace zr::testing {

const char* BinaryPath() {
  // ZR_TEST_BINARY runs the tests against another build of the program (the
  // Windows one, under ZR_TEST_WRAPPER=wine).
  const char* other = std::getenv("ZR_TEST_BINARY");
  // A variable set to the empty string counts as unset.
  return other != nullptr && *other != '\0' ? other : ZR_BINARY_PATH;
}

namespace {

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the calculator stopped reading: it has finished
    // A pipe may take just part of the text, so the rest goes round again.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Waits until the child has read all that was written to `fd`.
void WaitUntilRead(int fd) {
  for (int i = 0; i < 20000; ++i) {
    int unread = 0;
    // An ioctl failure or the end of the tries returns just as success does, so the caller can't
    // tell them apart.
    if (ioctl(fd, FIONREAD, &unread) != 0 || unread == 0) return;
    usleep(1000);
  }
}

// Reads both of the child's outputs until each is closed.
void ReadBoth(int out_fd, int err_fd, std::string& out, std::string& err,
              const std::function<bool(const std::string&)>& on_output) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* texts[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    // Polling both pipes together matters: a child blocked on a full error pipe would never finish
    // its output.
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(fds[i].fd);
        // poll skips negative descriptors, so a closed stream stays in the array without waking
        // the loop.
        fds[i].fd = -1;
        --open;
        continue;
      }
      texts[i]->append(buffer, static_cast<std::size_t>(n));
      if (i == 0 && on_output && !on_output(out)) {
        close(fds[0].fd);
        fds[0].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

void DefaultSignalsInChild() {
  for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) {
    // Ignored signals stay ignored across exec, and RunFed ignores SIGPIPE before it forks.
    signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

ProcessResult RunFed(const Feed& feed, const Invocation& invocation) {
  // A calculator that finishes before its input is used up closes the pipe;
  // the writer must see an error, not die of SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  int to_child[2], from_child[2], errors_from_child[2];
  // dup2 clears close-on-exec on its copies, so the program keeps just the standard streams. If it
  // inherited the writing end of its own input, it would never see that input end.
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0 ||
      pipe2(errors_from_child, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<char*> argv;
  static std::string system_wrapper = [] {
    const char* wrapper = std::getenv("ZR_TEST_WRAPPER");
    return std::string(wrapper != nullptr ? wrapper : "");
  }();
  // The variable's whole value becomes one argument; it is not split at spaces.
  if (!system_wrapper.empty()) argv.push_back(system_wrapper.data());
  for (const std::string& arg : invocation.wrapper) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(const_cast<char*>(BinaryPath()));
  for (const std::string& arg : invocation.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    dup2(errors_from_child[1], STDERR_FILENO);
    DefaultSignalsInChild();
    if (invocation.in_child) invocation.in_child();
    execvp(argv[0], argv.data());
    // A failed exec shows up as status 127. _exit avoids flushing stdio buffers copied from the
    // parent.
    _exit(127);
  }
  close(to_child[0]);
  // While the parent held a writing end, ReadBoth would never see end of file.
  close(from_child[1]);
  close(errors_from_child[1]);

  // Writing on a separate thread keeps a child blocked on full output from deadlocking with a
  // parent blocked on full input.
  std::thread writer([&] {
    const std::function<void(std::string_view)> put = [&](std::string_view text) {
      if (text.empty()) {
        WaitUntilRead(to_child[1]);
      } else {
        WriteAll(to_child[1], text);
      }
    };
    while (feed(put)) {
    }
    close(to_child[1]);
  });

  ProcessResult result;
  std::function<bool(const std::string&)> on_output;
  if (invocation.on_output) {
    on_output = [&](const std::string& output) { return invocation.on_output(output, pid); };
  }
  ReadBoth(from_child[0], errors_from_child[0], result.output, result.errors, on_output);
  writer.join();

  int wait_status = 0;
  rusage usage{};
  while (wait4(pid, &wait_status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Exit code 3 gives status 3 and signal 0; death by SIGINT gives -1 and 2.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
  result.peak_rss_kib = usage.ru_maxrss;
  return result;
}

ProcessResult RunPiped(std::string_view input, const Invocation& invocation) {
  return RunFed(
      [input](const std::function<void(std::string_view)>& put) {
        put(input);
        // False ends the feed after one call, and the writer then closes the pipe.
        return false;
      },
      invocation);
}

ProcessResult RunPiped(std::string_view input) { return RunPiped(input, Invocation{}); }

}  // namespace zr::testing
