// The shared download listener's log and status lines; see app_download_listener.h.
#include "game/ads/app_download_listener.h"

#include "game/ads/ad_mgr.h"

void AppDownloadListener::OnIdle() {}

void AppDownloadListener::OnDownloadActive(int64_t, int64_t, const std::string&, const std::string&) {
  example->Report(false, "下载中，点击下载区域暂停  on main thread: {0}", "下载中，点击下载区域暂停");
}

void AppDownloadListener::OnDownloadPaused(int64_t, int64_t, const std::string&, const std::string&) {
  example->Report(false, "下载暂停，点击下载区域继续  on main thread: {0} ", "下载暂停，点击下载区域继续");
}

void AppDownloadListener::OnDownloadFailed(int64_t, int64_t, const std::string&, const std::string&) {
  example->Report(true, "下载失败，点击下载区域重新下载  on main thread: {0}", "下载失败，点击下载区域重新下载");
}

void AppDownloadListener::OnDownloadFinished(int64_t, const std::string&, const std::string&) {
  example->Report(false, "下载完成  on main thread: {0}", "下载完成");
}

void AppDownloadListener::OnInstalled(const std::string&, const std::string&) {
  example->Report(false, "安装完成，点击下载区域打开  on main thread: {0}", "安装完成，点击下载区域打开");
}
