// What the simulated platform shows: one full-screen video at a time (rewarded, full-screen or an
// express interstitial) with its reports, banners and feed ads, and the native ad manager that
// shows and destroys express ads. The screen listener hears of every change.
#include "sdk/ad_platform.h"

#include <algorithm>

bool AdPlatform::ShowVideo(std::string kind, std::function<void()> on_show, std::function<void()> on_complete,
                           std::function<void(bool)> on_close) {
  uint64_t id;
  double length;
  {
    std::lock_guard lock(mutex_);
    if (video_) return false;  // one full-screen ad at a time
    id = ++next_video_;
    length = video_length_;
    video_ = Video{kind, std::move(on_close), false, id, Now() + length};
    NoteShowLocked("show " + kind);
  }
  ScreenChanged();
  if (on_show) on_show();
  After(length, [this, id, on_complete] {
    {
      std::lock_guard lock(mutex_);
      if (!video_ || video_->id != id || video_->completed) return;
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
    v.swap(video_);
    NoteShowLocked("close " + v->kind);
  }
  ScreenChanged();
  if (v->on_close) v->on_close(v->completed);
  return true;
}

double AdPlatform::VideoSecondsLeft() const {
  std::lock_guard lock(mutex_);
  return video_ ? std::max(0.0, video_->ends - Now()) : 0.0;
}

void AdPlatform::ShowInline(std::string kind, std::shared_ptr<ExpressAd> ad, std::shared_ptr<IExpressAdInteractionListener> interaction,
                            std::shared_ptr<IDislikeInteractionCallback> dislike, bool main) {
  {
    std::lock_guard lock(mutex_);
    (kind == "banner" ? banner_ : feed_) = Inline{kind, ad, interaction, dislike, main};
    NoteShowLocked("show " + kind);
  }
  ScreenChanged();
  if (!interaction) return;
  float w = ad->slot().expressWidth, h = ad->slot().expressHeight;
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

void NativeAdManager::DestoryExpressAd(const JavaObject& java) {
  AdPlatform& p = AdPlatform::Instance();
  if (auto ad = p.FindExpress(java)) {
    p.NoteShow("destroy " + ad->slot().codeId);
    ad->Dispose();
  }
}

void AdPlatform::RegisterExpress(const std::shared_ptr<ExpressAd>& ad) {
  std::lock_guard lock(mutex_);
  express_[ad->handle().identity()] = ad;
}

std::shared_ptr<ExpressAd> AdPlatform::FindExpress(const JavaObject& java) const {
  std::lock_guard lock(mutex_);
  auto it = express_.find(java.identity());
  return it == express_.end() ? nullptr : it->second.lock();
}

void AdPlatform::ExpressGone(const ExpressAd* ad) {
  {
    std::lock_guard lock(mutex_);
    if (banner_ && banner_->ad.get() == ad) banner_.reset();
    if (feed_ && feed_->ad.get() == ad) feed_.reset();
    express_.erase(ad->handle().identity());
  }
  ScreenChanged();
}

void AdPlatform::NoteShow(std::string what) {
  std::lock_guard lock(mutex_);
  NoteShowLocked(std::move(what));
}

void AdPlatform::NoteShowLocked(std::string what) {
  show_log_.push_back(std::move(what));
  if (show_log_.size() > kKeptEntries) show_log_.pop_front();
}

void AdPlatform::NoteDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool main) {
  LockedWrite(mutex_, last_download_, {std::move(l), main});
}

bool AdPlatform::RaiseDislike(int index, const std::string& reason) {
  std::optional<Inline> shown;
  {
    std::lock_guard lock(mutex_);
    if (banner_) shown.swap(banner_);
    else if (feed_) shown.swap(feed_);
    else return false;
  }
  ScreenChanged();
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
