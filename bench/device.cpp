/*
 * Builds a temporary data folder, points the library at it, and brings the engine up to its first
 * candidate list. The constructor copies the assets and writes a database for each image; start
 * then opens those files, so one Device can be started in several forked processes, and a later
 * one finds what an earlier one saved. moveBehind and candidateText work on the running engine, so
 * start comes before them.
 */
#include "device.h"

#include <fcntl.h>

#include <cstdlib>

#include "ldb_compiler/files.h"
#include "lum/settings.h"

namespace zo::bench {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kQwerty = 0x0109;
constexpr float kProtectedKeyFraction = 0.5f;

}  // namespace

Device::Device(const std::vector<writer::Bytes>& images) {
  std::string name = fs::temp_directory_path() / "zo-bench-XXXXXX";
  // mkdtemp replaces the X's inside name itself, so name is the real folder only after this call.
  if (!mkdtemp(name.data())) throw std::runtime_error{"cannot create " + name};
  folder_ = name;
  fs::copy(ZO_ASSETS, folder_ / "app_db");  // without Java there is no asset manager, so these are private copies
  setenv("ZO_DATA_DIR", name.c_str(), /*overwrite=*/1);
  setenv("ZO_LOG", "off", /*overwrite=*/0);
  for (const writer::Bytes& image : images) install(image);
}

Device::~Device() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void Device::install(const writer::Bytes& image) {
  const uint32_t id = image.at(kLanguageOffset);
  // The number in the image's header also names the file, so two images need different numbers to
  // get a file each.
  databases_.push_back({id, folder_ / (std::to_string(id) + ".ldb")});
  writer::replaceFile(databases_.back().path, image);
}

void Device::start(const Options& options) const {
  check(Zo_Init(), "start the engine");

  std::array<uint32_t, kSlotCount> ids{};
  std::array<int, kSlotCount> descriptors{};
  // Each file holds one image from its first byte, so the offsets stay 0.
  std::array<int32_t, kSlotCount> offsets{};
  std::array<int32_t, kSlotCount> lengths{};
  for (size_t slot = 0; slot < databases_.size(); ++slot) {
    ids.at(slot) = databases_[slot].id;
    descriptors.at(slot) = open(databases_[slot].path.c_str(), O_RDONLY);
    lengths.at(slot) = static_cast<int32_t>(fs::file_size(databases_[slot].path));
  }
  check(Zo_SetLanguage(ids.data(), descriptors.data(), offsets.data(), lengths.data()), "load the languages");

  check(Zo_SetKdb(kQwerty, VEL_KIDNone, /*smartTouch=*/1, kProtectedKeyFraction), "load the keyboard");
  Zo_SetMDB(VEL_MDBTYPE_NORMAL);
  if (!options.cautious) Zo_SetSelLstMode(static_cast<int32_t>(SelectionListMode::High));
  check(Zo_ContextBreak(), "build the first list");
}

void moveBehind(SymbView text) {
  Zo_ClearAll();
  check(Zo_ContextFill(text.data(), static_cast<int32_t>(text.size())), "set the context");
}

std::u16string candidateText(int32_t index) {
  std::u16string text(kMaxCandidateText, 0);
  // A negative result counts as length 0 and gives an empty text.
  text.resize(std::max(Zo_GetWordByIndexNew(index, text.data()), 0));
  std::erase_if(text, [](LUMSYMB symb) { return symb == u'<' || symb == u'>'; });
  return text;
}

void check(ZoStatus status, const std::string& action) {
  if (status != ZO_OK) throw std::runtime_error{"cannot " + action + ": status " + std::to_string(status)};
}

}  // namespace zo::bench
