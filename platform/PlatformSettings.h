#pragma once
// Names of the settings (wz::Settings) that the platform services and their callers
// read. The values live in the settings file or the environment, never in the source;
// platform/README.md lists what each one means.
namespace wzplatform {
namespace setting {

// Credentials the game hands to the outside services.
constexpr const char* kAnalyticsAppKey = "analytics.app_key";
constexpr const char* kStoreAppId = "store.app_id";
constexpr const char* kStoreAppKey = "store.app_key";
constexpr const char* kMicroblogAppKey = "microblog.app_key";
constexpr const char* kChatAppId = "chat.app_id";
constexpr const char* kMicroblogDebug = "microblog.debug";

// What the stand-ins answer in place of the outside services.
constexpr const char* kStoreToken = "store.token";
constexpr const char* kMicroblogUserId = "microblog.user_id";
constexpr const char* kMicroblogAccessToken = "microblog.access_token";
constexpr const char* kMicroblogRefreshToken = "microblog.refresh_token";
constexpr const char* kMicroblogShareStatus = "microblog.share_status";
constexpr const char* kChatInstalled = "chat.installed";
constexpr const char* kChatShareError = "chat.share_error";
constexpr const char* kMovieUntilTouch = "movie.until_touch";

}  // namespace setting
}  // namespace wzplatform
