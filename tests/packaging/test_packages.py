#!/usr/bin/env python3
"""Tests of the release artefacts in dist/ (scripts/package.sh --test), taken as a user takes them.

- The one version: the module's factory (vst3host info), moduleinfo.json, the Windows module's and the
  installer's VERSIONINFO, the Debian package's control and every file name say CMake's project version.
- The tarball, the zip and the Debian package hold exactly their platform's bundle (one module, stripped,
  with the resources) and the manual; the package declares what the module links and lintian finds no error.
- The Debian package installs where Linux hosts look and `vst3host info` loads it there; removing it removes
  it. This one only as root (CI); otherwise it says it skipped.
- The Windows installer under Wine in a fresh prefix: an older version first, then this one over it in place;
  the module where Windows hosts look loads in vst3host.exe; the uninstaller leaves no file and no
  registration behind.

    test_packages.py --dist dist --build build --version 0.0.1.0 [--win-build build-win]
Ends with "packages: N passed, N failed, N skipped".
"""
import argparse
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

REPO = Path(__file__).resolve().parents[2]
UNINSTALL_KEY = r"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VornikV0010"


class Skip(Exception):
    pass


def run(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise AssertionError(f"{command[0]} failed ({result.returncode}):\n{result.stdout}\n{result.stderr}")
    return result.stdout


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def pe_version_info(data):
    """FileVersion numbers and the StringFileInfo strings of a PE file's VERSIONINFO resource."""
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
            yield struct.unpack_from("<II", data, raw_pointer + offset + 16 + 8 * n)

    def descend(offset, wanted=None):
        for ident, target in entries(offset):
            if wanted is None or ident == wanted:
                return target & 0x7FFFFFFF
        raise AssertionError("no version resource")

    leaf = descend(descend(descend(0, 16)))
    rva, size = struct.unpack_from("<II", data, raw_pointer + leaf)
    block = data[raw_pointer + rva - address:raw_pointer + rva - address + size]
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
    def check_bundle_listing(self, names, prefix, platform_folder, module_name, manual_path):
        bundle = sorted(n[len(prefix):] for n in names if n.startswith(prefix) and not n.endswith("/"))
        expected = sorted(self.resources + [f"Contents/{platform_folder}/{module_name}"])
        expect(bundle == expected, f"the bundle holds {bundle}, not {expected}")
        expect(manual_path in names, f"no manual at {manual_path}")

    def test_tarball_holds_the_linux_bundle_stripped_and_the_manual(self):
        top = f"VornikV0010-{self.version}-linux-x86_64"
        with tarfile.open(self.tarball) as archive:
            members = [m for m in archive.getmembers() if m.isfile()]
            names = [m.name for m in members]
            expect(all(m.uid == 0 and m.gid == 0 for m in archive.getmembers()), "files belong to someone")
            module = archive.extractfile(f"{top}/VornikV0010.vst3/Contents/x86_64-linux/VornikV0010.so").read()
            manual = archive.extractfile(f"{top}/VornikV0010-manual.html").read()
        self.check_bundle_listing(names, f"{top}/VornikV0010.vst3/", "x86_64-linux", "VornikV0010.so",
                                  f"{top}/VornikV0010-manual.html")
        with tempfile.NamedTemporaryFile() as file:
            file.write(module)
            file.flush()
            sections = run(["readelf", "-S", "-W", file.name])
        expect(".symtab" not in sections and ".debug_" not in sections, "the Linux module is not stripped")
        expect(".gnu_debuglink" in sections, "the Linux module has no link to its debug file")
        expect(manual == (self.build / "manual/VornikV0010-manual.html").read_bytes(), "the manual differs")

    def test_zip_holds_the_windows_bundle_stripped_and_the_manual(self):
        top = f"VornikV0010-{self.version}-windows-x64"
        with zipfile.ZipFile(self.zip) as archive:
            names = archive.namelist()
            module = archive.read(f"{top}/VornikV0010.vst3/Contents/x86_64-win/VornikV0010.vst3")
        self.check_bundle_listing(names, f"{top}/VornikV0010.vst3/", "x86_64-win", "VornikV0010.vst3",
                                  f"{top}/VornikV0010-manual.html")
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
    def test_windows_installer_installs_upgrades_and_uninstalls_under_wine(self):
        wine = shutil.which("wine64") or ("/usr/lib/wine/wine64" if Path("/usr/lib/wine/wine64").exists() else None)
        wineserver = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
        if not wine or not shutil.which("makensis"):
            raise AssertionError("wine64 and makensis are needed (scripts/install-deps.sh)")
        prefix = Path(tempfile.mkdtemp(prefix="vornik-wine-"))
        scratch = Path(tempfile.mkdtemp(prefix="vornik-setup-"))
        environment = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        environment.pop("DISPLAY", None)

        def wine_run(*arguments):
            result = subprocess.run([wine, *arguments], env=environment, capture_output=True, text=True)
            subprocess.run([wineserver, "-w"], env=environment)
            return result

        def registration():
            text = (prefix / "system.reg").read_text(encoding="utf-8", errors="replace")
            match = re.search(r"^\[" + re.escape(UNINSTALL_KEY) + r"\][^\n]*\n(.*?)(?:\n\n|\Z)", text,
                              re.MULTILINE | re.DOTALL)
            if not match:
                return None
            return dict(re.findall(r'^"([^"]+)"=(?:str:)?"?(.*?)"?$', match.group(1), re.MULTILINE))

        def files():
            drive = prefix / "drive_c"
            return {str(p.relative_to(drive)) for p in drive.rglob("*")
                    if not p.is_dir() and not str(p.relative_to(drive)).startswith(("windows", "users"))} | {
                str(p.relative_to(drive)) for p in (drive / "users").rglob("*")
                if "Temp" not in p.parts and not p.is_dir()}

        try:
            started = time.monotonic()
            wine_run("wineboot", "-i")
            before = files()
            # An older version, with a file the new one no longer has.
            stage = self.build / "package" / f"VornikV0010-{self.version}-windows-x64"
            old_stage = scratch / "old"
            shutil.copytree(stage, old_stage)
            (old_stage / "VornikV0010.vst3/Contents/Resources/retired.txt").write_text("from 0.0.0.9")
            old_setup = scratch / "old-setup.exe"
            run(["makensis", "-V1", "-DVERSION=0.0.0.9", f"-DSTAGE={old_stage}", f"-DOUTFILE={old_setup}",
                 str(REPO / "packaging/windows/VornikV0010.nsi")])
            expect(wine_run(str(old_setup), "/S").returncode == 0, "the older installer failed")
            expect((registration() or {}).get("DisplayVersion") == "0.0.0.9", f"older: {registration()}")

            expect(wine_run(str(self.setup.resolve()), "/S").returncode == 0, "the installer failed")
            common = prefix / "drive_c/Program Files/Common Files/VST3/VornikV0010.vst3"
            module = common / "Contents/x86_64-win/VornikV0010.vst3"
            expect(module.is_file(), f"no module at {module}")
            expect(not (common / "Contents/x86_64-linux").exists(), "the Linux module was installed")
            expect(not (common / "Contents/Resources/retired.txt").exists(), "the older version's file stayed")
            manual = prefix / "drive_c/Program Files/Ombrel/VornikV0010/VornikV0010-manual.html"
            expect(manual.is_file(), "no manual under the vendor's folder")
            values = registration() or {}
            expect(values.get("DisplayVersion") == self.version and values.get("Publisher") == "Ombrel"
                   and values.get("DisplayName") == "VornikV0010", f"the registration: {values}")
            uninstaller = values.get("QuietUninstallString", "")
            expect("uninstall.exe" in uninstaller and uninstaller.endswith("/S"), f"uninstaller: {uninstaller}")

            tool = self.win_build / "bin" / "vst3host.exe"
            info = wine_run(str(tool), "info", r"C:\Program Files\Common Files\VST3\VornikV0010.vst3")
            expect(info.returncode == 0 and re.search(rf"version {re.escape(self.version)}\b", info.stdout),
                   f"vst3host.exe did not load the installed bundle:\n{info.stdout}{info.stderr}")

            expect(wine_run(r"C:\Program Files\Ombrel\VornikV0010\uninstall.exe", "/S").returncode == 0,
                   "the uninstaller failed")
            left = sorted(files() - before)
            expect(not left, f"the uninstaller left {left}")
            expect(not common.exists() and not (prefix / "drive_c/Program Files/Ombrel").exists(), "folders left")
            expect(registration() is None, "the registration is still there")
            print(f"  Wine: fresh prefix, two installs and an uninstall in {time.monotonic() - started:.0f} s")
        finally:
            subprocess.run([wineserver, "-k"], env=environment)
            shutil.rmtree(prefix, ignore_errors=True)
            shutil.rmtree(scratch, ignore_errors=True)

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
