#!/usr/bin/env python3
"""Tests of the release artefacts in dist/ (scripts/package.sh --test), taken as a user takes them.

- The one version: the module's factory (vst3host info), moduleinfo.json, the Windows module's and the
  installer's VERSIONINFO, the Debian package's control and every file name say CMake's project version.
- The tarball, the zip and the Debian package hold exactly their platform's bundle (one module, stripped,
  with the resources), the manual and the licence (the Debian package's copyright file); the package
  declares what the module links and lintian finds no error.
- The Debian package installs where Linux hosts look and `vst3host info` loads it there; removing it removes
  it. This one only as root (CI); otherwise it says it skipped.
- The Windows installer under Wine in a fresh prefix, with its own home and the menu builder off (nothing
  outside the temporary folders changes): an older version first, then this one over it in place, each
  refused, changing nothing, while a host (vst3host.exe editor) has the installed module loaded and done once
  the host has closed; the module where Windows hosts look loads in vst3host.exe; the uninstaller refuses in
  the same way and then leaves no file and no registration behind. The installer and the uninstaller wear
  the pedal's icon, and the registration points at it.

    test_packages.py --dist dist --build build --version 0.0.1.0 [--win-build build-win]
Ends with "packages: N passed, N failed, N skipped".
"""
import argparse
import contextlib
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import traceback
import zipfile
from pathlib import Path

from checks import expect, run

REPO = Path(__file__).resolve().parents[2]
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VornikV0010"
INSTALL_FOLDER = r"C:\Program Files\Ombrel\VornikV0010"
UNINSTALLER = INSTALL_FOLDER + r"\uninstall.exe"
INSTALLED_BUNDLE = r"C:\Program Files\Common Files\VST3\VornikV0010.vst3"
# The exit code of an installer or uninstaller that found the module in use and changed nothing.
IN_USE = 32


class Skip(Exception):
    pass


def start_xvfb():
    """An Xvfb server on a free display: (its process, the display's name)."""
    for n in range(150, 250):
        if Path(f"/tmp/.X11-unix/X{n}").exists() or Path(f"/tmp/.X{n}-lock").exists():
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if Path(f"/tmp/.X11-unix/X{n}").exists():
                return xvfb, f":{n}"
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
        stop_xvfb(xvfb)
    raise AssertionError("Xvfb did not start on any display from :150 to :249")


def stop_xvfb(xvfb):
    """Ends Xvfb so that it removes its socket and lock file."""
    xvfb.terminate()
    try:
        xvfb.wait(timeout=10)
    except subprocess.TimeoutExpired:
        xvfb.kill()
        xvfb.wait()


