/*
 * Keeps the latest picture published under each key in one store for the whole process, with a
 * lock held through each publish, lookup and removal.
 */
#include "engine/ui/pixel_pictures.h"

#include <map>
#include <mutex>

#include <fmt/format.h>

namespace Tavrin {
namespace {

struct Published {
  std::mutex Mutex;
  std::map<std::string, PixelPicture, std::less<>> Pictures;
  std::uint64_t Version = 0;
};

// The image provider reads on the scene graph's thread.
Published& Store() {
  // Never deleted, so a thread still reading while the process exits finds the store intact.
  static auto* store = new Published;
  return *store;
}

}  // namespace

std::string PixelPictures::Publish(std::string_view key, int width, int height, std::span<const Pixel> pixels) {
  auto& store = Store();
  const std::scoped_lock lock(store.Mutex);
  store.Pictures.insert_or_assign(std::string(key),
                                  PixelPicture{width, height, std::vector<Pixel>(pixels.begin(), pixels.end())});
  // One count serves all keys, so a key forgotten and published again still gets a new address.
  return fmt::format("image://{}/{}/{}", Scheme, key, ++store.Version);
}

std::optional<PixelPicture> PixelPictures::Find(std::string_view key) {
  auto& store = Store();
  const std::scoped_lock lock(store.Mutex);
  const auto found = store.Pictures.find(key);
  if (found == store.Pictures.end()) {
    return std::nullopt;
  }
  // Copied out under the lock, so a later Publish cannot change what the caller holds.
  return found->second;
}

void PixelPictures::Forget(std::string_view key) {
  auto& store = Store();
  const std::scoped_lock lock(store.Mutex);
  if (const auto found = store.Pictures.find(key); found != store.Pictures.end()) {
    store.Pictures.erase(found);
  }
}

}  // namespace Tavrin
