#pragma once
// Lifetimes of short-lived effects: hit effects and emoticons go back to their pools after a
// while; one-shot objects are destroyed after some seconds. All timing is by delayed calls
// of the object's own "Des", so destroying the object cancels it.
#include "platform/engine.h"
#include "world/particle_system.h"

// On every hit effect. The user calls setGC right after taking or creating it.
class Effect_GCTimer : public engine::Component {
 public:
  engine::Ref<ParticleSystem> PS;      // linked in the resource
  engine::Ref<engine::GameObject> GC;  // the pool named by the last setGC

  // Parks the effect `time` seconds from now and starts its particles over. A call while a
  // park is pending re-arms it, so an earlier call cannot cut the new showing short.
  void setGC(engine::GameObject* GCtransform, float time);
  // Parks the effect under the hub's GC_HitEff and switches it off.
  void Des();

  const engine::MethodTable& Methods() const override;
};

// On every emoticon: each switch-on (creation included) starts the particles over and parks
// the emoticon under the hub's GC_Emo 2.5 s later.
class Des_Emo : public engine::Component {
 public:
  static constexpr double kShowSeconds = 2.5;
  engine::Ref<ParticleSystem> PS;  // linked in the resource

  void OnEnable() override;
  void Des();

  const engine::MethodTable& Methods() const override;
};

// On one-shot objects: destroys the object DesTime seconds after its first frame.
class DestroySec : public engine::Component {
 public:
  float DesTime = 5;

  void Start() override;
  void Des();

  const engine::MethodTable& Methods() const override;
};
