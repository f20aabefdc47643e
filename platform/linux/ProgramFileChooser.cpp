/*
 * Runs zenity or kdialog as a child process to show a file dialog, building each tool's command
 * line from a FileDialogRequest. RunChooserProgram spawns the program with its standard output on
 * a pipe and reads everything it prints until it exits. It then maps the exit status and the first
 * printed line to a FileDialogAnswer.
 */
#include "platform/linux/ProgramFileChooser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Text.h"

extern char** environ;

namespace platform {
namespace {

// The path the dialog starts at: the folder, and in a save dialog the name offered.
std::string StartPath(const FileDialogRequest& request) {
  std::filesystem::path start = request.folder;
  if (start.empty()) {
    const char* home = std::getenv("HOME");
    start = home ? home : "/";
  }
  if (request.purpose == FileDialogRequest::Purpose::Save && !request.suggested_name.empty())
    return (start / ToUtf8(request.suggested_name)).string();
  // Appending an empty part adds a trailing slash, so "/home/u" becomes "/home/u/" and names the
  // folder itself rather than a file u in /home.
  return (start / "").string();
}

bool IsSave(const FileDialogRequest& request) {
  return request.purpose == FileDialogRequest::Purpose::Save;
}

}  // namespace

std::vector<std::string> ZenityArguments(const FileDialogRequest& request) {
  std::vector<std::string> arguments{"--file-selection", "--title=" + ToUtf8(request.title),
                                     "--filename=" + StartPath(request)};
  if (!request.pattern.empty())
    arguments.push_back("--file-filter=" + ToUtf8(request.filter_name) + " | " +
                        ToUtf8(request.pattern));
  if (IsSave(request)) {
    arguments.push_back("--save");
    arguments.push_back("--confirm-overwrite");
  }
  return arguments;
}

std::vector<std::string> KdialogArguments(const FileDialogRequest& request) {
  std::vector<std::string> arguments{"--title", ToUtf8(request.title),
                                     IsSave(request) ? "--getsavefilename" : "--getopenfilename",
                                     StartPath(request)};
  if (!request.pattern.empty())
    arguments.push_back(ToUtf8(request.pattern) + "|" + ToUtf8(request.filter_name));
  return arguments;
}

FileDialogAnswer RunChooserProgram(const std::string& program,
                                   const std::vector<std::string>& arguments) {
  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the child; only the copy duplicated onto standard output
  // survives the exec.
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed, or the read loop would never see end-of-file after the
  // child exits.
  close(out[1]);
  if (error != 0) {
    close(out[0]);
    return {};
  }
  std::string printed;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      printed.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int status = 0;
  // Waiting also reaps the child, and is retried when interrupted.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return {};
  if (!WIFEXITED(status)) return {};
  if (WEXITSTATUS(status) == 1) return {FileDialogAnswer::Outcome::Cancelled, {}};
  if (WEXITSTATUS(status) != 0) return {};
  // Only the text before the first newline counts: "/tmp/a\n" gives "/tmp/a".
  const std::string line = printed.substr(0, printed.find('\n'));
  if (line.empty()) return {FileDialogAnswer::Outcome::Cancelled, {}};
  return {FileDialogAnswer::Outcome::Chosen, std::filesystem::path(line)};
}

FileDialogAnswer AskZenity(const FileDialogRequest& request) {
  return RunChooserProgram("zenity", ZenityArguments(request));
}

FileDialogAnswer AskKdialog(const FileDialogRequest& request) {
  return RunChooserProgram("kdialog", KdialogArguments(request));
}

}  // namespace platform
