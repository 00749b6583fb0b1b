#!/usr/bin/env python3
"""Writes the user manual as one HTML file, with every picture inside it.

Everything a user reads about a parameter (its name, range, default and unit) comes from the built module as
`vst3host info` reports it, and the pictures of the pages are drawn from the built editor, so the manual never
disagrees with the build it comes with. The markers on each picture sit where the UI description places the
controls, named by the parameter each one is bound to.

The graphs of the four kinds of dynamics are what the built module does to steady tones, rendered through it
with `vst3host render`, and the libraries a Linux user needs are the ones the module links.

    make_manual.py --version V --info INFO.txt --uidesc PluginGUI.uidesc --pages DIR --host VST3HOST
                   --bundle BUNDLE --needed NEEDED.txt --out MANUAL.html

DIR holds <page>.jpg for each page at 100 % (gui-render, then JPEG); NEEDED.txt is `readelf -d` of the Linux module.
The output depends on nothing else: the same inputs give the same bytes.
"""
import argparse
import array
import base64
import html
import math
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

PAGES = ["Main", "Filter", "Options", "About"]

# What each control does, by parameter id; the names, ranges and defaults beside these come from the module.
ABOUT_PARAMETER = {
    0: "Gain applied to the detector's input only: raise it to make a quiet signal cross the threshold "
       "sooner, without changing what you hear.",
    1: "The level above which the compressor and limiter act, and below which the expander and gate act.",
    2: "How fast the pedal reacts once the signal crosses the threshold. Short attacks catch the pick's "
       "transient; longer ones let it through and squeeze what follows.",
    3: "How fast the pedal lets go once the signal falls back. Long releases sustain notes smoothly; short "
       "ones pump.",
    4: "How strongly the level is changed beyond the threshold. Compressor: 4 means that above the "
       "threshold 4 dB more at the input give 1 dB more at the output. Expander: every dB below the threshold "
       "takes away another 1 - 1/ratio dB (0.75 dB at 4). The limiter and the gate work at an infinite "
       "ratio and ignore it.",
    5: "Make-up gain after the dynamics, to bring the compressed signal back to the level of the bypassed one.",
    6: "Width of the soft knee around the threshold: 0 dB is a hard corner, wider knees bend in gently.",
    7: "The kind of dynamics: compressor, limiter, downward expander or gate (see above).",
    8: "How the attack and release times are read. Digital: the detector covers 99 % of a change in the "
       "stated time. Analog: the time is an RC time constant (63 % of the change), as in analog pedals, so "
       "the same setting reacts several times slower.",
    9: "The foot switch: SWITCH ON engages the effect, SWITCH OFF passes the signal as it came. The lamp shows "
       "which.",
    10: "Centre frequency of the band-pass filter on the detector.",
    11: "Quality (sharpness) of the detector's band-pass filter: low values pass a wide band.",
    12: "Turns the band-pass filter on the detector on or off.",
    13: "Where the detector listens: Internal (the input itself) or SideChain (the side-chain input).",
    14: "Which channel of a stereo input is processed; the result goes to both outputs.",
    15: "The gain-reduction meter (read-only): the needle shows how far the pedal turns the signal down.",
    39: "The page the editor shows.",
    17: "Parallel compression: how much of the processed signal the output holds beside the dry input. At "
        "100 % you hear the effect alone; lower, the untouched pick attack comes back under the compressed "
        "sustain (50 % is an even mix). The meter still shows the compressor's own reduction.",
    131077: "The editor's size, from 65 % (Tiny) to 150 % (Giant); saved with the project. A host's display "
            "scale multiplies it.",
}


def parse_info(text):
    """The parameters `vst3host info` lists: id, title, units, default text, flags and range or entries."""
    parameters = []
    line_pattern = re.compile(
        r'^\s+id (?P<id>\d+)\s+"(?P<title>[^"]*)"\s+units "(?P<units>[^"]*)"\s+default (?P<norm>\S+) '
        r'\((?P<default>[^)]*)\)\s+steps (?P<steps>\d+)\s+unit \S+\s+flags (?P<flags>\S+)\s+'
        r'(?:range "(?P<low>[^"]*)" \.\. "(?P<high>[^"]*)"|values (?P<values>.*))$')
    version = None
    for line in text.splitlines():
        class_match = re.match(r'^Class \d+\s+".*"\s+category "Audio Module Class".*\bversion (\S+)', line)
        if class_match:
            version = class_match.group(1)
        match = line_pattern.match(line)
        if not match:
            continue
        entry = match.groupdict()
        entry["id"] = int(entry["id"])
        entry["flags"] = entry["flags"].split(",")
        entry["values"] = re.findall(r'"([^"]*)"', entry["values"]) if entry["values"] else None
        parameters.append(entry)
    if not parameters:
        raise SystemExit("make_manual: no parameters in the module's information")
    return parameters, version


