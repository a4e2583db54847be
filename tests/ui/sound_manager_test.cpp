// SoundManager: the effect pool, the music table, the saved volumes and VolumeSet.
#include "ui/sound_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/main_manager.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "support/temp_dir.h"

namespace {

audio::ClipRef ClipOf(const std::string& path, double seconds) {
  auto clip = std::make_shared<audio::Clip>();
  clip->path = path;
  clip->sampleRate = 1000;
  clip->channels = 1;
  clip->samples.assign(size_t(seconds * 1000), 0);
  return clip;
}

// A scene-1-like world: the hub, a music source on its own object and the sound manager with
// two sources of its own. Sounds come from the committed assets.
struct SoundFixture : ::testing::Test {
  // Members are built in this order and lean on earlier ones: the directory gives the file name,
  // and the store needs both the world and the file. Destruction runs backwards, so the world is
  // gone before the directory.
  testing_support::TempDir dir;
  std::string prefsFile = dir.File("prefs.txt");
  engine::World world{"sound"};
  engine::World::Scope scope{world};
  prefs::Store& store = world.AddService<prefs::Store>(prefsFile);
  audio::Mixer& mixer = audio::MixerOf(world);
  MainManager* hub = nullptr;
  audio::Source* music = nullptr;
  SoundManager* sound = nullptr;

  // Builds the objects without stepping the world. The saved volumes are applied on the first
  // frame, so each test can still fill the store or change a volume before that.
  void SetUp() override {
    hub = &world.CreateObject("Main").AddComponent<MainManager>();
    music = &world.CreateObject("Music").AddComponent<audio::Source>();
    music->playOnStart = false;
    music->loop = true;
    hub->Music = music;
    auto& object = world.CreateObject("Sound");
    sound = &object.AddComponent<SoundManager>();
    // These two idle sources are the starting pool. They do not play on start, so the recorded
    // plays come from the test's own calls.
    for (int i = 0; i < 2; ++i) object.AddComponent<audio::Source>().playOnStart = false;
    hub->Sound = sound;
    sound->LoadClips();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(engine::World::kHeadlessFrame);
  }
  // Lists the sources in component order, which is the order they were added in. The pool tests
  // depend on this when they compare by index; the cast skips components that are not sources.
  std::vector<audio::Source*> Pool() const {
    std::vector<audio::Source*> out;
    for (auto& c : sound->gameObject().Components())
      if (auto* s = dynamic_cast<audio::Source*>(c.get())) out.push_back(s);
    return out;
  }
  // Opens a second store on the same file, so it sees what has been written out and not what the
  // live store holds in memory. The result -1 means the key is not in the file.
  float SavedOnDisk(const std::string& key) const { return prefs::Store(prefsFile).GetFloat(key, -1); }
};

}  // namespace

TEST_F(SoundFixture, EveryClipAndEveryMusicTrackIsInTheAssets) {
  for (const auto& slot : SoundManager::ClipSlots()) {
    // Each slot pairs a name with a pointer to a SoundManager field, so this reads the field that
    // LoadClips filled for that name.
    const auto& clip = sound->*slot.field;
    ASSERT_TRUE(clip) << slot.name;
    EXPECT_EQ(clip->path, std::string("Sound/") + slot.name);
    EXPECT_GT(clip->Length(), 0.01) << slot.name;
    // Effects have to stay under a second and music tracks above one, which would expose a file
    // put in the wrong place.
    EXPECT_LT(clip->Length(), 1.0) << slot.name;
  }
  // Game 0 is listed although the match screen does not draw it, because setMusic can be asked for
  // it by number.
  for (const char* name : {"Loby 1", "Loby 2", "Loby 3", "Loby 4", "Game 0", "Game 1", "Game 2", "Game 3"}) {
    auto clip = mixer.LoadClip(std::string("Music/") + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->Length(), 1.0) << name;
  }
}

