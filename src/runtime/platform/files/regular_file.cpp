// Bounded reads of regular files; see regular_file.h.
#include "runtime/platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/platform/files/file_descriptor.h"

FileRead ReadRegularFile(const std::filesystem::path& path, size_t max_bytes) {
  FileRead r;
  // Non-blocking, so a FIFO at the path cannot hang the game; it is refused below.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (!fd.valid()) {
    // ENOTDIR: a folder on the way is a file, so nothing can be at the path either.
    if (errno == ENOENT || errno == ENOTDIR) {
      r.missing = true;
      return r;
    }
    r.bytes = Failure{SystemError("cannot open it")};
    // A regular file that is there but cannot be opened is an answer, not a missing file.
    r.regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return r;
  }
  if (::fstat(fd.get(), &st) != 0) {
    r.bytes = Failure{SystemError("cannot stat it")};
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.bytes = Failure{"it is not a regular file"};
    return r;
  }
  r.regular = true;
  r.size = uint64_t(st.st_size);
  if (r.size > max_bytes) {
    r.too_large = true;
    r.bytes = Failure{"it is " + std::to_string(r.size) + " bytes, more than the " + std::to_string(max_bytes) +
                      " it may have"};
    return r;
  }
  // The size fstat gave is what is read: a file that grows meanwhile is read as it was, one that
  // shrinks as far as it goes.
  std::string bytes(r.size > 0 ? size_t(r.size) : std::min<size_t>(4096, max_bytes + 1), '\0');
  size_t got = 0;
  while (r.size == 0 || got < r.size) {
    if (got == bytes.size()) {
      if (got > max_bytes) break;
      bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.bytes = Failure{SystemError("cannot read it")};
      return r;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  if (got > max_bytes) {
    r.too_large = true;
    r.bytes = Failure{"it holds more than the " + std::to_string(max_bytes) + " bytes it may have"};
    return r;
  }
  bytes.resize(got);
  r.bytes = std::move(bytes);
  return r;
}

Result<RegularFileReader> RegularFileReader::Open(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return Failure{SystemError("cannot open it")};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failure{SystemError("cannot stat it")};
  if (!S_ISREG(st.st_mode)) return Failure{"it is not a regular file"};
  return RegularFileReader(std::move(fd), uint64_t(st.st_size));
}

Result<std::unique_ptr<GameFileReader>> RegularFileReader::OpenGameFile(const std::filesystem::path& path) {
  Result<RegularFileReader> opened = Open(path);
  if (!opened) return Failure{opened.error()};
  return std::unique_ptr<GameFileReader>(std::make_unique<RegularFileReader>(std::move(*opened)));
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

Result<size_t> RegularFileReader::ReadAt(uint64_t offset, void* out, size_t n) const {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_.get(), static_cast<char*>(out) + got, n - got, off_t(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Failure{SystemError("cannot read it")};
    if (r == 0) break;
    got += size_t(r);
  }
  return got;
}
