#pragma once
// The side-view camera as the areas below the controls use it; offered by CameraControll
// through the hub.
#include <optional>

#include "platform/engine.h"

class CameraView {
 public:
  // Shakes the view awake, as a grab does.
  virtual void WakeView() = 0;
  // Where sounds are heard from: the listening point kept above the followed avatar (none
  // before the camera has one).
  virtual std::optional<engine::Vec3> HearingPoint() const = 0;
  // Pulls the view back by `distance` (a zombie pickup).
  virtual void PullBack(float distance) = 0;
  // The sky of the level's camera: one of its sky materials; an unknown index changes nothing.
  virtual void ShowSky(int materialIndex) = 0;

 protected:
  ~CameraView() = default;
};

// The camera of the current world's hub; null outside scene 1 or while none is bound.
CameraView* CurrentCamera();
