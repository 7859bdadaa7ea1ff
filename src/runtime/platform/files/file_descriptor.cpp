// An owned file descriptor; see file_descriptor.h.
#include "runtime/platform/files/file_descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

FileDescriptor::~FileDescriptor() {
  // Nothing is left to report to at this point; a close that matters is made with Close().
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

int FileDescriptor::release() { return std::exchange(fd_, -1); }

Result<> FileDescriptor::Close(const std::string& what) {
  // The descriptor is gone after close() whatever it returns, so it is never closed twice.
  const int fd = release();
  if (fd >= 0 && ::close(fd) != 0) return Failure{SystemError("cannot close " + what)};
  return {};
}
