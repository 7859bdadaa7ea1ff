// Fuzz target for the ad settings file: any text gives settings with every slot id in its form,
// or nothing and a short reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/ads/ads_settings.h"
#include "input_limit.h"

// Inputs as large as the reader takes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzInputsUpTo(AdsSettings::kMaxBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto settings = AdsSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!settings) {
    if (settings.error().empty() || settings.error().size() > 400) std::abort();
    return 0;
  }
  if (settings->app.appId.empty() || settings->app.rewardAmount < 0 || settings->slots.size() != 10) std::abort();
  for (const auto& [kind, id] : settings->slots)
    if (id.size() != 9) std::abort();
  return 0;
}