def marker_anchor(view_class, x, y, width, height):
    """Where a control's number goes: on a knob; beside a menu, which it would hide; on the meter's corner,
    clear of the needle; on the foot switch's button, near the lower edge of its large area."""
    if view_class == "COptionMenu" or view_class == "CSegmentButton":
        return x + width + 16, y + height / 2
    if view_class == "CVuMeter":
        return x + width, y
    if view_class == "COnOffButton" and height > 100:
        return x + width / 2, y + height - 30
    return x + width / 2, y + height / 2


def control_positions(uidesc_path):
    """For each page, its controls in reading order: (control-tag number, anchor x, anchor y) in the page's
    pixels. A knob and its value field are one control; a parameter shown twice has two."""
    root = ElementTree.parse(uidesc_path).getroot()
    tags = {tag.get("name"): int(tag.get("tag")) for tag in root.iter("control-tag")}
    labels = {}
    templates = {template.get("name"): template for template in root.iter("template")}

    def pair(text):
        first, second = (float(part) for part in text.split(","))
        return first, second

    def walk(element, x0, y0, found):
        for view in element.findall("view"):
            x, y = pair(view.get("origin", "0, 0"))
            width, height = pair(view.get("size", "0, 0"))
            tag = view.get("control-tag")
            if tag in tags and tags[tag] not in labels:
                label = label_beside(element, y + height / 2)
                if label:
                    labels[tags[tag]] = label
            if tag in tags:
                found.append([tags[tag], view.get("class"), x0 + x, y0 + y, width, height])
            if view.get("template") in templates:
                walk(templates[view.get("template")], x0 + x, y0 + y, found)
            walk(view, x0 + x, y0 + y, found)

    def label_beside(container, middle):
        """The text printed by a control: of the labels in its container, the one whose row is nearest its
        middle, if that lies within a knob's height."""
        rows = []
        for view in container.findall("view"):
            if view.get("class") == "CTextLabel" and view.get("title"):
                _, y = pair(view.get("origin", "0, 0"))
                _, height = pair(view.get("size", "0, 0"))
                rows.append((abs(y + height / 2 - middle), view.get("title")))
        distance, title = min(rows, default=(None, None))
        return title if distance is not None and distance <= 60 else None

    def touching(a, b):
        return (a[2] <= b[2] + b[4] + 4 and b[2] <= a[2] + a[4] + 4 and
                a[3] <= b[3] + b[5] + 4 and b[3] <= a[3] + a[5] + 4)

    pages = {}
    for page in PAGES:
        found = []
        walk(templates[page], 0.0, 0.0, found)
        controls = []
        for control in found:
            partner = next((c for c in controls if c[0] == control[0] and touching(c, control)), None)
            if partner is None:
                controls.append(control)
                continue
            # The value field joins its knob, which decides where the number goes: on the knob, also where
            # the field lies beside it rather than under it.
            if partner[1] == "CTextEdit":
                partner[1:] = control[1:]
        anchors = [(c[0], *marker_anchor(*c[1:])) for c in controls]
        pages[page] = sorted(anchors, key=lambda item: (item[2], item[1]))
    editor = templates["Editor"]
    size = pair(editor.get("size"))
    selector = None
    for view in editor.findall("view"):
        if view.get("class") == "CSegmentButton":
            selector = (tags.get(view.get("control-tag")),
                        marker_anchor("CSegmentButton", *pair(view.get("origin")), *pair(view.get("size"))))
    return pages, size, selector, labels


# The setting the graphs show, as `vst3host render --set` takes it; Processor is each graph's own.
CURVE_SETTINGS = {"CompOFFON": "SWITCH ON", "Threshold": "-20", "Ratio": "4", "Knee Width": "6",
                  "Attack Time": "20", "Release Time": "1000", "Time Constant": "Digital", "Output Gain": "0"}
# The graphs' axes (dB) and the tones: one step of a 440 Hz sine for every dB from -60 dB RMS up to full scale
# (-3 dB RMS, its peaks at 0 dBFS), each held long enough for the detector to settle, its output measured over
# the last part of the step.
CURVE_LOW_DB, CURVE_HIGH_DB = -60, 0
CURVE_TONES_DB = range(-60, -2)
CURVE_RATE, CURVE_TONE_HZ, CURVE_STEP_SECONDS, CURVE_MEASURED_SECONDS = 48000, 440.0, 0.5, 0.2


def signed(number):
    """A number as the manual prints it, with a true minus sign."""
    return f"{float(number):g}".replace("-", "&minus;")


def write_wav(path, rate, samples):
    """Mono 32-bit float WAV."""
    data = array.array("f", samples)
    if sys.byteorder == "big":
        data.byteswap()
    payload = data.tobytes()
    fmt = struct.pack("<HHIIHH", 3, 1, rate, rate * 4, 4, 32)
    body = b"WAVEfmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(payload)) + payload
    Path(path).write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)


