// The simulated advertising platform's state, settings, report delivery, steps on the platform
// clock and the controls tests and the driver use; see ad_platform.h for the other parts.
#include "sdk/ad_platform.h"

#include <iterator>
#include <utility>

#include "runtime/core/session.h"
#include "runtime/platform/platform_loop.h"

const char* AdSlotTypeName(AdSlotType type) {
  switch (type) {
    case AdSlotType::Banner: return "Banner";
    case AdSlotType::Interstitial: return "Interstitial";
    case AdSlotType::Splash: return "Splash";
    case AdSlotType::Feed: return "Feed";
    case AdSlotType::RewardVideo: return "RewardVideo";
    case AdSlotType::FullScreenVideo: return "FullScreenVideo";
    case AdSlotType::Draw: return "Draw";
    case AdSlotType::Unknown: break;
  }
  return "Unknown";
}

AdPlatform& AdPlatform::Instance() {
  return Session::Get<AdPlatform>([] { return std::unique_ptr<AdPlatform>(new AdPlatform()); });
}

AdPlatform::AdPlatform() = default;

AdPlatform::~AdPlatform() {
  // Reports still queued for the platform's thread find the generation changed and run nothing;
  // the thread ends before any member it might touch goes.
  ++generation_;
  worker_.reset();
}

void AdPlatform::Init(const AdPrivacyConfig& config, AdAppSettings settings, std::function<void(bool, const std::string&)> callback) {
  bool ok = !settings.appId.empty();
  {
    std::lock_guard lock(mutex_);
    config_ = config;
    settings_ = std::move(settings);
    initialised_ = ok;
  }
  std::string message = ok ? "init success" : "no application id";
  if (callback) Deliver(true, [callback, ok, message] { callback(ok, message); });
}

bool AdPlatform::initialised() const { return LockedRead(mutex_, initialised_); }

AdPrivacyConfig AdPlatform::privacyConfig() const { return LockedRead(mutex_, config_); }

AdAppSettings AdPlatform::settings() const { return LockedRead(mutex_, settings_); }

std::shared_ptr<AdLoader> AdPlatform::CreateAdNative(const JavaObject&) { return std::make_shared<AdLoader>(); }

void AdPlatform::RequestPermissionIfNecessary() { ++permission_requests_; }

void AdPlatform::Deliver(bool main_thread, std::function<void()> report) {
  uint64_t generation = generation_.load();
  auto guarded = [this, generation, report = std::move(report)] {
    if (generation_.load() == generation) report();
  };
  if (main_thread) {
    if (PlatformLoop* loop = PlatformLoop::Current()) loop->mainThread().Post(std::move(guarded));
    return;
  }
  AdPlatformThread* worker;
  bool lockstep;
  {
    std::lock_guard lock(mutex_);
    if (!worker_) worker_ = std::make_unique<AdPlatformThread>();
    worker = worker_.get();
    lockstep = lockstep_;
  }
  worker->Push(std::move(guarded));
  if (lockstep) worker->WaitIdle();
}

void AdPlatform::After(double seconds, std::function<void()> step) {
  if (PlatformLoop* loop = PlatformLoop::Current()) loop->After(this, seconds, std::move(step));
}

double AdPlatform::Now() {
  PlatformLoop* loop = PlatformLoop::Current();
  return loop ? loop->time() : 0;
}

void AdPlatform::Request(AdRequest r) {
  std::lock_guard lock(mutex_);
  ++load_count_;
  requests_.push_back(std::move(r));
  if (requests_.size() > kKeptEntries) requests_.pop_front();
}

void AdPlatform::PostToMainThread(std::function<void()> task) { Deliver(true, std::move(task)); }

void AdPlatform::WaitIdle() {
  AdPlatformThread* worker;
  {
    std::lock_guard lock(mutex_);
    worker = worker_.get();
  }
  if (worker) worker->WaitIdle();
}

// --- Controls and state ---

void AdPlatform::SetFillMode(AdFillMode mode) { LockedWrite(mutex_, fill_, mode); }
AdFillMode AdPlatform::fillMode() const { return LockedRead(mutex_, fill_); }
void AdPlatform::SetLoadDelay(double seconds) { LockedWrite(mutex_, delay_, seconds); }
double AdPlatform::loadDelay() const { return LockedRead(mutex_, delay_); }
void AdPlatform::SetVideoLength(double seconds) { LockedWrite(mutex_, video_length_, seconds); }
void AdPlatform::SetLockstep(bool on) { LockedWrite(mutex_, lockstep_, on); }
int AdPlatform::splashInteractionType() const { return LockedRead(mutex_, splash_interaction_type_); }
void AdPlatform::SetSplashInteractionType(int type) { LockedWrite(mutex_, splash_interaction_type_, type); }

void AdPlatform::SetScreenListener(std::function<void()> changed) { LockedWrite(mutex_, screen_listener_, std::move(changed)); }

void AdPlatform::ScreenChanged() {
  PlatformLoop* loop = PlatformLoop::Current();
  // The screen is the main thread's; a change made on another thread is told there in the next
  // frame, on the platform's clock (which runs while the game is paused).
  if (loop && !loop->OnMainThread()) {
    loop->After(this, 0, [this] { ScreenChanged(); });
    return;
  }
  std::function<void()> listener = LockedRead(mutex_, screen_listener_);
  if (listener) listener();
}

std::string AdPlatform::VideoShowing() const {
  std::lock_guard lock(mutex_);
  return video_ ? video_->kind : std::string();
}

bool AdPlatform::InlineShowing() const {
  std::lock_guard lock(mutex_);
  return banner_.has_value() || feed_.has_value();
}

std::string AdPlatform::ShowingName() const {
  std::lock_guard lock(mutex_);
  if (video_) return video_->kind;
  if (banner_) return "banner";
  if (feed_) return "feed";
  return "none";
}

int AdPlatform::loadCount() const { return LockedRead(mutex_, load_count_); }

std::vector<AdRequest> AdPlatform::requests() const {
  std::lock_guard lock(mutex_);
  return {requests_.begin(), requests_.end()};
}

std::vector<std::string> AdPlatform::TakeShowLog() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> log(std::make_move_iterator(show_log_.begin()), std::make_move_iterator(show_log_.end()));
  show_log_.clear();
  return log;
}

void AdPlatform::DropClients() {
  ++generation_;
  if (PlatformLoop* loop = PlatformLoop::Current()) loop->CancelAll(this);
  WaitIdle();
  std::optional<Video> video;
  std::optional<Inline> banner, feed;
  InstalledListener<IAppDownloadListener> download;
  {
    std::lock_guard lock(mutex_);
    video.swap(video_);
    banner.swap(banner_);
    feed.swap(feed_);
    std::swap(download, last_download_);
  }
  // Whatever showed has gone from the screen.
  if (video || banner || feed) ScreenChanged();
  // The dropped listeners are released here, outside the lock.
}