class WinePrefix:
    """A fresh Wine prefix in a temporary folder, with a home of its own there and Wine's menu builder off, so
    that nothing outside that folder changes; an Xvfb display for the host's editor. Programs run in it are
    waited for themselves (a host may stay open meanwhile); wait_for_all() waits for every one."""

    def __init__(self, host_tool):
        self.wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
        self.wineserver = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
        missing = [tool for tool in ("makensis", "Xvfb", "xdotool") if not shutil.which(tool)]
        if not Path(self.wine).exists() or missing:
            raise AssertionError("wine64, makensis, Xvfb and xdotool are needed (scripts/install-deps.sh)")
        self.host_tool = host_tool

    def __enter__(self):
        self.root = Path(tempfile.mkdtemp(prefix="vornik-wine-"))
        self.home = self.root / "home"
        self.scratch = self.root / "scratch"
        self.home.mkdir()
        self.scratch.mkdir()
        self.drive = self.root / "prefix/drive_c"
        self.xvfb, display = start_xvfb()
        self.environment = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        self.environment.update(WINEPREFIX=str(self.root / "prefix"), HOME=str(self.home), WINEDEBUG="-all",
                                WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d", DISPLAY=display)
        try:
            self.run("wineboot", "-i")
            self.clean_files = set(self.state()["files"])
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exception):
        subprocess.run([self.wineserver, "-k"], env=self.environment, stderr=subprocess.DEVNULL)
        stop_xvfb(self.xvfb)
        shutil.rmtree(self.root, ignore_errors=True)

    def run(self, program, *arguments):
        """Runs a program and waits for it alone. Its output goes through files: a pipe would also wait for
        whatever it leaves running (the uninstaller's copy, Wine's services)."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run([self.wine, str(program), *map(str, arguments)], env=self.environment,
                                  stdout=out, stderr=err, timeout=600).returncode
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(program, code, out.read().decode(errors="replace"),
                                               err.read().decode(errors="replace"))

    def run_batch(self, command_line):
        """Runs a command line word for word, as cmd.exe reads it: the uninstaller takes `_?=` only unquoted."""
        batch = self.scratch / "run.bat"
        batch.write_text(f"@{command_line}\r\n@exit /b %errorlevel%\r\n")
        return self.run("cmd", "/c", "Z:" + str(batch).replace("/", "\\"))

    def wait_for_all(self):
        subprocess.run([self.wineserver, "-w"], env=self.environment)

    def registration(self):
        """The uninstall entry's values; empty when there is none."""
        result = self.run("reg", "query", UNINSTALL_KEY)
        if result.returncode != 0:
            return {}
        return dict(re.findall(r"^\s+(\S+)\s+REG_\w+\s+(.*?)\s*$", result.stdout, re.MULTILINE))

    def state(self):
        """Every file outside Windows' own and the temporary ones, with its SHA-256, and the registration."""
        files = {}
        for path in self.drive.rglob("*"):
            relative = path.relative_to(self.drive)
            if path.is_file() and relative.parts[0] != "windows" and "Temp" not in relative.parts:
                files[str(relative)] = hashlib.sha256(path.read_bytes()).hexdigest()
        return {"files": files, "registration": self.registration()}

    @contextlib.contextmanager
    def host_holding_the_module(self):
        """vst3host.exe editor with the installed bundle open, as a host with the plug-in in its session."""
        host = subprocess.Popen([self.wine, str(self.host_tool), "editor", INSTALLED_BUNDLE], env=self.environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 120
            while subprocess.run(["xdotool", "search", "--name", "^vst3host - VornikV0010"], env=self.environment,
                                 capture_output=True).returncode != 0:
                expect(host.poll() is None and time.monotonic() < deadline, "the host did not open the editor")
                time.sleep(0.2)
            yield
        finally:
            host.kill()
            host.wait()


def pe_resources(data, kind):
    """The resources of one type (16 VERSIONINFO, 3 icon images) in a PE file: {id: bytes}, the first language."""
    header = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", data, header + 6)
    table = header + 24 + optional_size
    for i in range(sections):
        name, _, address, raw_size, raw_pointer = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            break
    else:
        raise AssertionError("no resource section")

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, raw_pointer + offset + 12)
        for n in range(named + numbered):
            ident, target = struct.unpack_from("<II", data, raw_pointer + offset + 16 + 8 * n)
            yield ident, target & 0x7FFFFFFF

    found = {}
    for ident, names in entries(0):
        if ident == kind:
            for name, languages in entries(names):
                leaf = next(entries(languages))[1]
                rva, size = struct.unpack_from("<II", data, raw_pointer + leaf)
                found[name] = data[raw_pointer + rva - address:raw_pointer + rva - address + size]
    return found


def pe_version_info(data):
    """FileVersion numbers and the StringFileInfo strings of a PE file's VERSIONINFO resource."""
    blocks = list(pe_resources(data, 16).values())
    expect(blocks, "no version resource")
    block = blocks[0]
    fixed = block.index(struct.pack("<I", 0xFEEF04BD))
    ms, ls = struct.unpack_from("<II", block, fixed + 8)
    strings = {}
    for key in ("CompanyName", "ProductName", "FileVersion", "ProductVersion", "FileDescription"):
        at = block.find((key + "\0").encode("utf-16-le"))
        if at < 0:
            continue
        start = at + 2 * (len(key) + 1)
        start += (-start) % 4
        end = start
        while block[end:end + 2] != b"\0\0":
            end += 2
        strings[key] = block[start:end].decode("utf-16-le")
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}", strings


def ico_images(data):
    """The images of an ICO file: [(width, bits per pixel, bytes)], 0 standing for 256 pixels."""
    count = struct.unpack_from("<HHH", data, 0)[2]
    images = []
    for n in range(count):
        width, _, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * n)
        images.append((width, bits, data[offset:offset + size]))
    return images


def bmp_size(data):
    """Width, height and bits per pixel of a Windows bitmap file."""
    expect(data[:2] == b"BM", "not a bitmap")
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    return width, height, bits


def copyright_words():
    """The words of the Debian package's copyright line and licence, which every artefact's licence carries."""
    text = (REPO / "packaging/debian/copyright").read_text()
    holder = re.search(r"^Copyright: (.*)$", text, re.MULTILINE).group(1)
    licence = re.search(r"^License: .*\n((?: .*\n?)+)", text, re.MULTILINE).group(1)
    lines = [line.strip() for line in licence.splitlines() if line.strip() != "."]
    return " ".join((holder + " " + " ".join(lines)).split())


