#!/usr/bin/env python3
"""Writes assets/ui/*.png: the interface pictures (coin, experience, the four items, option
and lobby icons, slot arrows, grade badges, side icons, the check mark, the spinner) and the
two start-scene logos, drawn here as SVG and rasterised with rsvg-convert (librsvg2-bin).

Every picture is this project's own drawing; nothing is taken from a font or another game.
The file name is the sprite name the interface asks for ("Logo/logo_ko" -> Logo/logo_ko.png).
Needs rsvg-convert and, for the logos' lettering, the DejaVu and Noto CJK fonts of
scripts/setup. Usage: python3 tools/make_ui_pictures.py [ASSET_DIR]
"""
import math
import os
import subprocess
import sys
import tempfile

OUTLINE = "#2b1d3a"  # one dark ink for every outline: the cartoon look
ICON = 128           # icon size in pixels


def svg(body, w=ICON, h=ICON, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            "<defs>%s</defs>%s</svg>" % (w, h, w, h, defs, body))


def linear(name, top, bottom, x2=0, y2=1):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%g" y2="%g">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (name, x2, y2, top, bottom))


def radial(name, inner, outer):
    return ('<radialGradient id="%s" cx="0.4" cy="0.35" r="0.7">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>'
            % (name, inner, outer))


def ink(width=6):
    return 'stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (OUTLINE, width)


def star_points(cx, cy, outer, inner, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / n)
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def coin():
    defs = linear("g", "#fff07a", "#f0a500") + linear("e", "#ffd23a", "#c97a00")
    return svg('<circle cx="64" cy="64" r="56" fill="url(#g)" %s/>'
               '<circle cx="64" cy="64" r="40" fill="url(#e)" stroke="#b06a00" stroke-width="4"/>'
               '<polygon points="%s" fill="#fff6b0" stroke="#b06a00" stroke-width="3" stroke-linejoin="round"/>'
               '<path d="M30 44 A40 40 0 0 1 56 22" stroke="#ffffff" stroke-width="7" fill="none" '
               'stroke-linecap="round" opacity="0.8"/>' % (ink(), star_points(64, 66, 24, 11)), defs=defs)


def exp():
    defs = linear("g", "#8ff3ff", "#2a7bff")
    return svg('<polygon points="%s" fill="url(#g)" %s/>'
               '<polygon points="%s" fill="#ffffff" opacity="0.35"/>'
               % (star_points(64, 68, 60, 27), ink(), star_points(56, 56, 22, 10)), defs=defs)


def bottle(liquid_top, liquid_bottom, extra):
    defs = linear("l", liquid_top, liquid_bottom) + linear("c", "#c48a52", "#7a4a22")
    return svg('<rect x="50" y="12" width="28" height="20" rx="5" fill="url(#c)" %s/>'
               '<path d="M54 32 L54 48 C30 58 24 74 24 88 C24 108 40 120 64 120 C88 120 104 108 104 88 '
               'C104 74 98 58 74 48 L74 32 Z" fill="#dff4ff" %s/>'
               '<path d="M30 86 C30 104 44 114 64 114 C84 114 98 104 98 86 C98 80 96 76 94 72 L34 72 '
               'C32 76 30 80 30 86 Z" fill="url(#l)"/>'
               '<path d="M40 64 C44 58 50 54 56 52" stroke="#ffffff" stroke-width="6" fill="none" '
               'stroke-linecap="round" opacity="0.9"/>%s' % (ink(5), ink(6), extra), defs=defs)


# The kits as they lie on the floor: the heal white with a red cross, the strong heal green
# with a white cross, and a star for its strength.
def kit(top, bottom, cross):
    defs = linear("g", top, bottom)
    return ('<rect x="14" y="34" width="100" height="76" rx="14" fill="url(#g)" %s/>'
            '<rect x="46" y="20" width="36" height="18" rx="6" fill="none" %s/>'
            '<path d="M54 52 h20 v16 h16 v20 h-16 v16 h-20 v-16 h-16 v-20 h16 z" fill="%s" %s/>'
            % (ink(), ink(6), cross, ink(4))), defs


