// Clips by path, sources, the listener volume and the headless record of plays.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

// WAV numbers are little-endian, so the lowest byte goes first: 0x1234 becomes 34 12 00 00.
// Writing byte by byte keeps this independent of the host.
std::string U32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(uint16_t v) { return {char(v), char(v >> 8)}; }

// A mono 16-bit WAV of `frames` samples.
std::string Wav(uint32_t rate, uint32_t frames, uint16_t bits = 16, uint16_t channels = 1) {
  std::string data(size_t(frames) * channels * (bits / 8), '\x01');
  // The leading 1 is the format tag for PCM. Then come the channels, the rate, the bytes per
  // second and the bytes per frame: 8000 Hz, mono and 16 bits give 16000 and 2.
  std::string fmt = U16(1) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) +
                    U16(uint16_t(channels * bits / 8)) + U16(bits);
  std::string body = "WAVE" + std::string("fmt ") + U32(16) + fmt + "data" + U32(uint32_t(data.size())) + data;
  // The RIFF size counts what follows it, so it leaves out the eight bytes of the tag and the size
  // itself.
  return "RIFF" + U32(uint32_t(body.size())) + body;
}

// A silent clip made in memory, so playback tests need no files. Its length comes from the sample
// count: 0.5 s at 1000 Hz is 500 samples.
audio::ClipRef ClipOf(const std::string& path, double seconds, int rate = 1000) {
  auto clip = std::make_shared<audio::Clip>();
  clip->path = path;
  clip->sampleRate = rate;
  clip->channels = 1;
  clip->samples.assign(size_t(seconds * rate), 0);
  return clip;
}

// World, scope and mixer are built in this order because each of the later two needs the world.
// Warnings are collected from SetUp on, before the body of a test runs.
struct AudioFixture : ::testing::Test {
  engine::World world{"audio"};
  engine::World::Scope scope{world};
  audio::Mixer& mixer = audio::MixerOf(world);
  std::vector<std::string> warnings;

  void SetUp() override {
    world.SetLogSink([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
  }
  audio::Source& NewSource(const std::string& name) {
    auto& source = world.CreateObject(name).AddComponent<audio::Source>();
    // Off by default here, so that the record holds just the plays a test asks for and none from a
    // source's first frame.
    source.playOnStart = false;
    return source;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(engine::World::kHeadlessFrame);
  }
};

}  // namespace

TEST(Wav, DecodesSixteenBitPcmAndRefusesEverythingElse) {
  auto clip = audio::DecodeWav("a", Wav(8000, 4000));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->path, "a");
  EXPECT_EQ(clip->samples.size(), 4000u);
  EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
  // Length counts frames and not single samples: 4000 stereo frames hold 8000 samples and still
  // last 0.5 s.
  EXPECT_DOUBLE_EQ(audio::DecodeWav("s", Wav(8000, 4000, 16, 2))->Length(), 0.5);

  std::string good = Wav(8000, 100);
  std::string hugeChunk = good;
  // Offset 40 is the size of the data chunk: 12 bytes of RIFF header, 24 of the fmt chunk and 4 of
  // the data tag come before it.
  hugeChunk.replace(40, 4, U32(0xFFFFFFF0u));  // the data chunk claims more than the file holds
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"empty", ""},
      {"not riff", "RIFX" + good.substr(4)},
      {"truncated header", good.substr(0, 30)},
      {"data chunk past the end", hugeChunk},
      {"8-bit", Wav(8000, 100, 8)},
      {"six channels", Wav(8000, 100, 16, 6)},
      {"rate 0", Wav(0, 100)},
      // A last chunk of odd length whose pad byte is missing.
      {"odd last chunk without its pad", "RIFF" + U32(4 + 8 + 3) + "WAVE" + "junk" + U32(3) + "abc"},
  };
  for (const auto& [name, bytes] : bad) EXPECT_EQ(audio::DecodeWav("x", bytes), nullptr) << name;
}

