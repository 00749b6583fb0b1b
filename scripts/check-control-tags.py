#!/usr/bin/env python3
"""Fails when the UI description's control tags differ from the ids the code gives them.

Every <control-tag name="controlID::NAME" tag="N"/> must carry the number controlids.h gives NAME, every other
name the number reservedtags.h gives it, and every id of controlids.h must have its tag, so that a control in
the description is bound to the parameter its name says.

Usage: check-control-tags.py UIDESC CONTROLIDS_H RESERVEDTAGS_H
"""
import re
import sys

ENTRY = re.compile(r"^\s*(\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+)\s*,", re.MULTILINE)
TAG = re.compile(r'<control-tag\s+name="([^"]+)"\s+tag="([^"]*)"\s*/>')


def enum_entries(path):
    with open(path, encoding="utf-8") as header:
        return {name: int(value, 0) for name, value in ENTRY.findall(header.read())}


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    uidesc, control_ids, reserved_tags = argv[1:]
    known = {"controlID::" + name: value for name, value in enum_entries(control_ids).items()}
    known.update(enum_entries(reserved_tags))
    with open(uidesc, encoding="utf-8") as description:
        tags = TAG.findall(description.read())

    faults = []
    named = set()
    for name, tag in tags:
        named.add(name)
        if name not in known:
            faults.append(f'control tag "{name}" names no id of controlids.h or reservedtags.h')
        elif not tag.isdigit() or int(tag) != known[name]:
            faults.append(f'control tag "{name}" is {tag}, but its id is {known[name]}')
    for name in sorted(n for n in known if n.startswith("controlID::") and n not in named):
        faults.append(f'{name} ({known[name]}) has no control tag')
    if faults:
        print(f"{uidesc}:", *faults, sep="\n  ", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
