#include "opus_encoder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "synth.h"

extern char** environ;

namespace assetgen {

Result<> EncodeOpus(const std::vector<uint8_t>& wav, const std::filesystem::path& file) {
  // opusenc reads a file: the WAV goes beside the output for the moment the encoder runs.
  const std::filesystem::path input = file.string() + ".encoding.wav";
  if (Result<> written = synth::WriteFile(input, wav); !written) return written;
  std::string bitrate = std::to_string(kMusicKbps);
  std::string in = input.string(), out = file.string();
  std::vector<std::string> args = {"opusenc", "--quiet", "--bitrate", bitrate, "--serial", "1", in, out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Its messages go to the tool's own error output; nothing of it reaches standard output.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "opusenc", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  std::error_code ec;
  std::filesystem::remove(input, ec);
  if (spawned != 0)
    return Failure{"cannot run opusenc (Debian's opus-tools): " + std::generic_category().message(spawned)};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Failure{"opusenc could not encode " + out};
  return {};
}

}  // namespace assetgen
