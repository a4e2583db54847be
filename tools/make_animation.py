#!/usr/bin/env python3
"""Writes assets/animation/: the shared skeleton, the clips and the two avatar controllers
(Human, Zombie), as placeholders.

Deterministic (the same bytes on every run); Python 3 standard library only.
Usage: python3 tools/make_animation.py [ASSET_DIR]
The formats are described in docs/content.md, section "Animation".
"""
import math
import os
import sys

# Bone, rest position in model space (y up, the model faces +z), the look's attach point.
BONES = [
    ("Hip", (0, 0.9, 0), "Hip"),
    ("Spine", (0, 1.2, 0), "Spine"),
    ("Head", (0, 1.6, 0), "Head"),
    ("LHand", (-0.4, 1.0, 0), "LeftHand"),
    ("RHand", (0.4, 1.0, 0), "RightHand"),
    ("LFoot", (-0.15, 0.1, 0), None),
    ("RFoot", (0.15, 0.1, 0), None),
]
REST = {name: rest for name, rest, _ in BONES}
KEYS = 8  # keys per clip, evenly spread, the last on the clip's end


def num(v):
    return "%g" % round(v, 4)


def vec(values):
    return " ".join(num(v) for v in values)


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


# Each motion maps (bone, phase in [0, 1]) to (offset from rest, Euler angles in degrees).
# Looping motions use whole sine periods, so that their first and last keys agree.
def wave(phase, cycles=1.0):
    return math.sin(2 * math.pi * cycles * phase)


def idle(bone, p):
    breathe = 0.01 * wave(p)
    return (0, breathe if bone in ("Spine", "Head") else 0, 0), (0, 0, 0)


def run(bone, p):
    side = -1 if bone.startswith("L") else 1
    swing = wave(p)
    if bone.endswith("Foot"):
        return (0, 0.12 * max(0.0, side * swing), 0.3 * side * swing), (30 * side * swing, 0, 0)
    if bone.endswith("Hand"):
        return (0, 0, -0.25 * side * swing), (-40 * side * swing, 0, 0)
    bob = 0.04 * abs(wave(p))
    return (0, bob, 0.05), (10, 0, 0)


def jump(bone, p):
    lift = 0.25 * math.sin(math.pi * p)
    if bone.endswith("Hand"):
        return (0, 0.5 * lift + 0.3 * p, 0), (-60 * p, 0, 0)
    if bone.endswith("Foot"):
        return (0, 0.6 * lift, 0), (20 * p, 0, 0)
    return (0, lift, 0), (0, 0, 0)


def fall(bone, p):
    flail = wave(p, 2)
    if bone.endswith("Hand"):
        side = -1 if bone.startswith("L") else 1
        return (0.1 * side, 0.5, 0), (0, 0, 20 * side * flail)
    return (0, 0, 0), (5 * flail, 0, 0)


def climb(bone, p):
    side = -1 if bone.startswith("L") else 1
    reach = wave(p)
    if bone.endswith("Hand"):
        return (0, 0.6 + 0.2 * side * reach, 0.2), (-90, 0, 0)
    if bone.endswith("Foot"):
        return (0, 0.3 + 0.15 * side * reach, 0.15), (0, 0, 0)
    return (0, 0, 0.1), (-5, 0, 0)


def sit(bone, p):
    down = {"Hip": -0.45, "Spine": -0.45, "Head": -0.45, "LHand": -0.35, "RHand": -0.35}.get(bone, 0)
    forward = 0.35 if bone.endswith("Foot") else 0.1
    return (0, down + 0.005 * wave(p), forward), (0, 0, 0)


def pickup(bone, p):
    bend = math.sin(math.pi * p)
    if bone in ("Spine", "Head"):
        return (0, -0.4 * bend, 0.3 * bend), (50 * bend, 0, 0)
    if bone.endswith("Hand"):
        return (0, -0.7 * bend, 0.4 * bend), (0, 0, 0)
    return (0, -0.1 * bend, 0), (0, 0, 0)


def hit(bone, p):
    jolt = math.sin(math.pi * p)
    if bone in ("Spine", "Head"):
        return (0, 0, -0.15 * jolt), (-25 * jolt, 0, 0)
    return (0, 0, -0.05 * jolt), (0, 0, 0)


def attack(bone, p):
    lunge = math.sin(math.pi * p)
    if bone.endswith("Hand"):
        return (0, 0.4 * lunge, 0.5 * lunge), (-80 * lunge, 0, 0)
    if bone in ("Spine", "Head"):
        return (0, 0, 0.2 * lunge), (20 * lunge, 0, 0)
    return (0, 0, 0), (0, 0, 0)


def heal(bone, p):
    if bone.endswith("Hand"):
        side = -1 if bone.startswith("L") else 1
        return (-0.3 * side, 0.2 + 0.03 * wave(p, 4), 0.3), (-45, 0, 0)
    if bone == "Head":
        return (0, -0.05, 0.05), (20, 0, 0)
    return (0, 0, 0), (0, 0, 0)


def die(bone, p):
    drop = min(1.0, p * 1.4)
    height = REST[bone][1]
    return (0, -(height - 0.15) * drop, -0.6 * drop * height / 1.6), (-85 * drop, 0, 0)


