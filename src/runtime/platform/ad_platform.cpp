// The simulated advertising platform: loads, delivery, shows, overlay; see ad_platform.h.
#include "runtime/platform/ad_platform.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <sstream>
#include <thread>

#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"
#include "runtime/routines/routine.h"
#include "runtime/scene/button.h"
#include "runtime/scene/image.h"
#include "runtime/scene/runtime.h"
#include "runtime/scene/text.h"

// Simulates an ad service inside the game: a load is recorded and, after a delay, answered with a
// fill, an error or silence, as the fill mode says. Delays run as routines of the current runtime,
// and reports go through Deliver, either to the main-thread queue or to a worker thread. One
// full-screen ad at a time, plus a banner and a feed ad, are held as state under mutex_, and
// UpdateOverlay turns that state into scene objects. Callbacks and overlay updates run after
// mutex_ is released, because they lock it again. DropClients cuts off reports and steps that are
// still pending.
const char* AdSlotTypeName(AdSlotType type) {
  switch (type) {
    case AdSlotType::Banner: return "Banner";
    case AdSlotType::Interstitial: return "Interstitial";
    case AdSlotType::Splash: return "Splash";
    case AdSlotType::Feed: return "Feed";
    case AdSlotType::RewardVideo: return "RewardVideo";
    case AdSlotType::FullScreenVideo: return "FullScreenVideo";
    case AdSlotType::Draw: return "Draw";
    // No default label, so the compiler can warn about a new enumerator without a name; a value
    // outside the list also ends as "Unknown".
    case AdSlotType::Unknown: break;
  }
  return "Unknown";
}

