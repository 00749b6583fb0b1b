#!/usr/bin/env python3
"""Tests of the built manual against the built module, as a user would check what it says.

- Each transfer graph is what the module does: steady tones rendered through it with `vst3host render` at the
  setting the graph states come out where the graph puts them; below the threshold the expander and the gate lie
  under the untouched line and the compressor and the limiter on it, above it the other way round.
- The libraries it lists are the ones the Linux module links (its NEEDED entries), no more and no fewer.
- Every frequency the side-chain section advises lies within the range of the filter's centre frequency.

    test_manual.py --manual MANUAL.html --host VST3HOST --bundle BUNDLE --module MODULE.so --readelf READELF
Ends with "manual: N passed, N failed".
"""
import argparse
import array
import html
import math
import re
import struct
import sys
import tempfile
import traceback
from pathlib import Path

from checks import expect, run

RATE = 48000


def write_tone(path, rms_db, seconds, hz=220.0):
    """A steady sine from the first sample, as mono 32-bit float WAV."""
    amplitude = math.sqrt(2) * 10 ** (rms_db / 20)
    data = array.array("f", (amplitude * math.sin(2 * math.pi * hz * i / RATE) for i in range(int(seconds * RATE))))
    if sys.byteorder == "big":
        data.byteswap()
    fmt = struct.pack("<HHIIHH", 3, 1, RATE, RATE * 4, 4, 32)
    body = b"WAVEfmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data) * 4)
    Path(path).write_bytes(b"RIFF" + struct.pack("<I", len(body) + len(data) * 4) + body + data.tobytes())


def rms_db_of_wav(path, from_seconds):
    """RMS level (dB) of the first channel of a float WAV from a time to its end."""
    raw = Path(path).read_bytes()
    position, channels = 12, 1
    while position + 8 <= len(raw):
        chunk, size = raw[position:position + 4], struct.unpack_from("<I", raw, position + 4)[0]
        if chunk == b"fmt ":
            expect(struct.unpack_from("<H", raw, position + 8)[0] == 3, f"{path} is not float")
            channels = struct.unpack_from("<H", raw, position + 10)[0]
        if chunk == b"data":
            data = array.array("f", raw[position + 8:position + 8 + size])
            if sys.byteorder == "big":
                data.byteswap()
            samples = data[int(from_seconds * RATE) * channels::channels]
            return 10 * math.log10(sum(x * x for x in samples) / len(samples) + 1e-30)
        position += 8 + size + (size & 1)
    raise AssertionError(f"no audio in {path}")


def transfer_graphs(manual):
    """Per processor: its settings and the drawn curve as (input dB, output dB), from the SVG's own scale."""
    graphs = {}
    for match in re.finditer(r'<svg class="curve"(?P<head>[^>]*)>(?P<body>.*?)</svg>', manual, re.DOTALL):
        head, body = match.group("head"), match.group("body")
        kind = re.search(r'data-processor="([^"]+)"', head).group(1)
        settings = html.unescape(re.search(r'data-settings="([^"]+)"', head).group(1)).split(";")
        low, high = (float(v) for v in re.search(r'data-range="([^"]+)"', head).group(1).split())
        width = float(re.search(r'<rect [^>]*width="([\d.]+)"[^>]*class="plot"', body).group(1))
        height = float(re.search(r'<rect [^>]*height="([\d.]+)"[^>]*class="plot"', body).group(1))
        points = re.search(r'<polyline points="([^"]+)" class="gain"', body).group(1).split()
        curve = []
        for text in points:
            x, y = (float(v) for v in text.split(","))
            curve.append((low + x / width * (high - low), low + (height - y) / height * (high - low)))
        graphs[kind] = (settings, curve, low, high)
    return graphs


def curve_at(curve, level):
    """The drawn output level at an input level, between the drawn points."""
    for (x0, y0), (x1, y1) in zip(curve, curve[1:]):
        if x0 <= level <= x1:
            return y0 + (y1 - y0) * (level - x0) / (x1 - x0)
    raise AssertionError(f"the curve does not reach {level} dB")


