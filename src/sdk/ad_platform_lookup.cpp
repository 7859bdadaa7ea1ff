// The simulated platform's slot lookup by code group and the client-bidding reports of native
// ads' Java objects.
#include "sdk/ad_platform.h"

#include <cmath>
#include <utility>

#include "runtime/core/float_text.h"

void AdPlatform::FetchSlotByCodeGroup(int64_t id, std::shared_ptr<ISlotGroupListener> l) {
  if (!l) return;
  AdAppSettings s = settings();
  auto it = s.codeGroups.find(id);
  if (it == s.codeGroups.end()) {
    Deliver(false, [l] { l->onComplete("", AdSlotType::Unknown, 40019, "code group not found"); });
    return;
  }
  auto group = it->second;
  Deliver(false, [l, group] { l->onComplete(group.slotId, group.type, 0, ""); });
}

void AdPlatform::BiddingWin(const JavaObject& ad, double price) {
  if (ad.IsNull() || std::isnan(price)) return;
  std::string report = "win " + float_text::General(price);
  std::lock_guard lock(mutex_);
  native_bidding_.push_back(std::move(report));
}

void AdPlatform::BiddingLoss(const JavaObject& ad, double price, std::optional<std::string> reason, std::optional<std::string> bidder) {
  if (ad.IsNull() || std::isnan(price)) return;
  std::string report = "loss " + float_text::General(price) + " " + reason.value_or("-") + " " + bidder.value_or("-");
  std::lock_guard lock(mutex_);
  native_bidding_.push_back(std::move(report));
}

void AdPlatform::BiddingSetPrice(const JavaObject& ad, double price) {
  if (ad.IsNull() || std::isnan(price)) return;
  std::string report = "price " + float_text::General(price);
  std::lock_guard lock(mutex_);
  native_bidding_.push_back(std::move(report));
}

std::vector<std::string> AdPlatform::TakeNativeBiddingReports() {
  std::lock_guard lock(mutex_);
  return std::exchange(native_bidding_, {});
}
