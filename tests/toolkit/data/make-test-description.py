#!/usr/bin/env python3
"""Writes toolkit-test.uidesc: a small UI description with generated film strips, for the toolkit tests.

Every image is a solid-colour design so that tests can tell frames apart by one pixel:
knob frame i has its centre in (60*i, 80, 255-60*i); the switch is (60,0,0) off and (255,40,40) on;
the meter is (0,220,0) on and (0,50,0) off.
"""
import base64
import math
import struct
import zlib
from pathlib import Path


def png(width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def knob_pixel(x, y):
    frame, fy = divmod(y, 40)
    cx, cy = 19.5, 19.5
    r = math.hypot(x - cx, fy - cy)
    angle = math.radians(135 + 270 * frame / 4)
    dot = math.hypot(x - (cx + 14 * math.cos(angle)), fy - (cy + 14 * math.sin(angle)))
    if dot <= 3:
        return (255, 255, 255, 255)
    if r <= 19:
        return (60 * frame, 80, 255 - 60 * frame, 255)
    return (0, 0, 0, 0)


def switch_pixel(x, y):
    return (60, 0, 0, 255) if y < 16 else (255, 40, 40, 255)


def page_pixel(x, y):
    return (20, 30 + y // 4, 60 + y // 3, 255)


IMAGES = {
    "knob": png(40, 200, knob_pixel),
    "switch": png(16, 32, switch_pixel),
    "meter-on": png(20, 60, lambda x, y: (0, 220, 0, 255)),
    "meter-off": png(20, 60, lambda x, y: (0, 50, 0, 255)),
    "page-a": png(320, 190, page_pixel),
    "unused": png(2, 2, lambda x, y: (1, 2, 3, 255)),
}


def data(name):
    text = base64.b64encode(IMAGES[name]).decode()
    lines = "\n".join("\t\t\t\t" + text[i:i + 76] for i in range(0, len(text), 76))
    return f'\t\t<bitmap name="{name}" path="{name}.png">\n\t\t\t<data encoding="base64">\n{lines}\n\t\t\t</data>\n\t\t</bitmap>'


KNOB = ('class="CAnimKnob" size="40, 40" bitmap="knob" height-of-one-image="40" sub-pixmaps="5" '
        'angle-start="135" angle-range="270" zoom-factor="10.0" min-value="0" max-value="1" '
        'default-value="0.5" wheel-inc-value="0.1" transparent="false" background-offset="0, 0"')

TEXT = f"""<?xml version="1.0"?>
<vstgui-ui-description version="1">
	<fonts>
		<font name="Title" font-name="DejaVu Sans" size="16" bold="true" italic="true"/>
	</fonts>
	<colors>
		<color name="panel" rgba="#202830ff"/>
		<color name="kLightGreyCColor" rgba="#c8c8c8ff"/>
	</colors>
	<template name="Editor" class="CViewContainer" size="320, 220" minSize="320, 220" maxSize="320, 220" background-color="~ GreyCColor" transparent="false" opacity="1" design-tool-kind="main">
		<view class="UIViewSwitchContainer" template="Switch" origin="0, 0" size="320, 190" background-color="~ BlackCColor"/>
		<view class="CSegmentButton" origin="60, 195" size="200, 20" control-tag="Page" segment-names="One,Two" style="horizontal" min-value="0" max-value="1" default-value="0" font="~ NormalFontSmaller" text-alignment="center" text-color="~ BlackCColor" text-color-highlighted="~ WhiteCColor" frame-color="~ WhiteCColor" frame-width="1" round-radius="2" gradient="light" gradient-highlighted="dark" icon-text-margin="0" wheel-inc-value="0.1"/>
		<design-tool-node/>
	</template>
	<custom>
		<attributes name="Settings" KnobAction="2"/>
		<attributes name="FocusDrawing"/>
		<attributes name="DesignTool" Path="/somewhere/else.uidesc"/>
	</custom>
	<bitmaps>
{chr(10).join(data(name) for name in IMAGES)}
	</bitmaps>
	<control-tags>
		<control-tag name="Gain" tag="1"/>
		<control-tag name="Power" tag="2"/>
		<control-tag name="Mode" tag="3"/>
		<control-tag name="Meter" tag="4"/>
		<control-tag name="Page" tag="5"/>
		<control-tag name="Linked" tag="6"/>
	</control-tags>
	<variables/>
	<gradients>
		<gradient name="light">
			<color-stop rgba="#c8c8c8ff" start="0"/>
			<color-stop rgba="#c8c8c8ff" start="1"/>
		</gradient>
		<gradient name="dark">
			<color-stop rgba="#646464ff" start="0"/>
			<color-stop rgba="#646464ff" start="1"/>
		</gradient>
	</gradients>
	<template name="Switch" class="UIViewSwitchContainer" size="320, 190" template-names="PageOne,PageTwo" template-switch-control="Page" animation-time="120" background-color="~ BlackCColor"/>
	<template name="PageOne" class="CViewContainer" size="320, 190" bitmap="page-a" background-color="~ BlackCColor" transparent="false">
		<view template="Knob Group" origin="10, 10" size="90, 110"/>
		<view class="CVuMeter" origin="120 ,20" size="20, 60" control-tag="Meter" bitmap="meter-on" off-bitmap="meter-off" num-led="10" orientation="vertical" decrease-step-value="0.1" min-value="0" max-value="1" default-value="0.5" mouse-enabled="false" transparent="false"/>
		<view template="Switch Group" origin="150, 10" size="60, 60"/>
		<view class="COptionMenu" origin="150, 90" size="70, 20" control-tag="Mode" title="SEL 1" font="~ NormalFont" font-color="~ BlackCColor" frame-color="~ BlackCColor" back-color="~ GreyCColor" style-round-rect="true" round-rect-radius="6" transparent="false" min-value="0" max-value="" default-value="0.5" menu-popup-style="false" menu-check-style="false"/>
		<view class="CViewContainer" origin="230, 10" size="85, 60" transparent="true" sub-controller="LinkGroup">
			<view {KNOB} origin="0, 0" control-tag="Linked"/>
			<view {KNOB} origin="42, 0" control-tag="Linked"/>
		</view>
	</template>
	<template name="Knob Group" class="CViewContainer" size="90, 110" transparent="true" background-color="">
		<view class="CTextLabel" origin="5, 0" size="80, 15" title="Gain" font="~ NormalFont" font-color="~ WhiteCColor" back-color="~ BlackCColor" frame-color="~ BlackCColor" frame-width="1" transparent="true" style-no-frame="false" round-rect-radius="6" shadow-color="~ RedCColor" text-alignment="" value-precision="2"/>
		<view {KNOB} origin="25, 20" control-tag="Gain"/>
		<view class="CTextEdit" origin="5, 70" size="80, 15" control-tag="Gain" custom-view-name="UnitsEdit" title="1234.56" font="~ NormalFontSmall" font-color="~ WhiteCColor" back-color="~ GreyCColor" transparent="true" style-no-frame="true" immediate-text-change="false" min-value="0" max-value="1" default-value="0" value-precision="2"/>
	</template>
	<template name="Switch Group" class="CViewContainer" size="60, 60" transparent="true">
		<view class="COnOffButton" origin="22, 5" size="16, 16" control-tag="Power" bitmap="switch" height-of-one-image="16" min-value="0" max-value="1" default-value="0" transparent="false"/>
		<view class="CTextLabel" origin="0, 30" size="60, 15" title="Off/On" font="~ NormalFontSmaller" font-color="~ WhiteCColor" transparent="true" style-no-frame="true"/>
	</template>
	<template name="PageTwo" class="CViewContainer" size="320, 190" background-color="panel" transparent="false">
		<view class="CTextLabel" origin="10, 10" size="120, 16" custom-view-name="UnitsLabel" title="Second page" font="~ NormalFontBig" font-color="~ WhiteCColor" transparent="true" text-alignment="center"/>
		<view class="COnOffButton" origin="22, 50" size="16, 16" control-tag="Power" bitmap="switch" height-of-one-image="16" min-value="0" max-value="1" default-value="0"/>
	</template>
	<template name="Loop A" class="CViewContainer" size="10, 10">
		<view template="Loop B" origin="0, 0" size="10, 10"/>
	</template>
	<template name="Loop B" class="CViewContainer" size="10, 10">
		<view template="Loop A" origin="0, 0" size="10, 10"/>
	</template>
</vstgui-ui-description>
"""

Path(__file__).with_name("toolkit-test.uidesc").write_text(TEXT)