def item_heal():
    body, defs = kit("#ffffff", "#d9e6f2", "#e3262b")
    return svg(body, defs=defs)


def item_strong_heal():
    body, defs = kit("#5fd47e", "#1f9a47", "#ffffff")
    return svg(body + '<polygon points="%s" fill="#ffe14d" %s/>' % (star_points(104, 24, 20, 9), ink(4)), defs=defs)


def item_smoke():
    puff = ('<g fill="#c9ced8" %s><circle cx="92" cy="24" r="14"/><circle cx="108" cy="34" r="11"/>'
            '<circle cx="78" cy="32" r="10"/></g>' % ink(4))
    return bottle("#b4bcc8", "#6b7585", puff)


def item_fire():
    flame = ('<path d="M96 6 C104 20 116 26 110 42 C106 52 92 54 86 46 C80 38 86 30 88 24 '
             'C92 30 94 30 96 26 C98 20 96 12 96 6 Z" fill="#ffb020" %s/>'
             '<path d="M98 30 C102 36 104 40 100 44 C96 48 90 44 92 40 C94 36 97 35 98 30 Z" fill="#fff2a0"/>'
             % ink(4))
    return bottle("#ff9a3c", "#e0301e", flame)


def icon_music():
    defs = linear("g", "#ffe66d", "#ff9f1c")
    return svg('<path d="M46 28 L104 16 L104 86" fill="none" %s/>'
               '<path d="M46 28 L104 16 L104 86" fill="none" stroke="url(#g)" stroke-width="8" '
               'stroke-linejoin="round" stroke-linecap="round"/>'
               '<line x1="46" y1="28" x2="46" y2="98" %s/>'
               '<line x1="46" y1="28" x2="46" y2="98" stroke="url(#g)" stroke-width="8" stroke-linecap="round"/>'
               '<ellipse cx="32" cy="100" rx="18" ry="14" fill="url(#g)" %s/>'
               '<ellipse cx="90" cy="88" rx="18" ry="14" fill="url(#g)" %s/>'
               % (ink(16), ink(16), ink(5), ink(5)), defs=defs)


def icon_sound():
    defs = linear("g", "#9be7ff", "#2f8cff")
    return svg('<path d="M16 48 h22 l30 -26 v84 l-30 -26 h-22 z" fill="url(#g)" %s/>'
               '<path d="M82 46 C92 54 92 74 82 82" fill="none" %s/>'
               '<path d="M94 32 C112 48 112 80 94 96" fill="none" %s/>'
               % (ink(6), ink(8), ink(8)), defs=defs)


def icon_language():
    defs = radial("g", "#9ff5c8", "#1fa37a")
    return svg('<circle cx="64" cy="64" r="52" fill="url(#g)" %s/>'
               '<ellipse cx="64" cy="64" rx="22" ry="52" fill="none" %s/>'
               '<line x1="12" y1="64" x2="116" y2="64" %s/>'
               '<path d="M20 38 H108 M20 90 H108" fill="none" %s/>'
               % (ink(), ink(5), ink(5), ink(5)), defs=defs)


def icon_chat():
    defs = linear("g", "#ffffff", "#cfe3ff")
    return svg('<path d="M20 24 H108 A12 12 0 0 1 120 36 V80 A12 12 0 0 1 108 92 H56 L30 114 L34 92 H20 '
               'A12 12 0 0 1 8 80 V36 A12 12 0 0 1 20 24 Z" fill="url(#g)" %s/>'
               '<g fill="%s"><circle cx="38" cy="58" r="8"/><circle cx="64" cy="58" r="8"/>'
               '<circle cx="90" cy="58" r="8"/></g>' % (ink(), OUTLINE), defs=defs)


