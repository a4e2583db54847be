#pragma once
// A lobby world with the profile, the interface, the profanity filter, an HTTP client and a
// network client on an in-process cloud, its nickname host pointing at a local registry.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/net/cloud.h"
#include "platform/network.h"
#include "platform/widgets.h"

class InfoManager;
class MainManager;
class UIManager;
class UI_TextBox;
namespace settings {
class Settings;
}

namespace nickname_test {

class NicknameWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = engine::World::kHeadlessFrame;

  // Builds the lobby with the registry host, runs until the profile has loaded.
  void Start(const std::string& host);
  // One frame of the cloud and the world.
  void Frame();
  // Frames (with a short real pause each, for the network) until done or the limit passes.
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 5);
  // Connects to the cloud and enters a room (the nickname change needs one).
  void GoOnline();

  std::string Text(const std::string& key) const;
  // The text of the newest dialog, "" when none is open; closes every open dialog.
  std::string TakeDialog();
  bool NickWindowOpen() const;
  bool Loading() const;
  bool AlertShows(const std::string& text) const;
  // Until the flow has ended: no request under way and the overlay off.
  bool RunUntilIdle();

  network::Cloud cloud;
  engine::World world{"me"};
  engine::World::Scope scope{world};
  settings::Settings* config = nullptr;
  network::Client* net = nullptr;
  MainManager* hub = nullptr;
  UIManager* ui = nullptr;
  InfoManager* info = nullptr;
};

}  // namespace nickname_test
