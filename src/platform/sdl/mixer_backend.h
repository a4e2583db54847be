#pragma once
// The SDL2_mixer sound backend (made by window::OpenAudioBackend). Each play takes a mixer
// channel; volume follows the source's volume and the listener volume every frame.
// Positional sound is not mixed: the audio interface carries no listener position.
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

  void Play(const audio::Source& source, const audio::Clip& clip, float heardVolume) override;
  void Stop(const audio::Source& source) override;
  void Update(const std::vector<const audio::Source*>& playing, float listenerVolume) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace window