// The platform's own thread: runs the reports of requests whose delivery flag is false, one after
// the other in the order they were handed over.
class AdPlatform::Worker {
public:
  Worker() : thread_([this] { Run(); }) {}
  // Tasks already queued still run before the join returns, since Run leaves its loop only once
  // the queue is empty.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Push(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }
  void WaitIdle() {
    if (OnThisThread()) return;  // a report waiting for itself would never end
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last task is taken off before it runs, and busy_ covers
    // that time.
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
  }
  bool OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      // After the wait an empty queue can only mean stop_. With stop_ set and tasks left, the loop
      // goes on to drain them.
      if (tasks_.empty()) return;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      busy_ = true;
      // The task runs unlocked so that it may push further reports and other threads can queue
      // theirs meanwhile.
      lock.unlock();
      task();
      lock.lock();
      busy_ = false;
      if (tasks_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  // Declared last, so the mutex, conditions, queue and flags exist before the thread starts in Run
  // and uses them.
  std::thread thread_;
};

namespace {
// Both parameters are taken by value: the coroutine keeps its own copies, which must outlive the
// caller during the wait.
Routine Delayed(double seconds, std::function<void()> step) {
  co_await WaitSeconds{float(seconds)};
  step();
}

// The media extra entries a load report carries. The expiry lies an hour of game time ahead, so
// the value is the same on every run.
std::map<std::string, std::string> MediaExtra() {
  // Milliseconds: at game time 0 the sum is 1767225600000 + 3600000 = 1767229200000, and at 1.5
  // seconds it is 1500 more.
  long long expire = 1767225600000LL + (long long)((Time::time() + 3600) * 1000);
  return {{"expireTimestamp", std::to_string(expire)}, {"materialMetaIsFromPreload", "false"}};
}

constexpr int kNotInitialised = 40000;
constexpr int kNoFill = 20001;
}  // namespace

AdPlatform& AdPlatform::Instance() {
  static AdPlatform platform;
  return platform;
}

// Defaulted here rather than in the class because destroying worker_ needs the complete Worker
// type, which is defined above.
AdPlatform::AdPlatform() = default;
AdPlatform::~AdPlatform() = default;

// Succeeds exactly when the application id is not empty, which is tested before the settings are
// moved away. The callback is queued for the main thread, so it does not run inside this call.
void AdPlatform::Init(const AdPrivacyConfig& config, AdAppSettings settings, std::function<void(bool, const std::string&)> callback) {
  bool ok = !settings.appId.empty();
  {
    std::lock_guard lock(mutex_);
    config_ = config;
    settings_ = std::move(settings);
    // A failed call also ends an earlier success, and later loads then report that the platform is
    // not initialised.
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

// Hands one report to the thread its flag asks for. Call it without holding mutex_: the worker
// branch locks it, and in lockstep it waits for reports that may lock it too.
void AdPlatform::Deliver(bool main_thread, std::function<void()> report) {
  // The generation is noted now and compared again just before the report runs, so a report queued
  // before DropClients is discarded even though it stays in its queue.
  uint64_t generation = generation_.load();
  auto guarded = [this, generation, report = std::move(report)] {
    if (generation_.load() == generation) report();
  };
  if (main_thread) {
    // Without a current runtime there is no main-thread queue, and the report is dropped.
    if (Runtime* rt = Runtime::Current()) rt->mainThread().Post(std::move(guarded));
    return;
  }
  Worker* worker;
  bool lockstep;
  {
    std::lock_guard lock(mutex_);
    // The worker thread is started by the first report that needs it.
    if (!worker_) worker_ = std::make_unique<Worker>();
    worker = worker_.get();
    lockstep = lockstep_;
  }
  worker->Push(std::move(guarded));
  // In lockstep the caller blocks until the worker has finished, which makes the order of reports
  // the same on every run. A report that delivers another one does not wait, as WaitIdle returns
  // at once on the worker's own thread.
  if (lockstep) worker->WaitIdle();
}

// Runs a step after the given seconds as a routine owned by the platform, which is how DropClients
// can stop all of them by owner. Without a current runtime the step is dropped.
void AdPlatform::After(double seconds, std::function<void()> step) {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  uint64_t n;
  {
    std::lock_guard lock(mutex_);
    // The counter gives each step its own routine name; ShowVideo draws its ids from the same
    // counter, so ids are unique but not consecutive.
    n = ++next_step_;
  }
  rt->routines().Start(this, "ad step " + std::to_string(n), Delayed(seconds, std::move(step)));
}

void AdPlatform::Request(AdRequest r) {
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(r));
}

void AdPlatform::PostToMainThread(std::function<void()> task) { Deliver(true, std::move(task)); }

void AdPlatform::WaitIdle() {
  Worker* worker;
  {
    std::lock_guard lock(mutex_);
    // Only the pointer is read under the lock. Waiting with mutex_ held would block a report that
    // calls the platform, and the wait would not end.
    worker = worker_.get();
  }
  if (worker) worker->WaitIdle();
}

// --- Loads ---

namespace {
// The common shape of every load: counted, then after the delay a fill, an error, or nothing.
template <typename Listener, typename Fill>
void Load(std::string kind, const AdSlot& slot, std::shared_ptr<Listener> l, bool main, Fill fill, int timeout_ms = 0) {
  AdPlatform& p = AdPlatform::Instance();
  // Recorded before anything is checked, so requests without a listener or before initialisation
  // count in loadCount too.
  p.Request({kind, slot, main, timeout_ms});
  // State, fill mode and delay are taken at the time of the request; changing them later does not
  // affect a load under way.
  bool ready = p.initialised();
  AdFillMode mode = p.fillMode();
  double delay = p.loadDelay();
  if (!l) return;
  // Checked before the fill mode, so an uninitialised platform reports its error even when set to
  // stay silent.
  if (!ready) {
    p.After(delay, [&p, l, main] { p.Deliver(main, [l] { l->OnError(kNotInitialised, "sdk not initialised"); }); });
    return;
  }
  switch (mode) {
    // The ad is created when the delay is over, not at the request. The slot is captured by value
    // because the caller's reference may be gone by then.
    case AdFillMode::Fill: p.After(delay, [&p, l, main, fill, slot] { fill(p, l, main, slot); }); break;
    case AdFillMode::Error: p.After(delay, [&p, l, main] { p.Deliver(main, [l] { l->OnError(kNoFill, "no ad fill"); }); }); break;
    case AdFillMode::Silent: break;
  }
}

std::vector<std::shared_ptr<ExpressAd>> MakeExpress(AdPlatform& p, const AdSlot& slot) {
  std::vector<std::shared_ptr<ExpressAd>> ads;
  // A count of 0 or less still gives one ad; a count of 3 gives three, each registered under its
  // own Java identity.
  for (int i = 0; i < std::max(1, slot.adCount); ++i) {
    auto ad = std::make_shared<ExpressAd>(slot);
    p.RegisterExpress(ad);
    ads.push_back(ad);
  }
  return ads;
}
}  // namespace

// The load report and both forms of the cached report go out as one delivery, so they arrive in
// this order with no other report of the same queue between them.
void AdLoader::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> l, bool main) {
  Load("reward", slot, std::move(l), main, [](AdPlatform& p, auto l, bool main, const AdSlot& slot) {
    auto ad = std::make_shared<RewardVideoAd>(slot, MediaExtra());
    p.Deliver(main, [l, ad] {
      l->OnRewardVideoAdLoad(ad);
      l->OnRewardVideoCached();
      l->OnRewardVideoCached(ad);
    });
  });
}

// Follows the rewarded load: the handle is made at the fill and captured by the report, which
// keeps it alive until the listener has had the chance to take it.
void AdLoader::LoadFullScreenVideoAd(const AdSlot& slot, std::shared_ptr<IFullScreenVideoAdListener> l, bool main) {
  Load("full", slot, std::move(l), main, [](AdPlatform& p, auto l, bool main, const AdSlot& slot) {
    auto ad = std::make_shared<FullScreenVideoAd>(slot, MediaExtra());
    p.Deliver(main, [l, ad] {
      l->OnFullScreenVideoAdLoad(ad);
      l->OnFullScreenVideoCached();
      l->OnFullScreenVideoCached(ad);
    });
  });
}

namespace {
// The kind serves only the request record. The ads are the same for all three express loads; what
// they appear as is decided by the manager method that shows them.
void LoadExpress(std::string kind, const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool main) {
  Load(std::move(kind), slot, std::move(l), main, [](AdPlatform& p, auto l, bool main, const AdSlot& slot) {
    auto ads = MakeExpress(p, slot);
    p.Deliver(main, [l, ads] { l->OnExpressAdLoad(ads); });
  });
}
}  // namespace

void AdLoader::LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool main) {
  LoadExpress("banner", slot, std::move(l), main);
}
void AdLoader::LoadExpressInterstitialAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool main) {
  LoadExpress("interstitial", slot, std::move(l), main);
}
void AdLoader::LoadNativeExpressAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool main) {
  LoadExpress("feed", slot, std::move(l), main);
}

