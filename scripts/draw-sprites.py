#!/usr/bin/python3
"""Draws the interface sprites (currency icons and their greyed forms, buttons, panels, switches,
a sparkle, the reminder gifts) into content/sprites/ui/, a picture of every wardrobe item into
content/sprites/items/, of every room, upgrade and location into content/sprites/rooms/,
upgrades/ and locations/, each PNG beside its Sprite asset. Run by hand after a change; the
pictures are committed, so the build never needs Python."""
import json
import math
import os

from PIL import Image, ImageDraw

SPRITES = os.path.join(os.path.dirname(__file__), "..", "content", "sprites")
OUT = os.path.join(SPRITES, "ui")
SCALE = 4  # drawn large, then shrunk for smooth edges


def canvas(w, h):
    return Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def grey(img):
    r, g, b, a = img.split()
    lum = Image.merge("RGB", (r, g, b)).convert("L").point(lambda v: int(v * 0.7 + 40))
    return Image.merge("RGBA", (lum, lum, lum, a))


def coin(size=128):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SCALE
    d.ellipse((2, 2, s - 3, s - 3), fill=(236, 170, 40, 255))
    d.ellipse((s * 0.1, s * 0.1, s * 0.9, s * 0.9), fill=(252, 206, 70, 255))
    # A banknote-like bar and a round stamp: reads as money without any lettering.
    d.rounded_rectangle((s * 0.28, s * 0.3, s * 0.72, s * 0.7), radius=s * 0.05, fill=(70, 160, 80, 255))
    d.ellipse((s * 0.42, s * 0.42, s * 0.58, s * 0.58), fill=(252, 206, 70, 255))
    return finish(img, size, size)


def gem(size=128):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SCALE
    top, mid, bottom = s * 0.18, s * 0.4, s * 0.88
    d.polygon([(s * 0.25, top), (s * 0.75, top), (s * 0.95, mid), (s * 0.5, bottom), (s * 0.05, mid)], fill=(60, 150, 235, 255))
    d.polygon([(s * 0.25, top), (s * 0.75, top), (s * 0.65, mid), (s * 0.35, mid)], fill=(150, 210, 255, 255))
    d.polygon([(s * 0.35, mid), (s * 0.65, mid), (s * 0.5, bottom)], fill=(40, 110, 200, 255))
    return finish(img, size, size)


def rounded(w, h, fill, edge, radius):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    W, H = w * SCALE, h * SCALE
    d.rounded_rectangle((0, 0, W - 1, H - 1), radius=radius * SCALE, fill=edge)
    inset = 4 * SCALE
    d.rounded_rectangle((inset, inset, W - 1 - inset, H - 1 - inset * 2), radius=(radius - 3) * SCALE, fill=fill)
    return finish(img, w, h)


def sparkle(size=64):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SCALE
    c = s / 2
    d.polygon([(c, 0), (c + s * 0.12, c - s * 0.12), (s, c), (c + s * 0.12, c + s * 0.12), (c, s),
               (c - s * 0.12, c + s * 0.12), (0, c), (c - s * 0.12, c - s * 0.12)], fill=(255, 236, 130, 255))
    return finish(img, size, size)


def disc(size=128):
    img = canvas(size, size)
    ImageDraw.Draw(img).ellipse((2, 2, size * SCALE - 3, size * SCALE - 3), fill=(255, 255, 255, 255))
    return finish(img, size, size)


def clock(size=128):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SCALE
    d.ellipse((2, 2, s - 3, s - 3), fill=(70, 110, 190, 255))
    d.ellipse((s * 0.12, s * 0.12, s * 0.88, s * 0.88), fill=(245, 245, 250, 255))
    c = s / 2
    d.line((c, c, c, s * 0.22), fill=(40, 40, 60, 255), width=int(s * 0.07))
    d.line((c, c, s * 0.72, c), fill=(40, 40, 60, 255), width=int(s * 0.07))
    return finish(img, size, size)


def save(name, img, colour=(1, 1, 1, 1), folder="ui"):
    out = os.path.join(SPRITES, folder)
    os.makedirs(out, exist_ok=True)
    img.save(os.path.join(out, name + ".png"))
    asset = {"type": "Sprite", "name": name, "file": "sprites/" + folder + "/" + name + ".png",
             "colour": list(colour), "size": [img.width, img.height]}
    with open(os.path.join(out, name + ".json"), "w") as f:
        json.dump(asset, f, indent=1)
        f.write("\n")


# The wardrobe's items, each drawn as what it is in the colour of its mesh, with a dark outline
# so that a white coat still stands out on a white card. Coordinates are fractions of the
# picture.
ITEM_SIZE = 256