def read_wav_first_channel(path):
    """The first channel of a 32-bit float WAV, as `vst3host render` writes it."""
    raw = Path(path).read_bytes()
    position, channels = 12, 1
    while position + 8 <= len(raw):
        chunk, size = raw[position:position + 4], struct.unpack_from("<I", raw, position + 4)[0]
        if chunk == b"fmt ":
            channels = struct.unpack_from("<H", raw, position + 10)[0]
        if chunk == b"data":
            data = array.array("f", raw[position + 8:position + 8 + size])
            if sys.byteorder == "big":
                data.byteswap()
            return data[::channels]
        position += 8 + size + (size & 1)
    raise SystemExit(f"make_manual: no audio in {path}")


def level_db(samples):
    power = sum(x * x for x in samples) / len(samples)
    return 10 * math.log10(power) if power > 0 else -200.0


def measure_transfer_curves(host, bundle, kinds):
    """For each kind (a Processor entry), (input dB RMS, output dB RMS) of steady tones through the module."""
    step = int(CURVE_STEP_SECONDS * CURVE_RATE)
    measured = int(CURVE_MEASURED_SECONDS * CURVE_RATE)
    tones = []
    for index, level in enumerate(CURVE_TONES_DB):
        amplitude = math.sqrt(2) * 10 ** (level / 20)
        tones += [amplitude * math.sin(2 * math.pi * CURVE_TONE_HZ * (index * step + i) / CURVE_RATE)
                  for i in range(step)]
    curves = {}
    with tempfile.TemporaryDirectory(prefix="vornik-manual-") as work:
        tones_path = Path(work) / "tones.wav"
        write_wav(tones_path, CURVE_RATE, tones)
        tones = read_wav_first_channel(tones_path)
        for kind in kinds:
            out_path = Path(work) / f"tones-{kind}.wav"
            command = [host, "render", bundle, "--in", str(tones_path), "--out", str(out_path)]
            for name, value in list(CURVE_SETTINGS.items()) + [("Processor", kind)]:
                command += ["--set", f"{name}={value}"]
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                raise SystemExit(f"make_manual: vst3host render failed for {kind}:\n{result.stderr}")
            output = read_wav_first_channel(out_path)
            curves[kind] = [(level_db(tones[end - measured:end]), level_db(output[end - measured:end]))
                            for end in range(step, len(tones) + 1, step)]
    return curves


def transfer_curve_svg(kind, title, points):
    """Output level over input level (dB RMS) of one kind of dynamics, as measured."""
    size, low, high = 150, float(CURVE_LOW_DB), float(CURVE_HIGH_DB)
    threshold = float(CURVE_SETTINGS["Threshold"])

    def point(level_in, level_out):
        x = (level_in - low) / (high - low) * size
        y = size - (min(max(level_out, low), high) - low) / (high - low) * size
        return f"{x:.2f},{y:.2f}"

    curve = " ".join(point(level_in, level_out) for level_in, level_out in points)
    unity = f"{point(low, low)} {point(high, high)}"
    tx = (threshold - low) / (high - low) * size
    settings = ";".join(f"{name}={value}" for name, value in CURVE_SETTINGS.items())
    return (f'<svg class="curve" viewBox="-24 -6 {size + 30} {size + 30}" role="img" data-processor="{kind}" '
            f'data-settings="{html.escape(settings)}" data-range="{low:g} {high:g}" '
            f'aria-label="{title}: output level over input level">'
            f'<rect x="0" y="0" width="{size}" height="{size}" class="plot"/>'
            f'<line x1="{tx:.1f}" y1="0" x2="{tx:.1f}" y2="{size}" class="threshold"/>'
            f'<polyline points="{unity}" class="unity"/>'
            f'<polyline points="{curve}" class="gain"/>'
            f'<text x="{size / 2}" y="{size + 18}" class="axis">input (dB)</text>'
            f'<text x="-10" y="{size / 2}" class="axis" transform="rotate(-90 -10 {size / 2})">output</text>'
            f'<text x="{tx + 3:.1f}" y="12" class="axis small">threshold</text>'
            f'<text x="0" y="{size + 9}" class="axis tick">{signed(low)}</text>'
            f'<text x="{size}" y="{size + 9}" class="axis tick">{signed(high)}</text>'
            f'<text x="-2" y="{size}" class="axis tick end">{signed(low)}</text>'
            f'<text x="-2" y="5" class="axis tick end">{signed(high)}</text>'
            f'</svg>')


# The libraries every Linux system has, named apart from the ones a user may have to install.
RUNTIME_LIBRARIES = ("libc.so", "libm.so", "libstdc++.so", "libgcc_s.so", "libpthread.so", "libdl.so", "ld-linux")
LIBRARY_NAMES = {"libcairo": "cairo", "libpng16": "libpng", "libpugixml": "pugixml", "libX11": "X11"}


