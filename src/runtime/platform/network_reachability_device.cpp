// The desktop's device test of network reachability: an interface other than the loopback is up
// and carries a route.
#include <net/if.h>
#include <sys/types.h>
#include <ifaddrs.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "runtime/platform/network_reachability.h"

bool NetworkReachability::DeviceReachable() {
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