def icon_block():
    defs = linear("g", "#ff7b7b", "#d81e1e")
    return svg('<circle cx="64" cy="64" r="54" fill="url(#g)" %s/>'
               '<circle cx="64" cy="64" r="34" fill="#ffffff" %s/>'
               '<line x1="40" y1="40" x2="88" y2="88" stroke="#d81e1e" stroke-width="16" stroke-linecap="round"/>'
               % (ink(), ink(5)), defs=defs)


def arrow(direction):
    # Light on the theme's orange buttons, so that the arrow stands out from its button.
    defs = linear("g", "#ffffff", "#9fdcff")
    path = "M84 14 L30 64 L84 114 L84 84 L108 84 L108 44 L84 44 Z"
    flip = ' transform="translate(128 0) scale(-1 1)"' if direction == "right" else ""
    return svg('<g%s><path d="%s" fill="url(#g)" %s/>'
               '<path d="M76 30 L44 60" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.7"/></g>'
               % (flip, path, ink()), defs=defs)


# Grade badges: a shield whose metal rises with the grade and one pip per grade.
GRADE_METALS = [("#d9c3a5", "#9a7a55"), ("#e6e6e6", "#9aa3ad"), ("#ffe36e", "#d19a00"),
                ("#a8f0ff", "#2fa8d8"), ("#c6ff9a", "#3fa83a"), ("#ffb0e0", "#d040a0"),
                ("#d0b0ff", "#7040d0"), ("#ffb080", "#e04a10"), ("#fff7c0", "#ff4d6d")]


def grade(n):
    top, bottom = GRADE_METALS[n]
    defs = linear("g", top, bottom)
    pips = ""
    for i in range(n):
        row, col = divmod(i, 4)
        count = min(4, n - row * 4)
        x = 64 + (col - (count - 1) / 2.0) * 20
        pips += '<polygon points="%s" fill="#ffffff" %s/>' % (star_points(x, 52 + row * 26, 10, 4.5), ink(2.5))
    mark = pips or '<circle cx="64" cy="58" r="12" fill="#ffffff" %s/>' % ink(4)
    return svg('<path d="M64 8 L112 24 C112 70 96 100 64 120 C32 100 16 70 16 24 Z" fill="url(#g)" %s/>'
               '<path d="M64 18 L102 30 C101 44 98 56 93 66 L35 66 C30 56 27 44 26 30 Z" '
               'fill="#ffffff" opacity="0.25"/>%s' % (ink(), mark), defs=defs)


def icon_human():
    defs = linear("g", "#ffe0bd", "#f0a875") + linear("b", "#6fb8ff", "#2f6fd8")
    return svg('<path d="M22 124 C22 92 40 80 64 80 C88 80 106 92 106 124 Z" fill="url(#b)" %s/>'
               '<circle cx="64" cy="48" r="32" fill="url(#g)" %s/>'
               '<g fill="%s"><circle cx="52" cy="46" r="5"/><circle cx="76" cy="46" r="5"/></g>'
               '<path d="M52 62 C58 68 70 68 76 62" fill="none" %s/>'
               % (ink(), ink(), OUTLINE, ink(4)), defs=defs)


def icon_zombie():
    defs = linear("g", "#b6f07a", "#5aa030") + linear("b", "#8a7ab0", "#4a3a70")
    return svg('<path d="M22 124 C22 92 40 80 64 80 C88 80 106 92 106 124 Z" fill="url(#b)" %s/>'
               '<circle cx="64" cy="48" r="32" fill="url(#g)" %s/>'
               '<circle cx="52" cy="44" r="8" fill="#fff8c0" %s/><circle cx="78" cy="46" r="5" fill="#ff3030"/>'
               '<path d="M48 64 L56 60 L62 66 L70 60 L80 64" fill="none" %s/>'
               '<path d="M72 20 L80 30 L88 24" fill="none" %s/>'
               % (ink(), ink(), ink(3), ink(4), ink(3)), defs=defs)