def needed_libraries(readelf_text):
    """The Linux module's NEEDED entries from `readelf -d`: (the libraries to have, the C and C++ runtime)."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", readelf_text)
    if not needed:
        raise SystemExit("make_manual: the module's dynamic section names no library")
    runtime = sorted(name for name in needed if name.startswith(RUNTIME_LIBRARIES))
    others = sorted((name for name in needed if name not in runtime), key=str.lower)
    return others, runtime


def describe_libraries(readelf_text):
    others, runtime = needed_libraries(readelf_text)

    def named(soname):
        name = LIBRARY_NAMES.get(soname.split(".so")[0])
        return f"{html.escape(name)} (<code>{html.escape(soname)}</code>)" if name else \
            f"<code>{html.escape(soname)}</code>"

    listed = ", ".join(named(soname) for soname in others)
    base = ", ".join(f"<code>{html.escape(soname)}</code>" for soname in runtime)
    return (f'<p id="libraries">The plug-in needs these libraries: {listed}; and the C and C++ runtime every Linux '
            f'system has ({base}). The Debian package brings them along; with the tarball, install them from '
            f'your distribution.</p>')


def image_data(path):
    return "data:image/jpeg;base64," + base64.b64encode(Path(path).read_bytes()).decode("ascii")


def describe_value(parameter):
    units = f"&nbsp;{html.escape(parameter['units'])}" if parameter["units"] else ""
    if parameter["values"]:
        return ", ".join(html.escape(value) for value in parameter["values"])
    return f"{html.escape(parameter['low'])} to {html.escape(parameter['high'])}{units}"


def name_on_pedal(parameter, labels):
    """A control as the pedal prints it, with the parameter's name in the host where that differs."""
    title = html.escape(parameter["title"])
    label = labels.get(parameter["id"])
    if not label or label == parameter["title"]:
        return f"<b>{title}</b>"
    return f"<b>{html.escape(label)}</b> (<i>{title}</i> in the host)"


def page_figure(page, picture, controls, editor_size, selector, by_id, labels):
    width, height = editor_size
    markers, legend, numbers = [], [], {}

    def marker(number, x, y):
        markers.append(f'<span class="marker" style="left:{x / width * 100:.2f}%;top:{y / height * 100:.2f}%">'
                       f'{number}</span>')

    for tag, x, y in controls:
        parameter = by_id.get(tag)
        if parameter is None:
            continue
        if tag not in numbers:
            numbers[tag] = len(numbers) + 1
            legend.append(f'<li value="{numbers[tag]}">{name_on_pedal(parameter, labels)}: '
                          f'{html.escape(ABOUT_PARAMETER.get(tag, ""))}</li>')
        marker(numbers[tag], x, y)
    if selector and selector[0] in by_id:
        number = len(numbers) + 1
        marker(number, *selector[1])
        legend.append(f'<li value="{number}"><b>Page buttons</b>: Main, Filter, Options and About '
                      f'(the parameter "{html.escape(by_id[selector[0]]["title"])}").</li>')
    return (f'<figure class="page" id="page-{page.lower()}"><div class="shot">'
            f'<img src="{image_data(picture)}" alt="The {page} page of the editor" width="{int(width)}" '
            f'height="{int(height)}">{"".join(markers)}</div>'
            f'<figcaption>The {page} page</figcaption><ol class="legend">{"".join(legend)}</ol></figure>')