namespace {
// Both splash loads fill the same way: a splash of the interaction type set at the time of the fill.
void FillSplash(AdPlatform& p, std::shared_ptr<ISplashAdListener> l, bool main, const AdSlot& slot) {
  auto ad = std::make_shared<SplashAd>(slot, p.splashInteractionType());
  p.Deliver(main, [l, ad] { l->OnSplashAdLoad(ad); });
}
}  // namespace

void AdLoader::LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> l, int timeout_ms, bool main) {
  AdPlatform& p = AdPlatform::Instance();
  // A splash that cannot arrive within its time-out reports the time-out instead.
  bool too_late = p.fillMode() == AdFillMode::Silent || p.loadDelay() * 1000 > timeout_ms;
  // Before initialisation the time-out is passed over, and Load reports the initialisation error
  // instead. With a delay of 0.5 s, a limit of 300 ms gives 500 > 300 and OnTimeout after 0.3 s,
  // while a limit of 500 ms is still met.
  if (too_late && p.initialised()) {
    // Load is bypassed on this path, so the request has to be recorded here.
    p.Request({"splash", slot, main, timeout_ms});
    if (l) p.After(timeout_ms / 1000.0, [&p, l, main] { p.Deliver(main, [l] { l->OnTimeout(); }); });
    return;
  }
  Load("splash", slot, std::move(l), main, FillSplash, timeout_ms);
}

