#!/usr/bin/python3
"""Draws the interface sprites (currency icons and their greyed forms, buttons, panels, a
sparkle) into content/sprites/ui/ and a picture of every wardrobe item into
content/sprites/items/, each PNG beside its Sprite asset. Run by hand after a change; the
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
    def __init__(self):
        self.img = canvas(ITEM_SIZE, ITEM_SIZE)
        self.d = ImageDraw.Draw(self.img)
        self.s = ITEM_SIZE * SCALE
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
        return finish(self.img, ITEM_SIZE, ITEM_SIZE)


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


if __name__ == "__main__":
    main()