STYLE = """
:root { --ink: #2b2622; --cream: #f4ecd8; --accent: #b4432a; --muted: #6f655b; }
* { box-sizing: border-box; }
body { margin: 0; font: 16px/1.55 "DejaVu Sans", Verdana, sans-serif; color: var(--ink); background: #fbf8f1; }
header { background: var(--ink); color: var(--cream); padding: 2.2rem 1rem 1.6rem; text-align: center; }
header h1 { margin: 0; font-size: 2.4rem; letter-spacing: 0.06em; }
header p { margin: 0.3rem 0 0; color: #d8ccb4; }
nav { position: sticky; top: 0; background: #efe5cf; border-bottom: 1px solid #d9cbae; text-align: center;
      padding: 0.45rem; font-size: 0.92rem; z-index: 2; }
nav a { color: var(--ink); margin: 0 0.6rem; text-decoration: none; }
nav a:hover { color: var(--accent); }
main { max-width: 980px; margin: 0 auto; padding: 0 1.2rem 3rem; }
h2 { border-bottom: 3px solid var(--accent); padding-bottom: 0.2rem; margin-top: 2.6rem; }
h3 { margin-bottom: 0.3rem; }
.hero { display: flex; gap: 1.6rem; align-items: center; flex-wrap: wrap; margin-top: 1.6rem; }
.hero img { width: 340px; max-width: 100%; height: auto; border-radius: 8px; box-shadow: 0 4px 18px #0004; }
.hero div { flex: 1; min-width: 260px; }
.kinds { display: grid; grid-template-columns: repeat(auto-fit, minmax(210px, 1fr)); gap: 1rem; }
.kind { background: #fff; border: 1px solid #e3d8c2; border-radius: 8px; padding: 0.8rem; }
.kind h3 { margin-top: 0; color: var(--accent); }
.curve { width: 100%; max-width: 190px; display: block; margin: 0 auto; }
.curve .plot { fill: #fbf6ea; stroke: #cbbd9f; }
.curve .unity { stroke: #b7ab95; stroke-dasharray: 4 3; fill: none; }
.curve .threshold { stroke: #d7a99d; stroke-dasharray: 2 3; }
.curve .gain { stroke: var(--accent); stroke-width: 2.5; fill: none; }
.curve .axis { font-size: 10px; fill: var(--muted); text-anchor: middle; }
.curve .small { text-anchor: start; font-size: 9px; }
.curve .tick { font-size: 8px; }
.curve .end { text-anchor: end; }
figure.page { margin: 1.6rem 0; display: grid; grid-template-columns: minmax(0, 3fr) minmax(0, 2fr); gap: 1.2rem; }
figure.page figcaption { grid-column: 1 / -1; order: -1; font-weight: bold; font-size: 1.15rem; }
.shot { position: relative; align-self: start; }
.shot img { width: 100%; height: auto; display: block; border-radius: 6px; box-shadow: 0 3px 14px #0003; }
.marker { position: absolute; transform: translate(-50%, -50%); width: 1.7rem; height: 1.7rem; border-radius: 50%;
          background: var(--accent); color: #fff; font-weight: bold; font-size: 0.9rem; line-height: 1.7rem;
          text-align: center; border: 2px solid #fff; box-shadow: 0 1px 4px #0008; }
ol.legend { margin: 0; padding-left: 1.6rem; font-size: 0.93rem; }
ol.legend li { margin-bottom: 0.45rem; }
table { border-collapse: collapse; width: 100%; font-size: 0.92rem; }
th, td { text-align: left; padding: 0.4rem 0.55rem; border-bottom: 1px solid #e3d8c2; vertical-align: top; }
th { background: #efe5cf; }
tr:nth-child(even) td { background: #fdfaf3; }
code, kbd { font-family: "DejaVu Sans Mono", monospace; font-size: 0.88em; background: #efe8da; padding: 0 0.25em;
            border-radius: 3px; }
pre { background: #2b2622; color: #f4ecd8; padding: 0.8rem 1rem; border-radius: 6px; overflow-x: auto; }
pre code { background: none; color: inherit; }
.columns { display: grid; grid-template-columns: repeat(auto-fit, minmax(280px, 1fr)); gap: 1.2rem; }
.note { background: #fff6e0; border-left: 4px solid #e0b050; padding: 0.5rem 0.8rem; }
footer { text-align: center; color: var(--muted); font-size: 0.85rem; padding: 1.2rem; }
@media (max-width: 720px) { figure.page { grid-template-columns: 1fr; } }
"""


