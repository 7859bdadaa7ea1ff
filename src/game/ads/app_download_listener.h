// Hears the download of an advertised app, shared by every kind of ad: each stage is logged and
// put in the status text; the listener's arguments are not used.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class AppDownloadListener : public IAppDownloadListener {
public:
  explicit AppDownloadListener(ADMgr* service) : example(service) {}
  void OnIdle() override;
  void OnDownloadActive(int64_t totalBytes, int64_t currBytes, const std::string& fileName, const std::string& appName) override;
  void OnDownloadPaused(int64_t totalBytes, int64_t currBytes, const std::string& fileName, const std::string& appName) override;
  void OnDownloadFailed(int64_t totalBytes, int64_t currBytes, const std::string& fileName, const std::string& appName) override;
  void OnDownloadFinished(int64_t totalBytes, const std::string& fileName, const std::string& appName) override;
  void OnInstalled(const std::string& fileName, const std::string& appName) override;

  ADMgr* example;
};
