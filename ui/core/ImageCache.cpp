/*
 * Loads skin images from the current theme's folder on first request and shares one decoded copy
 * per file name afterwards. Get does the lookup, the decode and the insert under a single mutex,
 * so concurrent requests for one name decode it only once. Clear drops every entry, while holders
 * of the shared pointers keep their images alive.
 */
#include "ui/core/ImageCache.h"

#include "platform/Backend.h"
#include "platform/Folders.h"
#include "ui/core/Manager.h"

namespace LumoUI {

std::filesystem::path SkinFilePath(const std::wstring& name) {
  // The theme text is prefixed to the Windows-style name, and the joined string is converted to a
  // platform path as a whole.
  return platform::Get<platform::Folders>().ProgramFolder() / "skins" /
         platform::FromWindowsName(Manager::GetTheme() + name);
}

std::shared_ptr<const ImgResInfo> ImageCache::Get(const std::wstring& name, int count) {
  if (name.empty()) return nullptr;
  std::lock_guard lock(mutex_);
  // A hit returns the entry as first loaded, even if `count` differs now.
  if (auto it = entries_.find(name); it != entries_.end()) return it->second;

  auto image = platform::Image::LoadFile(SkinFilePath(name));
  if (!image) return nullptr;
  auto entry = std::make_shared<ImgResInfo>();
  // A frame count below 1 would divide by zero; such an image is one frame.
  entry->count = count > 0 ? count : 1;
  // Integer division drops any remainder: width 100 with count 3 gives frames 33 wide.
  entry->frame_width = image->Width() / entry->count;
  entry->height = image->Height();
  entry->name = name;
  entry->image = std::move(image);
  entries_.emplace(name, entry);
  return entry;
}

void ImageCache::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace LumoUI