def build(arguments):
    info_text = Path(arguments.info).read_text(encoding="utf-8")
    parameters, module_version = parse_info(info_text)
    if module_version != arguments.version:
        raise SystemExit(f"make_manual: the module says version {module_version}, the build {arguments.version}")
    by_id = {parameter["id"]: parameter for parameter in parameters}
    aux = re.search(r'^Audio input\s+\d+\s+"([^"]*)"\s+aux\s+channels (\d+)', info_text, re.MULTILINE)
    if not aux:
        raise SystemExit("make_manual: the module has no side-chain input")
    side_chain, side_channels = html.escape(aux.group(1)), int(aux.group(2))
    pages, editor_size, selector, labels = control_positions(arguments.uidesc)
    pictures = Path(arguments.pages)
    version = html.escape(arguments.version)

    rows = []
    for parameter in parameters:
        if "hidden" in parameter["flags"] or "program-change" in parameter["flags"]:
            continue
        kinds = []
        if "automate" in parameter["flags"]:
            kinds.append("automatable")
        if "read-only" in parameter["flags"]:
            kinds.append("read-only")
        if "bypass" in parameter["flags"]:
            kinds.append("the host's bypass")
        about = ABOUT_PARAMETER.get(parameter["id"], "")
        if "bypass" in parameter["flags"]:
            about = "Bypass as the host shows it: the input passes unchanged."
        rows.append(
            f"<tr><td>{name_on_pedal(parameter, labels)}</td><td>{describe_value(parameter)}</td>"
            f"<td>{html.escape(parameter['default'])}</td><td>{html.escape(parameter['units']) or '–'}</td>"
            f"<td>{html.escape(', '.join(kinds)) or '–'}</td><td>{html.escape(about)}</td></tr>")
    presets = re.findall(r'^Program list \d+\s+"([^"]*)"\n((?:  \d+\s+".*"\n)+)', info_text, re.MULTILINE)
    preset_names = []
    for _, entries in presets:
        preset_names += re.findall(r'"(.*)"', entries)

    kinds = [
        ("COMP", "Compressor", "Above the threshold the level rises by 1 dB for every <i>ratio</i> dB "
         "more at the input: loud notes come down, quiet ones stay, sustain grows when you add make-up gain."),
        ("LIMIT", "Limiter", "A compressor with an infinite ratio: nothing passes above the threshold. "
         "Use it as a safety net for peaks."),
        ("EXPAND", "Expander", "Downward expansion: below the threshold every dB quieter at the input is "
         "turned down by another 1&nbsp;&minus;&nbsp;1/<i>ratio</i> dB, which lowers hum and string noise "
         "between notes without cutting them off."),
        ("GATE", "Gate", "The expander at an infinite ratio: below the threshold every dB quieter takes away "
         "one more, so the noise between phrases sinks fast while the notes above it stay untouched."),
    ]
    processor = by_id.get(7, {}).get("values") or []
    if sorted(processor) != sorted(kind for kind, _, _ in kinds):
        raise SystemExit(f"make_manual: the module's kinds of dynamics are {processor}")
    curves = measure_transfer_curves(arguments.host, arguments.bundle, [kind for kind, _, _ in kinds])
    kind_cards = "".join(
        f'<div class="kind"><h3>{title}</h3>{transfer_curve_svg(kind, title, curves[kind])}<p>{text}</p></div>'
        for kind, title, text in kinds)
    centre = by_id.get(10)
    if not centre or centre["units"] != "Hz":
        raise SystemExit("make_manual: the module has no side-chain filter frequency in Hz")
    centre_low, centre_high = (html.escape(centre[end].split(".")[0]) for end in ("low", "high"))
    curve_setting = (f"a threshold of {signed(CURVE_SETTINGS['Threshold'])}&nbsp;dB (the dotted line), ratio "
                     f"{CURVE_SETTINGS['Ratio']}, a {CURVE_SETTINGS['Knee Width']}&nbsp;dB knee, attack "
                     f"{CURVE_SETTINGS['Attack Time']}&nbsp;ms and release {CURVE_SETTINGS['Release Time']}&nbsp;ms")
    libraries = describe_libraries(Path(arguments.needed).read_text(encoding="utf-8"))
    figures = "".join(
        page_figure(page, pictures / f"{page}.jpg", pages[page], editor_size,
                    selector if page == "Main" else None, by_id, labels)
        for page in PAGES)

    document = f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>VornikV0010 {version}: user manual</title>
<style>{STYLE}</style>
</head>
<body>
<header><h1>VornikV0010</h1><p>Guitar compressor, limiter, expander and gate by Ombrel &middot; version {version}
&middot; VST&nbsp;3 for Windows and Linux</p></header>
<nav><a href="#pedal">The pedal</a><a href="#kinds">Four kinds</a><a href="#blend">Blend</a><a href="#pages">The editor</a>
<a href="#controls">Mouse and keys</a><a href="#parameters">Parameters</a><a href="#sidechain">Side chain</a>
<a href="#install">Install</a>
<a href="#hosts">Hosts</a></nav>
<main>
<section class="hero" id="pedal">
<img src="{image_data(pictures / 'Main.jpg')}" alt="The editor's Main page" width="{int(editor_size[0])}"
 height="{int(editor_size[1])}">
<div>
<h2>The pedal</h2>
<p>VornikV0010 is a dynamics pedal for guitar in a plug-in: it follows the level of your playing and turns it
down when it is too loud (compressor, limiter) or further down when it is too quiet (expander, gate). Its
detector measures the RMS level with either digital or analog time constants, a soft knee rounds the corner at
the threshold, and a band-pass filter can make the detector listen to part of the spectrum only, or to another
signal altogether through the side chain.</p>
<p>Step on the big foot switch to engage it; the lamp lights up and the needle shows how many decibels it
takes away. In stereo it processes one channel (Input Channel) and sends the result to both outputs.</p>
</div>
</section>

<h2 id="kinds">Compressor, limiter, expander, gate</h2>
<p>All four compare the detected level with the <b>threshold</b>: the compressor and the limiter turn down what
lies above it, the expander and the gate what lies below. Each graph shows what this plug-in does to steady
{CURVE_TONE_HZ:g}&nbsp;Hz tones from {signed(CURVE_TONES_DB[0])}&nbsp;dB to full scale, measured through it: the
output's RMS level over the input's, at {curve_setting}. The dashed line is the untouched signal: where a curve
runs below it, the pedal turns the signal down. The detector rises fast and falls slowly, so it reads a steady
tone above its RMS level, up to 3&nbsp;dB for a sine, and the curves bend that much before the threshold line.
Choose the kind under <b>Process Type</b> on the Options page.</p>
<div class="kinds">{kind_cards}</div>