// Without a time-out a silent platform never answers, and the request is recorded with a time-out
// of 0.
void AdLoader::LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> l, bool main) {
  Load("splash", slot, std::move(l), main, FillSplash);
}

void AdLoader::LoadNativeAd(const AdSlot& slot, std::shared_ptr<INativeAdListener> l, bool main) {
  Load("native", slot, std::move(l), main, [](AdPlatform& p, auto l, bool main, const AdSlot& slot) {
    std::vector<JavaObject> items;
    // At least one item is made, as for express ads; the whole list shares the single NativeAd
    // handle created below.
    for (int i = 0; i < std::max(1, slot.adCount); ++i) items.push_back(JavaObject::Make("com.adplatform.sim.NativeAd"));
    JavaObject list = JavaObject::MakeList(std::move(items));
    auto ad = std::make_shared<NativeAd>(slot);
    p.Deliver(main, [l, list, ad] { l->OnNativeAdLoad(list, ad); });
  });
}

// --- Showing ---

bool AdPlatform::ShowVideo(std::string kind, std::function<void()> on_show, std::function<void()> on_complete,
                           std::function<void(bool)> on_close) {
  uint64_t id;
  double length;
  {
    std::lock_guard lock(mutex_);
    if (video_) return false;  // one full-screen ad at a time
    // The id ties the completion timer to this showing, so a timer left over from a closed video
    // cannot complete the next one.
    id = ++next_step_;
    length = video_length_;
    video_ = Video{kind, std::move(on_close), false, id, Time::time() + length};
    show_log_.push_back("show " + kind);
  }
  // Called after the lock scope, since UpdateOverlay locks mutex_ itself.
  UpdateOverlay();
  if (on_show) on_show();
  After(length, [this, id, on_complete] {
    {
      std::lock_guard lock(mutex_);
      // With a length of 5, a video opened at 0 and closed at 2 leaves its timer running. If
      // another opens at 3, the timer at 5 finds a different id and does nothing, and the second
      // video completes at 8.
      if (!video_ || video_->id != id || video_->completed) return;
      // Set before on_complete runs, so a close from then on counts as completed. The video itself
      // stays up until CloseShowing.
      video_->completed = true;
    }
    if (on_complete) on_complete();
  });
  return true;
}

bool AdPlatform::CloseShowing() {
  std::optional<Video> v;
  {
    std::lock_guard lock(mutex_);
    if (!video_) return false;
    // Taking the video out under the lock means that of two closes only one gets it; the other
    // returns false. It also lets on_close start another video, as the place is already free.
    v.swap(video_);
    show_log_.push_back("close " + v->kind);
  }
  UpdateOverlay();
  if (v->on_close) v->on_close(v->completed);
  return true;
}

double AdPlatform::VideoSecondsLeft() const {
  std::lock_guard lock(mutex_);
  // Stays at zero between the end of the video and its close instead of going negative.
  return video_ ? std::max(0.0, video_->ends - Time::time()) : 0.0;
}

void AdPlatform::SetOverlay(bool on) {
  LockedWrite(mutex_, overlay_, on);
  UpdateOverlay();
}

