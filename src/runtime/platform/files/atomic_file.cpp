// Atomic replacement of a file, its folder and moving it aside; see atomic_file.h.
#include "runtime/platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "runtime/platform/files/file_descriptor.h"

namespace {
// The moment as a file name can carry it: 20260101T120000Z.
std::string UtcStamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto now = floor<seconds>(when);
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()));
  return text;
}

// Writes everything, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// Waits for the lock on an open file: a start of another game holds it only while it looks.
bool Lock(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

// How often a temporary file is made anew when another game's start removed it before this one
// could lock it; each try loses only to a start that ran in between.
constexpr int kTempTries = 8;

// A new temporary file beside the target, named for this process, locked for as long as the
// returned lock descriptor is open: another game on the same folder removes only temporaries
// that nobody holds. The lock is taken after the file is made, so a start of another game can
// remove it in between; then it is made again.
struct Temp {
  std::string name;
  FileDescriptor fd, lock;
};
Result<Temp> MakeLockedTemp(const std::filesystem::path& dir, const std::string& prefix) {
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    Temp t;
    t.name = (dir / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    t.fd = FileDescriptor(::mkstemp(t.name.data()));
    if (!t.fd.valid()) return Failure{SystemError("cannot create a temporary file in " + dir.string())};
    // The lock lives on a second descriptor of the same open file, so checking the close of the
    // first one does not let it go before the rename.
    t.lock = FileDescriptor(::dup(t.fd.get()));
    struct stat st {};
    if (!t.lock.valid() || !Lock(t.lock.get()) || ::fstat(t.fd.get(), &st) != 0) {
      ::unlink(t.name.c_str());
      return Failure{SystemError("cannot lock " + t.name)};
    }
    if (st.st_nlink > 0) return t;
  }
  return Failure{"cannot keep a temporary file in " + dir.string() + ": each was removed as soon as it was made"};
}

// Whether a file in the folder is a temporary made from `prefix`: the prefix, then the six
// characters mkstemp adds, with this process's number and a dash before them since temporaries
// are named per process.
bool IsTempName(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 6);
  if (middle.empty()) return true;  // made before temporaries were named per process
  if (middle.size() < 2 || middle.back() != '-') return false;
  for (size_t i = 0; i + 1 < middle.size(); ++i)
    if (middle[i] < '0' || middle[i] > '9') return false;
  return true;
}
}  // namespace

std::string AtomicFile::TempPrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp-";
}

Result<> AtomicFile::Replace(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  // The temporary file lives in the same directory so the rename never crosses file systems.
  Result<Temp> made = MakeLockedTemp(dir, TempPrefix(path));
  if (!made) return Failure{made.error()};
  const std::string& temp = made->name;
  FileDescriptor& fd = made->fd;

  // Nothing is left half-done: every failure below closes and removes the temporary file.
  auto fail = [&](std::string why) {
    // The first failure is the one to report; a failed close after it adds nothing.
    (void)fd.Close(temp);
    ::unlink(temp.c_str());
    return Failure{std::move(why)};
  };
  if (!WriteAll(fd.get(), bytes)) return fail(SystemError("cannot write " + temp));
  // The data must be on the disk before the rename makes it the file; otherwise a power loss
  // could leave the new name pointing at an empty file.
  if (::fsync(fd.get()) != 0) return fail(SystemError("cannot flush " + temp));
  // A close can report a write the disk refused after all, so it is checked too.
  if (Result<> closed = fd.Close(temp); !closed) return fail(closed.error());
  if (::rename(temp.c_str(), path.c_str()) != 0)
    return fail(SystemError("cannot rename " + temp + " to " + path.string()));

  // The rename itself is made durable by flushing the directory. The new contents are in place
  // whatever happens here, so a file system that cannot flush a directory is no failure.
  FileDescriptor dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir_fd.valid()) ::fsync(dir_fd.get());
  return {};
}

void AtomicFile::RemoveLeftovers(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  const std::string prefix = TempPrefix(path);
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!IsTempName(it->path().filename().string(), prefix)) continue;
    const std::string name = it->path().string();
    // A temporary that another game is writing is locked by it; only one nobody holds is left
    // over from a save that never finished.
    FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // The name must still be the file locked: a save that has just finished renamed it over the
    // save file, which is then what was opened.
    struct stat held {}, named {};
    if (::fstat(fd.get(), &held) == 0 && S_ISREG(held.st_mode) && ::lstat(name.c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev)
      ::unlink(name.c_str());
  }
}

bool AtomicFile::AnythingAt(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

Result<bool> AtomicFile::MakeFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return false;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Failure{ec.message()};
  return true;
}

Result<std::filesystem::path> AtomicFile::MoveToFreeName(const std::filesystem::path& path, const std::string& base) {
  std::string target = base;
  for (int n = 2; AnythingAt(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  if (AnythingAt(target)) return Failure{"no free name beside it"};
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec) return Failure{ec.message()};
  return std::filesystem::path(target);
}

Result<std::filesystem::path> AtomicFile::MoveAsideDamaged(const std::filesystem::path& path,
                                                         std::chrono::system_clock::time_point now) {
  return MoveToFreeName(path, path.string() + ".damaged-" + UtcStamp(now));
}