<h2 id="blend">How to use Blend</h2>
<p>The small <b>Blend</b> knob between the knobs and the meter mixes the untouched input back in beside the
compressed signal: parallel compression. Squeeze hard with Threshold and Ratio, then turn Blend down, and the
pick attack comes through as you played it while the sustain comes up under it. Start around 50&nbsp;% and go
by ear; at 100&nbsp;% you hear the effect alone, at 0&nbsp;% the dry signal. The meter keeps showing the
compressor's own reduction, whatever the blend, so set the squeeze by the needle and the mix by ear.</p>

<h2 id="pages">The editor, page by page</h2>
<p>The buttons at the bottom switch between four pages. The foot switch, the lamp and the gain-reduction needle
are on every page. Click a number field under a knob to type a value; the GUI size on the Options page scales
the whole editor from 65&nbsp;% to 150&nbsp;%.</p>
{figures}

<h2 id="controls">Mouse, wheel and keys</h2>
<div class="columns">
<div><h3>Knobs</h3>
<p>Drag a knob up or to the right to turn it up, down or to the left to turn it down; hold <kbd>Shift</kbd>
while dragging for fine steps. The mouse wheel over a knob turns it too. <kbd>Ctrl</kbd>+click or a double
click returns it to its default.</p></div>
<div><h3>Menus and page buttons</h3>
<p>Click a menu to open its list. The wheel over a menu, or over the page buttons, steps one whole entry:
wheel down picks the next entry down the list (or the next page), wheel up the one above (or the page
before).</p></div>
<div><h3>Typing a value</h3>
<p>The number under each knob is a text field. A click selects its whole text, so that what you type replaces
it. It takes the keys of any text field: <kbd>Home</kbd>, <kbd>End</kbd>, the arrows, <kbd>Shift</kbd> to select,
<kbd>Ctrl</kbd> for whole words, <kbd>Ctrl</kbd>+<kbd>A</kbd> or a double click to select all.
<kbd>Return</kbd> or a click elsewhere sets the value; <kbd>Tab</kbd> sets it and moves to the page's next field,
<kbd>Shift</kbd>+<kbd>Tab</kbd> to the one before; <kbd>Escape</kbd> leaves it as it was.</p></div>
<div><h3>Your host's automation and menu</h3>
<p>Every change you make in the editor reaches your host as one gesture, so that Touch and Latch automation
and undo follow it: a knob from press to release, a burst of wheel notches (ending half a second after the
last one, or when the mouse leaves the knob), a switch, a page button, a menu choice or a typed value. A right
click on a control opens your host's menu for that parameter, where the host offers one (automation or MIDI
learn, for instance, in Cubase, Nuendo, Bitwig Studio, Reaper and Studio One).</p></div>
</div>

<h2 id="parameters">Every parameter</h2>
<p>As the plug-in reports them to your host. Where the label printed on the pedal differs from the name in the
host's automation lanes, the host's name follows in italics.</p>
<table><thead><tr><th>Parameter</th><th>Range</th><th>Default</th><th>Unit</th><th>Kind</th><th>What it does</th>
</tr></thead><tbody>{''.join(rows)}</tbody></table>
<p>Factory presets: {', '.join(html.escape(name) for name in preset_names) or 'none'}. Pick one from the
<b>Preset</b> menu beside the page buttons, on every page, or from your host's preset list: the menu shows the
preset you chose, with a star after its name once you have moved a control it sets (turn it back, or pick the
preset again, and the star goes). A preset leaves the editor's page and size alone. The settings, and which
preset they came from, are saved with your project.</p>

<h2 id="sidechain">The side chain</h2>
<p>The plug-in has a second input of {side_channels} channels, <b>{side_chain}</b>, the side chain. With <b>Signal Source</b> set to
<i>SideChain</i> (Options page) the detector listens to that input instead of the guitar: the guitar ducks
under a vocal, a kick drum pumps a rhythm part, a clean DI track drives the compression of an amp track.
Switch on the detector's band-pass filter (Filter page) to make it react to one region only; its centre runs
from {centre_low} to {centre_high}&nbsp;Hz. Around 80 to 150&nbsp;Hz the compressor follows the low strings
(or a kick drum on the side chain) and leaves the high notes alone; near the top of the range, 700 to
{centre_high}&nbsp;Hz with a high Q, it reacts more to the pick's attack and the treble strings than to the
bass.</p>
<div class="columns">
<div><h3>Reaper</h3><p>Give the guitar track four channels (Routing &rarr; Track channels: 4). On the source
track add a send to the guitar track from channels 1/2 to channels 3/4. In the plug-in's pin connector, connect
its inputs 3 and 4 ({side_chain}) to track channels 3 and 4.</p></div>
<div><h3>Ardour</h3><p>Double-click the plug-in, open <i>Pin Connections</i>, press <i>Add Sidechain
Input</i> and connect the source track's output (or a send) to the new side-chain port.</p></div>
<div><h3>Bitwig Studio</h3><p>The plug-in's device header shows a side-chain selector: pick the source
track there.</p></div>
<div><h3>Cubase and Nuendo</h3><p>Activate Side-Chain in the plug-in window's header and route the source
track's output or a send to the plug-in's side-chain input.</p></div>
</div>