class Manual:
    def __init__(self, arguments):
        self.manual = Path(arguments.manual).read_text(encoding="utf-8")
        self.host = arguments.host
        self.bundle = arguments.bundle
        self.module = arguments.module
        self.readelf = arguments.readelf

    def test_transfer_graphs_are_what_the_module_does_to_steady_tones(self):
        graphs = transfer_graphs(self.manual)
        expect(sorted(graphs) == ["COMP", "EXPAND", "GATE", "LIMIT"], f"the graphs: {sorted(graphs)}")
        with tempfile.TemporaryDirectory(prefix="vornik-manual-test-") as work:
            for kind, (settings, curve, low, high) in graphs.items():
                threshold = float(next(s for s in settings if s.startswith("Threshold=")).split("=")[1])
                # Below the knee, inside it, and above it; a tone at full scale, whose peaks reach 0 dBFS.
                for level in (threshold - 25.5, threshold - 13.0, threshold - 1.5, threshold + 8.0, -3.0):
                    tone, rendered = Path(work) / f"{level}.wav", Path(work) / f"{kind}-{level}.wav"
                    write_tone(tone, level, 1.5)
                    command = [self.host, "render", self.bundle, "--in", str(tone), "--out", str(rendered)]
                    for setting in settings + [f"Processor={kind}"]:
                        command += ["--set", setting]
                    run(command)
                    # After the attack; the graph's frame cuts what lies outside it.
                    measured = min(max(rms_db_of_wav(rendered, 1.0), low), high)
                    drawn = curve_at(curve, level)
                    expect(abs(drawn - measured) < 0.3,
                           f"{kind}: a tone at {level} dB comes out at {measured:.2f} dB, the graph says {drawn:.2f}")
                # Which side of the untouched line each kind acts on.
                below, above = curve_at(curve, threshold - 10.0), curve_at(curve, threshold + 10.0)
                if kind in ("EXPAND", "GATE"):
                    expect(below < threshold - 10.0 - 3.0 and abs(above - (threshold + 10.0)) < 0.1,
                           f"{kind} should turn down what lies under the threshold: {below:.2f}, {above:.2f}")
                else:
                    expect(abs(below - (threshold - 10.0)) < 0.1 and above < threshold + 10.0 - 3.0,
                           f"{kind} should turn down what lies over the threshold: {below:.2f}, {above:.2f}")

    def test_library_list_is_what_the_module_links(self):
        dynamic = run([self.readelf, "-d", self.module])
        needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic))
        expect("libpng16.so.16" in needed, f"the module links {sorted(needed)}")
        paragraph = re.search(r'<p id="libraries">(.*?)</p>', self.manual, re.DOTALL)
        expect(paragraph, "the manual has no list of libraries")
        listed = re.findall(r"<code>([^<]+)</code>", paragraph.group(1))
        expect(sorted(listed) == sorted(needed),
               f"the manual lists {sorted(listed)}, the module links {sorted(needed)}")

    def test_side_chain_advice_stays_within_the_filter_range(self):
        info = run([self.host, "info", self.bundle])
        match = re.search(r'"CriticalFreq"\s+units "Hz".*range "([^"]+)" \.\. "([^"]+)"', info)
        expect(match, "the module has no CriticalFreq range")
        low, high = float(match.group(1)), float(match.group(2))
        section = re.search(r'<h2 id="sidechain">(.*?)<h2', self.manual, re.DOTALL).group(1)
        advised = []
        frequency = r"(\d+(?:\.\d+)?)(?:\s+to\s+(\d+(?:\.\d+)?))?(?:&nbsp;|\s)(k?Hz)"
        for first, second, unit in re.findall(frequency, section):
            scale = 1000.0 if unit == "kHz" else 1.0
            advised += [float(n) * scale for n in (first, second) if n]
        expect(advised, "the side-chain section names no frequency")
        outside = [f for f in advised if not low <= f <= high]
        expect(not outside, f"the filter's centre runs from {low:g} to {high:g} Hz; the manual advises {outside}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manual", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--bundle", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--readelf", required=True)
    suite = Manual(parser.parse_args())
    counts = {"passed": 0, "failed": 0}
    for name in sorted(n for n in dir(suite) if n.startswith("test_")):
        try:
            getattr(suite, name)()
            counts["passed"] += 1
            print(f"PASS {name}")
        except Exception:
            counts["failed"] += 1
            print(f"FAIL {name}\n{traceback.format_exc()}")
    print(f"manual: {counts['passed']} passed, {counts['failed']} failed")
    return 1 if counts["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