namespace {
SceneObject& OverlayObject(SceneObject& root, const char* name, bool banner) {
  // Each overlay is built once and found by name afterwards; UpdateOverlay only switches it on and
  // off.
  if (SceneObject* o = root.Find(name)) return *o;
  SceneObject& o = root.AddChild(name);
  Vector2 screen = root.transform().size;
  auto label = [](SceneObject& parent, const char* n, const std::string& text, int size, Vector3 pos, Vector2 box) {
    SceneObject& t = parent.AddChild(n);
    t.transform().localPosition = pos;
    t.transform().size = box;
    Text& c = t.AddComponent<Text>();
    c.SetText(text);
    c.SetFontSize(size);
    c.color = Color{1, 1, 1, 1};
  };
  if (banner) {
    o.transform().size = {screen.x, 112};
    // 56 is half the strip's height of 112: on a screen 1280 high the centre lies at -640 + 56 =
    // -584, so the strip ends at the lower edge.
    o.transform().localPosition = {0, -screen.y / 2 + 56, 0};
    o.AddComponent<Image>().color = Color{0.12f, 0.16f, 0.22f, 0.95f};
    label(o, "Label", "广告", 28, {}, {screen.x, 112});
    return o;
  }
  o.transform().size = screen;
  // The ad covers the game: its backdrop takes every tap.
  o.AddComponent<Image>().color = Color{0, 0, 0, 0.92f};
  label(o, "Label", "广告", 48, {}, {screen.x, 120});
  // Starts empty and is filled by the Countdown routine. UpdateOverlay finds it by this name and
  // uses the result unchecked, so both names must change together.
  label(o, "Countdown", "", 32, {-screen.x / 2 + 80, screen.y / 2 - 70, 0}, {120, 64});
  SceneObject& close = o.AddChild("Close");
  close.transform().size = {72, 72};
  close.transform().localPosition = {screen.x / 2 - 70, screen.y / 2 - 70, 0};
  Image& x = close.AddComponent<Image>();
  x.sprite = Resources::LoadSprite("Elements/ui_close");
  // If the sprite cannot be loaded, a plain red square still marks the button.
  if (!x.sprite) x.color = Color{0.8f, 0.2f, 0.2f, 1};
  close.AddComponent<Button>().AddListener([] { AdPlatform::Instance().CloseShowing(); });
  return o;
}

// Never ends by itself; UpdateOverlay stops it when the overlay is hidden.
Routine Countdown(AdPlatform* p, Text* text) {
  for (;;) {
    double left = p->VideoSecondsLeft();
    // Rounded up, so 4.2 seconds show as "5" and 0.3 as "1"; the text goes blank only when the
    // time is over.
    text->SetText(left > 0 ? std::to_string(int(std::ceil(left))) : "");
    co_await NextFrame{};
  }
}
}  // namespace

// The overlay is scene content, so it changes only on the main thread.
void AdPlatform::UpdateOverlay() {
  Runtime* rt = Runtime::Current();
  // On another thread, or without a runtime, nothing is drawn, but the state is already stored and
  // the next update on the main thread shows it.
  if (!rt || std::this_thread::get_id() != rt->mainThreadId()) return;
  bool on, video, banner;
  {
    // The state is copied to locals so that the scene is changed without holding the lock.
    std::lock_guard lock(mutex_);
    on = overlay_;
    video = video_.has_value();
    // Banner and feed ads share the one strip at the bottom, which stays while either is held.
    banner = banner_.has_value() || feed_.has_value();
  }
  SceneObject& root = rt->root();
  SceneObject* full = root.Find("AdOverlay");
  SceneObject* bottom = root.Find("AdBanner");
  if (on && video) {
    SceneObject& o = OverlayObject(root, "AdOverlay", false);
    o.SetActive(true);
    if (Text* t = o.Find("Countdown")->GetComponent<Text>()) rt->routines().Start(this, "ad countdown", Countdown(this, t));
  } else if (full) {
    full->SetActive(false);
    // Hiding the object does not end the routine, so it is stopped by the owner and name it was
    // started with.
    rt->routines().Stop(this, "ad countdown");
  }
  if (on && banner) OverlayObject(root, "AdBanner", true).SetActive(true);
  else if (bottom) bottom->SetActive(false);
}

// A new banner replaces the banner before it, and a feed ad the feed ad before it, but one of each
// can be held together. The ad is shown even without a listener.
void AdPlatform::ShowInline(std::string kind, std::shared_ptr<ExpressAd> ad, std::shared_ptr<IExpressAdInteractionListener> interaction,
                            std::shared_ptr<IDislikeInteractionCallback> dislike, bool main) {
  {
    std::lock_guard lock(mutex_);
    (kind == "banner" ? banner_ : feed_) = Inline{kind, ad, interaction, dislike, main};
    show_log_.push_back("show " + kind);
  }
  UpdateOverlay();
  if (!interaction) return;
  float w = ad->slot().expressWidth, h = ad->slot().expressHeight;
  // The report captures the shared pointer, so the raw pointer given to the listener stays valid
  // during both calls.
  Deliver(main, [interaction, ad, w, h] {
    interaction->OnAdViewRenderSucc(ad.get(), w, h);
    interaction->OnAdShow(ad.get());
  });
}