TEST_F(SoundFixture, SetMusicPicksTheTrackAndItsVolume) {
  struct Case {
    // Without a value nothing is saved and the default of 0.33 applies.
    std::optional<float> savedMusic;
    std::string name;
    int track;
    float factor;
    std::string path;
    float volume;
    bool game0;
  };
  // The expected volume is the saved or default one times the factor: 0.33 * 0.4 = 0.132, 0.5 *
  // 0.36 = 0.18, 0.8 * 0.75 = 0.6. The lobby row after Game 0 also shows that the flag is cleared
  // by the next switch.
  const std::vector<Case> cases = {
      {std::nullopt, "Loby", 3, 1.0f, "Music/Loby 3", 0.33f, false},
      {std::nullopt, "Game", 2, 0.4f, "Music/Game 2", 0.132f, false},
      {0.5f, "Game", 0, 0.36f, "Music/Game 0", 0.18f, true},
      {0.5f, "Loby", 2, 1.0f, "Music/Loby 2", 0.5f, false},
      {0.8f, "Game", 1, 0.75f, "Music/Game 1", 0.6f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Emptied for each case, so a volume saved by an earlier row cannot leak into the next.
    store.DeleteAll();
    if (c.savedMusic) store.SetFloat("Music", *c.savedMusic);
    mixer.ClearPlays();
    sound->setMusic(c.name, c.track, c.factor);
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->path, c.path);
    EXPECT_NEAR(music->volume, c.volume, 1e-6);
    EXPECT_EQ(sound->Game0Musicon, c.game0);
    EXPECT_TRUE(music->IsPlaying());
    // A switch starts exactly one play, and it comes from the music source and not from the effect
    // pool.
    ASSERT_EQ(mixer.Plays().size(), 1u);
    EXPECT_EQ(mixer.Plays()[0].source.Get(), music);
  }
}

TEST_F(SoundFixture, SetMusicXStopsTheMusicAndKeepsTheLastMinuteFlag) {
  sound->setMusic("Game", 0, 0.36f);
  ASSERT_TRUE(sound->Game0Musicon);
  // The name X stops the music instead of choosing a track, and leaves Game0Musicon as it was. The
  // second call with track 3 shows that the number makes no difference here.
  sound->setMusic("X", 0, 1);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(sound->Game0Musicon);
  sound->setMusic("X", 3, 1);
  EXPECT_TRUE(sound->Game0Musicon);
  sound->setMusic("Loby", 1, 1);
  EXPECT_TRUE(music->IsPlaying());
  sound->stopMusic();
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundFixture, AMissingTrackLeavesTheMusicSilentUntilTheNextSwitch) {
  sound->setMusic("Loby", 1, 1);
  // There is no such track. The old clip must not keep playing in its place, so the source ends up
  // without one.
  sound->setMusic("Loby", 7, 1);
  EXPECT_EQ(music->clip, nullptr);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(sound->Game0Musicon);
  sound->setMusic("Game", 1, 0.4f);
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SoundFixture, ThePoolGrowsOnlyWhenEverySourceIsBusyAndIsReused) {
  mixer.RegisterClip(ClipOf("Test/Half", 0.5));
  auto clip = mixer.LoadClip("Test/Half");
  ASSERT_EQ(Pool().size(), 2u);
  auto before = Pool();

  // No frame passes between these calls, so the first two keep both sources busy and the third has
  // to add one.
  sound->PlayAudio(clip);
  sound->PlayAudio(clip);
  sound->PlayAudio(clip);
  auto pool = Pool();
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool[0], before[0]);
  EXPECT_EQ(pool[1], before[1]);
  ASSERT_EQ(mixer.Plays().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(mixer.Plays()[i].source.Get(), pool[i]) << i;
  // An added source has to match the original two, or it could start by itself.
  EXPECT_FALSE(pool[2]->playOnStart);

  Frames(40);  // all three are done
  mixer.ClearPlays();
  sound->PlayAudio(clip);
  sound->PlayAudio(clip);
  EXPECT_EQ(Pool().size(), 3u);
  EXPECT_EQ(mixer.Plays()[0].source.Get(), pool[0]);
  EXPECT_EQ(mixer.Plays()[1].source.Get(), pool[1]);

  // A busy first source is skipped for the first idle one.
  Frames(40);
  mixer.ClearPlays();
  // Starts the clip directly on the first source, making it busy without going through the pool's
  // search.
  sound->PlaySource(*pool[0], clip, 1);
  sound->PlayAudio(clip);
  EXPECT_EQ(mixer.Plays().back().source.Get(), pool[1]);
  EXPECT_EQ(Pool().size(), 3u);
}

// The three named effects play at full volume, and PlayAudio passes on the volume it is given.
TEST_F(SoundFixture, EffectsPlayTheirClipsAtTheirVolumes) {
  sound->ButtonSound();
  sound->GameJoinSound();
  sound->LRButtonSound();
  sound->PlayAudio(sound->CountSound, 0.6f);
  ASSERT_EQ(mixer.Plays().size(), 4u);
  const std::pair<const char*, float> expected[] = {
      {"Sound/Button", 1}, {"Sound/PlayButton", 1}, {"Sound/LRSound", 1}, {"Sound/CountSound", 0.6f}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(mixer.Plays()[i].clip, expected[i].first);
    EXPECT_FLOAT_EQ(mixer.Plays()[i].volume, expected[i].second);
  }
  // The method also has to be reachable by name, and the fifth play proves that the call got
  // through.
  ASSERT_TRUE(sound->CallMethod("ButtonSound"));
  EXPECT_EQ(mixer.Plays().size(), 5u);
}

