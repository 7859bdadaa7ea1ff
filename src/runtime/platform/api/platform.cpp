// The current platform; see platform.h.
#include "runtime/platform/api/platform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "runtime/core/session.h"

namespace {
// The platform a session's entry installed.
struct Installed {
  std::unique_ptr<Platform> platform;
};
std::atomic<Platform*> program_default{nullptr};
}  // namespace

Platform& Platform::Current() {
  if (const Installed* installed = Session::Find<Installed>(); installed && installed->platform)
    return *installed->platform;
  if (Platform* platform = program_default.load()) return *platform;
  std::fputs("numpath: the device was asked for with no platform installed (Platform::Install)\n", stderr);
  std::abort();
}

void Platform::Install(std::unique_ptr<Platform> platform) { Session::Get<Installed>().platform = std::move(platform); }

void Platform::SetProgramDefault(Platform* platform) { program_default = platform; }
