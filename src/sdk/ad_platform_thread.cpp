// The simulated advertising platform's own thread; see ad_platform_thread.h.
#include "sdk/ad_platform_thread.h"

#include "runtime/platform/api/platform.h"

AdPlatformThread::AdPlatformThread() : state_(Platform::Current().HasThreads() ? OwnThread() : LoopQueue()) {}

AdPlatformThread::~AdPlatformThread() = default;
