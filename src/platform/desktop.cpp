// The platform on a desktop. The assets are the files of a folder, which the asset manager names in its String field
// `folder`. Two environment variables stand in for the rest:
//   ZO_DATA_DIR  the private data folder
//   ZO_LOG       the least that goes to standard error: debug, info, warning (the default), error or off
// A test may put a gatekeeper in the way of the heap and the file system (desktop.h).
#include "platform/desktop.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace zo::platform {
namespace {

constexpr size_t kMaxMessageSize = 1024;
constexpr std::array<std::string_view, 5> kLogLevels{"debug", "info", "warning", "error", "off"};

std::string gAssetFolder;
Gatekeeper* gGatekeeper;

size_t levelOf(LogPriority priority) { return static_cast<size_t>(priority) - static_cast<size_t>(LogPriority::Debug); }

size_t lowestShownLevel() {
  const char* setting = std::getenv("ZO_LOG");
  const auto named = std::find(kLogLevels.begin(), kLogLevels.end(), setting ? setting : "");
  return named != kLogLevels.end() ? static_cast<size_t>(named - kLogLevels.begin()) : levelOf(LogPriority::Warning);
}

std::string folderOf(JNIEnv* env, jobject assetManager) {
  const jfieldID field = env->GetFieldID(env->GetObjectClass(assetManager), "folder", "Ljava/lang/String;");
  const auto name = static_cast<jstring>(field ? env->GetObjectField(assetManager, field) : nullptr);
  const char* characters = name ? env->GetStringUTFChars(name, nullptr) : nullptr;
  if (!characters) {
    env->ExceptionClear();
    return {};
  }
  std::string folder = characters;
  env->ReleaseStringUTFChars(name, characters);
  return folder;
}

std::unique_ptr<std::string> readWhole(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  auto content = std::make_unique<std::string>();
  std::array<char, BUFSIZ> piece;
  while (const size_t count = std::fread(piece.data(), 1, piece.size(), file)) content->append(piece.data(), count);
  if (std::ferror(file)) content.reset();
  std::fclose(file);
  return content;
}

}  // namespace

void writeLog(LogPriority priority, const char* tag, const char* format, va_list arguments) {
  const size_t level = levelOf(priority);
  if (level < lowestShownLevel()) return;

  std::array<char, kMaxMessageSize> message;
  std::vsnprintf(message.data(), message.size(), format, arguments);
  const bool endsLine = std::string_view{message.data()}.ends_with('\n');
  std::fprintf(stderr, "%s %s: %s%s", tag, kLogLevels[level].data(), message.data(), endsLine ? "" : "\n");
}

std::string dataFolder() {
  const char* folder = std::getenv("ZO_DATA_DIR");
  return folder && *folder ? folder : kDeviceDataFolder;
}

void setGatekeeper(Gatekeeper* gatekeeper) { gGatekeeper = gatekeeper; }

bool admitted(const SystemRequest& request) {
  const int refusal = gGatekeeper ? gGatekeeper->admit(request) : kAdmit;
  if (refusal == kAdmit) return true;
  errno = refusal;
  return false;
}

void* allocate(size_t size) {
  if (!admitted({.kind = Request::Allocate, .size = size})) return nullptr;
  return std::calloc(size, 1);
}

const char* descriptorFieldName() { return "fd"; }

bool attachAssets(JNIEnv* env, jobject assetManager) {
  gAssetFolder = assetManager ? folderOf(env, assetManager) : std::string{};
  return hasAssets();
}

bool hasAssets() { return !gAssetFolder.empty(); }

Asset::Asset(const char* name) : handle_{readWhole(gAssetFolder + "/" + name).release()} {}

Asset::~Asset() { delete static_cast<std::string*>(handle_); }

const void* Asset::buffer() const { return static_cast<std::string*>(handle_)->data(); }

size_t Asset::length() const { return static_cast<std::string*>(handle_)->size(); }

}  // namespace zo::platform
