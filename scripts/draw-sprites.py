#!/usr/bin/python3
"""Draws the interface sprites (currency icons and their greyed forms, buttons, panels, a
sparkle) as PNG files into content/sprites/ui/, beside their Sprite assets. Run by hand after a
change; the pictures are committed, so the build never needs Python."""
import json
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "sprites", "ui")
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


def save(name, img, colour=(1, 1, 1, 1)):
    img.save(os.path.join(OUT, name + ".png"))
    asset = {"type": "Sprite", "name": name, "file": "sprites/ui/" + name + ".png",
             "colour": list(colour), "size": [img.width, img.height]}
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(asset, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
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


if __name__ == "__main__":
    main()
