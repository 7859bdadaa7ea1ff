// Atomic replacement of a file, its folder and moving it aside; see atomic_file.h.
#include "runtime/platform/files/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "runtime/platform/files/file_descriptor.h"

namespace {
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
}  // namespace

std::string AtomicFile::TempPrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp-";
}

Result<> AtomicFile::Replace(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  // The temporary file lives in the same directory so the rename never crosses file systems.
  std::string temp = (dir / (TempPrefix(path) + "XXXXXX")).string();
  FileDescriptor fd(::mkstemp(temp.data()));
  if (!fd.valid()) return Failure{SystemError("cannot create a temporary file in " + dir.string())};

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
    const std::string name = it->path().filename().string();
    // Exactly the names mkstemp made from the prefix: six more characters.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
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