def expect_licence(text, where):
    expect(copyright_words() in " ".join(text.split()), f"{where} does not carry the licence:\n{text}")


class Packages:
    def __init__(self, arguments):
        self.dist = Path(arguments.dist)
        self.build = Path(arguments.build)
        self.win_build = Path(arguments.win_build)
        self.version = arguments.version
        v = self.version
        self.tarball = self.dist / f"VornikV0010-{v}-linux-x86_64.tar.gz"
        self.zip = self.dist / f"VornikV0010-{v}-windows-x64.zip"
        self.deb = self.dist / f"vornikv0010_{v}_amd64.deb"
        self.setup = self.dist / f"VornikV0010-{v}-windows-x64-setup.exe"
        self.host = self.build / "bin" / "vst3host"
        moduleinfo = json.loads((self.build / "VornikV0010.vst3/Contents/Resources/moduleinfo.json").read_text())
        self.cid = moduleinfo["Classes"][0]["CID"]
        self.resources = ["Contents/Resources/moduleinfo.json",
                          f"Contents/Resources/Snapshots/{self.cid}_snapshot.png",
                          f"Contents/Resources/Snapshots/{self.cid}_snapshot_2.0x.png"]

    # One version everywhere.
    def test_every_artefact_and_the_module_say_the_one_version(self):
        for artefact in (self.tarball, self.zip, self.deb, self.setup):
            expect(artefact.is_file(), f"{artefact} is missing")
        info = run([str(self.host), "info", str(self.build / "VornikV0010.vst3")])
        expect(re.search(rf'Class 0\s+"VornikV0010".*\bversion {re.escape(self.version)}\s', info),
               f"the factory's class version is not {self.version}:\n{info}")
        moduleinfo = json.loads((self.build / "VornikV0010.vst3/Contents/Resources/moduleinfo.json").read_text())
        expect(moduleinfo["Version"] == self.version, f"moduleinfo.json Version {moduleinfo['Version']}")
        expect(all(c["Version"] == self.version for c in moduleinfo["Classes"]), "a class version differs")
        expect(run(["dpkg-deb", "-f", str(self.deb), "Version"]).strip() == self.version, "the package version")
        with zipfile.ZipFile(self.zip) as archive:
            module = archive.read(f"VornikV0010-{self.version}-windows-x64/VornikV0010.vst3/Contents/x86_64-win/"
                                  "VornikV0010.vst3")
        for name, data in (("module", module), ("installer", self.setup.read_bytes())):
            numbers, strings = pe_version_info(data)
            expect(numbers == self.version, f"the {name}'s FILEVERSION is {numbers}")
            expect(strings.get("FileVersion") == self.version and strings.get("ProductVersion") == self.version,
                   f"the {name}'s version strings: {strings}")
            expect(strings.get("CompanyName") == "Ombrel" and strings.get("ProductName") == "VornikV0010",
                   f"the {name}'s names: {strings}")
        expect("VornikV0010" in pe_version_info(module)[1].get("FileDescription", ""), "FileDescription")

    # What each archive holds.
    def check_listing(self, names, top, platform_folder, module_name):
        prefix = f"{top}/VornikV0010.vst3/"
        bundle = sorted(n[len(prefix):] for n in names if n.startswith(prefix) and not n.endswith("/"))
        expected = sorted(self.resources + [f"Contents/{platform_folder}/{module_name}"])
        expect(bundle == expected, f"the bundle holds {bundle}, not {expected}")
        beside = sorted(n for n in names if not n.startswith(prefix) and not n.endswith("/"))
        expected = [f"{top}/VornikV0010-licence.txt", f"{top}/VornikV0010-manual.html"]
        expect(beside == expected, f"beside the bundle: {beside}, not {expected}")

    def test_tarball_holds_the_linux_bundle_stripped_the_manual_and_the_licence(self):
        top = f"VornikV0010-{self.version}-linux-x86_64"
        with tarfile.open(self.tarball) as archive:
            members = [m for m in archive.getmembers() if m.isfile()]
            names = [m.name for m in members]
            expect(all(m.uid == 0 and m.gid == 0 for m in archive.getmembers()), "files belong to someone")
            module = archive.extractfile(f"{top}/VornikV0010.vst3/Contents/x86_64-linux/VornikV0010.so").read()
            manual = archive.extractfile(f"{top}/VornikV0010-manual.html").read()
            licence = archive.extractfile(f"{top}/VornikV0010-licence.txt").read().decode()
        self.check_listing(names, top, "x86_64-linux", "VornikV0010.so")
        expect_licence(licence, "the tarball's licence")
        with tempfile.NamedTemporaryFile() as file:
            file.write(module)
            file.flush()
            sections = run(["readelf", "-S", "-W", file.name])
        expect(".symtab" not in sections and ".debug_" not in sections, "the Linux module is not stripped")
        expect(".gnu_debuglink" in sections, "the Linux module has no link to its debug file")
        expect(manual == (self.build / "manual/VornikV0010-manual.html").read_bytes(), "the manual differs")

    def test_zip_holds_the_windows_bundle_stripped_the_manual_and_the_licence(self):
        top = f"VornikV0010-{self.version}-windows-x64"
        with zipfile.ZipFile(self.zip) as archive:
            names = archive.namelist()
            module = archive.read(f"{top}/VornikV0010.vst3/Contents/x86_64-win/VornikV0010.vst3")
            licence = archive.read(f"{top}/VornikV0010-licence.txt")
        self.check_listing(names, top, "x86_64-win", "VornikV0010.vst3")
        expect_licence(licence.decode(), "the zip's licence")
        expect(licence.count(b"\r\n") == licence.count(b"\n"), "the zip's licence has bare line feeds")
        with tempfile.NamedTemporaryFile(suffix=".dll") as file:
            file.write(module)
            file.flush()
            headers = run(["x86_64-w64-mingw32-objdump", "-h", file.name])
            symbols = run(["x86_64-w64-mingw32-objdump", "-t", file.name])
        expect(".debug_" not in headers and ".gnu_debuglink" in headers, "the Windows module's sections")
        expect(not re.search(r"^\[\s*\d+\]", symbols, re.MULTILINE), "the Windows module keeps its symbols")

    def test_debian_package_contents_dependencies_and_lintian(self):
        listing = run(["dpkg-deb", "-c", str(self.deb)])
        files = sorted(line.split()[-1].lstrip(".") for line in listing.splitlines() if not line.startswith("d"))
        bundle = "/usr/lib/vst3/VornikV0010.vst3/"
        doc = "/usr/share/doc/vornikv0010/"
        expected = sorted([bundle + "Contents/x86_64-linux/VornikV0010.so"] + [bundle + r for r in self.resources]
                          + [doc + "VornikV0010-manual.html", doc + "changelog.gz", doc + "copyright"])
        expect(files == expected, f"the package holds {files}")
        expect(all(" root/root " in line for line in listing.splitlines()), "files not owned by root")
        # Every library the module links comes from a package the package depends on.
        depends = {entry.split()[0] for entry in run(["dpkg-deb", "-f", str(self.deb), "Depends"]).split(",")}
        module = self.build / "VornikV0010.vst3/Contents/x86_64-linux/VornikV0010.so"
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run(["readelf", "-d", str(module)]))
        expect(needed, "the module links no library")
        for library in needed:
            owners = {line.split(":")[0] for line in run(["dpkg", "-S", library]).splitlines()
                      if line.endswith("/x86_64-linux-gnu/" + library)}
            expect(owners, f"no package on this machine has {library}")
            expect(owners & depends, f"{library} comes from {owners}, which Depends lacks: {sorted(depends)}")
        result = subprocess.run(["lintian", "--fail-on", "error", "--no-tag-display-limit", str(self.deb)],
                                capture_output=True, text=True)
        expect(result.returncode == 0, f"lintian:\n{result.stdout}{result.stderr}")
        print(f"  lintian: {len(result.stdout.splitlines())} tags, none an error")

    def test_debian_package_installs_where_hosts_look_and_removes_cleanly(self):
        if os.geteuid() != 0:
            raise Skip("installs a package: only as root (CI runs the suite as root)")
        status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "vornikv0010"], capture_output=True, text=True)
        if "install ok installed" in status.stdout:
            raise Skip("vornikv0010 is installed on this machine already; it stays as it is")
        installed = Path("/usr/lib/vst3/VornikV0010.vst3")
        run(["dpkg", "-i", str(self.deb)])
        try:
            info = run([str(self.host), "info", str(installed)])
            expect("/usr/lib/vst3/VornikV0010.vst3/Contents/x86_64-linux/VornikV0010.so" in info, info)
            expect(re.search(r"Parameters \(\d+\)", info), info)
            expect(not (installed / "Contents/x86_64-win").exists(), "the Windows module was installed")
        finally:
            run(["dpkg", "-r", "vornikv0010"])
        expect(not installed.exists(), f"{installed} is still there after removal")
        expect(not Path("/usr/share/doc/vornikv0010").exists(), "the documentation is still there after removal")

    # The installer as a Windows user runs it.
    def test_windows_installer_under_wine_refuses_while_a_host_holds_the_module_else_installs_and_uninstalls(self):
        art = self.build / "resources/installer"
        icon = (art / "VornikV0010.ico").read_bytes()
        with WinePrefix(self.win_build / "bin/vst3host.exe") as wine:
            started = time.monotonic()
            # An older version, with a file the new one no longer has.
            stage = self.build / "package" / f"VornikV0010-{self.version}-windows-x64"
            old_stage = wine.scratch / "old"
            shutil.copytree(stage, old_stage)
            (old_stage / "VornikV0010.vst3/Contents/Resources/retired.txt").write_text("from 0.0.0.9")
            old_setup = wine.scratch / "old-setup.exe"
            run(["makensis", "-V1", "-DVERSION=0.0.0.9", f"-DSTAGE={old_stage}", f"-DART={art.resolve()}",
                 f"-DOUTFILE={old_setup}", str(REPO / "packaging/windows/VornikV0010.nsi")])
            expect(wine.run(old_setup, "/S").returncode == 0, "the older installer failed")
            expect(wine.registration().get("DisplayVersion") == "0.0.0.9", f"older: {wine.registration()}")

            # A host has the older module loaded: the new version is refused and nothing changes.
            with wine.host_holding_the_module():
                before = wine.state()
                result = wine.run(self.setup.resolve(), "/S")
                expect(result.returncode == IN_USE, f"the installer ended with {result.returncode} beside a host")
                expect(wine.state() == before, "the refused installer changed the installation")

            # The host has closed: the same silent run installs.
            expect(wine.run(self.setup.resolve(), "/S").returncode == 0, "the installer failed")
            common = wine.drive / "Program Files/Common Files/VST3/VornikV0010.vst3"
            module = common / "Contents/x86_64-win/VornikV0010.vst3"
            expect(module.is_file(), f"no module at {module}")
            expect(not (common / "Contents/x86_64-linux").exists(), "the Linux module was installed")
            expect(not (common / "Contents/Resources/retired.txt").exists(), "the older version's file stayed")
            vendor = wine.drive / "Program Files/Ombrel/VornikV0010"
            expect((vendor / "VornikV0010-manual.html").is_file(), "no manual under the vendor's folder")
            with zipfile.ZipFile(self.zip) as archive:
                licence = archive.read(f"VornikV0010-{self.version}-windows-x64/VornikV0010-licence.txt")
            expect((vendor / "VornikV0010-licence.txt").read_bytes() == licence, "no licence beside the manual")
            values = wine.registration()
            expect(values.get("DisplayVersion") == self.version and values.get("Publisher") == "Ombrel"
                   and values.get("DisplayName") == "VornikV0010", f"the registration: {values}")
            expect(values.get("DisplayIcon") == r"C:\Program Files\Ombrel\VornikV0010\VornikV0010.ico"
                   and (vendor / "VornikV0010.ico").read_bytes() == icon, f"DisplayIcon: {values}")
            uninstaller = values.get("QuietUninstallString", "")
            expect("uninstall.exe" in uninstaller and uninstaller.endswith("/S"), f"uninstaller: {uninstaller}")
            # Both wear the pedal: the icon's 256-pixel image is among their icon images.
            pedal = ico_images(icon)[-1][2]
            for name, exe in (("installer", self.setup), ("uninstaller", vendor / "uninstall.exe")):
                expect(pedal in pe_resources(exe.read_bytes(), 3).values(), f"the {name} has not the pedal's icon")

            info = wine.run(self.win_build / "bin/vst3host.exe", "info", INSTALLED_BUNDLE)
            expect(info.returncode == 0 and re.search(rf"version {re.escape(self.version)}\b", info.stdout),
                   f"vst3host.exe did not load the installed bundle:\n{info.stdout}{info.stderr}")

            # The uninstaller, run in place so that its exit code is its own, refuses beside a host too.
            with wine.host_holding_the_module():
                before = wine.state()
                code = wine.run_batch(rf'"{UNINSTALLER}" /S _?={INSTALL_FOLDER}').returncode
                expect(code == IN_USE, f"the uninstaller ended with {code} beside a host")
                expect(wine.state() == before, "the refused uninstaller changed the installation")

            # As "Apps & features" runs it, once the host has closed.
            expect(wine.run(UNINSTALLER, "/S").returncode == 0, "the uninstaller failed")
            wine.wait_for_all()
            left = set(wine.state()["files"]) - wine.clean_files
            expect(not left, f"the uninstaller left {sorted(left)}")
            expect(not common.exists() and not (wine.drive / "Program Files/Ombrel").exists(), "folders left")
            expect(wine.registration() == {}, "the registration is still there")
            menus = [str(p) for p in wine.home.rglob("*") if p.suffix in (".desktop", ".directory", ".menu")]
            expect(not menus, f"Wine wrote menu entries: {menus}")
            print(f"  Wine: fresh prefix, two installs, two refusals beside a host and an uninstall in "
                  f"{time.monotonic() - started:.0f} s")

    def test_installer_pictures_have_the_sizes_nsis_shows(self):
        art = self.build / "resources/installer"
        for name, size in (("installer-header.bmp", (150, 57, 24)), ("installer-wizard.bmp", (164, 314, 24))):
            expect(bmp_size((art / name).read_bytes()) == size, f"{name} is not {size}")
        images = ico_images((art / "VornikV0010.ico").read_bytes())
        expect([(width, bits) for width, bits, _ in images] == [(16, 32), (24, 32), (32, 32), (48, 32), (0, 32)],
               f"the icon's images: {[(width, bits) for width, bits, _ in images]}")
        expect(images[-1][2].startswith(b"\x89PNG"), "the 256-pixel icon is not a PNG")

    # The manual, as the packages carry it.
    def test_manual_names_every_parameter_with_the_modules_range_and_default(self):
        manual = (self.build / "manual/VornikV0010-manual.html").read_text(encoding="utf-8")
        info = run([str(self.host), "info", str(self.build / "VornikV0010.vst3")])
        listed = 0
        for line in info.splitlines():
            match = re.match(r'\s+id \d+\s+"([^"]*)"\s+units "[^"]*"\s+default \S+ \(([^)]*)\).*flags (\S+)\s+'
                             r'(?:range "([^"]*)" \.\. "([^"]*)"|values (.*))$', line)
            if not match or "hidden" in match.group(3) or "program-change" in match.group(3):
                continue
            title, default = match.group(1), match.group(2)
            name = rf"(?:<b>{re.escape(title)}</b>|<b>[^<]+</b> \(<i>{re.escape(title)}</i> in the host\))"
            row = re.search(rf"<tr><td>{name}</td><td>(.*?)</td><td>(.*?)</td>", manual)
            expect(row, f"the manual has no row for {title}")
            expect(row.group(2) == default, f"{title}: default {row.group(2)}, the module says {default}")
            ends = [match.group(4), match.group(5)] if match.group(4) is not None else \
                re.findall(r'"([^"]*)"', match.group(6))
            expect(all(end in row.group(1) for end in ends), f"{title}: range {row.group(1)}, module {ends}")
            listed += 1
        expect(listed >= 15, f"only {listed} parameters checked")
        # A control is named as the pedal prints it, with the host's name beside it where they differ.
        expect("<b>Sig Filter Freq</b> (<i>CriticalFreq</i> in the host)" in manual, "no pedal label in the manual")
        expect(manual.count("data:image/jpeg;base64,") == 5, "the manual should show the editor and its four pages")
        expect(f"version {self.version}" in manual, "the manual does not say the version")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--win-build", default=str(REPO / "build-win"))
    parser.add_argument("--version", required=True)
    parser.add_argument("-k", dest="only", default="", help="run only the tests whose names contain this")
    arguments = parser.parse_args()
    suite = Packages(arguments)
    counts = {"passed": 0, "failed": 0, "skipped": 0}
    started = time.monotonic()
    for name in sorted(n for n in dir(suite) if n.startswith("test_") and arguments.only in n):
        begun = time.monotonic()
        try:
            getattr(suite, name)()
            counts["passed"] += 1
            print(f"PASS {name} ({time.monotonic() - begun:.1f} s)")
        except Skip as reason:
            counts["skipped"] += 1
            print(f"SKIP {name}: {reason}")
        except Exception:
            counts["failed"] += 1
            print(f"FAIL {name}\n{traceback.format_exc()}")
    print(f"Package tests took {time.monotonic() - started:.0f} s")
    print(f"packages: {counts['passed']} passed, {counts['failed']} failed, {counts['skipped']} skipped")
    return 1 if counts["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
