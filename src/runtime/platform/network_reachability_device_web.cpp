// The web page's device test of network reachability: a page cannot see the device's interfaces;
// the browser says whether it is online, and the web backend passes its word on with Set() as it
// changes. Asked all the same, the page counts as reachable, as a session starts.
#include "runtime/platform/network_reachability.h"

bool NetworkReachability::DeviceReachable() { return true; }