class Pen:
    def __init__(self, size=ITEM_SIZE):
        self.size = size
        self.img = canvas(size, size)
        self.d = ImageDraw.Draw(self.img)
        self.s = size * SCALE
        self.line = int(self.s * 0.022)

    def p(self, points):
        return [(x * self.s, y * self.s) for x, y in points]

    def box(self, x0, y0, x1, y1):
        return (x0 * self.s, y0 * self.s, x1 * self.s, y1 * self.s)

    def polygon(self, points, fill, edge=None):
        pts = self.p(points)
        self.d.polygon(pts, fill=fill)
        self.d.line(pts + [pts[0]], fill=edge or darker(fill), width=self.line, joint="curve")

    def ellipse(self, x0, y0, x1, y1, fill, edge=None, width=None):
        self.d.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=edge or darker(fill), width=width or self.line)

    def rounded(self, x0, y0, x1, y1, radius, fill, edge=None):
        self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=radius * self.s, fill=fill,
                                 outline=edge or darker(fill), width=self.line)

    def stroke(self, points, colour, width):
        self.d.line(self.p(points), fill=colour, width=int(width * self.s), joint="curve")

    def arc(self, x0, y0, x1, y1, start, end, colour, width):
        self.d.arc(self.box(x0, y0, x1, y1), start, end, fill=colour, width=int(width * self.s))

    def star(self, cx, cy, outer, inner, fill, points=5, turn=-90):
        pts = []
        for i in range(points * 2):
            r = outer if i % 2 == 0 else inner
            a = math.radians(turn + i * 180 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(pts, fill)

    def done(self):
        return finish(self.img, self.size, self.size)


def darker(colour, f=0.55):
    return tuple(int(c * f) for c in colour[:3]) + (255,)


def lighter(colour, f=0.45):
    return tuple(int(c + (255 - c) * f) for c in colour[:3]) + (255,)


def rgb(r, g, b):
    return (int(r * 255), int(g * 255), int(b * 255), 255)


def cap():
    pen, blue = Pen(), rgb(0.2, 0.35, 0.75)
    pen.polygon([(0.4, 0.5), (0.9, 0.56), (0.94, 0.64), (0.4, 0.62)], darker(blue, 0.8))  # the peak
    pen.d.chord(pen.box(0.08, 0.2, 0.68, 0.84), 180, 360, fill=blue, outline=darker(blue), width=pen.line)
    pen.rounded(0.08, 0.5, 0.68, 0.58, 0.01, darker(blue, 0.9))  # the band
    pen.stroke([(0.38, 0.22), (0.38, 0.5)], darker(blue, 0.8), 0.015)
    pen.ellipse(0.34, 0.17, 0.42, 0.23, lighter(blue))
    return pen.done()


def headband():
    pen, red = Pen(), rgb(0.9, 0.3, 0.3)
    pen.ellipse(0.1, 0.28, 0.9, 0.72, red, width=int(pen.s * 0.022))
    pen.ellipse(0.2, 0.4, 0.8, 0.6, (0, 0, 0, 0), edge=darker(red))
    pen.d.ellipse(pen.box(0.2 + 0.011, 0.4 + 0.011, 0.8 - 0.011, 0.6 - 0.011), fill=(0, 0, 0, 0))
    for x in (0.3, 0.5, 0.7):  # the towelling's stripes
        pen.stroke([(x, 0.64), (x, 0.7)], lighter(red), 0.02)
    return pen.done()


def beret():
    pen, wine = Pen(), rgb(0.55, 0.1, 0.2)
    pen.stroke([(0.52, 0.3), (0.56, 0.2)], darker(wine), 0.035)  # the stalk
    pen.ellipse(0.08, 0.3, 0.92, 0.66, wine)
    pen.ellipse(0.22, 0.55, 0.78, 0.72, darker(wine, 0.75))  # the band
    pen.arc(0.2, 0.36, 0.6, 0.56, 200, 280, lighter(wine), 0.02)
    return pen.done()


def head_mirror():
    pen, band, silver = Pen(), rgb(0.3, 0.3, 0.35), rgb(0.85, 0.88, 0.9)
    pen.arc(0.12, 0.5, 0.88, 0.95, 180, 360, band, 0.07)  # the strap over the head
    pen.stroke([(0.5, 0.52), (0.5, 0.4)], band, 0.05)
    pen.ellipse(0.22, 0.08, 0.78, 0.52, silver, edge=band)
    pen.ellipse(0.3, 0.15, 0.7, 0.45, lighter(silver, 0.7), edge=lighter(band))
    pen.ellipse(0.46, 0.26, 0.54, 0.34, band)  # the hole the doctor looks through
    pen.arc(0.34, 0.18, 0.6, 0.4, 190, 250, (255, 255, 255, 255), 0.025)
    return pen.done()


def crown():
    pen, gold = Pen(), rgb(1.0, 0.78, 0.1)
    pen.polygon([(0.12, 0.78), (0.1, 0.3), (0.3, 0.52), (0.5, 0.2), (0.7, 0.52), (0.9, 0.3), (0.88, 0.78)], gold)
    pen.rounded(0.1, 0.7, 0.9, 0.84, 0.02, darker(gold, 0.85))
    for x, y in ((0.1, 0.3), (0.5, 0.2), (0.9, 0.3)):
        pen.ellipse(x - 0.045, y - 0.045, x + 0.045, y + 0.045, lighter(gold))
    for x, colour in ((0.3, rgb(0.85, 0.15, 0.2)), (0.5, rgb(0.2, 0.5, 0.95)), (0.7, rgb(0.15, 0.7, 0.35))):
        pen.ellipse(x - 0.05, 0.72, x + 0.05, 0.82, colour)
    return pen.done()


def top(pen, fill, sleeve_end=0.5, length=0.9):
    """A garment's outline seen from the front: shoulders, sleeves to `sleeve_end`, body down to
    `length`."""
    pen.polygon([(0.36, 0.1), (0.12, 0.2), (0.04, sleeve_end), (0.18, sleeve_end + 0.04), (0.24, 0.36),
                 (0.24, length), (0.76, length), (0.76, 0.36), (0.82, sleeve_end + 0.04), (0.96, sleeve_end),
                 (0.88, 0.2), (0.64, 0.1)], fill)


def scrubs():
    pen, blue = Pen(), rgb(0.35, 0.55, 0.85)
    top(pen, blue, sleeve_end=0.34, length=0.86)
    pen.polygon([(0.36, 0.1), (0.5, 0.32), (0.64, 0.1)], darker(blue, 0.8))  # the V of the neck
    pen.rounded(0.56, 0.44, 0.7, 0.56, 0.015, lighter(blue, 0.25))  # a breast pocket
    pen.stroke([(0.59, 0.44), (0.59, 0.5)], rgb(0.9, 0.9, 0.95), 0.015)  # a pen in it
    return pen.done()


def apron():
    pen, cloth = Pen(), rgb(0.95, 0.95, 0.9)
    edge = rgb(0.45, 0.45, 0.4)
    pen.arc(0.3, 0.02, 0.7, 0.4, 180, 360, edge, 0.03)  # the neck strap
    pen.stroke([(0.26, 0.5), (0.06, 0.6)], edge, 0.03)  # the ties
    pen.stroke([(0.74, 0.5), (0.94, 0.6)], edge, 0.03)
    pen.polygon([(0.32, 0.2), (0.68, 0.2), (0.68, 0.42), (0.8, 0.5), (0.76, 0.94), (0.24, 0.94), (0.2, 0.5),
                 (0.32, 0.42)], cloth, edge=edge)
    pen.rounded(0.34, 0.6, 0.66, 0.78, 0.02, rgb(0.85, 0.85, 0.8), edge=edge)
    pen.stroke([(0.5, 0.6), (0.5, 0.78)], edge, 0.012)
    return pen.done()


def labcoat():
    pen, white = Pen(), rgb(0.97, 0.97, 0.97)
    edge = rgb(0.4, 0.45, 0.5)
    top(pen, white, sleeve_end=0.8, length=0.97)
    pen.polygon([(0.36, 0.1), (0.5, 0.46), (0.64, 0.1)], rgb(0.55, 0.75, 0.9), edge=edge)  # the shirt inside
    pen.polygon([(0.36, 0.1), (0.3, 0.28), (0.42, 0.34), (0.5, 0.5)], white, edge=edge)  # the lapels
    pen.polygon([(0.64, 0.1), (0.7, 0.28), (0.58, 0.34), (0.5, 0.5)], white, edge=edge)
    pen.stroke([(0.5, 0.5), (0.5, 0.97)], edge, 0.012)
    for y in (0.58, 0.7, 0.82):
        pen.ellipse(0.53, y - 0.02, 0.57, y + 0.02, edge)
    pen.rounded(0.28, 0.66, 0.42, 0.76, 0.01, white, edge=edge)
    return pen.done()


def tracksuit():
    pen, green = Pen(), rgb(0.15, 0.7, 0.4)
    top(pen, green, sleeve_end=0.8, length=0.92)
    pen.rounded(0.24, 0.84, 0.76, 0.94, 0.02, darker(green, 0.8))  # the waistband
    pen.polygon([(0.38, 0.06), (0.62, 0.06), (0.62, 0.14), (0.38, 0.14)], darker(green, 0.8))  # the collar
    pen.stroke([(0.5, 0.14), (0.5, 0.84)], rgb(0.85, 0.85, 0.85), 0.02)  # the zip
    pen.ellipse(0.47, 0.24, 0.53, 0.32, rgb(0.85, 0.85, 0.85))
    white = (255, 255, 255, 255)
    pen.stroke([(0.15, 0.22), (0.07, 0.76)], white, 0.025)  # the stripes down the sleeves
    pen.stroke([(0.85, 0.22), (0.93, 0.76)], white, 0.025)
    return pen.done()


def tuxedo():
    pen, black = Pen(), rgb(0.1, 0.1, 0.12)
    edge = rgb(0.45, 0.45, 0.5)
    top(pen, black, sleeve_end=0.8, length=0.9)
    pen.d.line(pen.p([(0.36, 0.1), (0.12, 0.2), (0.04, 0.8)]), fill=edge, width=pen.line)
    pen.polygon([(0.36, 0.1), (0.5, 0.56), (0.64, 0.1)], (255, 255, 255, 255), edge=edge)  # the shirt
    pen.polygon([(0.36, 0.1), (0.3, 0.3), (0.5, 0.6)], rgb(0.2, 0.2, 0.24), edge=edge)  # satin lapels
    pen.polygon([(0.64, 0.1), (0.7, 0.3), (0.5, 0.6)], rgb(0.2, 0.2, 0.24), edge=edge)
    pen.polygon([(0.4, 0.13), (0.5, 0.18), (0.6, 0.13), (0.6, 0.25), (0.5, 0.2), (0.4, 0.25)], rgb(0.7, 0.1, 0.15))
    for y in (0.66, 0.76):
        pen.ellipse(0.48, y - 0.02, 0.52, y + 0.02, edge)
    return pen.done()


def badge():
    pen, card = Pen(), rgb(0.95, 0.95, 0.95)
    edge = rgb(0.35, 0.4, 0.5)
    pen.stroke([(0.5, 0.04), (0.5, 0.2)], rgb(0.2, 0.45, 0.85), 0.05)  # the lanyard
    pen.rounded(0.16, 0.18, 0.84, 0.88, 0.05, card, edge=edge)
    pen.rounded(0.16, 0.18, 0.84, 0.34, 0.05, rgb(0.2, 0.45, 0.85), edge=edge)
    pen.rounded(0.42, 0.2, 0.58, 0.26, 0.02, rgb(0.8, 0.8, 0.85), edge=edge)  # the slot of the clip
    pen.rounded(0.24, 0.42, 0.46, 0.68, 0.02, rgb(0.75, 0.85, 0.95), edge=edge)  # the photo
    pen.ellipse(0.3, 0.45, 0.4, 0.55, rgb(0.96, 0.8, 0.69), edge=edge)
    for y, end in ((0.46, 0.76), (0.54, 0.72), (0.62, 0.76)):
        pen.stroke([(0.52, y), (end, y)], edge, 0.025)
    pen.stroke([(0.24, 0.78), (0.76, 0.78)], rgb(0.85, 0.3, 0.3), 0.03)
    return pen.done()


def clipboard():
    pen, board = Pen(), rgb(0.6, 0.45, 0.25)
    pen.rounded(0.16, 0.1, 0.84, 0.95, 0.04, board)
    pen.rounded(0.22, 0.2, 0.78, 0.9, 0.01, (255, 255, 255, 255), edge=rgb(0.5, 0.5, 0.5))
    pen.rounded(0.34, 0.05, 0.66, 0.2, 0.03, rgb(0.75, 0.75, 0.8), edge=rgb(0.35, 0.35, 0.4))  # the clip
    line = rgb(0.45, 0.55, 0.75)
    for i in range(5):
        y = 0.32 + i * 0.11
        pen.stroke([(0.3, y), (0.7 if i % 2 else 0.62, y)], line, 0.022)
    pen.stroke([(0.3, 0.32), (0.34, 0.36), (0.4, 0.27)], rgb(0.2, 0.65, 0.3), 0.025)  # a tick
    return pen.done()


def stethoscope():
    pen, tube = Pen(), rgb(0.2, 0.2, 0.25)
    metal = rgb(0.8, 0.82, 0.86)
    pen.arc(0.2, 0.05, 0.8, 0.6, 0, 180, tube, 0.045)  # the tubes from the ear pieces
    pen.stroke([(0.2, 0.33), (0.22, 0.1)], metal, 0.035)
    pen.stroke([(0.8, 0.33), (0.78, 0.1)], metal, 0.035)
    pen.ellipse(0.18, 0.05, 0.26, 0.13, tube)
    pen.ellipse(0.74, 0.05, 0.82, 0.13, tube)
    pen.stroke([(0.5, 0.6), (0.5, 0.66), (0.38, 0.74), (0.36, 0.8)], tube, 0.045)
    pen.ellipse(0.2, 0.74, 0.52, 0.98, metal, edge=tube)  # the chest piece
    pen.ellipse(0.27, 0.8, 0.45, 0.92, lighter(metal, 0.6), edge=darker(metal))
    return pen.done()


def skates():
    pen, pink = Pen(), rgb(0.9, 0.2, 0.6)
    pen.polygon([(0.22, 0.12), (0.52, 0.12), (0.56, 0.46), (0.86, 0.56), (0.9, 0.72), (0.14, 0.72)], pink)
    pen.rounded(0.12, 0.7, 0.92, 0.78, 0.02, rgb(0.95, 0.95, 0.95), edge=darker(pink))  # the sole
    for x, y in ((0.26, 0.22), (0.3, 0.32), (0.34, 0.42)):  # the laces
        pen.stroke([(x, y), (x + 0.2, y)], (255, 255, 255, 255), 0.02)
    wheel, hub = rgb(0.98, 0.8, 0.2), rgb(0.5, 0.5, 0.55)
    for x in (0.26, 0.5, 0.76):
        pen.ellipse(x - 0.09, 0.76, x + 0.09, 0.94, wheel)
        pen.ellipse(x - 0.03, 0.82, x + 0.03, 0.88, hub)
    return pen.done()


def wand():
    pen, violet = Pen(), rgb(0.7, 0.4, 1.0)
    pen.stroke([(0.2, 0.88), (0.56, 0.44)], darker(violet, 0.6), 0.085)
    pen.stroke([(0.2, 0.88), (0.56, 0.44)], violet, 0.05)
    pen.star(0.64, 0.34, 0.24, 0.1, rgb(1.0, 0.85, 0.3))
    pen.star(0.63, 0.35, 0.08, 0.035, (255, 255, 255, 255))
    for x, y, r in ((0.22, 0.3, 0.07), (0.88, 0.68, 0.06), (0.4, 0.12, 0.05)):  # sparkles
        pen.star(x, y, r, r * 0.35, lighter(violet, 0.3), points=4, turn=0)
    return pen.done()


def gift_box(paper, ribbon):
    """A wrapped box with a bow, for the box-opening screen."""
    pen = Pen()
    pen.polygon([(0.5, 0.3), (0.5, 0.2), (0.3, 0.06), (0.2, 0.12), (0.26, 0.24)], ribbon)  # the bow's loops
    pen.polygon([(0.5, 0.3), (0.5, 0.2), (0.7, 0.06), (0.8, 0.12), (0.74, 0.24)], ribbon)
    pen.rounded(0.14, 0.42, 0.86, 0.94, 0.03, paper)
    pen.rounded(0.08, 0.26, 0.92, 0.44, 0.03, lighter(paper, 0.2))  # the lid
    pen.rounded(0.44, 0.26, 0.56, 0.94, 0.0, ribbon)
    pen.ellipse(0.43, 0.2, 0.57, 0.32, ribbon)
    return pen.done()


def turned(points, cx, cy, degrees):
    """The points turned round (cx, cy), clockwise on the picture."""
    a = math.radians(degrees)
    return [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a), cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a))
            for x, y in points]


