/*
 * Plays the world's sounds on SDL_mixer channels. Play converts a clip to the device's format
 * once, keeps the result by path, and starts it on a free channel that the source then owns;
 * Update refreshes volume and pan and stops sources that are no longer playing. Two tables link
 * sources and channels in both directions and have to change together. When the device did not
 * open, the calls do nothing beyond remembering the pause flag.
 */
#include "platform/window/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window.h"

namespace window {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Volume and pan of a channel; a centred sound keeps both sides at full.
void Apply(int channel, audio::Heard heard) {
  Mix_Volume(channel, MixVolume(heard.volume));
  float pan = std::clamp(heard.pan, -1.0f, 1.0f);
  auto side = [](float keep) { return static_cast<Uint8>(std::lround(std::clamp(keep, 0.0f, 1.0f) * 255)); };
  // Panning only lowers the far side: pan 0.5 gives left 128 and right 255.
  Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
}

// A clip converted to the device's format. The chunk points into `samples`.
struct Converted {
  const audio::Clip* clip = nullptr;  // which clip it was made from
  // The mixer reads these bytes while the chunk plays, and Mix_FreeChunk does not free them, so
  // they must outlive the chunk.
  std::vector<Uint8> samples;
  Mix_Chunk* chunk = nullptr;
};

}  // namespace

struct MixerBackend::Impl {
  bool open = false;
  bool paused = false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  int allocated = 0;
  std::unordered_map<std::string, Converted> chunks;        // by clip path
  // If ownerOf[ch] is a source, channelOf maps that source back to ch. Play and Forget keep this
  // true; the source pointers here serve as keys.
  std::unordered_map<const audio::Source*, int> channelOf;  // the channel of a source's last play
  std::vector<const audio::Source*> ownerOf;                // the source that owns a channel

  Impl() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      engine::LogWarning("audio: no sound (", SDL_GetError(), ")");
      return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      engine::LogWarning("audio: no sound (", Mix_GetError(), ")");
      // Undone here because the destructor returns early when `open` is false.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    // The device may run at another rate or format than asked for, so clips are converted to what
    // it reports.
    open = Mix_QuerySpec(&frequency, &format, &channels) != 0;
    Allocate(kInitialChannels);
  }

  ~Impl() {
    if (!open) return;
    // Channels halt before their chunks are freed, and chunks are freed before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [path, c] : chunks) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last user frees SDL's own state
  }

  void Allocate(int n) {
    // Takes the count the mixer really granted, and ownerOf grows to match so that any channel it
    // returns is a valid index.
    allocated = Mix_AllocateChannels(n);
    ownerOf.resize(static_cast<size_t>(allocated), nullptr);
  }

  Mix_Chunk* ChunkFor(const audio::Clip& clip) {
    auto it = chunks.find(clip.path);
    // The path alone is not enough: a different clip object under the same path is converted
    // afresh.
    if (it != chunks.end() && it->second.clip == &clip) return it->second.chunk;
    if (it != chunks.end()) {  // the path now names another clip
      // Channels still reading the old samples must stop before the buffer goes away.
      HaltUsers(it->second.chunk);
      Mix_FreeChunk(it->second.chunk);
      chunks.erase(it);
    }
    if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format,
                          static_cast<Uint8>(channels), frequency) < 0)
      return nullptr;
    Converted c;
    c.clip = &clip;
    size_t bytes = clip.samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest step: 1000 bytes of 22050 Hz
    // mono grow to about 4000 as 44100 Hz stereo of the same sample size.
    c.samples.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.samples.data(), clip.samples.data(), bytes);
    cvt.buf = c.samples.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    // Trimmed to the converted length before the chunk takes the pointer; a later resize could
    // move the samples from under it.
    c.samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.samples.data(), static_cast<Uint32>(c.samples.size()));
    if (!c.chunk) return nullptr;
    // Moving a vector keeps its heap buffer, so the chunk's pointer stays valid inside the map.
    return chunks.emplace(clip.path, std::move(c)).first->second.chunk;
  }

  void HaltUsers(Mix_Chunk* chunk) {
    // The mixer remembers a channel's last chunk after it ends, hence the check that it is
    // playing.
    for (int ch = 0; ch < allocated; ++ch)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) Mix_HaltChannel(ch);
  }

  // The channel still playing this source's sound, or -1.
  int Sounding(const audio::Source* source) const {
    auto it = channelOf.find(source);
    if (it == channelOf.end()) return -1;
    int ch = it->second;
    // The channel may have been handed to another source or run out since. A paused channel still
    // counts as playing, which IsHeld relies on.
    return ch < allocated && ownerOf[static_cast<size_t>(ch)] == source && Mix_Playing(ch) ? ch : -1;
  }

  void Forget(const audio::Source* source) {
    auto it = channelOf.find(source);
    if (it == channelOf.end()) return;
    int ch = it->second;
    // The channel is halted only while this source still owns it, so a sound that took it over
    // goes on.
    if (ch < allocated && ownerOf[static_cast<size_t>(ch)] == source) {
      Mix_HaltChannel(ch);
      ownerOf[static_cast<size_t>(ch)] = nullptr;
    }
    channelOf.erase(it);
  }
};

