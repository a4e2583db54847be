#pragma once
// The SDL2_mixer sound backend (made by window::OpenAudioBackend). Each play takes a mixer
// channel; its volume and pan follow how the mixer hears the source, every frame.
#include <memory>

#include "platform/audio.h"

namespace window {

class MixerBackend : public audio::Backend {
 public:
  MixerBackend();
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  // False when the audio device did not open: every call is then silent.
  bool IsOpen() const;
  // Whether the source's last play is still sounding on its channel.
  bool IsSounding(const audio::Source& source) const;
  // Its channel volume, 0 to 128 (-1 when it is not sounding).
  int ChannelVolume(const audio::Source& source) const;
  // Sounding but held by a pause.
  bool IsHeld(const audio::Source& source) const;

  void Play(const audio::Source& source, const audio::Clip& clip, audio::Heard heard) override;
  void Stop(const audio::Source& source) override;
  void Update(const std::vector<audio::Playing>& playing) override;
  void SetPaused(bool paused) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace window
