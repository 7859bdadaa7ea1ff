// An open file descriptor with one owner, who closes it: at the end of its life, or earlier with
// Close() when the close must be checked (a close can report a write the disk refused). The file
// access of the runtime (reads of regular files, the atomic replace) holds its descriptors so.
#pragma once

#include <string>

#include "runtime/core/result.h"

class FileDescriptor {
public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Gives the descriptor up without closing it.
  int release();
  // Closes it now; the failure names `what` ("cannot close /a/b: Input/output error").
  Result<> Close(const std::string& what);

private:
  int fd_ = -1;
};

// The system's sentence for the last failed call, after `what`: "cannot open x: No such file".
std::string SystemError(const std::string& what);
