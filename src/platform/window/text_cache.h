#pragma once
// Rendered text kept between frames, keyed by (text, pixel size, colour, bold). An entry not
// used for `keepFrames` frames is dropped, so changing labels (a timer) do not pile up.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace window {

struct TextKey {
  std::string text;
  int pixelSize = 0;
  uint32_t rgb = 0;  // alpha is applied when drawing, so fades do not render anew
  bool bold = false;
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    h ^= (static_cast<size_t>(k.pixelSize) << 1) ^ (static_cast<size_t>(k.rgb) << 9) ^ (k.bold ? 0x9e3779b9u : 0u);
    return h;
  }
};

template <class Handle>
class TextCache {
 public:
  using Make = std::function<Handle(const TextKey&)>;
  using Drop = std::function<void(Handle&)>;

  explicit TextCache(Drop drop = {}, int keepFrames = 30) : drop_(std::move(drop)), keep_(keepFrames) {}
  ~TextCache() { Clear(); }
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The cached value for the key, made now when missing.
  Handle& Get(const TextKey& key, const Make& make) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      it = entries_.emplace(key, Entry{make(key), frame_}).first;
      ++made_;
    }
    it->second.lastUsed = frame_;
    return it->second.value;
  }

  // Ends a frame: drops what has not been used lately and starts counting anew.
  void EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (frame_ - it->second.lastUsed >= static_cast<uint64_t>(keep_)) {
        if (drop_) drop_(it->second.value);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
    ++frame_;
    made_ = 0;
  }

  void Clear() {
    if (drop_)
      for (auto& [key, entry] : entries_) drop_(entry.value);
    entries_.clear();
  }

  // Entries made since the last EndFrame.
  int MadeThisFrame() const { return made_; }
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    Handle value;
    uint64_t lastUsed;
  };
  Drop drop_;
  int keep_;
  uint64_t frame_ = 0;
  int made_ = 0;
  std::unordered_map<TextKey, Entry, TextKeyHash> entries_;
};

}  // namespace window