MixerBackend::MixerBackend() : impl_(std::make_unique<Impl>()) {}
MixerBackend::~MixerBackend() = default;

bool MixerBackend::IsOpen() const { return impl_->open; }
bool MixerBackend::IsSounding(const audio::Source& s) const { return impl_->open && impl_->Sounding(&s) >= 0; }

int MixerBackend::ChannelVolume(const audio::Source& s) const {
  int ch = impl_->open ? impl_->Sounding(&s) : -1;
  // A volume of -1 asks for the current value without changing it.
  return ch < 0 ? -1 : Mix_Volume(ch, -1);
}

bool MixerBackend::IsHeld(const audio::Source& s) const {
  int ch = impl_->open ? impl_->Sounding(&s) : -1;
  return ch >= 0 && Mix_Paused(ch) != 0;
}

void MixerBackend::Play(const audio::Source& source, const audio::Clip& clip, audio::Heard heard) {
  if (!impl_->open) return;
  // A source has at most one channel: playing again cuts its earlier sound, even if the new clip
  // cannot be converted.
  impl_->Forget(&source);
  Mix_Chunk* chunk = impl_->ChunkFor(clip);
  if (!chunk) return;
  int loops = source.loop ? -1 : 0;
  int ch = Mix_PlayChannel(-1, chunk, loops);
  if (ch < 0 && impl_->allocated < kMaxChannels) {  // every channel busy: add some
    // Doubles from 32 through 64 and 128 up to 256, and only when no channel is free.
    impl_->Allocate(std::min(impl_->allocated * 2, kMaxChannels));
    ch = Mix_PlayChannel(-1, chunk, loops);
  }
  if (ch < 0) return;  // too many sounds at once: this one is dropped
  Apply(ch, heard);
  if (impl_->paused) Mix_Pause(ch);  // heard once the window has focus again
  // A reused channel no longer belongs to the source that played on it before.
  const audio::Source*& owner = impl_->ownerOf[static_cast<size_t>(ch)];
  // The previous sound ran out on its own, so its source may still be listed; left there, it would
  // point at a channel it lost.
  if (owner) impl_->channelOf.erase(owner);
  owner = &source;
  impl_->channelOf[&source] = ch;
}

void MixerBackend::Stop(const audio::Source& source) {
  if (impl_->open) impl_->Forget(&source);
}

void MixerBackend::Update(const std::vector<audio::Playing>& playing) {
  if (!impl_->open) return;
  // Sounds whose source no longer plays (its clip ran out on the world's clock) stop.
  std::vector<const audio::Source*> stale;
  // Forget erases from this map, so the stale sources are collected first and dropped after the
  // loop.
  for (auto& entry : impl_->channelOf) {
    const audio::Source* source = entry.first;
    if (std::none_of(playing.begin(), playing.end(), [&](const audio::Playing& p) { return p.source == source; }))
      stale.push_back(source);
  }
  for (const audio::Source* s : stale) impl_->Forget(s);
  for (const audio::Playing& p : playing)
    if (int ch = impl_->Sounding(p.source); ch >= 0) Apply(ch, p.heard);
}

void MixerBackend::SetPaused(bool paused) {
  impl_->paused = paused;
  if (!impl_->open) return;
  // This reaches only channels already playing; Play pauses the ones started later by reading the
  // stored flag.
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

std::unique_ptr<audio::Backend> OpenAudioBackend() { return std::make_unique<MixerBackend>(); }

}  // namespace window
