#!/usr/bin/python3
"""Synthesises the game's sound clips (a short looping tune and the effects) as 16-bit mono WAV
files into content/audio/clips/ and points each clip asset at its file, with its length. Run by
hand after a change; the clips are committed. Needs only the standard library."""
import json
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.join(os.path.dirname(__file__), "..", "content", "audio")


def tone(freq, seconds, volume=0.4, attack=0.01, decay=None, shape="sine"):
    n = int(RATE * seconds)
    decay = seconds if decay is None else decay
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-3.0 * t / decay)
        phase = 2 * math.pi * freq * t
        v = math.sin(phase) if shape == "sine" else (0.6 * math.sin(phase) + 0.4 * math.sin(2 * phase))
        out.append(volume * env * v)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def seq(*parts):
    out = []
    for p in parts:
        out += p
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def music():
    # Eight bars of a gentle arpeggio over a bass note, 8 s, ending where it began.
    notes = [261.6, 329.6, 392.0, 523.3]
    bass = [130.8, 110.0, 174.6, 196.0]
    out = []
    for bar in range(8):
        chord = [n * (1.0 if bar % 4 in (0, 3) else 0.8909) for n in notes]
        arp = seq(*[tone(chord[i % 4], 0.25, 0.18, decay=0.5, shape="soft") for i in range(4)])
        out += mix(arp, tone(bass[bar % 4], 1.0, 0.22, attack=0.05, decay=1.5))
    # A short fade at both ends keeps the loop seam quiet.
    fade = int(RATE * 0.02)
    for i in range(fade):
        out[i] *= i / fade
        out[-1 - i] *= i / fade
    return out


CLIPS = {
    "background_music": music,
    "button_click": lambda: tone(1200, 0.15, 0.35, attack=0.002, decay=0.05),
    "button_upgrade": lambda: seq(tone(660, 0.12, 0.3, decay=0.2), tone(990, 0.28, 0.3, decay=0.25)),
    "generator_unlock": lambda: seq(tone(523.3, 0.3, 0.3), tone(659.3, 0.3, 0.3), tone(784.0, 0.6, 0.3, decay=0.5)),
    "box_open": lambda: mix(seq(silence(0.1), tone(880, 1.5, 0.25, decay=0.8)), tone(220, 0.4, 0.3, decay=0.2)),
}


def write(name, samples):
    path = os.path.join(HERE, "clips", name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    return len(samples) / RATE


def main():
    os.makedirs(os.path.join(HERE, "clips"), exist_ok=True)
    for name, make in CLIPS.items():
        length = write(name, make())
        asset_path = os.path.join(HERE, name + ".json")
        with open(asset_path) as f:
            asset = json.load(f)
        asset["file"] = "audio/clips/" + name + ".wav"
        asset["length"] = round(length, 3)
        with open(asset_path, "w") as f:
            json.dump(asset, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