TEST_F(AudioFixture, ClipsLoadByPathFromTheSoundFolderAndAMissingOneIsLoggedOnce) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "sounds" / "Music");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is loaded. The folder has to exist first, as a stream creates none.
  std::ofstream(dir.File("sounds/Music/Loby 1.wav"), std::ios::binary) << Wav(1000, 2000);
  world.SetAssetDir(dir.path().string());

  auto clip = mixer.LoadClip("Music/Loby 1");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->path, "Music/Loby 1");
  EXPECT_DOUBLE_EQ(clip->Length(), 2.0);
  // Compares pointers: the second load must return the very same clip and not an equal copy.
  EXPECT_EQ(mixer.LoadClip("Music/Loby 1"), clip);  // kept, not read again

  EXPECT_EQ(mixer.LoadClip("Music/Loby 9"), nullptr);
  // Asked for twice on purpose; the count below shows that the second miss adds no warning.
  EXPECT_EQ(mixer.LoadClip("Music/Loby 9"), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Music/Loby 9"), std::string::npos);
}

TEST_F(AudioFixture, PathsThatLeaveTheSoundFolderLoadNothing) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "sounds");
  // This file really exists one level above the sound folder, so a null for "../outside" means the
  // path was refused and not that nothing was there.
  std::ofstream(dir.File("outside.wav"), std::ios::binary) << Wav(1000, 10);
  world.SetAssetDir(dir.path().string());
  for (const char* path : {"../outside", "/tmp/x", "Music/../../outside", "", "a//b", "a\\b"})
    EXPECT_EQ(mixer.LoadClip(path), nullptr) << path;
}

TEST_F(AudioFixture, APlayIsRecordedAndLastsAsLongAsItsClip) {
  mixer.RegisterClip(ClipOf("Sound/Beep", 0.5));
  auto& source = NewSource("Speaker");
  source.clip = mixer.LoadClip("Sound/Beep");
  source.volume = 0.8f;
  mixer.SetListenerVolume(0.5f);
  source.Play();

  ASSERT_EQ(mixer.Plays().size(), 1u);
  const audio::PlayRecord& play = mixer.Plays()[0];
  EXPECT_EQ(play.clip, "Sound/Beep");
  EXPECT_FLOAT_EQ(play.volume, 0.8f);
  // The source's volume times the listener's: 0.8 * 0.5 = 0.4. The record keeps both the source's
  // own volume and this result.
  EXPECT_FLOAT_EQ(play.heardVolume, 0.4f);
  EXPECT_EQ(play.source.Get(), &source);
  EXPECT_EQ(play.sourcePath, "Speaker");

  EXPECT_TRUE(source.IsPlaying());
  Frames(27);  // 0.45 s
  EXPECT_TRUE(source.IsPlaying());
  // 31 frames in all, about 0.52 s, which is just past the clip's end.
  Frames(4);  // past 0.5 s
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, StopLoopAndPlayAgain) {
  mixer.RegisterClip(ClipOf("Sound/Beep", 0.1));
  auto& source = NewSource("Speaker");
  source.clip = mixer.LoadClip("Sound/Beep");
  source.loop = true;
  source.Play();
  // Thirty frames are 0.5 s, five times the length of the clip.
  Frames(30);
  EXPECT_TRUE(source.IsPlaying());  // a looping clip never runs out
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  source.loop = false;
  source.Play();
  source.Play();  // a restart is a second play
  EXPECT_TRUE(source.IsPlaying());
  // One looped play and two plain ones. The repeats of a loop are not recorded as plays.
  EXPECT_EQ(mixer.Plays().size(), 3u);
}

TEST_F(AudioFixture, ASourceWithoutAClipPlaysNothing) {
  auto& source = NewSource("Speaker");
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(mixer.Plays().empty());
}

TEST_F(AudioFixture, PlayOnStartPlaysOnTheFirstFrameOnly) {
  mixer.RegisterClip(ClipOf("Music/Loop", 1));
  // Keeps playOnStart at its default, unlike the sources made by NewSource, and so starts by
  // itself.
  auto& on = world.CreateObject("On").AddComponent<audio::Source>();
  on.clip = mixer.LoadClip("Music/Loop");
  auto& off = NewSource("Off");
  off.clip = on.clip;
  EXPECT_TRUE(mixer.Plays().empty());  // not at creation
  Frames(1);
  ASSERT_EQ(mixer.Plays().size(), 1u);
  EXPECT_EQ(mixer.Plays()[0].sourcePath, "On");
  EXPECT_TRUE(on.IsPlaying());
  EXPECT_FALSE(off.IsPlaying());
}