def check():
    return svg('<path d="M20 66 L50 96 L108 30" fill="none" %s/>'
               '<path d="M20 66 L50 96 L108 30" fill="none" stroke="#4cff7a" stroke-width="12" '
               'stroke-linecap="round" stroke-linejoin="round"/>' % ink(24))


def spinner():
    dots = ""
    for i in range(8):
        a = math.radians(i * 45 - 90)
        dots += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" opacity="%.2f" %s/>' % (
            64 + 42 * math.cos(a), 64 + 42 * math.sin(a), 6 + i * 1.0, 0.3 + 0.1 * i, ink(2))
    return svg(dots)


LOGO_W, LOGO_H = 1280, 720


def logo(title, subtitle, title_font, top, bottom):
    defs = (linear("sky", top, bottom) + linear("t", "#fff27a", "#ff9a1c") +
            '<radialGradient id="glow" cx="0.5" cy="0.45" r="0.5"><stop offset="0" stop-color="#ffffff" '
            'stop-opacity="0.35"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    hands = ""
    for i, x in enumerate(range(60, LOGO_W, 150)):
        h = 90 + (i * 37) % 60
        hands += ('<path d="M%d 720 L%d %d L%d %d L%d %d L%d %d L%d 720 Z" fill="#1c1030" opacity="0.75"/>'
                  % (x, x + 6, 720 - h, x + 16, 700 - h, x + 26, 712 - h, x + 34, 690 - h, x + 44))
    text = ('<text x="640" y="{y}" text-anchor="middle" font-family="{f}" font-weight="bold" '
            'font-size="{s}" {extra}>{t}</text>')
    return svg('<rect width="%d" height="%d" fill="url(#sky)"/>'
               '<circle cx="640" cy="300" r="420" fill="url(#glow)"/>'
               '<circle cx="1040" cy="150" r="70" fill="#fff6c8" opacity="0.9"/>%s'
               % (LOGO_W, LOGO_H, hands)
               + text.format(y=380, f=title_font, s=230, t=title,
                             extra='fill="%s" stroke="%s" stroke-width="36" stroke-linejoin="round"' % (OUTLINE, OUTLINE))
               + text.format(y=380, f=title_font, s=230, t=title, extra='fill="url(#t)"')
               + text.format(y=480, f=title_font, s=54, t=subtitle,
                             extra='fill="#ffffff" stroke="%s" stroke-width="10" paint-order="stroke" '
                                   'stroke-linejoin="round"' % OUTLINE),
               LOGO_W, LOGO_H, defs)


PICTURES = {
    "coin": coin, "exp": exp,
    "Item0": item_heal, "Item1": item_strong_heal, "Item2": item_smoke, "Item3": item_fire,
    "icon_music": icon_music, "icon_sound": icon_sound, "icon_language": icon_language,
    "icon_chat": icon_chat, "icon_block": icon_block,
    "arrow_left": lambda: arrow("left"), "arrow_right": lambda: arrow("right"),
    "icon_human": icon_human, "icon_zombie": icon_zombie, "check": check, "spinner": spinner,
}
PICTURES.update({"grade_%d" % n: (lambda n=n: grade(n)) for n in range(9)})
PICTURES["Logo/logo_ko"] = lambda: logo("호드", "좀비에게서 살아남아라", "Noto Sans CJK KR", "#3a1c71", "#d76d77")
PICTURES["Logo/logo_en"] = lambda: logo("HORDE", "OUTRUN THE ZOMBIES", "DejaVu Sans", "#1d2b64", "#2aa198")


def main():
    out = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "assets", "ui")
    with tempfile.TemporaryDirectory() as tmp:
        for name, draw in sorted(PICTURES.items()):
            source = os.path.join(tmp, name.replace("/", "_") + ".svg")
            with open(source, "w", encoding="utf-8") as f:
                f.write(draw())
            target = os.path.join(out, name + ".png")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            subprocess.run(["rsvg-convert", "--format=png", "-o", target, source], check=True)
    print("wrote %d pictures to %s" % (len(PICTURES), out))


if __name__ == "__main__":
    main()