namespace {
// The express ad behind a Java object, when it can still be shown; otherwise its listener hears a
// render error and the result is empty.
std::shared_ptr<ExpressAd> ShowableExpress(AdPlatform& p, const JavaObject& java, const std::shared_ptr<IExpressAdInteractionListener>& l,
                                           bool main) {
  // The lookup fails for an unknown object and for an ad that no longer exists; a disposed ad is
  // treated the same way.
  auto ad = p.FindExpress(java);
  if (ad && !ad->disposed()) return ad;
  if (l) p.Deliver(main, [l] { l->OnAdViewRenderError(nullptr, 40004, "no such ad"); });
  return nullptr;
}
}  // namespace

void NativeAdManager::ShowExpressBannerAd(const JavaObject&, const JavaObject& java, std::shared_ptr<IExpressAdInteractionListener> l,
                                          std::shared_ptr<IDislikeInteractionCallback> dislike, bool main) {
  AdPlatform& p = AdPlatform::Instance();
  if (auto ad = ShowableExpress(p, java, l, main)) p.ShowInline("banner", ad, l, dislike, main);
}

void NativeAdManager::ShowExpressFeedAd(const JavaObject&, const JavaObject& java, std::shared_ptr<IExpressAdInteractionListener> l,
                                        std::shared_ptr<IDislikeInteractionCallback> dislike, bool main) {
  AdPlatform& p = AdPlatform::Instance();
  if (auto ad = ShowableExpress(p, java, l, main)) p.ShowInline("feed", ad, l, dislike, main);
}

// An interstitial goes through ShowVideo and so competes with the rewarded and full-screen videos
// for the one place. It passes no completion handler, and its close report is the same whether or
// not the time had run out.
void NativeAdManager::ShowExpressInterstitialAd(const JavaObject&, const JavaObject& java, std::shared_ptr<IExpressAdInteractionListener> l,
                                                bool main) {
  AdPlatform& p = AdPlatform::Instance();
  auto ad = ShowableExpress(p, java, l, main);
  if (!ad) return;
  auto report = [&p, l, main, ad](auto call) {
    if (l) p.Deliver(main, [l, ad, call] { call(*l, ad.get()); });
  };
  float w = ad->slot().expressWidth, h = ad->slot().expressHeight;
  bool shown = p.ShowVideo(
      "interstitial",
      [report, w, h] {
        report([w, h](IExpressAdInteractionListener& i, ExpressAd* a) { i.OnAdViewRenderSucc(a, w, h); });
        report([](IExpressAdInteractionListener& i, ExpressAd* a) { i.OnAdShow(a); });
      },
      nullptr, [report](bool) { report([](IExpressAdInteractionListener& i, ExpressAd* a) { i.OnAdClose(a); }); });
  if (!shown) report([](IExpressAdInteractionListener& i, ExpressAd* a) { i.OnAdViewRenderError(a, 40005, "another ad is showing"); });
}

// The destruction is noted in the show log before the ad is disposed; an object that matches no
// living ad is ignored.
void NativeAdManager::DestoryExpressAd(const JavaObject& java) {
  AdPlatform& p = AdPlatform::Instance();
  // This shared pointer keeps the ad alive through Dispose, during which the platform may drop its
  // own reference.
  if (auto ad = p.FindExpress(java)) {
    p.NoteShow("destroy " + ad->slot().codeId);
    ad->Dispose();
  }
}

void AdPlatform::RegisterExpress(const std::shared_ptr<ExpressAd>& ad) {
  std::lock_guard lock(mutex_);
  // The registry does not keep the ad alive: FindExpress has to lock the entry and gets null once
  // the owners are gone.
  express_[ad->handle().identity()] = ad;
}

std::shared_ptr<ExpressAd> AdPlatform::FindExpress(const JavaObject& java) const {
  std::lock_guard lock(mutex_);
  auto it = express_.find(java.identity());
  return it == express_.end() ? nullptr : it->second.lock();
}

