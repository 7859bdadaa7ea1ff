// Running part of a test as a user who cannot write where the file permissions forbid it, for
// the tests of the files the game keeps in its data directory.
#pragma once

#include <filesystem>
#include <functional>

namespace save_test {

// Runs `body` in a child process that cannot override file permissions: when the tests run as
// root, the child becomes the unprivileged user "nobody" (owning the files under `root`), since
// root writes into read-only directories anyway. The child's failures fail the test.
void RunUnprivileged(const std::filesystem::path& root, const std::function<void()>& body);

}  // namespace save_test