INK = rgb(0.25, 0.27, 0.32)
WHITE = (255, 255, 255, 255)


# What each room treats, drawn whole on its own picture; the room's icon puts it on a disc of
# the room's colour so that rooms can be told apart even where the symbol is small.
def tooth():
    pen = Pen()
    pen.polygon([(0.26, 0.3), (0.36, 0.18), (0.5, 0.24), (0.64, 0.18), (0.74, 0.3), (0.76, 0.46), (0.68, 0.6),
                 (0.64, 0.84), (0.56, 0.86), (0.53, 0.66), (0.5, 0.62), (0.47, 0.66), (0.44, 0.86), (0.36, 0.84),
                 (0.32, 0.6), (0.24, 0.46)], WHITE, edge=INK)
    pen.arc(0.32, 0.26, 0.56, 0.5, 200, 260, rgb(0.7, 0.85, 0.95), 0.03)  # the shine
    return pen.done()


def syringe():
    pen, steel, fluid = Pen(), rgb(0.8, 0.82, 0.86), rgb(0.4, 0.75, 0.95)
    c = 0.5
    def part(x0, y0, x1, y1, fill):
        pen.polygon(turned([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c, c, -45), fill, edge=INK)
    pen.stroke(turned([(0.82, 0.5), (0.97, 0.5)], c, c, -45), INK, 0.02)  # the needle
    part(0.06, 0.42, 0.12, 0.58, steel)  # the thumb rest
    part(0.12, 0.47, 0.3, 0.53, steel)  # the plunger
    part(0.3, 0.4, 0.78, 0.6, WHITE)  # the barrel
    part(0.52, 0.42, 0.76, 0.58, fluid)
    part(0.78, 0.46, 0.84, 0.54, steel)
    for x in (0.4, 0.48, 0.56, 0.64):
        pen.stroke(turned([(x, 0.4), (x, 0.47)], c, c, -45), INK, 0.015)
    return pen.done()


def xray():
    pen, film, bone = Pen(), rgb(0.15, 0.22, 0.35), rgb(0.9, 0.95, 1.0)
    pen.rounded(0.14, 0.08, 0.86, 0.92, 0.05, film, edge=INK)
    pen.stroke([(0.5, 0.16), (0.5, 0.84)], bone, 0.045)  # the spine
    for i in range(4):  # the ribs
        y = 0.26 + i * 0.13
        pen.arc(0.24, y - 0.02, 0.5, y + 0.16, 200, 320, bone, 0.03)
        pen.arc(0.5, y - 0.02, 0.76, y + 0.16, 220, 340, bone, 0.03)
    return pen.done()


def heart(fill=rgb(0.9, 0.2, 0.3)):
    pen = Pen()
    points = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((0.5 + x * 0.026, 0.46 - y * 0.026))
    pen.polygon(points, fill)
    pen.stroke([(0.14, 0.5), (0.36, 0.5), (0.42, 0.36), (0.5, 0.66), (0.58, 0.42), (0.62, 0.5), (0.86, 0.5)], WHITE, 0.04)
    return pen.done()


def eye():
    pen, iris = Pen(), rgb(0.25, 0.55, 0.85)
    top = [(0.06 + 0.88 * i / 20, 0.5 - 0.3 * math.sin(math.pi * i / 20)) for i in range(21)]
    bottom = [(0.94 - 0.88 * i / 20, 0.5 + 0.26 * math.sin(math.pi * i / 20)) for i in range(1, 20)]
    pen.polygon(top + bottom, WHITE, edge=INK)
    pen.ellipse(0.32, 0.3, 0.68, 0.66, iris, edge=INK)
    pen.ellipse(0.42, 0.4, 0.58, 0.56, rgb(0.1, 0.1, 0.15))
    pen.ellipse(0.52, 0.36, 0.6, 0.44, WHITE, edge=WHITE)
    return pen.done()


def dumbbell():
    pen, weight, bar = Pen(), rgb(0.3, 0.35, 0.45), rgb(0.78, 0.8, 0.84)
    pen.rounded(0.2, 0.46, 0.8, 0.54, 0.02, bar, edge=INK)
    for x0 in (0.08, 0.76):
        pen.rounded(x0, 0.28, x0 + 0.16, 0.72, 0.04, weight, edge=INK)
    for x0 in (0.22, 0.68):
        pen.rounded(x0, 0.34, x0 + 0.1, 0.66, 0.03, lighter(weight, 0.3), edge=INK)
    return pen.done()


def ct_scanner():
    pen, shell = Pen(), rgb(0.88, 0.9, 0.93)
    pen.rounded(0.1, 0.84, 0.9, 0.9, 0.02, rgb(0.55, 0.6, 0.68), edge=INK)  # the floor stand
    pen.ellipse(0.06, 0.1, 0.7, 0.82, shell, edge=INK)
    pen.ellipse(0.2, 0.24, 0.56, 0.68, rgb(0.2, 0.25, 0.35), edge=INK)  # the tunnel
    pen.rounded(0.3, 0.5, 0.96, 0.6, 0.02, rgb(0.3, 0.7, 0.9), edge=INK)  # the table sliding in
    pen.rounded(0.7, 0.6, 0.8, 0.84, 0.01, shell, edge=INK)
    return pen.done()


def thermometer():
    pen, red = Pen(), rgb(0.9, 0.2, 0.25)
    pen.rounded(0.4, 0.06, 0.6, 0.76, 0.1, WHITE, edge=INK)
    pen.ellipse(0.32, 0.66, 0.68, 0.96, red, edge=INK)
    pen.rounded(0.46, 0.3, 0.54, 0.74, 0.04, red, edge=red)
    for i in range(5):
        y = 0.16 + i * 0.1
        pen.stroke([(0.6, y), (0.7 if i % 2 == 0 else 0.66, y)], INK, 0.02)
    return pen.done()


def cream_tube():
    pen, tube, cap = Pen(), rgb(0.95, 0.95, 0.97), rgb(0.9, 0.5, 0.3)
    c = 0.5
    pen.polygon(turned([(0.2, 0.3), (0.62, 0.36), (0.62, 0.64), (0.2, 0.7)], c, c, -30), tube, edge=INK)
    pen.polygon(turned([(0.16, 0.28), (0.24, 0.28), (0.24, 0.72), (0.16, 0.72)], c, c, -30), tube, edge=INK)  # the crimp
    pen.polygon(turned([(0.62, 0.42), (0.8, 0.42), (0.8, 0.58), (0.62, 0.58)], c, c, -30), cap, edge=INK)
    pen.polygon(turned([(0.3, 0.44), (0.5, 0.46), (0.5, 0.54), (0.3, 0.56)], c, c, -30), cap, edge=cap)  # the label
    pen.polygon([(0.8, 0.58), (0.88, 0.74), (0.86, 0.82), (0.8, 0.85), (0.74, 0.82), (0.72, 0.74)], WHITE, edge=INK)
    return pen.done()


def siren():
    pen, red, glow = Pen(), rgb(0.92, 0.15, 0.15), rgb(1.0, 0.8, 0.2)
    for x0, y0, x1, y1 in ((0.5, 0.04, 0.5, 0.16), (0.14, 0.18, 0.24, 0.26), (0.86, 0.18, 0.76, 0.26),
                           (0.04, 0.46, 0.16, 0.46), (0.96, 0.46, 0.84, 0.46)):  # the flashes
        pen.stroke([(x0, y0), (x1, y1)], glow, 0.05)
    pen.d.chord(pen.box(0.24, 0.24, 0.76, 0.84), 180, 360, fill=red, outline=INK, width=pen.line)
    pen.rounded(0.2, 0.54, 0.8, 0.64, 0.02, red, edge=INK)
    pen.rounded(0.14, 0.64, 0.86, 0.8, 0.03, rgb(0.4, 0.42, 0.48), edge=INK)  # the base
    pen.arc(0.32, 0.32, 0.6, 0.6, 200, 260, WHITE, 0.035)
    return pen.done()


def baby_bottle():
    pen, milk = Pen(), rgb(1.0, 0.98, 0.9)
    pen.polygon([(0.44, 0.2), (0.47, 0.06), (0.53, 0.06), (0.56, 0.2)], rgb(0.95, 0.75, 0.45), edge=INK)  # the teat
    pen.rounded(0.34, 0.18, 0.66, 0.28, 0.03, rgb(0.45, 0.7, 0.95), edge=INK)  # the ring
    pen.rounded(0.3, 0.28, 0.7, 0.94, 0.08, WHITE, edge=INK)
    pen.rounded(0.32, 0.5, 0.68, 0.92, 0.07, milk, edge=milk)
    for y in (0.44, 0.56, 0.68, 0.8):
        pen.stroke([(0.3, y), (0.4, y)], INK, 0.018)
    return pen.done()


def magnet():
    pen, red, steel = Pen(), rgb(0.88, 0.2, 0.22), rgb(0.82, 0.84, 0.88)
    pen.arc(0.14, 0.12, 0.86, 0.84, 0, 180, INK, 0.24)
    pen.arc(0.155, 0.135, 0.845, 0.825, 0, 180, red, 0.21)
    pen.rounded(0.14, 0.3, 0.38, 0.5, 0.0, red, edge=INK)
    pen.rounded(0.62, 0.3, 0.86, 0.5, 0.0, red, edge=INK)
    pen.rounded(0.14, 0.12, 0.38, 0.3, 0.0, steel, edge=INK)  # the poles
    pen.rounded(0.62, 0.12, 0.86, 0.3, 0.0, steel, edge=INK)
    return pen.done()


def brain():
    pen, pink = Pen(), rgb(0.95, 0.6, 0.7)
    pen.ellipse(0.08, 0.2, 0.56, 0.8, pink)
    pen.ellipse(0.44, 0.2, 0.92, 0.8, pink)
    pen.d.rectangle(pen.box(0.3, 0.24, 0.7, 0.76), fill=pink)
    pen.stroke([(0.5, 0.24), (0.5, 0.78)], darker(pink), 0.02)
    fold = darker(pink, 0.7)
    for box, start, end in (((0.16, 0.3, 0.4, 0.5), 180, 330), ((0.2, 0.5, 0.44, 0.72), 20, 200),
                            ((0.58, 0.28, 0.82, 0.5), 210, 360), ((0.56, 0.5, 0.8, 0.72), 340, 160)):
        pen.arc(*box, start, end, fold, 0.025)
    return pen.done()


def scalpel():
    pen, steel, grip = Pen(), rgb(0.85, 0.87, 0.9), rgb(0.3, 0.6, 0.45)
    c = 0.5
    pen.polygon(turned([(0.0, 0.44), (0.56, 0.44), (0.56, 0.56), (0.0, 0.56)], c, c, -40), grip, edge=INK)
    pen.polygon(turned([(0.56, 0.46), (0.64, 0.46), (0.64, 0.54), (0.56, 0.54)], c, c, -40), steel, edge=INK)
    pen.polygon(turned([(0.64, 0.46), (0.82, 0.4), (1.0, 0.5), (0.64, 0.56)], c, c, -40), steel, edge=INK)  # the blade
    for x in (0.12, 0.22, 0.32, 0.42):
        pen.stroke(turned([(x, 0.46), (x, 0.54)], c, c, -40), darker(grip), 0.02)
    return pen.done()


# The upgrades' effects.
def coins_up():
    pen, gold, green = Pen(), rgb(1.0, 0.78, 0.2), rgb(0.2, 0.7, 0.3)
    for i in range(4):
        y = 0.78 - i * 0.12
        pen.ellipse(0.1, y - 0.08, 0.56, y + 0.08, gold, edge=INK)
    pen.polygon([(0.74, 0.12), (0.94, 0.36), (0.8, 0.36), (0.8, 0.86), (0.68, 0.86), (0.68, 0.36), (0.54, 0.36)],
                green, edge=INK)
    return pen.done()


def stopwatch():
    pen, face = Pen(), rgb(0.97, 0.97, 0.97)
    pen.rounded(0.42, 0.04, 0.58, 0.14, 0.02, rgb(0.5, 0.55, 0.62), edge=INK)
    pen.stroke([(0.78, 0.2), (0.86, 0.12)], INK, 0.05)
    pen.ellipse(0.12, 0.14, 0.88, 0.9, rgb(0.3, 0.55, 0.9), edge=INK)
    pen.ellipse(0.2, 0.22, 0.8, 0.82, face, edge=INK)
    pen.d.pieslice(pen.box(0.26, 0.28, 0.74, 0.76), 270, 30, fill=rgb(1.0, 0.75, 0.3))
    pen.stroke([(0.5, 0.52), (0.5, 0.3)], INK, 0.04)
    pen.stroke([(0.5, 0.52), (0.66, 0.62)], INK, 0.04)
    return pen.done()


def chair():
    pen, seat, legs = Pen(), rgb(0.3, 0.6, 0.85), rgb(0.45, 0.45, 0.5)
    for x in (0.24, 0.7):
        pen.rounded(x, 0.6, x + 0.06, 0.94, 0.01, legs, edge=INK)
    pen.rounded(0.22, 0.08, 0.78, 0.52, 0.08, seat, edge=INK)  # the back
    pen.rounded(0.14, 0.5, 0.86, 0.66, 0.05, lighter(seat, 0.25), edge=INK)
    return pen.done()


def person_plus():
    pen, shirt, green = Pen(), rgb(0.3, 0.7, 0.62), rgb(0.2, 0.7, 0.3)
    pen.d.chord(pen.box(0.06, 0.5, 0.7, 1.2), 180, 360, fill=shirt, outline=INK, width=pen.line)
    pen.ellipse(0.2, 0.14, 0.56, 0.5, rgb(0.96, 0.8, 0.69), edge=INK)
    pen.rounded(0.72, 0.16, 0.82, 0.5, 0.02, green, edge=INK)
    pen.rounded(0.6, 0.28, 0.94, 0.38, 0.02, green, edge=INK)
    pen.rounded(0.73, 0.17, 0.81, 0.49, 0.0, green, edge=green)
    return pen.done()


def sneaker():
    pen, shoe = Pen(), rgb(0.95, 0.45, 0.25)
    for y, x0 in ((0.42, 0.04), (0.54, 0.0), (0.66, 0.06)):  # the speed lines
        pen.stroke([(x0, y), (x0 + 0.16, y)], INK, 0.03)
    pen.polygon([(0.3, 0.34), (0.5, 0.3), (0.62, 0.46), (0.9, 0.56), (0.94, 0.72), (0.26, 0.72)], shoe, edge=INK)
    pen.rounded(0.22, 0.7, 0.96, 0.8, 0.03, WHITE, edge=INK)  # the sole
    for x in (0.48, 0.56, 0.64):  # the laces
        pen.stroke([(x, 0.42 + (x - 0.48)), (x + 0.06, 0.38 + (x - 0.48))], WHITE, 0.025)
    return pen.done()


def chart_up():
    pen, bars, arrow = Pen(), rgb(0.4, 0.5, 0.9), rgb(0.2, 0.7, 0.3)
    for i, top in enumerate((0.7, 0.56, 0.4)):
        x = 0.14 + i * 0.26
        pen.rounded(x, top, x + 0.18, 0.9, 0.02, bars, edge=INK)
    pen.stroke([(0.12, 0.56), (0.4, 0.36), (0.56, 0.44), (0.82, 0.18)], arrow, 0.05)
    pen.polygon([(0.88, 0.1), (0.86, 0.3), (0.68, 0.16)], arrow, edge=INK)
    return pen.done()


def on_disc(symbol, colour, size, inset=0.17):
    """A symbol on a disc of a light shade of `colour`, ringed in a darker one."""
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SCALE
    d.ellipse((s * 0.02, s * 0.02, s * 0.98, s * 0.98), fill=lighter(colour, 0.5), outline=darker(colour, 0.8),
              width=int(s * 0.05))
    inner = int(s * (1 - 2 * inset))
    img.alpha_composite(symbol.resize((inner, inner), Image.LANCZOS), (int(s * inset), int(s * inset)))
    return finish(img, size, size)


ROOMS = {  # the room's sprite, what it treats, the colour its badge has always had
    "location1_checkup": (stethoscope, (0.3, 0.7, 0.9)), "location1_vaccines": (syringe, (0.9, 0.5, 0.3)),
    "location1_xray": (xray, (0.5, 0.8, 0.4)), "location1_dental": (tooth, (0.8, 0.4, 0.8)),
    "location2_triage": (thermometer, (0.3, 0.7, 0.9)), "location2_cardio": (heart, (0.95, 0.8, 0.3)),
    "location2_eyecare": (eye, (0.5, 0.8, 0.4)), "location2_physio": (dumbbell, (0.9, 0.5, 0.3)),
    "location2_scan": (ct_scanner, (0.8, 0.4, 0.8)), "location3_emergency": (siren, (0.3, 0.7, 0.9)),
    "location3_derma": (cream_tube, (0.9, 0.5, 0.3)), "location3_maternity": (baby_bottle, (0.95, 0.8, 0.3)),
    "location3_mri": (magnet, (0.5, 0.8, 0.4)), "location3_neuro": (brain, (0.4, 0.5, 0.9)),
    "location3_surgery": (scalpel, (0.8, 0.4, 0.8)),
}

UPGRADES = {  # by effect: takings, treatment time, customers, assistants, walking speed, all takings
    "type1": (coins_up, (0.3, 0.7, 0.9)), "type2": (stopwatch, (0.9, 0.5, 0.3)), "type3": (chair, (0.5, 0.8, 0.4)),
    "type4": (person_plus, (0.8, 0.4, 0.8)), "type5": (sneaker, (0.95, 0.8, 0.3)), "type6": (chart_up, (0.4, 0.5, 0.9)),
}


# The location cards' pictures: each clinic in its own setting, on a rounded square of sky.
SKY, GRASS = rgb(0.7, 0.86, 0.96), rgb(0.45, 0.75, 0.4)


def scene():
    pen = Pen()
    pen.rounded(0.02, 0.02, 0.98, 0.98, 0.08, SKY, edge=rgb(0.45, 0.6, 0.75))
    return pen


def windows(pen, x0, y0, columns, rows, w, h, gap, glass=rgb(0.6, 0.8, 0.95)):
    for i in range(columns):
        for j in range(rows):
            x, y = x0 + i * (w + gap), y0 + j * (h + gap)
            pen.rounded(x, y, x + w, y + h, 0.005, glass, edge=INK)


def red_cross(pen, cx, cy, r, colour=rgb(0.9, 0.15, 0.2)):
    pen.rounded(cx - r, cy - r, cx + r, cy + r, r * 0.3, WHITE, edge=INK)
    pen.d.rectangle(pen.box(cx - r * 0.25, cy - r * 0.7, cx + r * 0.25, cy + r * 0.7), fill=colour)
    pen.d.rectangle(pen.box(cx - r * 0.7, cy - r * 0.25, cx + r * 0.7, cy + r * 0.25), fill=colour)


def maple_street():
    pen, wall, roof = scene(), rgb(0.98, 0.92, 0.8), rgb(0.7, 0.3, 0.22)
    pen.rounded(0.02, 0.72, 0.98, 0.98, 0.08, GRASS, edge=rgb(0.45, 0.6, 0.75))
    pen.rounded(0.02, 0.72, 0.98, 0.8, 0.0, GRASS, edge=GRASS)
    pen.rounded(0.72, 0.5, 0.78, 0.8, 0.01, rgb(0.5, 0.32, 0.2), edge=INK)  # the maple
    pen.ellipse(0.6, 0.2, 0.92, 0.56, rgb(0.9, 0.4, 0.15))
    pen.ellipse(0.66, 0.26, 0.8, 0.4, rgb(0.95, 0.55, 0.2), edge=rgb(0.95, 0.55, 0.2))
    pen.rounded(0.1, 0.46, 0.62, 0.8, 0.0, wall, edge=INK)
    pen.polygon([(0.06, 0.48), (0.36, 0.24), (0.66, 0.48)], roof, edge=INK)
    red_cross(pen, 0.36, 0.39, 0.06)
    pen.rounded(0.3, 0.6, 0.42, 0.8, 0.01, rgb(0.35, 0.55, 0.8), edge=INK)  # the door
    windows(pen, 0.15, 0.54, 1, 1, 0.1, 0.1, 0)
    windows(pen, 0.47, 0.54, 1, 1, 0.1, 0.1, 0)
    return pen.done()


def riverside():
    pen, wall, water = scene(), rgb(0.85, 0.93, 0.92), rgb(0.3, 0.55, 0.85)
    pen.rounded(0.02, 0.64, 0.98, 0.78, 0.0, GRASS, edge=GRASS)
    pen.rounded(0.02, 0.76, 0.98, 0.98, 0.08, water, edge=rgb(0.45, 0.6, 0.75))
    pen.rounded(0.02, 0.76, 0.98, 0.84, 0.0, water, edge=water)
    for y in (0.82, 0.9):  # the river's waves
        for x in (0.1, 0.36, 0.62):
            pen.arc(x, y - 0.03, x + 0.14, y + 0.03, 200, 340, lighter(water, 0.5), 0.018)
    pen.rounded(0.08, 0.3, 0.92, 0.72, 0.01, wall, edge=INK)
    pen.rounded(0.06, 0.26, 0.94, 0.32, 0.01, rgb(0.25, 0.6, 0.55), edge=INK)  # the roof edge
    windows(pen, 0.13, 0.38, 6, 2, 0.09, 0.1, 0.038)
    pen.rounded(0.44, 0.6, 0.56, 0.72, 0.01, rgb(0.35, 0.55, 0.8), edge=INK)
    pen.stroke([(0.5, 0.26), (0.5, 0.2)], INK, 0.025)  # the sign's post on the roof
    red_cross(pen, 0.5, 0.14, 0.07, colour=rgb(0.2, 0.65, 0.35))
    return pen.done()


def summit_tower():
    pen, glass, frame = scene(), rgb(0.45, 0.65, 0.9), rgb(0.85, 0.88, 0.92)
    rock = rgb(0.6, 0.62, 0.7)
    for peak, foot in (((0.18, 0.3), (-0.2, 0.56)), ((0.82, 0.24), (0.56, 1.1))):  # the summits either side
        (px, py), (left, right) = peak, foot
        pen.polygon([(max(0.03, left), 0.82), (px, py), (min(0.97, right), 0.82)], rock, edge=INK)
        pen.polygon([(px - 0.07, py + 0.1), (px, py), (px + 0.07, py + 0.1), (px + 0.02, py + 0.08), (px - 0.02, py + 0.11)],
                    WHITE, edge=INK)
    pen.rounded(0.02, 0.8, 0.98, 0.98, 0.08, GRASS, edge=rgb(0.45, 0.6, 0.75))
    pen.rounded(0.02, 0.8, 0.98, 0.86, 0.0, GRASS, edge=GRASS)
    pen.rounded(0.3, 0.12, 0.7, 0.88, 0.01, frame, edge=INK)
    windows(pen, 0.34, 0.27, 4, 7, 0.07, 0.055, 0.023, glass=glass)
    pen.rounded(0.44, 0.76, 0.56, 0.88, 0.01, rgb(0.35, 0.55, 0.8), edge=INK)
    pen.rounded(0.26, 0.07, 0.74, 0.13, 0.01, rgb(0.4, 0.42, 0.5), edge=INK)  # the helipad
    for line in (((0.46, 0.085), (0.46, 0.115)), ((0.54, 0.085), (0.54, 0.115)), ((0.46, 0.1), (0.54, 0.1))):
        pen.stroke(list(line), WHITE, 0.012)
    red_cross(pen, 0.5, 0.195, 0.045)
    return pen.done()


LOCATIONS = {"location1": maple_street, "location2": riverside, "location3": summit_tower}


# The gift a reminder brings: money, or a spell of the doubled profit.
def cash():
    pen, note, dark = Pen(), rgb(0.45, 0.75, 0.4), rgb(0.25, 0.55, 0.3)
    for i in range(3):
        y = 0.5 - i * 0.1
        pen.rounded(0.08 + i * 0.04, y, 0.78 + i * 0.04, y + 0.3, 0.03, note, edge=INK)
        pen.ellipse(0.35 + i * 0.04, y + 0.07, 0.51 + i * 0.04, y + 0.23, lighter(note, 0.4), edge=dark)
    pen.rounded(0.34, 0.28, 0.44, 0.82, 0.01, rgb(0.95, 0.85, 0.4), edge=INK)  # the band round the notes
    for x, y in ((0.62, 0.7), (0.78, 0.76), (0.7, 0.62)):
        pen.ellipse(x - 0.1, y - 0.1, x + 0.1, y + 0.1, rgb(1.0, 0.78, 0.2), edge=INK)
        pen.ellipse(x - 0.05, y - 0.05, x + 0.05, y + 0.05, rgb(1.0, 0.88, 0.45), edge=darker(rgb(1.0, 0.78, 0.2)))
    return pen.done()


def boost():
    pen, orange = Pen(), rgb(0.95, 0.55, 0.2)
    pen.ellipse(0.06, 0.06, 0.9, 0.9, orange, edge=INK)
    pen.ellipse(0.14, 0.14, 0.82, 0.82, lighter(orange, 0.25), edge=darker(orange, 0.8))
    pen.polygon([(0.54, 0.16), (0.28, 0.52), (0.46, 0.52), (0.38, 0.8), (0.66, 0.42), (0.48, 0.42)],
                rgb(1.0, 0.95, 0.4), edge=INK)  # the bolt
    pen.ellipse(0.62, 0.62, 0.96, 0.96, WHITE, edge=INK)  # and the clock it runs on
    pen.stroke([(0.79, 0.79), (0.79, 0.68)], INK, 0.03)
    pen.stroke([(0.79, 0.79), (0.87, 0.79)], INK, 0.03)
    return pen.done()


def switch(on):
    """A settings switch, a square like its button: a tick on green when on, a cross on grey when off."""
    pen = Pen(160)
    fill = rgb(0.25, 0.65, 0.35) if on else rgb(0.62, 0.62, 0.64)
    pen.line = int(pen.s * 0.03)
    pen.rounded(0.04, 0.04, 0.96, 0.96, 0.18, fill, edge=darker(fill, 0.7))
    if on:
        pen.stroke([(0.26, 0.52), (0.43, 0.7), (0.76, 0.32)], WHITE, 0.11)
    else:
        pen.stroke([(0.3, 0.3), (0.7, 0.7)], WHITE, 0.1)
        pen.stroke([(0.7, 0.3), (0.3, 0.7)], WHITE, 0.1)
    return pen.done()


def tick():
    """A white tick, for an image to tint."""
    pen = Pen(128)
    pen.stroke([(0.14, 0.52), (0.4, 0.78), (0.88, 0.22)], WHITE, 0.16)
    return pen.done()


def speech_bubble():
    """A white bubble with its tail down at the speaker; a grey edge keeps it apart from a light floor."""
    pen, edge = Pen(128), rgb(0.55, 0.58, 0.64)
    pen.line = int(pen.s * 0.03)
    pen.polygon([(0.38, 0.8), (0.5, 0.99), (0.62, 0.8)], WHITE, edge=edge)
    pen.rounded(0.02, 0.02, 0.98, 0.86, 0.2, WHITE, edge=edge)
    pen.d.rectangle(pen.box(0.4, 0.78, 0.6, 0.86 - 0.032), fill=WHITE)  # where the tail joins the body
    return pen.done()


def silhouette(draw):
    """An item's picture as a white shape, for the wardrobe's tabs to tint."""
    img = draw()
    alpha = img.split()[3]
    white = Image.new("RGBA", img.size, (255, 255, 255, 0))
    white.putalpha(alpha)
    return white


ITEMS = {
    "head_cap": cap, "head_headband": headband, "head_beret": beret, "head_mirror": head_mirror,
    "head_crown": crown, "body_scrubs": scrubs, "body_apron": apron, "body_labcoat": labcoat,
    "body_tracksuit": tracksuit, "body_tuxedo": tuxedo, "misc_badge": badge, "misc_clipboard": clipboard,
    "misc_stethoscope": stethoscope, "misc_skates": skates, "misc_wand": wand,
}


def main():
    c, g = coin(), gem()
    save("money", c)
    save("money_grey", grey(c))
    save("diamond", g)
    save("diamond_grey", grey(g))
    save("time", clock())
    save("button", rounded(256, 96, (255, 255, 255, 255), (200, 200, 205, 255), 24))
    save("button_green", rounded(256, 96, (110, 200, 90, 255), (60, 140, 60, 255), 24))
    save("button_grey", rounded(256, 96, (190, 190, 190, 255), (140, 140, 140, 255), 24))
    save("panel", rounded(512, 512, (246, 245, 240, 255), (205, 200, 190, 255), 40))
    save("sparkle", sparkle())
    save("disc", disc())
    for name, draw in ITEMS.items():
        save(name, draw(), folder="items")
    save("box_normal", gift_box(rgb(0.62, 0.44, 0.26), rgb(0.9, 0.25, 0.3)))
    save("box_gold", gift_box(rgb(1.0, 0.78, 0.2), rgb(0.7, 0.15, 0.45)))
    save("tab_head", silhouette(cap))
    save("tab_body", silhouette(scrubs))
    save("tab_misc", silhouette(badge))
    for name, (draw, colour) in ROOMS.items():
        save(name, on_disc(draw(), rgb(*colour), 128), folder="rooms")
    for name, (draw, colour) in UPGRADES.items():
        save(name, on_disc(draw(), rgb(*colour), 128, inset=0.19), folder="upgrades")
    for name, draw in LOCATIONS.items():
        save(name, draw(), folder="locations")
    save("gift_cash", cash())
    save("gift_boost", boost())
    save("switch_on", switch(True))
    save("switch_off", switch(False))
    save("tick", tick())
    save("speech_bubble", speech_bubble())


if __name__ == "__main__":
    main()