// Takes the ad off the banner or feed place only if it is the one held there, then removes it from
// the registry, so its Java object no longer leads to it.
void AdPlatform::ExpressGone(const ExpressAd* ad) {
  {
    std::lock_guard lock(mutex_);
    if (banner_ && banner_->ad.get() == ad) banner_.reset();
    if (feed_ && feed_->ad.get() == ad) feed_.reset();
    express_.erase(ad->handle().identity());
  }
  UpdateOverlay();
}

void AdPlatform::NoteShow(std::string what) {
  std::lock_guard lock(mutex_);
  show_log_.push_back(std::move(what));
}

// Only the latest listener of all ads is kept, and RaiseDownload reports to that one.
void AdPlatform::NoteDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool main) {
  LockedWrite(mutex_, last_download_, {std::move(l), main});
}

// Acts on the banner first and on the feed ad only when there is no banner; with neither it
// returns false.
bool AdPlatform::RaiseDislike(int index, const std::string& reason) {
  std::optional<Inline> shown;
  {
    std::lock_guard lock(mutex_);
    if (banner_) shown.swap(banner_);
    else if (feed_) shown.swap(feed_);
    else return false;
  }
  // The ad leaves the screen even if it has no dislike callback. It is not disposed, so it can be
  // shown again.
  UpdateOverlay();
  if (auto d = shown->dislike)
    Deliver(shown->mainThread, [d, index, reason] {
      d->OnShow();
      d->OnSelected(index, reason, false);
    });
  return true;
}

bool AdPlatform::RaiseDownload(const std::string& stage) {
  InstalledListener<IAppDownloadListener> d = LockedRead(mutex_, last_download_);
  if (!d.listener) return false;
  const std::string file = "app.apk", app = "app";
  // The call is chosen first and delivered later, so the lambdas copy the file and application
  // names instead of referring to these locals. An unknown stage returns false with nothing
  // delivered.
  std::function<void(IAppDownloadListener&)> call;
  if (stage == "idle") call = [](IAppDownloadListener& l) { l.OnIdle(); };
  else if (stage == "active") call = [=](IAppDownloadListener& l) { l.OnDownloadActive(1000, 400, file, app); };
  else if (stage == "paused") call = [=](IAppDownloadListener& l) { l.OnDownloadPaused(1000, 400, file, app); };
  else if (stage == "failed") call = [=](IAppDownloadListener& l) { l.OnDownloadFailed(1000, 400, file, app); };
  else if (stage == "finished") call = [=](IAppDownloadListener& l) { l.OnDownloadFinished(1000, file, app); };
  else if (stage == "installed") call = [=](IAppDownloadListener& l) { l.OnInstalled(file, app); };
  else return false;
  Deliver(d.mainThread, [l = d.listener, call] { call(*l); });
  return true;
}

// --- Slot lookup and bidding ---

void AdPlatform::FetchSlotByCodeGroup(int64_t id, std::shared_ptr<ISlotGroupListener> l) {
  if (!l) return;
  // Working on a copy of the settings lets the search run without the lock and keeps the iterator
  // valid if Init replaces them meanwhile.
  AdAppSettings s = settings();
  auto it = s.codeGroups.find(id);
  if (it == s.codeGroups.end()) {
    // Both answers go to the worker thread, so in lockstep the listener has normally been called
    // by the time this returns.
    Deliver(false, [l] { l->onComplete("", AdSlotType::Unknown, 40019, "code group not found"); });
    return;
  }
  auto group = it->second;
  Deliver(false, [l, group] { l->onComplete(group.slotId, group.type, 0, ""); });
}

void AdPlatform::BiddingWin(const JavaObject& ad, double price) {
  // A null object or a price that is not a number leaves no record. Which ad was meant is not
  // recorded, only the price.
  if (ad.IsNull() || std::isnan(price)) return;
  std::ostringstream s;
  s << "win " << price;
  std::lock_guard lock(mutex_);
  native_bidding_.push_back(s.str());
}

