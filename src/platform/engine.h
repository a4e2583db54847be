#pragma once
// The engine runtime: worlds, scene objects, components, calls by name, routines, time,
// resources, scenes and random numbers.
//
// Order of callbacks in one frame (World::Step):
//
//   1. Physics steps: as many fixed 0.02 s steps as fit into the frame's time. Each step:
//        a. Start of every component that is switched on and has not started yet
//        b. FixedUpdate of every started component
//        c. services' OnPhysicsStep (the physics simulation with its trigger and contact
//           callbacks, the network's fixed work)
//        d. routines waiting for the next physics step
//   2. The frame:
//        a. services' OnFrameBegin (input, incoming network messages, finished requests)
//        b. Start of every component that has not started yet
//        c. Update of every started component
//        d. due calls by name (Invoke, InvokeRepeating), in order of due time; a call
//           scheduled in this pass runs in a later frame's, and a repeating call runs at most
//           once a frame
//        e. routines waiting for the next frame, for seconds, or for a condition
//        f. LateUpdate of every started component
//        g. services' OnFrameEnd (outgoing network messages, audio)
//        h. destroys requested during the frame: OnDisable, then OnDestroy; weak references
//           read empty from here on
//        i. a scene load requested during the frame: every object not kept on load is
//           destroyed, then the new scene is built
//
// Creation: Awake and then OnEnable of each component run when it is attached to an active
// object; inside World::Instantiate or a scene build they run once the whole tree is built
// and placed, in attach order, before the call returns. A component on an inactive object is awakened
// when the object is first switched on. Switching an object off runs OnDisable and stops its
// routines; its calls by name keep running until it is destroyed. OnDisable runs once for each
// OnEnable, whatever its own code or OnDestroy switches off on the way, and routines run only
// on active objects (one started on the way to a switch-off ends after its first step).
//
// Pause: World::SetPaused tells the services first (OnApplicationPause), then every awake
// component.
//
// Game code may change the world from any callback: destroy, switch off, create, start and
// stop routines, add services, load scenes. What is attached to an object while it is being
// destroyed (and what is created while the world itself is destroyed) never wakes and goes
// with it; an object being destroyed cannot be moved out of its tree. Objects and components
// are freed only once out of every list, so destructors may search the world. An exception thrown by any game code
// (callbacks, routines and their conditions, timed calls, prefab and scene builders, service hooks) is logged, and the
// frame goes on.
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/methods.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/engine/value.h"
#include "platform/engine/world.h"
