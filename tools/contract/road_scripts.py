#!/usr/bin/env python3
"""Writes one replay script per customer: his whole road from the splash to
the final picture and back to the selection, with a shot at every stage and
in the middle of every gesture. Together with the e2e replays, their traces
and shots are what a change that must not alter the game is held against
(see record.sh)."""
import sys
from pathlib import Path

# Where the tools wait at home, and the boxes their work covers (the union of
# every customer's regions, so one road serves all four).
SHAMPOO, SHOWER, TOWEL = (120, 148), (320, 310), (520, 128)
DRYER, COMB = (70, 120), (420, 128)
TRIMMER, CREAM, RAZOR = (120, 150), (320, 148), (520, 148)
RIGHT_ARROW, SHOWN_STYLE, NEXT = (520, 138), (320, 150), (547, 958)
FACE = (230, 260, 540, 500, 15, 20)
HAIR = (300, 250, 620, 430, 15, 16)
BEARD = (225, 245, 540, 500, 16, 20)
HEAD = (250, 330, 440, 560, 15, 20)
RINSE = (240, 300, 520, 540, 20, 24)
CUSTOMERS = [(190, 898), (450, 808), (190, 598), (450, 508)]


def scrub(box, passes):
    left, bottom, right, top, sx, sy = box
    points, forward = [], True
    for _ in range(passes):
        y = bottom
        while y <= top:
            xs = []
            x = left
            while x <= right:
                xs.append(x)
                x += sx
            points += [(px, y) for px in (xs if forward else reversed(xs))]
            forward = not forward
            y += sy
    return points


def line(a, b, moves):
    return [(a[0] + (b[0] - a[0]) * i / moves, a[1] + (b[1] - a[1]) * i / moves) for i in range(1, moves + 1)]


class Road:
    def __init__(self, name):
        self.name, self.lines, self.shots = name, [], 0

    def shot(self, what):
        self.shots += 1
        self.lines.append(f"shot {self.name}-{self.shots:03d}-{what}.png")

    def wait(self, s):
        self.lines.append(f"wait {s}")

    def tap(self, p):
        self.lines.append(f"tap {p[0]:g} {p[1]:g}")

    def stroke(self, start, path, what, shots=3):
        """A finger stroke one move a frame, with shots along the way."""
        self.lines.append(f"down {start[0]:g} {start[1]:g}")
        every = max(1, len(path) // shots)
        for i, p in enumerate(path):
            self.lines.append("frames 1")
            self.lines.append(f"move {p[0]:.1f} {p[1]:.1f}")
            if i % every == every - 1:
                self.shot(what)
        self.lines.append("frames 1")
        self.lines.append(f"up {path[-1][0]:.1f} {path[-1][1]:.1f}")

    def scene_done(self, what):
        self.wait(1.5)
        self.shot(what + "-done")
        self.tap(NEXT)
        self.wait(0.5)
        self.shot(what + "-fade")
        self.wait(1.7)


def customer_road(k):
    r = Road(f"c{k + 1}")
    r.wait(1.0); r.shot("splash")
    r.wait(1.5); r.shot("home")
    r.tap((465, 248)); r.wait(1.2); r.shot("selection")
    r.tap(CUSTOMERS[k]); r.wait(1.0); r.shot("picked"); r.wait(2.2)
    # Wash: shampoo, foam rubbed in, shower, towel.
    r.wait(2.5); r.shot("wash")
    r.stroke(SHAMPOO, line(SHAMPOO, (470, 433), 30), "shampoo")
    r.wait(15.0); r.shot("drops")
    r.stroke((330, 420), scrub(HEAD, 4), "foam", 6)
    r.wait(0.6)
    r.stroke(SHOWER, scrub(RINSE, 4), "shower", 6)
    r.wait(1.5)
    r.stroke(TOWEL, scrub(FACE, 4), "towel", 6)
    r.scene_done("wash")
    # Dry and comb.
    r.wait(2.5); r.shot("dry")
    r.stroke(DRYER, scrub(HAIR, 4), "dryer", 6)
    r.wait(1.5)
    r.stroke(COMB, scrub(HEAD, 4), "comb", 6)
    r.scene_done("dry")
    # Trim, cream, shave.
    r.wait(2.5); r.shot("shave")
    r.stroke(TRIMMER, scrub(BEARD, 4), "trimmer", 6)
    r.wait(1.5)
    r.stroke(CREAM, scrub(BEARD, 4), "cream", 6)
    r.wait(1.5)
    r.stroke(RAZOR, scrub(BEARD, 4), "razor", 6)
    r.scene_done("shave")
    # Beard style: page twice, apply, page on.
    r.wait(2.5); r.shot("style")
    for _ in range(2):
        r.tap(RIGHT_ARROW); r.wait(0.3); r.shot("paging"); r.wait(0.9)
    r.tap(SHOWN_STYLE); r.wait(0.6); r.shot("applied")
    r.scene_done("style")
    # The final picture, then its next button back to the selection.
    r.wait(1.5); r.shot("final")
    r.tap(NEXT); r.wait(2.2); r.shot("again")
    r.lines.append("dump")
    return r


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for k in range(4):
        r = customer_road(k)
        (out / f"road_c{k + 1}.script").write_text(
            f"# Customer {k + 1}'s whole road, with shots.\n" + "\n".join(r.lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