# Clip name, length in seconds, motion, events (normalized time, method). The events are the
# avatar's sound calls.
CLIPS = [
    ("idle", 2.0, idle, []),
    ("run", 0.6, run, [(0.25, "Foot"), (0.75, "Foot")]),
    ("jump", 0.8, jump, [(0.0, "Jumpsound")]),
    ("fall", 0.5, fall, []),
    ("climb", 0.8, climb, [(0.0, "Laddersound"), (0.5, "Laddersound")]),
    ("sit", 1.0, sit, []),
    ("pickup", 0.6, pickup, []),
    ("hit", 0.4, hit, []),
    ("attack", 1.3, attack, [(0.0, "Attackstartsound"), (0.4, "Attacksound")]),
    ("heal", 2.75, heal, [(0.1, "Healsound")]),
    ("heal2", 3.5, heal, [(0.1, "Heal2sound")]),
    ("die", 1.2, die, []),
]


def skeleton_lines():
    lines = ["# The shared skeleton, written by tools/make_animation.py; format in docs/content.md."]
    for name, rest, attach in BONES:
        line = "bone %s at %s" % (name, vec(rest))
        lines.append(line + (" attach " + attach if attach else ""))
    return lines


def clip_lines():
    lines = ["# The clips, written by tools/make_animation.py; format in docs/content.md."]
    for name, length, motion, events in CLIPS:
        lines.append("clip %s length %s" % (name, num(length)))
        for bone, rest, _ in BONES:
            for k in range(KEYS):
                p = k / (KEYS - 1)
                offset, rot = motion(bone, p)
                lines.append("key %s %s pos %s rot %s" % (bone, num(p * length), vec(add(rest, offset)), vec(rot)))
        for at, method in events:
            lines.append("event %s %s" % (num(at * length), method))
        lines.append("end")
    return lines


PARAMETERS = [
    "param bool Alive 1",
    "param bool Hit 0",
    "param bool Jump 0",
    "param bool Attack 0",
    "param bool Heal 0",
    "param bool Heal2 0",
    "param int MotionType 0",
    "param float Speed 0",
]

# States shared by both sides: name, clip, length, loop, exit behaviours.
COMMON_STATES = [
    ("Idle", "idle", 2.0, 1, []),
    ("Run", "run", 0.6, 1, []),
    ("Jump", "jump", 0.8, 0, ["Ani_JumpExit"]),
    ("Fall", "fall", 0.5, 1, []),
    ("Climb", "climb", 0.8, 1, []),
    ("Sit", "sit", 1.0, 1, []),
    ("Pickup", "pickup", 0.6, 0, ["Ani_Pickup"]),
    ("Hit", "hit", 0.4, 0, ["Ani_HitExit"]),
    ("Die", "die", 1.2, 0, []),
]
HUMAN_STATES = [
    ("Heal", "heal", 2.75, 0, ["Ani_Heal_Exit"]),
    ("Heal2", "heal2", 3.5, 0, ["Ani_Heal2_Exit"]),
]
ZOMBIE_STATES = [
    ("Attack", "attack", 1.3, 0, ["Ani_Zombie_Attack"]),
]

GROUNDED = ["Idle", "Run"]

# From any state first (in this order), then per state.
COMMON_TRANSITIONS = [
    "transition any Die when Alive false",
    "transition any Hit when Hit true and Alive true",
    "transition Die Idle when Alive true",
] + [
    line
    for source in GROUNDED
    for line in [
        "transition %s Jump when Jump true" % source,
        "transition %s Climb when MotionType equals 1" % source,
        "transition %s Fall when MotionType equals -1" % source,
        "transition %s Sit when MotionType equals 2" % source,
        "transition %s Pickup when MotionType equals 5" % source,
    ]
] + [
    "transition Idle Run when Speed greater 0.1",
    "transition Run Idle when Speed less 0.1",
    "transition Jump Climb when MotionType equals 1",
    "transition Jump Fall exit 1 when MotionType equals -1",
    "transition Jump Idle exit 1",
    "transition Fall Climb when MotionType equals 1",
    "transition Fall Idle when MotionType notequals -1",
    "transition Climb Idle when MotionType notequals 1",
    "transition Sit Idle when MotionType notequals 2",
    "transition Pickup Idle exit 1",
    "transition Hit Idle exit 1",
]
HUMAN_TRANSITIONS = [
    "transition %s %s when %s true" % (source, action, action) for source in GROUNDED for action in ("Heal", "Heal2")
] + [
    "transition Heal Idle when Heal false",
    "transition Heal2 Idle when Heal2 false",
]
ZOMBIE_TRANSITIONS = ["transition %s Attack when Attack true" % source for source in GROUNDED] + [
    "transition Attack Idle exit 1",
    "transition Attack Idle when Attack false",
]


def state_line(state):
    name, clip, length, loop, behaviours = state
    line = "state %s clip %s length %s loop %d" % (name, clip, num(length), loop)
    return line + "".join(" behaviour " + b for b in behaviours)


def controller_lines(side, states, transitions):
    lines = ["# The %s avatar's controller, written by tools/make_animation.py; format in docs/content.md." % side]
    lines += PARAMETERS
    lines += [state_line(s) for s in COMMON_STATES + states]
    lines += COMMON_TRANSITIONS + transitions
    lines.append("start Idle")
    return lines


def write(folder, name, lines):
    with open(os.path.join(folder, name), "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    asset_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    folder = os.path.join(asset_dir, "animation")
    os.makedirs(folder, exist_ok=True)
    write(folder, "skeleton.txt", skeleton_lines())
    write(folder, "clips.txt", clip_lines())
    write(folder, "Human.txt", controller_lines("survivor", HUMAN_STATES, HUMAN_TRANSITIONS))
    write(folder, "Zombie.txt", controller_lines("zombie", ZOMBIE_STATES, ZOMBIE_TRANSITIONS))


if __name__ == "__main__":
    main()