<h2 id="install">Install and uninstall</h2>
<div class="columns">
<div><h3>Windows (64-bit)</h3>
<p>Run <code>VornikV0010-{version}-windows-x64-setup.exe</code>. It installs the plug-in to
<code>C:\\Program Files\\Common Files\\VST3\\VornikV0010.vst3</code>, where every Windows host looks, and
this manual to <code>C:\\Program Files\\Ombrel\\VornikV0010</code> (Start menu: Ombrel &rarr; VornikV0010
Manual). A newer version installs over an older one in place. For a silent install run it with <code>/S</code>.</p>
<p>To uninstall, open <i>Settings &rarr; Apps &amp; features</i> (or <i>Programs and Features</i>) and remove
"VornikV0010" by Ombrel; silently: <code>"C:\\Program Files\\Ombrel\\VornikV0010\\uninstall.exe" /S</code>.</p>
<p>Without the installer: unpack <code>VornikV0010-{version}-windows-x64.zip</code> and copy the folder
<code>VornikV0010.vst3</code> to <code>C:\\Program Files\\Common Files\\VST3</code>; delete it to uninstall.</p>
</div>
<div><h3>Linux (x86-64)</h3>
<p>Debian, Ubuntu and their relatives: <code>sudo apt install ./vornikv0010_{version}_amd64.deb</code> puts the
plug-in into <code>/usr/lib/vst3</code> for every user and this manual into
<code>/usr/share/doc/vornikv0010</code>. Uninstall with <code>sudo apt remove vornikv0010</code>.</p>
<p>Any other distribution: unpack <code>VornikV0010-{version}-linux-x86_64.tar.gz</code> and copy
<code>VornikV0010.vst3</code> to <code>~/.vst3</code> (for you) or <code>/usr/lib/vst3</code> (for everyone);
delete it to uninstall.</p>
{libraries}
</div>
</div>

<h2 id="hosts">What your host needs</h2>
<p>Any host that loads 64-bit VST&nbsp;3 effects. After installing, let it scan again (most do so at start) and
look for <b>VornikV0010</b> by Ombrel in the category <i>Fx &rsaquo; Guitar</i>.</p>
<table><thead><tr><th>Host</th><th>Where it looks for VST&nbsp;3</th></tr></thead><tbody>
<tr><td>Every host on Windows</td><td><code>C:\\Program Files\\Common Files\\VST3</code> (Cubase, Nuendo,
Studio One, Reaper, Bitwig, Ableton Live 11+, FL Studio and others; some also take extra folders in their
preferences)</td></tr>
<tr><td>Every host on Linux</td><td><code>~/.vst3</code>, <code>/usr/lib/vst3</code> and
<code>/usr/local/lib/vst3</code> (Ardour, Mixbus, Reaper, Bitwig, Qtractor, Carla and others)</td></tr>
<tr><td>Reaper</td><td>Options &rarr; Preferences &rarr; Plug-ins &rarr; VST: the VST 3 path list; press
<i>Re-scan</i> after installing.</td></tr>
<tr><td>Ardour and Mixbus</td><td>Window &rarr; Plugin Manager, or Preferences &rarr; Plugins &rarr; VST&nbsp;3:
<i>Scan for Plugins</i>.</td></tr>
<tr><td>Bitwig Studio</td><td>Settings &rarr; Locations &rarr; Plug-ins: the system folders are on by default.</td></tr>
<tr><td>Ableton Live (11 and later)</td><td>Settings &rarr; Plug-Ins: turn on <i>Use VST3 Plug-In System
Folders</i>.</td></tr>
</tbody></table>
<p class="note">The Linux packages carry only the Linux module and the Windows installer only the Windows one:
a host never finds a module it cannot load.</p>
</main>
<footer>VornikV0010 {version} &middot; Ombrel</footer>
</body>
</html>
"""
    Path(arguments.out).write_text(document, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description="Writes the user manual as one HTML file.")
    parser.add_argument("--version", required=True)
    parser.add_argument("--info", required=True)
    parser.add_argument("--uidesc", required=True)
    parser.add_argument("--pages", required=True)
    parser.add_argument("--host", required=True, help="vst3host, to render the graphs' tones")
    parser.add_argument("--bundle", required=True)
    parser.add_argument("--needed", required=True, help="readelf -d of the Linux module")
    parser.add_argument("--out", required=True)
    build(parser.parse_args())


if __name__ == "__main__":
    main()
