// The desktop's device; see desktop_platform.h.
#include "backend/desktop/desktop_platform.h"

#include <net/if.h>
#include <sys/types.h>
#include <ifaddrs.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "backend/desktop/environment.h"
#include "backend/desktop/font_files.h"
#include "backend/desktop/png.h"
#include "runtime/core/trim.h"
#include "runtime/platform/files/regular_file.h"

namespace {
// XDG_PICTURES_DIR of a user-dirs file: lines NAME="VALUE" where VALUE is absolute or starts with
// $HOME (the only variable the file may use). A file larger than any such file is not read.
std::optional<std::filesystem::path> FromUserDirsFile(const std::filesystem::path& file, const std::optional<std::filesystem::path>& home) {
  FileRead read = ReadRegularFile(file, 64 * 1024);
  if (!read.bytes) return std::nullopt;
  std::istringstream in(*read.bytes);
  std::optional<std::filesystem::path> found;
  for (std::string line; std::getline(in, line);) {
    std::string_view l = Trim(line);
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    if (!l.starts_with(key)) continue;
    l.remove_prefix(key.size());
    if (l.size() >= 2 && l.front() == '"' && l.back() == '"') l = l.substr(1, l.size() - 2);
    std::string value;
    if (l.starts_with("$HOME") || l.starts_with("${HOME}")) {
      if (!home) continue;
      l.remove_prefix(l.starts_with("$HOME") ? 5 : 7);
      value = home->string() + std::string(l);
    } else {
      value = std::string(l);
    }
    std::filesystem::path p(value);
    if (p.is_absolute()) found = p.lexically_normal();  // the last line that names it counts
  }
  return found;
}
}  // namespace

std::optional<std::filesystem::path> DesktopPlatform::DataFolder() {
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME")) return *xdg / "numpath";
  if (auto home = AbsoluteFromEnv("HOME")) return *home / ".local" / "share" / "numpath";
  return std::nullopt;
}

std::optional<std::filesystem::path> DesktopPlatform::PicturesFolder() {
  const std::optional<std::filesystem::path> home = AbsoluteFromEnv("HOME");
  std::optional<std::filesystem::path> config = AbsoluteFromEnv("XDG_CONFIG_HOME");
  if (!config && home) config = *home / ".config";
  if (config)
    if (auto named = FromUserDirsFile(*config / "user-dirs.dirs", home)) return named;
  if (auto variable = AbsoluteFromEnv("XDG_PICTURES_DIR")) return variable;
  if (home) return *home / "Pictures";
  return std::nullopt;
}

bool DesktopPlatform::HasGameFile(const std::filesystem::path& file) { return IsRegularFile(file); }

FileRead DesktopPlatform::ReadGameFile(const std::filesystem::path& file, size_t max_bytes) { return ReadRegularFile(file, max_bytes); }

Result<std::unique_ptr<GameFileReader>> DesktopPlatform::OpenGameFile(const std::filesystem::path& file) {
  return RegularFileReader::OpenGameFile(file);
}

Result<Sprite> DesktopPlatform::DecodePicture(std::string_view png, bool pixels) { return Png::Decode(png, pixels); }

std::vector<std::string> DesktopPlatform::FontFiles() { return FontFiles::Chain(); }

bool DesktopPlatform::NetworkReachable() {
  // Interfaces that are up and running, loopback excluded.
  std::set<std::string> up;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    unsigned flags = a->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) up.insert(a->ifa_name);
  }
  freeifaddrs(list);
  if (up.empty()) return false;
  // An interface that is up but has no route leads nowhere; the kernel's IPv4 and IPv6 routing
  // tables name the interface of every route.
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string iface;
    if (fields >> iface && up.count(iface)) return true;
  }
  std::ifstream routes6("/proc/net/ipv6_route");
  while (std::getline(routes6, line)) {
    std::istringstream fields(line);
    std::string piece, last;
    while (fields >> piece) last = piece;
    if (up.count(last)) return true;
  }
  return false;
}

std::chrono::system_clock::time_point DesktopPlatform::Now() { return std::chrono::system_clock::now(); }