void AdPlatform::BiddingLoss(const JavaObject& ad, double price, std::optional<std::string> reason, std::optional<std::string> bidder) {
  if (ad.IsNull() || std::isnan(price)) return;
  std::ostringstream s;
  s << "loss " << price << " " << reason.value_or("-") << " " << bidder.value_or("-");
  std::lock_guard lock(mutex_);
  native_bidding_.push_back(s.str());
}

void AdPlatform::BiddingSetPrice(const JavaObject& ad, double price) {
  if (ad.IsNull() || std::isnan(price)) return;
  std::ostringstream s;
  s << "price " << price;
  std::lock_guard lock(mutex_);
  native_bidding_.push_back(s.str());
}

std::vector<std::string> AdPlatform::TakeNativeBiddingReports() {
  std::lock_guard lock(mutex_);
  // Hands the reports over and leaves an empty list, so each report is returned once.
  return std::exchange(native_bidding_, {});
}

// --- Controls and state ---

void AdPlatform::SetFillMode(AdFillMode mode) { LockedWrite(mutex_, fill_, mode); }
AdFillMode AdPlatform::fillMode() const { return LockedRead(mutex_, fill_); }
// Applies to loads requested from now on, since Load reads the delay at the request.
void AdPlatform::SetLoadDelay(double seconds) { LockedWrite(mutex_, delay_, seconds); }
double AdPlatform::loadDelay() const { return LockedRead(mutex_, delay_); }
// A video already showing keeps its length, which ShowVideo read at its start.
void AdPlatform::SetVideoLength(double seconds) { LockedWrite(mutex_, video_length_, seconds); }
void AdPlatform::SetLockstep(bool on) { LockedWrite(mutex_, lockstep_, on); }
int AdPlatform::splashInteractionType() const { return LockedRead(mutex_, splash_interaction_type_); }
void AdPlatform::SetSplashInteractionType(int type) { LockedWrite(mutex_, splash_interaction_type_, type); }

// The full-screen ad is named first as it covers the others, then the banner, then the feed ad.
std::string AdPlatform::ShowingName() const {
  std::lock_guard lock(mutex_);
  if (video_) return video_->kind;
  if (banner_) return "banner";
  if (feed_) return "feed";
  return "none";
}

int AdPlatform::loadCount() const {
  std::lock_guard lock(mutex_);
  return int(requests_.size());
}

std::vector<AdRequest> AdPlatform::requests() const { return LockedRead(mutex_, requests_); }

std::vector<std::string> AdPlatform::TakeShowLog() {
  std::lock_guard lock(mutex_);
  return std::exchange(show_log_, {});
}

// Forgets every listener without reporting a close. Call it without holding mutex_, which is
// locked below and by reports still running.
void AdPlatform::DropClients() {
  // Raised first, so reports still queued are discarded. Stopping the routines then prevents new
  // ones from timers, and the wait lets a report that had already passed its check finish.
  ++generation_;
  if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(this);
  WaitIdle();
  std::optional<Video> video;
  std::optional<Inline> banner, feed;
  InstalledListener<IAppDownloadListener> download;
  {
    std::lock_guard lock(mutex_);
    // Swapped into locals because releasing a listener can run its destructor, which must not
    // happen while mutex_ is held.
    video.swap(video_);
    banner.swap(banner_);
    feed.swap(feed_);
    std::swap(download, last_download_);
  }
  // The dropped listeners are released here, outside the lock.
}

void AdPlatform::Reset() {
  // Comes before the lock is taken, as it locks mutex_ itself and would otherwise block for good.
  DropClients();
  permission_requests_ = 0;
  std::lock_guard lock(mutex_);
  initialised_ = false;
  config_ = {};
  settings_ = {};
  fill_ = AdFillMode::Fill;
  // Loads again take half a second and videos five, with lockstep on. The generation and step
  // counters are not set back, so leftovers from before the reset cannot match new ones.
  delay_ = 0.5;
  video_length_ = 5;
  lockstep_ = true;
  overlay_ = false;
  requests_.clear();
  show_log_.clear();
  native_bidding_.clear();
  // Express ads loaded earlier can no longer be found by their Java object; showing one reports a
  // render error.
  express_.clear();
  splash_interaction_type_ = 3;
}
