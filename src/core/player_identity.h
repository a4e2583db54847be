#pragma once
// Who the local player is, as the interface below the profile reads it; offered by
// InfoManager through the hub.
#include <string>

class PlayerIdentity {
 public:
  // The nickname; one blank while there is none yet.
  virtual std::string Nickname() const = 0;

 protected:
  ~PlayerIdentity() = default;
};
