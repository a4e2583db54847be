#pragma once
// Audio: clips found by resource path, sources on scene objects, one listener volume and
// one listening point that positional sources fade and pan from.
//
//   audio::Mixer& mixer = audio::MixerOf(world);            // the world's audio service
//   auto& source = object.AddComponent<audio::Source>();    // a source added at run time
//   source.clip = mixer.LoadClip("Music/Loby 1");           // assets/sounds/Music/Loby 1.wav
//   source.volume = 0.5f;
//   source.Play();
//
// A clip path names a file under <asset dir>/sounds/ without its ".wav" extension. A missing
// clip loads as null, plays nothing and is logged once per path. Whether a source is playing
// follows the world's clock and the clip's length, so it is the same headless and in a window.
//
// Headless (the default backend) is silent and records every play, for tests and logs. A
// window backend plugs in behind `Backend` and only turns plays into sound.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine.h"

namespace audio {

// A decoded sound: 16-bit samples, interleaved by channel.
struct Clip {
  std::string path;
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  double Length() const;  // seconds
};
using ClipRef = std::shared_ptr<const Clip>;

enum class Rolloff { Logarithmic, Linear };

// A sound source on a scene object. Its settings are plain fields, read when it plays and
// again at the end of every frame (so a volume change reaches a playing sound).
class Source : public engine::Component {
 public:
  ClipRef clip;
  float volume = 1;
  bool playOnStart = true;  // plays its clip on its first frame
  bool loop = false;
  // 0: heard the same everywhere; 1: fully positional, fading between the two distances.
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  Rolloff rolloff = Rolloff::Logarithmic;

  // Starts the clip from its beginning (a playing one restarts); no clip plays nothing.
  void Play();
  void Stop();
  bool IsPlaying() const;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Mixer;
  double startedAt_ = 0;
  ClipRef playing_;  // the clip started by the last Play, until Stop
};

// How a source sounds from the listening point.
struct Heard {
  float volume = 0;  // source volume x listener volume x distance fade
  float pan = 0;     // -1 fully left, 0 centre, 1 fully right
};

// The distance fade of a fully positional source at a distance from the listener, 0 to 1:
// full up to minDistance; then minDistance / distance (logarithmic, held from maxDistance on)
// or a straight line down to silence at maxDistance (linear).
float DistanceFade(const Source& source, float distance);

// One play, as the mixer saw it.
struct PlayRecord {
  std::string clip;       // the clip's path
  float volume = 0;       // the source's volume
  float heardVolume = 0;  // volume x listener volume x distance fade
  float pan = 0;          // -1 left to 1 right, from the listening point
  engine::Ref<Source> source;
  std::string sourcePath;  // the source's object path, readable after it is gone
  double time = 0;         // world time of the play
};

// A playing source and how it sounds this frame.
struct Playing {
  const Source* source = nullptr;
  Heard heard;
};

// Where sound goes. The headless backend does nothing; a window backend mixes.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Play(const Source& source, const Clip& clip, Heard heard) = 0;
  virtual void Stop(const Source& source) = 0;
  // Called at the end of every frame with the sources that are playing.
  virtual void Update(const std::vector<Playing>& playing) = 0;
  // Holds every sound where it is (and keeps new plays silent) until resumed.
  virtual void SetPaused(bool paused) = 0;
};

class HeadlessBackend : public Backend {
 public:
  void Play(const Source&, const Clip&, Heard) override {}
  void Stop(const Source&) override {}
  void Update(const std::vector<Playing>&) override {}
  void SetPaused(bool) override {}
};

// The audio service of a world.
class Mixer : public engine::Service {
 public:
  explicit Mixer(std::unique_ptr<Backend> backend = std::make_unique<HeadlessBackend>());

  // The clip at a resource path: registered clips first, then <asset dir>/sounds/<path>.wav.
  // Null when there is none (logged once per path). Loaded clips are kept.
  ClipRef LoadClip(const std::string& path);
  // Makes a clip available under a path without a file (tests, generated sounds).
  void RegisterClip(ClipRef clip);

  // The global listener volume, 0 to 1: scales every sound of the world.
  void SetListenerVolume(float volume) { listenerVolume_ = volume; }
  float ListenerVolume() const { return listenerVolume_; }

  // The listening point: positional sources fade with their distance from it and pan by
  // their offset along its right axis. Without one every source is heard as if beside it.
  void SetListener(engine::Ref<engine::GameObject> listener) { listener_ = std::move(listener); }
  // How a source sounds now, from the listening point.
  Heard HeardFrom(const Source& source) const;

  // Pauses every sound of the world (the window lost focus) and resumes it. Plays are still
  // recorded and still end by the world's clock; only what is heard stops.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // The latest plays, oldest first. A long run keeps only the newest kMaxPlayRecords or so.
  static constexpr size_t kMaxPlayRecords = 4096;
  const std::vector<PlayRecord>& Plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }

  void OnFrameEnd(engine::World& world) override;

 private:
  friend class Source;
  void Play(Source& source);
  void Stop(Source& source);
  void Forget(const Source& source);

  std::unique_ptr<Backend> backend_;
  float listenerVolume_ = 1;
  bool paused_ = false;
  engine::Ref<engine::GameObject> listener_;
  std::unordered_map<std::string, ClipRef> clips_;
  std::unordered_set<std::string> missingLogged_;
  std::vector<engine::Ref<Source>> active_;
  std::vector<PlayRecord> plays_;
};

// The mixer of a world; a silent headless one is added the first time a world without one
// asks.
Mixer& MixerOf(engine::World& world);
inline Mixer& Current() { return MixerOf(engine::World::Current()); }

// Reads a RIFF/WAVE file of 16-bit PCM (mono or stereo). Null for anything else.
ClipRef DecodeWav(const std::string& path, const std::string& bytes);

}  // namespace audio