TEST_F(SoundFixture, AClipThatWasNotSetPlaysNothing) {
  sound->HitSound = nullptr;
  sound->PlayAudio(sound->HitSound);
  EXPECT_TRUE(mixer.Plays().empty());
  for (auto* source : Pool()) EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundFixture, TheFirstFrameAppliesTheDefaultVolumesWhenNoneAreSaved) {
  // Set away from the default, so the 0.33 below must have been applied by the frame.
  music->volume = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(music->volume, 0.33f);
  EXPECT_FLOAT_EQ(mixer.ListenerVolume(), 1.0f);
  sound->setMusic("Game", 1, 0.4f);
  EXPECT_NEAR(music->volume, 0.132f, 1e-6);
}

TEST_F(SoundFixture, TheFirstFrameAppliesTheSavedVolumes) {
  // Saved before the first frame, which is when the volumes are read.
  store.SetFloat("Music", 0.7f);
  store.SetFloat("Sound", 0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(music->volume, 0.7f);
  EXPECT_FLOAT_EQ(mixer.ListenerVolume(), 0.25f);
}

TEST_F(SoundFixture, TheMusicSliderSetsTheRawVolumeUntilTheNextSwitchAndIsWrittenAtOnce) {
  sound->setMusic("Game", 2, 0.4f);
  ASSERT_TRUE(sound->CallMethod("setMusicVolume", {0.5f}));
  // The slider's value goes to the source as it is, without the match factor of 0.4. The next
  // switch applies the factor again: 0.5 * 0.4 = 0.2.
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_FLOAT_EQ(SavedOnDisk("Music"), 0.5f);
  sound->setMusic("Game", 3, 0.4f);
  EXPECT_FLOAT_EQ(music->volume, 0.2f);
}

TEST_F(SoundFixture, TheSoundSliderSetsTheListenerAndSavesWithoutWriting) {
  sound->setSoundVolume(0.4f);
  EXPECT_FLOAT_EQ(mixer.ListenerVolume(), 0.4f);
  EXPECT_FLOAT_EQ(store.GetFloat("Sound"), 0.4f);
  // The value is in the store's memory but not yet in the file, unlike the music volume, which is
  // written at once.
  EXPECT_FLOAT_EQ(SavedOnDisk("Sound"), -1);
}

TEST_F(SoundFixture, ListenerVolumeZeroSilencesEffectsAndMusic) {
  sound->setSoundVolume(0);
  sound->ButtonSound();
  sound->setMusic("Loby", 1, 1);
  ASSERT_EQ(mixer.Plays().size(), 2u);
  for (const auto& play : mixer.Plays()) {
    // The source keeps its own volume and the listener's is applied on top, so a muted sound still
    // counts as played but is heard at 0.
    EXPECT_GT(play.volume, 0);
    EXPECT_EQ(play.heardVolume, 0);
  }
}

TEST_F(SoundFixture, VolumeSetShowsTheSavedVolumesEachTimeItIsShownWithoutFiringTheSliders) {
  auto& window = world.CreateObject("Option");
  // Hidden before VolumeSet is added, so the first showing happens at the SetActive call below,
  // once both sliders are assigned.
  window.SetActive(false);
  auto& soundSlider = world.CreateObject("SoundSlider", &window).AddComponent<widgets::Slider>();
  auto& musicSlider = world.CreateObject("MusicSlider", &window).AddComponent<widgets::Slider>();
  int changes = 0;
  soundSlider.AddOnChange(widgets::Action([&] { ++changes; }));
  musicSlider.AddOnChange(widgets::Action([&] { ++changes; }));
  auto& volumes = window.AddComponent<VolumeSet>();
  volumes.Sound = &soundSlider;
  volumes.Music = &musicSlider;
  // Both start at 0, so the values read after showing must have come from VolumeSet.
  soundSlider.SetValue(0);
  musicSlider.SetValue(0);

  window.SetActive(true);
  EXPECT_FLOAT_EQ(soundSlider.Value(), 1.0f);
  EXPECT_FLOAT_EQ(musicSlider.Value(), 0.33f);

  // Hiding, changing the store and showing again proves that the volumes are read at each showing
  // and not just once.
  window.SetActive(false);
  store.SetFloat("Sound", 0.2f);
  store.SetFloat("Music", 0.6f);
  window.SetActive(true);
  EXPECT_FLOAT_EQ(soundSlider.Value(), 0.2f);
  EXPECT_FLOAT_EQ(musicSlider.Value(), 0.6f);
  // Covers both showings: moving the sliders to the saved values must not look like a change made
  // by the player.
  EXPECT_EQ(changes, 0);
}
