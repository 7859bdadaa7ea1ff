// Whether the device can reach the internet. The game asks before it requests an advertisement.
// A session (runtime/core/session.h) starts as reachable; a test or the headless driver sets the
// state, and the windowed desktop game can ask for the real device state instead.
#pragma once

enum class NetworkReachabilityState { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class NetworkReachability {
public:
  static NetworkReachabilityState Current();
  // Fixes the answer (the driver's `net on` / `net off`).
  static void Set(bool reachable);
  // From now on the answer comes from the device, as the current platform tells it
  // (Platform::NetworkReachable: on the desktop, an interface other than the loopback is up and
  // carries a route).
  static void UseDeviceState();
};
