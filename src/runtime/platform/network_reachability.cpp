// Network reachability, set or read from the device; see network_reachability.h.
#include "runtime/platform/network_reachability.h"

#include <atomic>

#include "runtime/core/session.h"
#include "runtime/platform/api/platform.h"

namespace {
// The current session's answer: 0 not reachable, 1 reachable, 2 ask the device.
struct Mode {
  std::atomic<int> mode{1};
};
std::atomic<int>& mode() { return Session::Get<Mode>().mode; }
}  // namespace

NetworkReachabilityState NetworkReachability::Current() {
  int m = mode().load();
  bool reachable = m == 2 ? Platform::Current().NetworkReachable() : m == 1;
  return reachable ? NetworkReachabilityState::ReachableViaLocalAreaNetwork : NetworkReachabilityState::NotReachable;
}

void NetworkReachability::Set(bool reachable) { mode() = reachable ? 1 : 0; }
void NetworkReachability::UseDeviceState() { mode() = 2; }
