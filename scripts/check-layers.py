#!/usr/bin/env python3
"""Fails when a source file includes a layer it must not know.

The layers, lowest first: the kernel knows nothing; the compressor knows the kernel; the shell knows the
compressor, the kernel and our SDK layer; the editor knows everything below it, the GUI units and the toolkit.
The toolkit's library knows no platform and nothing of the plug-in; each toolkit platform knows the library
(and the cairo drawing back end where it draws with cairo). Neither the kernel nor the toolkit includes the
other, and only the VST 3 layers include VST 3 SDK headers.

Each #include is resolved the way the compiler would find it (beside the including file, then in the project's
include roots); what it resolves to, or for third-party headers the family its path names, decides the layer.

Usage: check-layers.py [--root DIR]   (DIR defaults to the repository holding this script)
"""
import argparse
import os
import re
import sys

# Layer of a file: the longest matching folder prefix (relative to the root, "/"-separated).
LAYER_FOLDERS = {
    "project_source/source/pluginkernel/gui/": "gui",
    "project_source/source/pluginkernel/": "kernel",
    "project_source/source/": "compressor",
    "project_source/vst3/sdk/": "vst3sdk",
    "project_source/vst3/shell/": "shell",
    "project_source/vst3/editor/": "editor",
    "project_source/vst3/": "module",
    "project_source/resources/": "resources",
    "toolkit/lib/": "toolkit",
    "toolkit/platform/cairo/": "toolkit-cairo",
    "toolkit/platform/offscreen/": "toolkit-offscreen",
    "toolkit/platform/x11/": "toolkit-x11",
    "toolkit/platform/win32/": "toolkit-win32",
    "toolkit/tools/": "toolkit-tools",
    "host/": "host",
}

TOOLKIT_PLATFORMS = {"toolkit-cairo", "toolkit-offscreen", "toolkit-x11", "toolkit-win32"}
PLUGIN_LAYERS = {"kernel", "compressor", "gui", "vst3sdk", "shell", "editor", "module"}

# What each layer may include besides itself: project layers and third-party families.
ALLOWED = {
    "kernel": set(),
    "compressor": {"kernel"},
    "gui": {"kernel", "toolkit"},
    "vst3sdk": {"sdk", "windows"},
    "shell": {"vst3sdk", "compressor", "kernel", "sdk"},
    "editor": {"shell", "vst3sdk", "compressor", "kernel", "gui", "toolkit", "sdk", "windows"}
    | TOOLKIT_PLATFORMS,
    "module": PLUGIN_LAYERS | {"resources", "toolkit", "sdk", "windows"} | TOOLKIT_PLATFORMS,
    "resources": {"cairo"},
    "toolkit": set(),
    "toolkit-cairo": {"toolkit", "cairo"},
    "toolkit-offscreen": {"toolkit", "toolkit-cairo", "cairo"},
    "toolkit-x11": {"toolkit", "toolkit-cairo", "cairo", "x11"},
    "toolkit-win32": {"toolkit", "windows"},
    "toolkit-tools": {"toolkit", "cairo"} | TOOLKIT_PLATFORMS,
    "host": {"sdk", "cairo", "x11", "windows"},
}

# Third-party header families, by the start of the include path.
FAMILIES = [
    (("pluginterfaces/", "base/source/", "base/thread/", "public.sdk/"), "sdk"),
    (("cairo",), "cairo"),
    (("X11/", "xcb/"), "x11"),
    (("windows.h", "windowsx.h", "winuser.h", "d2d1", "dwrite", "wincodec", "shobjidl", "shellscalingapi",
      "objbase.h", "combaseapi.h", "wrl/", "mmsystem.h", "mmreg.h", "xmllite.h", "shlwapi.h", "imm.h"),
     "windows"),
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(relative_path):
    best = None
    for folder, layer in LAYER_FOLDERS.items():
        if relative_path.startswith(folder) and (best is None or len(folder) > len(best[0])):
            best = (folder, layer)
    if best is None:
        return None
    folder, layer = best
    # The compressor and the module are the files directly in their folder, not every folder below.
    if layer in ("compressor", "module") and "/" in relative_path[len(folder):]:
        return None
    return layer


def include_roots(root):
    roots = {os.path.join(root, folder) for folder in LAYER_FOLDERS}
    roots.add(os.path.join(root, "toolkit"))
    return sorted(roots)


def resolve(root, roots, including_file, included):
    candidates = [os.path.join(os.path.dirname(including_file), included)]
    candidates += [os.path.join(r, included) for r in roots]
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.relpath(os.path.normpath(candidate), root).replace(os.sep, "/")
    return None


def family_of(included):
    for prefixes, family in FAMILIES:
        if included.startswith(prefixes):
            return family
    return None


def check(root):
    roots = include_roots(root)
    problems = []
    for top in ("project_source", "toolkit", "host"):
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                layer = layer_of(relative)
                if layer is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(2)
                        target = resolve(root, roots, path, included)
                        used = layer_of(target) if target else family_of(included)
                        if used is None or used == layer or used in ALLOWED[layer]:
                            continue
                        problems.append(f"{relative}:{number}: the {layer} layer includes {included} "
                                        f"({used})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--root", default=default_root)
    problems = check(parser.parse_args().root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} wrong-way include(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