TEST_F(AudioFixture, SwitchingASourcesObjectOffSilencesIt) {
  mixer.RegisterClip(ClipOf("Sound/Long", 5));
  auto& source = NewSource("Speaker");
  source.clip = mixer.LoadClip("Sound/Long");
  source.Play();
  source.gameObject().SetActive(false);
  // Checked without a step in between: the source goes silent at once and not on the next frame.
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, ASourceAddedAtRunTimeCanPlayAtOnce) {
  mixer.RegisterClip(ClipOf("Sound/Beep", 0.2));
  auto& object = world.CreateObject("Pool");
  // Lets the object live through a frame first, so the source is added to a world already running.
  Frames(1);
  auto& added = object.AddComponent<audio::Source>();
  added.playOnStart = false;
  added.clip = mixer.LoadClip("Sound/Beep");
  added.Play();
  EXPECT_TRUE(added.IsPlaying());
  // One frame is far shorter than the clip's 0.2 s, so a second play recorded here could not come
  // from the clip running out.
  Frames(1);
  EXPECT_EQ(mixer.Plays().size(), 1u);  // its first frame does not play it a second time
}

TEST_F(AudioFixture, ARegisteredClipReplacesAMissingOne) {
  // The miss may be remembered, but registering a clip under the same path has to replace it.
  EXPECT_EQ(mixer.LoadClip("Sound/Late"), nullptr);
  mixer.RegisterClip(ClipOf("Sound/Late", 0.1));
  EXPECT_NE(mixer.LoadClip("Sound/Late"), nullptr);
}

TEST_F(AudioFixture, TheRecordOfPlaysStaysBoundedAndKeepsTheNewest) {
  mixer.RegisterClip(ClipOf("Sound/Tick", 0.01));
  auto& source = NewSource("Speaker");
  source.clip = mixer.LoadClip("Sound/Tick");
  for (size_t i = 0; i < audio::Mixer::kMaxPlayRecords + 10; ++i) {
    // The volume serves as a serial number, so the last record can be told from the others. The
    // loop ends at the limit plus 9.
    source.volume = float(i);
    source.Play();
  }
  // At most the limit, not exactly the limit: the test leaves open how many old records are
  // dropped at a time.
  EXPECT_LE(mixer.Plays().size(), audio::Mixer::kMaxPlayRecords);
  EXPECT_FLOAT_EQ(mixer.Plays().back().volume, float(audio::Mixer::kMaxPlayRecords + 9));
}

TEST_F(AudioFixture, DistanceFadeIsFullUpToTheNearDistanceThenFollowsTheRolloff) {
  audio::Source& source = NewSource("Speaker");
  source.minDistance = 2;
  source.maxDistance = 10;
  struct Case {
    audio::Rolloff rolloff;
    float distance, fade;
  };
  // With distances 2 and 10, linear at 6 gives (10 - 6) / (10 - 2) = 0.5 and reaches 0 at 10.
  // Logarithmic gives the near distance over the distance, 2 / 4 = 0.5, and stops falling at the
  // far distance: 2 / 10 = 0.2, at 50 as well.
  for (const Case& c : {Case{audio::Rolloff::Linear, 1, 1}, Case{audio::Rolloff::Linear, 6, 0.5f},
                        Case{audio::Rolloff::Linear, 10, 0}, Case{audio::Rolloff::Linear, 30, 0},
                        Case{audio::Rolloff::Logarithmic, 2, 1}, Case{audio::Rolloff::Logarithmic, 4, 0.5f},
                        Case{audio::Rolloff::Logarithmic, 10, 0.2f}, Case{audio::Rolloff::Logarithmic, 50, 0.2f}}) {
    source.rolloff = c.rolloff;
    EXPECT_FLOAT_EQ(audio::DistanceFade(source, c.distance), c.fade) << c.distance;
  }
}

TEST_F(AudioFixture, PositionalSoundsFadeWithDistanceAndPanFromTheListeningPoint) {
  mixer.RegisterClip(ClipOf("Foot", 1));
  engine::GameObject& ear = world.CreateObject("AL");
  ear.SetPosition({10, 0, 0});
  mixer.SetListener(&ear);
  // Places a source, sets a linear fade from 1 to 5 and plays it. The play is recorded as heard at
  // that moment, so the listener must be set before the first call.
  auto positional = [&](const char* name, engine::Vec3 at, float blend) -> audio::Source& {
    audio::Source& source = NewSource(name);
    source.gameObject().SetPosition(at);
    source.clip = mixer.LoadClip("Foot");
    source.spatialBlend = blend;
    source.minDistance = 1;
    source.maxDistance = 5;
    source.rolloff = audio::Rolloff::Linear;
    source.Play();
    return source;
  };
  positional("Near", {10.5f, 0, 0}, 1);
  audio::Source& left = positional("Left", {7, 0, 0}, 1);
  audio::Source& far = positional("Far", {30, 0, 0}, 1);
  positional("Flat", {30, 0, 0}, 0);  // not positional: heard the same everywhere
  positional("Half", {30, 0, 0}, 0.5f);

  const auto& plays = mixer.Plays();
  ASSERT_EQ(plays.size(), 5u);
  // Near is 0.5 away, inside the near distance, and so is heard in full.
  EXPECT_FLOAT_EQ(plays[0].heardVolume, 1);
  // Left is 3 away from the ear at 10: (5 - 3) / (5 - 1) = 0.5, panned fully to the left.
  EXPECT_FLOAT_EQ(plays[1].heardVolume, 0.5f);
  EXPECT_LT(plays[1].pan, -0.99f);
  EXPECT_FLOAT_EQ(plays[2].heardVolume, 0);
  EXPECT_GT(plays[2].pan, 0.99f);
  EXPECT_FLOAT_EQ(plays[3].heardVolume, 1);
  EXPECT_FLOAT_EQ(plays[3].pan, 0);
  // A blend of 0.5 lies halfway between the flat volume of 1 and the positional volume of 0 at
  // this distance.
  EXPECT_FLOAT_EQ(plays[4].heardVolume, 0.5f);

  // The listener follows the camera: once it moves beside the source, that sound is full.
  ear.SetPosition({7, 0, 0});
  // Worked out anew from where the listener is now, unlike the record, which keeps what was heard
  // when the play began.
  EXPECT_FLOAT_EQ(mixer.HeardFrom(left).volume, 1);
  mixer.SetListener({});  // no listening point: heard as if beside it
  EXPECT_FLOAT_EQ(mixer.HeardFrom(far).volume, 1);
}

TEST(MixerPause, ReachesTheBackendOnceAndPlaysGoOnByTheClock) {
  struct PauseLog : audio::HeadlessBackend {
    // A pointer to a list outside, because the mixer takes ownership of the backend and the test
    // has to read the calls afterwards.
    std::vector<bool>* calls;
    explicit PauseLog(std::vector<bool>* c) : calls(c) {}
    void SetPaused(bool paused) override { calls->push_back(paused); }
  };
  // Declared before the world, so it is destroyed after it and the backend's pointer stays valid
  // as long as the mixer lives.
  std::vector<bool> calls;
  engine::World world("pause");
  engine::World::Scope scope(world);
  auto& mixer = world.AddService<audio::Mixer>(std::make_unique<PauseLog>(&calls));
  mixer.RegisterClip(ClipOf("Beep", 0.1));
  auto& source = world.CreateObject("S").AddComponent<audio::Source>();
  source.playOnStart = false;
  source.clip = mixer.LoadClip("Beep");

  mixer.SetPaused(true);
  mixer.SetPaused(true);  // no change: not passed on again
  EXPECT_TRUE(mixer.Paused());
  source.Play();
  EXPECT_EQ(mixer.Plays().size(), 1u);
  // Ten frames are about 0.17 s, past the 0.1 s of the clip, though the mixer is paused all the
  // while.
  for (int i = 0; i < 10; ++i) world.Step(engine::World::kHeadlessFrame);
  EXPECT_FALSE(source.IsPlaying());  // the game's clock ran on while the sound was held
  mixer.SetPaused(false);
  // Three calls to the mixer, but two changes: the repeated pause does not reach the backend.
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}
