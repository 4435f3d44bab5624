#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""Generates the kiosk's placeholder artwork, icons, background music and the
bill screen's animation, plus the resource files that list the pictures.

Every picture carries the Russian name of what it shows, so the salon can see
at a glance which file to swap for a real photograph later.  The output is
deterministic: all "random" details come from generators seeded by file name.

    /usr/bin/python3 assets/make_assets.py

Needs python3-pil and lame (Debian packages of the same names).
"""

import array
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "pictures")
DEPLOY = os.path.join(HERE, "deploy")
ICONS = os.path.join(HERE, "icons", "hicolor")

LANCZOS = Image.Resampling.LANCZOS
BICUBIC = Image.Resampling.BICUBIC

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation"]


def font_path(name):
    for d in FONT_DIRS:
        p = os.path.join(d, name)
        if os.path.exists(p):
            return p
    raise SystemExit("font %s not found (install fonts-dejavu and fonts-liberation)" % name)


SANS_BOLD = font_path("DejaVuSans-Bold.ttf")
SANS_COND_BOLD = font_path("DejaVuSansCondensed-Bold.ttf")
SERIF_BI = font_path("LiberationSerif-BoldItalic.ttf")
SERIF_I = font_path("DejaVuSerif-Italic.ttf")

JPEG_QUALITY = 85
SS = 3  # supersampling factor for the small pictures


# --------------------------------------------------------------------------
# colour and geometry helpers
# --------------------------------------------------------------------------

def hexc(s, a=None):
    s = s.lstrip("#")
    c = tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))
    return c if a is None else c + (a,)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def rgba(c, a):
    return tuple(c[:3]) + (int(a),)


def lighter(c, t):
    return mix(c, (255, 255, 255), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def seed_of(name):
    return zlib.crc32(name.encode("utf-8"))


def ellipse_pts(cx, cy, rx, ry, ang=0.0, n=40):
    ca, sa = math.cos(ang), math.sin(ang)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def star_pts(cx, cy, r_out, r_in, n=4, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def catmull(pts, n=8):
    """Smooth curve through the points (Catmull-Rom)."""
    out = []
    for i in range(len(pts) - 1):
        p0 = pts[max(0, i - 1)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(len(pts) - 1, i + 2)]
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    out.append(pts[-1])
    return out


def resample_path(pts, step):
    """Points spaced `step` apart along a polyline, with tangent angles."""
    out = []
    acc = 0.0
    for i in range(len(pts) - 1):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        seg = math.hypot(x1 - x0, y1 - y0)
        if seg == 0:
            continue
        ang = math.atan2(y1 - y0, x1 - x0)
        while acc <= seg:
            t = acc / seg
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, ang))
            acc += step
        acc -= seg
    return out


def field(w, h, fn, step=None):
    """Smooth colour field: fn(u, v) -> rgb evaluated on a coarse grid, upscaled."""
    if step is None:
        step = max(6, max(w, h) // 160)
    lw, lh = max(2, w // step + 2), max(2, h // step + 2)
    im = Image.new("RGB", (lw, lh))
    px = im.load()
    for j in range(lh):
        v = j / (lh - 1)
        for i in range(lw):
            u = i / (lw - 1)
            px[i, j] = tuple(max(0, min(255, int(round(c)))) for c in fn(u, v))
    return im.resize((w, h), BICUBIC)


def glow_field(top, bottom, glows, aspect=1.0, diag=0.0):
    """Vertical gradient (optionally tilted) plus soft gaussian glows.
    glows: list of (u, v, radius, colour, strength)."""
    def fn(u, v):
        t = v * (1 - diag) + u * diag
        c = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
        for (gu, gv, r, col, k) in glows:
            d2 = ((u - gu) * aspect) ** 2 + (v - gv) ** 2
            g = k * math.exp(-d2 / (r * r))
            for i in range(3):
                c[i] += (col[i] - c[i]) * g
        return c
    return fn


def soft_bokeh(img, rng, n, region, rmin, rmax, colours, amin, amax, blur_frac=0.12,
               rings=0.0):
    """Paints blurred translucent circles: done on a quarter-size copy, which is fine
    because everything underneath is a smooth gradient anyway."""
    w, h = img.size
    f = 4
    small = img.resize((max(1, w // f), max(1, h // f)), BICUBIC)
    d = ImageDraw.Draw(small, "RGBA")
    x0, y0, x1, y1 = region
    rmax_s = 1
    for _ in range(n):
        r = rng.uniform(rmin, rmax) / f
        rmax_s = max(rmax_s, r)
        cx = rng.uniform(x0, x1) / f
        cy = rng.uniform(y0, y1) / f
        col = rng.choice(colours)
        a = rng.uniform(amin, amax)
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(col, a))
        if rings > 0:
            d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=rgba(lighter(col, 0.5), a * rings),
                      width=max(1, int(r * 0.08)))
    small = small.filter(ImageFilter.GaussianBlur(max(0.6, (rmin + rmax) / 2 / f * blur_frac)))
    return small.resize((w, h), BICUBIC)


def shaded_blob(img, box, base, hi, shape="ellipse", light=(0.32, 0.28), shadow=None,
                alpha=255, ang=0.0):
    """Pastes a shape with a soft radial highlight (stones, beads, bottles)."""
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    bw, bh = max(2, x1 - x0), max(2, y1 - y0)
    lu, lv = light

    def fn(u, v):
        dd = math.hypot(u - lu, v - lv) / 0.9
        c = mix(hi, base, dd ** 0.8)
        if shadow is not None and dd > 0.75:
            c = mix(c, shadow, (dd - 0.75) * 2)
        return c
    patch = field(bw, bh, fn, step=max(2, max(bw, bh) // 24))
    mask = Image.new("L", (bw, bh), 0)
    md = ImageDraw.Draw(mask)
    if shape == "ellipse":
        if ang:
            md.polygon(ellipse_pts(bw / 2, bh / 2, bw / 2 - 1, bh / 2 - 1, 0, 60), fill=alpha)
        else:
            md.ellipse([0, 0, bw - 1, bh - 1], fill=alpha)
    elif shape == "round":
        md.rounded_rectangle([0, 0, bw - 1, bh - 1], radius=min(bw, bh) * 0.22, fill=alpha)
    else:
        md.polygon([(x * bw, y * bh) for (x, y) in shape], fill=alpha)
    if ang:
        patch = patch.rotate(math.degrees(-ang), resample=BICUBIC, expand=True)
        mask = mask.rotate(math.degrees(-ang), resample=BICUBIC, expand=True)
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        x0 = int(round(cx - patch.width / 2))
        y0 = int(round(cy - patch.height / 2))
    img.paste(patch, (x0, y0), mask)


def masked_layer(img, mask_draw, art_draw):
    """Draws art_draw(d) onto a transparent layer and keeps it only inside the
    mask painted by mask_draw(md)."""
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    art_draw(ImageDraw.Draw(layer, "RGBA"))
    mask = Image.new("L", img.size, 0)
    mask_draw(ImageDraw.Draw(mask))
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    base = img.convert("RGBA")
    base.alpha_composite(layer)
    img.paste(base.convert("RGB"))


def sparkle(d, cx, cy, r, col, a=230):
    d.polygon(star_pts(cx, cy, r, r * 0.18, 4), fill=rgba(col, a))
    d.ellipse([cx - r * 0.22, cy - r * 0.22, cx + r * 0.22, cy + r * 0.22], fill=rgba((255, 255, 255), a))


def leaf(d, x, y, length, width, ang, col, vein=None, a=255):
    """Leaf with its stalk end at (x, y)."""
    pts = []
    n = 16
    ca, sa = math.cos(ang), math.sin(ang)
    side = []
    for i in range(n + 1):
        t = i / n
        px_, py_ = t * length, width * math.sin(math.pi * t) ** 0.9 / 2
        side.append((px_, py_))
    for (px_, py_) in side:
        pts.append((x + px_ * ca - py_ * sa, y + px_ * sa + py_ * ca))
    for (px_, py_) in reversed(side):
        pts.append((x + px_ * ca + py_ * sa, y + px_ * sa - py_ * ca))
    d.polygon(pts, fill=rgba(col, a))
    if vein:
        d.line([(x, y), (x + length * 0.92 * ca, y + length * 0.92 * sa)], fill=rgba(vein, a),
               width=max(1, int(width * 0.07)))


def flower(d, cx, cy, r, col, centre, petals=5, rot=0.0, a=255):
    for k in range(petals):
        ang = rot + 2 * math.pi * k / petals
        px_, py_ = cx + r * 0.52 * math.cos(ang), cy + r * 0.52 * math.sin(ang)
        d.polygon(ellipse_pts(px_, py_, r * 0.52, r * 0.34, ang, 24), fill=rgba(col, a))
    d.ellipse([cx - r * 0.26, cy - r * 0.26, cx + r * 0.26, cy + r * 0.26], fill=rgba(centre, a))


def lavender_sprig(d, x, y, length, ang, curve, size, cols, stem, a=255, rng=None):
    """Stem from (x, y) towards angle ang; florets on the upper 55 %."""
    rng = rng or random.Random(int(x * 7 + y * 13))
    pts = []
    n = 30
    for i in range(n + 1):
        t = i / n
        a_ = ang + curve * t
        pts.append((x + math.cos(a_) * length * t, y + math.sin(a_) * length * t))
    d.line(pts, fill=rgba(stem, a), width=max(1, int(size * 0.28)), joint="curve")
    k = int(length * 0.55 / (size * 0.55))
    for i in range(k):
        t = 0.45 + 0.55 * i / max(1, k - 1)
        idx = min(n, int(t * n))
        px_, py_ = pts[idx]
        a_ = ang + curve * t
        sz = size * (1.0 - 0.45 * (t - 0.45) / 0.55)
        for side in (-1, 1):
            off = a_ + side * 0.9
            fx, fy = px_ + math.cos(off) * sz * 0.55, py_ + math.sin(off) * sz * 0.55
            col = cols[(i + (side > 0)) % len(cols)]
            d.polygon(ellipse_pts(fx, fy, sz * 0.55, sz * 0.34, off + side * 0.5, 16),
                      fill=rgba(col, a))
    tx, ty = pts[-1]
    d.ellipse([tx - size * 0.3, ty - size * 0.3, tx + size * 0.3, ty + size * 0.3], fill=rgba(cols[0], a))


def wave_lines(d, x0, x1, yfn, n, spread, amp, freq, col, amin, amax, width, rng):
    for i in range(n):
        off = (i - n / 2) * spread
        ph = rng.uniform(0, 0.6)
        a = rng.uniform(amin, amax)
        pts = []
        steps = 80
        for k in range(steps + 1):
            t = k / steps
            x = x0 + (x1 - x0) * t
            y = yfn(t) + off * (0.6 + 0.8 * t) + amp * math.sin(2 * math.pi * (freq * t + ph))
            pts.append((x, y))
        d.line(pts, fill=rgba(col, a), width=width, joint="curve")


# --------------------------------------------------------------------------
# text
# --------------------------------------------------------------------------

def split_candidates(text):
    words = text.split()
    yield [text]
    if len(words) >= 2:
        best = None
        for i in range(1, len(words)):
            a, b = " ".join(words[:i]), " ".join(words[i:])
            score = abs(len(a) - len(b))
            if best is None or score < best[0]:
                best = (score, [a, b])
        yield best[1]


def fit_text(text, path, box_w, box_h, max_size, min_size=6):
    probe = ImageDraw.Draw(Image.new("L", (4, 4)))
    for size in range(int(max_size), min_size - 1, -1):
        f = ImageFont.truetype(path, size)
        asc, desc = f.getmetrics()
        lh = asc + desc
        for lines in split_candidates(text):
            wmax = max(probe.textlength(l, font=f) for l in lines)
            hh = lh * len(lines) * 1.02
            if wmax <= box_w and hh <= box_h:
                return f, lines, wmax, lh
    f = ImageFont.truetype(path, min_size)
    lines = list(split_candidates(text))[-1]
    asc, desc = f.getmetrics()
    return f, lines, max(probe.textlength(l, font=f) for l in lines), asc + desc


def draw_lines(d, lines, f, lh, cx, cy, fill, shadow=None, shadow_off=0.05, anchor_x="m"):
    total = lh * len(lines)
    y = cy - total / 2 + lh / 2
    off = max(1, int(lh * shadow_off))
    for l in lines:
        anchor = anchor_x + "m"
        if shadow is not None:
            d.text((cx + off, y + off), l, font=f, fill=shadow, anchor=anchor)
        d.text((cx, y), l, font=f, fill=fill, anchor=anchor)
        y += lh


def name_label(img, text, pal):
    """Ribbon with the service name at the bottom of a service picture."""
    w, h = img.size
    f, lines, tw, lh = fit_text(text, SANS_BOLD, w * 0.88, h * 0.26,
                                max_size=min(h * 0.095, w * 0.125))
    band_h = lh * len(lines) + lh * 0.45
    d = ImageDraw.Draw(img, "RGBA")
    bw = tw + lh * 0.9
    cx = w / 2
    y1 = h - h * 0.035
    y0 = y1 - band_h
    d.rounded_rectangle([cx - bw / 2, y0, cx + bw / 2, y1], radius=band_h * 0.3,
                        fill=rgba(pal["band"], 205))
    d.rounded_rectangle([cx - bw / 2, y0, cx + bw / 2, y1], radius=band_h * 0.3,
                        outline=rgba(pal["accent"], 150), width=max(1, int(lh * 0.05)))
    draw_lines(d, lines, f, lh, cx, (y0 + y1) / 2, fill=pal["text"])


def screen_fits():
    """Each picture's label in the screen definitions: file name -> (width, height, stretched)."""
    import glob
    import re
    fits = {}
    widget = re.compile(r'<widget class="\w+" name="\w+">\s*<property name="geometry">\s*<rect>\s*<x>-?\d+</x>\s*'
                        r'<y>-?\d+</y>\s*<width>(\d+)</width>\s*<height>(\d+)</height>(.*?)(?=<widget |</widget>)', re.S)
    for ui in glob.glob(os.path.join(HERE, "..", "*", "Unit*.ui")):
        with open(ui, encoding="utf-8") as fh:
            text = fh.read()
        for m in widget.finditer(text):
            pic = re.search(r'<pixmap[^>]*>:/pictures/([^<]+\.jpg)</pixmap>', m.group(3))
            if pic:
                stretched = re.search(r'name="scaledContents">\s*<bool>true</bool>', m.group(3)) is not None
                fits[pic.group(1)] = (int(m.group(1)), int(m.group(2)), stretched)
    return fits


SCREEN_FITS = screen_fits()


def save_jpeg(img, path, size, quality=JPEG_QUALITY):
    """Writes the picture at its pixel size, except that a stretched one larger than its label
    is written at the label's size (the kiosk never shows more of it), and beside it the
    variant "<name>@2x.jpg" for high-density screens: twice the size it is drawn at, as far as
    the drawing has the pixels."""
    fit = SCREEN_FITS.get(os.path.basename(path))
    drawn = size
    if fit and fit[2]:
        drawn = (fit[0], fit[1])
        size = (min(size[0], fit[0]), min(size[1], fit[1]))
    rgb = img.convert("RGB")
    rgb.resize(size, LANCZOS).save(path, "JPEG", quality=quality, optimize=True, progressive=False)
    if fit:
        dense = (min(2 * drawn[0], img.size[0]), min(2 * drawn[1], img.size[1]))
        if dense[0] > size[0] or dense[1] > size[1]:
            root, ext = os.path.splitext(path)
            rgb.resize(dense, LANCZOS).save(root + "@2x" + ext, "JPEG", quality=quality, optimize=True,
                                            progressive=False)
    return path


# --------------------------------------------------------------------------
# hairstyles
# --------------------------------------------------------------------------

HAIR_PAL = dict(top=hexc("#fdeedd"), bottom=hexc("#f1b9a4"), glow=hexc("#ffd796"),
                glow2=hexc("#f6a7b4"), accent=hexc("#c0566b"), band=hexc("#fff7ef"),
                text=hexc("#7a2a2c"), bokeh=[hexc("#ffe3b0"), hexc("#ffffff"), hexc("#f7b9c0")])
NAIL_PAL = dict(top=hexc("#fdeef5"), bottom=hexc("#e1cdf0"), glow=hexc("#ffffff"),
                glow2=hexc("#f7c6de"), accent=hexc("#c86aa2"), band=hexc("#fff6fb"),
                text=hexc("#6a2a5e"), bokeh=[hexc("#ffffff"), hexc("#f4c4e0"), hexc("#d8c2f2")])
MASSAGE_PAL = dict(top=hexc("#f3f1e2"), bottom=hexc("#c3cfa6"), glow=hexc("#fff3d6"),
                   glow2=hexc("#d9c29b"), accent=hexc("#6f8a4c"), band=hexc("#fbf8ee"),
                   text=hexc("#4a3422"), bokeh=[hexc("#fff8e4"), hexc("#e3e9c8"), hexc("#e9d3ad")])
COSMO_PAL = dict(top=hexc("#f7fdfd"), bottom=hexc("#b9e6e6"), glow=hexc("#ffffff"),
                 glow2=hexc("#d5f3ef"), accent=hexc("#37a3a5"), band=hexc("#f7ffff"),
                 text=hexc("#115a64"), bokeh=[hexc("#ffffff"), hexc("#cdf1f0"), hexc("#a9e0e4")])

HAIR_COLS = {
    "chestnut": (hexc("#5b321f"), hexc("#8a5134")),
    "auburn": (hexc("#7c3523"), hexc("#b2603a")),
    "golden": (hexc("#a86a2c"), hexc("#e0ad62")),
    "dark": (hexc("#2f1c16"), hexc("#5d3a2b")),
    "copper": (hexc("#934019"), hexc("#d57a3c")),
}
SKIN = hexc("#f2c9ac")
SKIN_SH = hexc("#d9a585")


def service_base(w, h, pal, rng):
    glows = [(rng.uniform(0.15, 0.85), rng.uniform(0.1, 0.45), 0.45, pal["glow"], 0.75),
             (rng.uniform(0.0, 1.0), rng.uniform(0.6, 1.0), 0.35, pal["glow2"], 0.45)]
    img = field(w, h, glow_field(pal["top"], pal["bottom"], glows, aspect=w / h, diag=0.25))
    m = min(w, h)
    img = soft_bokeh(img, rng, 14, (0, 0, w, h), m * 0.04, m * 0.13, pal["bokeh"], 40, 110,
                     blur_frac=0.15, rings=0.5)
    return img


def head(d, cx, cy, r, hair, cloth, neck=True, hair_down=0.0, spread=1.0):
    """Back view of a head on shoulders.  hair_down: length of the hair below the head
    in head radii (0 = short hair)."""
    dark, light = hair
    sh = [cx - r * 2.6, cy + r * 1.5, cx + r * 2.6, cy + r * 3.6]
    edge = rgba(darker(cloth, 0.2), 255)
    d.ellipse(sh, fill=cloth)
    d.arc(sh, 180, 360, fill=edge, width=max(1, int(r * 0.05)))
    d.rectangle([sh[0], (sh[1] + sh[3]) / 2, sh[2], cy + r * 9], fill=cloth)
    lw_ = max(1, int(r * 0.05))
    d.line([(sh[0] + lw_ / 2, (sh[1] + sh[3]) / 2), (sh[0] + lw_ / 2, cy + r * 9)], fill=edge, width=lw_)
    d.line([(sh[2] - lw_ / 2, (sh[1] + sh[3]) / 2), (sh[2] - lw_ / 2, cy + r * 9)], fill=edge, width=lw_)
    d.arc([cx - r * 0.9, cy + r * 1.2, cx + r * 0.9, cy + r * 2.3], 20, 160, fill=rgba(lighter(cloth, 0.25), 255),
          width=max(1, int(r * 0.08)))
    if neck:
        d.rounded_rectangle([cx - r * 0.46, cy + r * 0.5, cx + r * 0.46, cy + r * 1.9], radius=r * 0.2, fill=SKIN)
        d.rectangle([cx - r * 0.46, cy + r * 0.5, cx + r * 0.46, cy + r * 0.9], fill=SKIN_SH)
    if hair_down > 0:
        top = cy
        bot = cy + r * (1 + hair_down)
        wtop, wbot = r * 1.0, r * (1.0 + 0.45 * spread)
        pts = [(cx - wtop, top)]
        n = 12
        for i in range(n + 1):
            t = i / n
            pts.append((cx + (-wbot + 2 * wbot * t), bot + r * 0.12 * math.sin(math.pi * t * 3)))
        pts.append((cx + wtop, top))
        d.polygon(pts, fill=dark)
    d.ellipse([cx - r, cy - r * 1.12, cx + r, cy + r * 0.98], fill=dark)


def hair_strands(d, cx, ytop, ybot, half_top, half_bot, n, cols, rng, amp=0.0, freq=1.5,
                 width=3, ombre=None, a=255):
    for i in range(n):
        s = -1 + 2 * (i + rng.uniform(0.1, 0.9)) / n
        ph = rng.uniform(0, 2 * math.pi)
        pts = []
        steps = 36
        for k in range(steps + 1):
            t = k / steps
            x = cx + s * (half_top + (half_bot - half_top) * t) + amp * t * math.sin(2 * math.pi * freq * t + ph)
            pts.append((x, ytop + (ybot - ytop) * t))
        if ombre:
            for k in range(steps):
                t = k / steps
                c = mix(ombre[0], ombre[1], (t - 0.3) / 0.6)
                d.line([pts[k], pts[k + 1]], fill=rgba(c, a), width=width)
        else:
            d.line(pts, fill=rgba(rng.choice(cols), a), width=width, joint="curve")


def head_texture(d, cx, cy, r, col, rng, n=9):
    for i in range(n):
        s = -0.8 + 1.6 * i / (n - 1)
        box = [cx - r * (0.2 + abs(s) * 0.9), cy - r * 1.05, cx + r * (0.2 + abs(s) * 0.9), cy + r * 0.9]
        start = 200 if s < 0 else 270
        d.arc(box, start=start, end=start + 70, fill=rgba(col, 170), width=max(1, int(r * 0.04)))


def braid(d, path, seg, width, col, edge, herring=False):
    pts = resample_path(path, seg)
    for i, (x, y, ang) in enumerate(pts):
        side = 1 if i % 2 == 0 else -1
        tilt = (1.05 if herring else 0.55) * side
        off = width * (0.22 if herring else 0.16) * side
        px_ = x - math.sin(ang) * off
        py_ = y + math.cos(ang) * off
        rx = width * 0.3 if herring else seg * 1.05
        ry = width * 0.09 if herring else width * 0.3
        poly = ellipse_pts(px_, py_, rx, ry, ang + tilt, 28)
        d.polygon(poly, fill=col)
        d.line(poly + [poly[0]], fill=edge, width=max(1, int(width * 0.05)))


def hair_motif(kind):
    def draw(img, w, h, rng, pal):
        d = ImageDraw.Draw(img, "RGBA")
        m = min(w, h)
        cloth = rng.choice([hexc("#b85c74"), hexc("#8f5f9c"), hexc("#d07b62"), hexc("#6d7fb0")])
        if kind == "long":
            hc = HAIR_COLS["chestnut"]
            r = m * 0.17
            cx, cy = w / 2, h * 0.24
            head(d, cx, cy, r, hc, cloth, hair_down=3.2, spread=0.8)
            hair_strands(d, cx, cy, cy + r * 4.1, r * 0.95, r * 1.35, 16, [hc[1], lighter(hc[1], 0.2)], rng,
                         amp=r * 0.25, freq=1.3, width=max(2, int(r * 0.07)))
            head_texture(d, cx, cy, r, hc[1], rng)
        elif kind == "short":
            hc = HAIR_COLS["auburn"]
            r = m * 0.2
            cx, cy = w / 2, h * 0.3
            head(d, cx, cy, r, hc, cloth)
            for i in range(22):
                a = math.pi * (1.0 + i / 21.0)
                x, y = cx + math.cos(a) * r * 0.9, cy - r * 0.1 + math.sin(a) * r * 1.0
                cr = r * rng.uniform(0.18, 0.26)
                d.arc([x - cr, y - cr, x + cr, y + cr], start=rng.randint(0, 180), end=rng.randint(200, 330),
                      fill=rgba(hc[1], 230), width=max(2, int(r * 0.07)))
            head_texture(d, cx, cy, r, hc[1], rng, 7)
        elif kind == "ombre":
            hc = HAIR_COLS["dark"]
            r = m * 0.17
            cx, cy = w / 2, h * 0.2
            head(d, cx, cy, r, (hc[0], hc[1]), cloth, hair_down=3.5, spread=0.7)
            hair_strands(d, cx, cy - r * 0.2, cy + r * 4.5, r * 0.95, r * 1.3, 30, None, rng, amp=r * 0.3,
                         freq=1.1, width=max(3, int(r * 0.11)), ombre=(hc[0], hexc("#e9bd72")))
            head_texture(d, cx, cy, r, hc[1], rng)
        elif kind == "straight":
            hc = HAIR_COLS["golden"]
            r = m * 0.2
            cx, cy = w / 2, h * 0.22
            head(d, cx, cy, r, hc, cloth, hair_down=2.6, spread=0.25)
            hair_strands(d, cx, cy, cy + r * 3.5, r * 0.97, r * 1.1, 26, [hc[1], darker(hc[1], 0.1)], rng,
                         amp=0, width=max(2, int(r * 0.06)))
            d.rectangle([cx - r * 1.12, cy + r * 1.3, cx + r * 1.12, cy + r * 1.6], fill=(255, 245, 220, 70))
            head_texture(d, cx, cy, r, hc[1], rng)
            d.arc([cx - r * 0.8, cy - r * 0.95, cx + r * 0.8, cy + r * 0.6], 200, 340, fill=(255, 240, 200, 120),
                  width=max(2, int(r * 0.12)))
        elif kind in ("braid4", "fishtail"):
            hc = HAIR_COLS["copper"] if kind == "braid4" else HAIR_COLS["chestnut"]
            r = m * 0.16
            cx, cy = w / 2, h * 0.19
            head(d, cx, cy, r, hc, cloth)
            head_texture(d, cx, cy, r, hc[1], rng, 9)
            path = [(cx + r * 0.3 * math.sin(t / 10 * 2.2), cy + r * 0.7 + (h * 0.9 - cy - r * 0.7) * t / 10)
                    for t in range(11)]
            bw = r * (1.0 if kind == "braid4" else 1.05)
            braid(d, path, bw * (0.34 if kind == "braid4" else 0.13), bw, hc[1], rgba(hc[0], 255),
                  herring=(kind == "fishtail"))
            bx, by = path[-1]
            d.ellipse([bx - r * 0.2, by - r * 0.12, bx + r * 0.2, by + r * 0.12], fill=pal["accent"])
        elif kind == "african":
            hc = HAIR_COLS["dark"]
            r = m * 0.17
            cx, cy = w / 2, h * 0.2
            head(d, cx, cy, r, hc, cloth)
            n = 11
            for i in range(n):
                s = -1 + 2 * i / (n - 1)
                x0 = cx + s * r * 0.85
                path = [(x0 + s * r * 0.5 * t / 8 + r * 0.05 * math.sin(t + i), cy + r * 0.2 + (h * 0.88 - cy) * t / 8)
                        for t in range(9)]
                braid(d, path, r * 0.11, r * 0.3, hc[1], rgba(hc[0], 255))
                ex, ey = path[-1]
                bead = rng.choice([hexc("#e2b04a"), hexc("#c0566b"), hexc("#ffffff")])
                d.ellipse([ex - r * 0.08, ey - r * 0.08, ex + r * 0.08, ey + r * 0.08], fill=bead)
            head_texture(d, cx, cy, r, hc[1], rng, 9)
        elif kind == "heart":
            hc = HAIR_COLS["golden"]
            cx, cy = w / 2, h * 0.36
            s = m * 0.021
            path = []
            for i in range(121):
                t = 2 * math.pi * i / 120
                x = 16 * math.sin(t) ** 3
                y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
                path.append((cx + x * s, cy - y * s))
            braid(d, path, m * 0.045, m * 0.13, hc[1], rgba(hc[0], 255))
            for k in range(3):
                fx, fy = cx + (k - 1) * m * 0.12, cy + m * 0.03 - abs(k - 1) * m * 0.05
                flower(d, fx, fy, m * 0.05, hexc("#f49ab0"), hexc("#fff1c4"), rot=k)
        elif kind == "mermaid":
            hc = HAIR_COLS["copper"]
            r = m * 0.17
            cx, cy = w / 2, h * 0.22
            head(d, cx, cy, r, hc, cloth, hair_down=3.0, spread=1.4)
            hair_strands(d, cx, cy, cy + r * 4.0, r * 0.9, r * 1.9, 22, [hc[1], lighter(hc[1], 0.25)], rng,
                         amp=r * 0.6, freq=2.0, width=max(2, int(r * 0.08)))
            head_texture(d, cx, cy, r, hc[1], rng)
            for i in range(10):
                x, y = rng.uniform(0.05, 0.95) * w, rng.uniform(0.05, 0.7) * h
                sparkle(d, x, y, m * rng.uniform(0.02, 0.04), hexc("#bff3ef"))
            for i in range(7):
                x, y = cx - r * 1.2 + i * r * 0.4, cy + r * 1.0 + abs(i - 3) * r * 0.08
                d.ellipse([x - r * 0.07, y - r * 0.07, x + r * 0.07, y + r * 0.07], fill=(255, 250, 240, 255))
        elif kind == "malvinki":
            hc = HAIR_COLS["golden"]
            r = m * 0.17
            cx, cy = w / 2, h * 0.22
            head(d, cx, cy, r, hc, cloth, hair_down=3.1, spread=0.7)
            hair_strands(d, cx, cy + r * 0.3, cy + r * 4.0, r * 0.9, r * 1.3, 18, [hc[1], darker(hc[1], 0.15)],
                         rng, amp=r * 0.2, freq=1.5, width=max(2, int(r * 0.07)))
            head_texture(d, cx, cy, r, hc[1], rng)
            by = cy + r * 0.05
            bow = pal["accent"]
            d.polygon([(cx, by), (cx - r * 0.75, by - r * 0.35), (cx - r * 0.75, by + r * 0.35)], fill=bow)
            d.polygon([(cx, by), (cx + r * 0.75, by - r * 0.35), (cx + r * 0.75, by + r * 0.35)], fill=bow)
            d.ellipse([cx - r * 0.16, by - r * 0.16, cx + r * 0.16, by + r * 0.16], fill=darker(bow, 0.2))
        elif kind == "bun":
            hc = HAIR_COLS["chestnut"]
            r = m * 0.18
            cx, cy = w / 2, h * 0.36
            head(d, cx, cy, r, hc, cloth)
            head_texture(d, cx, cy, r, hc[1], rng)
            bx, by, br = cx, cy - r * 1.05, r * 0.55
            d.ellipse([bx - br, by - br, bx + br, by + br], fill=hc[0])
            for k in range(5):
                rr = br * (0.9 - k * 0.17)
                d.arc([bx - rr, by - rr, bx + rr, by + rr], start=k * 70, end=k * 70 + 230, fill=rgba(hc[1], 230),
                      width=max(2, int(r * 0.06)))
            d.line([(bx - br * 1.3, by + br * 0.5), (bx + br * 1.3, by - br * 0.2)], fill=hexc("#e6c36a"),
                   width=max(2, int(r * 0.06)))
            d.ellipse([bx + br * 1.2, by - br * 0.32, bx + br * 1.45, by - br * 0.07], fill=hexc("#e6c36a"))
        elif kind == "curls":
            hc = HAIR_COLS["auburn"]
            r = m * 0.16
            cx, cy = w / 2, h * 0.2
            head(d, cx, cy, r, hc, cloth)
            head_texture(d, cx, cy, r, hc[1], rng)
            n = 8
            for i in range(n):
                s = -1 + 2 * i / (n - 1)
                x0 = cx + s * r * 1.0
                y0 = cy + r * 0.2 + rng.uniform(0, r * 0.3)
                y1 = h * rng.uniform(0.78, 0.9)
                ring = r * rng.uniform(0.2, 0.26)
                loops = rng.uniform(5.5, 7.0)
                ph = rng.uniform(0, 2 * math.pi)
                pts = []
                steps = 240
                for k in range(steps + 1):
                    t = k / steps
                    a = 2 * math.pi * loops * t + ph
                    x = x0 + s * (t * r * 0.6) + ring * math.cos(a)
                    y = y0 + (y1 - y0) * t + ring * 0.55 * math.sin(a)
                    pts.append((x, y))
                d.line(pts, fill=rgba(hc[0], 255), width=max(3, int(r * 0.14)), joint="curve")
                d.line(pts, fill=rgba(hc[1], 255), width=max(2, int(r * 0.08)), joint="curve")
    return draw


# --------------------------------------------------------------------------
# manicure
# --------------------------------------------------------------------------

def nail_outline(md, box, fill=255):
    x0, y0, x1, y1 = box
    nw = x1 - x0
    rx = nw / 2
    cx = (x0 + x1) / 2
    top_ry = nw * 0.55
    bot_ry = nw * 0.28
    pts = []
    for i in range(21):
        a = math.pi + math.pi * i / 20
        pts.append((cx + rx * math.cos(a), y0 + top_ry + top_ry * math.sin(a)))
    for i in range(21):
        a = math.pi * i / 20
        pts.append((cx + rx * math.cos(a), y1 - bot_ry + bot_ry * math.sin(a)))
    md.polygon(pts, fill=fill)


def nail_design(kind):
    """Returns fn(d, box, idx, rng) painting a nail's design (clipped later)."""
    def fn(d, box, idx, rng):
        x0, y0, x1, y1 = box
        nw, nh = x1 - x0, y1 - y0
        cx = (x0 + x1) / 2
        if kind == "flag":
            cols = [hexc("#ffffff"), hexc("#2a5fb8"), hexc("#d8343a")]
            for k, c in enumerate(cols):
                d.rectangle([x0, y0 + nh * k / 3, x1, y0 + nh * (k + 1) / 3], fill=c)
        elif kind == "bali":
            d.rectangle(box, fill=hexc("#37b6b0"))
            for k in range(6):
                yy = y0 + nh * (0.15 + k * 0.14)
                d.ellipse([cx - nw * 0.07, yy - nw * 0.07, cx + nw * 0.07, yy + nw * 0.07], fill=hexc("#f2c85b"))
            flower(d, cx, y0 + nh * 0.35, nw * 0.38, hexc("#ffffff"), hexc("#f2c85b"), rot=idx)
        elif kind == "flame":
            d.rectangle(box, fill=hexc("#c8102e"))
            for k in range(4):
                fx = x0 + nw * (0.12 + 0.25 * k)
                hgt = nh * rng.uniform(0.45, 0.75)
                d.polygon([(fx - nw * 0.18, y1), (fx + nw * 0.05, y1 - hgt * 0.5), (fx - nw * 0.04, y1 - hgt),
                           (fx + nw * 0.18, y1 - hgt * 0.45), (fx + nw * 0.22, y1)], fill=hexc("#ff8a1e"))
                d.polygon([(fx - nw * 0.08, y1), (fx + nw * 0.02, y1 - hgt * 0.45), (fx + nw * 0.1, y1)],
                          fill=hexc("#ffd84a"))
        elif kind == "japan":
            d.rectangle(box, fill=hexc("#fbe3ea") if idx % 2 == 0 else hexc("#fffaf4"))
            if idx % 2 == 0:
                d.line([(x0, y0 + nh * 0.8), (cx, y0 + nh * 0.55), (x1, y0 + nh * 0.3)], fill=hexc("#5a3a32"),
                       width=max(1, int(nw * 0.06)))
                flower(d, cx + nw * 0.1, y0 + nh * 0.42, nw * 0.32, hexc("#f48fb1"), hexc("#c2185b"), rot=idx)
            else:
                d.ellipse([cx - nw * 0.25, y0 + nh * 0.3, cx + nw * 0.25, y0 + nh * 0.3 + nw * 0.5],
                          fill=hexc("#d8232a"))
        elif kind == "stone":
            d.rectangle(box, fill=hexc("#d98fa6"))
            for k in range(6):
                sx, sy = x0 + nw * rng.uniform(0.2, 0.8), y0 + nh * rng.uniform(0.15, 0.85)
                sr = nw * rng.uniform(0.11, 0.17)
                d.ellipse([sx - sr, sy - sr, sx + sr, sy + sr], fill=hexc("#eef3fb"), outline=hexc("#b8892e"),
                          width=max(1, int(sr * 0.25)))
                d.ellipse([sx - sr * 0.45, sy - sr * 0.55, sx - sr * 0.05, sy - sr * 0.15], fill=(255, 255, 255))
        elif kind == "kids":
            cols = [hexc("#ff7eb6"), hexc("#7ec8ff"), hexc("#ffd54f"), hexc("#8be28b"), hexc("#c59bff")]
            d.rectangle(box, fill=cols[idx % len(cols)])
            for k in range(8):
                sx, sy = x0 + nw * rng.uniform(0.1, 0.9), y0 + nh * rng.uniform(0.1, 0.9)
                sr = nw * 0.09
                d.ellipse([sx - sr, sy - sr, sx + sr, sy + sr], fill=(255, 255, 255))
        elif kind == "floral":
            d.rectangle(box, fill=hexc("#d9c3f0"))
            flower(d, cx, y0 + nh * 0.38, nw * 0.42, hexc("#ffffff"), hexc("#f3b94a"), rot=idx * 0.7)
            flower(d, x0 + nw * 0.25, y0 + nh * 0.75, nw * 0.25, hexc("#f7a8c8"), hexc("#ffffff"), rot=idx)
            leaf(d, cx, y0 + nh * 0.62, nw * 0.35, nw * 0.16, 0.4, hexc("#7fb77e"))
        elif kind == "matte":
            d.rectangle(box, fill=hexc("#7b2744"))
        elif kind == "french":
            d.rectangle(box, fill=hexc("#f4cfc7"))
            d.ellipse([x0 - nw * 0.3, y0 - nh * 0.55, x1 + nw * 0.3, y0 + nh * 0.42], fill=(255, 255, 255))
        elif kind == "french2":
            d.rectangle(box, fill=hexc("#f8e6e2"))
            d.ellipse([x0 - nw * 0.3, y0 - nh * 0.5, x1 + nw * 0.3, y0 + nh * 0.45], fill=hexc("#fffdf8"))
            d.arc([x0 - nw * 0.3, y0 - nh * 0.5, x1 + nw * 0.3, y0 + nh * 0.45], 0, 180, fill=hexc("#c9a24a"),
                  width=max(2, int(nw * 0.07)))
        elif kind == "zebra":
            d.rectangle(box, fill=hexc("#fbf8f4"))
            for k in range(5):
                yy = y0 + nh * (0.1 + k * 0.2) + rng.uniform(-1, 1) * nh * 0.03
                side = x0 if k % 2 == 0 else x1
                tip = cx + (nw * 0.25 if k % 2 == 0 else -nw * 0.25)
                d.polygon([(side, yy - nh * 0.06), (tip, yy + nh * 0.02), (side, yy + nh * 0.08)], fill=(25, 20, 22))
        elif kind == "gel":
            cols = [hexc("#e0245e"), hexc("#ff6f61"), hexc("#8e44ad"), hexc("#16a3a0"), hexc("#f39c12")]
            c = cols[idx % len(cols)]
            for k in range(12):
                t = k / 11
                d.rectangle([x0, y0 + nh * t, x1, y0 + nh * (t + 0.1)], fill=mix(lighter(c, 0.25), darker(c, 0.2), t))
    return fn


def finger_layer(size, fw, length, skin, design, idx, rng, gloss=True):
    """A finger pointing up with its base at the bottom centre of a fw x length image."""
    im = Image.new("RGBA", (int(fw), int(length)), (0, 0, 0, 0))
    d = ImageDraw.Draw(im, "RGBA")
    d.rounded_rectangle([0, 0, fw - 1, length + fw], radius=fw / 2, fill=skin)
    d.rounded_rectangle([fw * 0.72, fw * 0.4, fw - 1, length + fw], radius=fw * 0.28, fill=rgba(SKIN_SH, 90))
    for k in (0.55, 0.8):
        yy = length * k
        d.arc([fw * 0.25, yy - fw * 0.08, fw * 0.75, yy + fw * 0.08], 200, 340, fill=rgba(SKIN_SH, 200),
              width=max(1, int(fw * 0.04)))
    box = (fw * 0.14, fw * 0.1, fw * 0.86, fw * 0.1 + fw * 0.72 * 1.45)
    art = Image.new("RGBA", im.size, (0, 0, 0, 0))
    design(ImageDraw.Draw(art, "RGBA"), box, idx, rng)
    ad = ImageDraw.Draw(art, "RGBA")
    if gloss:
        x0, y0, x1, y1 = box
        ad.polygon(ellipse_pts(x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.42, (x1 - x0) * 0.08, (y1 - y0) * 0.28, 0.1, 20),
                   fill=(255, 255, 255, 150))
    mask = Image.new("L", im.size, 0)
    nail_outline(ImageDraw.Draw(mask), box)
    art.putalpha(ImageChops.multiply(art.getchannel("A"), mask))
    ring = Image.new("L", im.size, 0)
    nail_outline(ImageDraw.Draw(ring), (box[0] - fw * 0.035, box[1] - fw * 0.03, box[2] + fw * 0.035, box[3] + fw * 0.04))
    shade = Image.new("RGBA", im.size, rgba(SKIN_SH, 255))
    shade.putalpha(ring)
    im.alpha_composite(shade)
    im.alpha_composite(art)
    return im


def hand(img, pivot, reach, fw, design, rng, gloss=True, spread=1.0):
    w, h = img.size
    px_, py_ = pivot
    base = img.convert("RGBA")
    angles = [-20 * spread, -6.5 * spread, 6.5 * spread, 20 * spread]
    lengths = [0.86, 1.0, 0.97, 0.8]
    for idx, (ang, lf) in enumerate(zip(angles, lengths)):
        L = reach * lf
        fimg = finger_layer(img.size, fw, L, SKIN, design, idx, rng, gloss)
        layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
        layer.paste(fimg, (int(px_ - fw / 2), int(py_ - L)))
        layer = layer.rotate(-ang, resample=BICUBIC, center=(px_, py_))
        base.alpha_composite(layer)
    d = ImageDraw.Draw(base, "RGBA")
    d.ellipse([px_ - reach * 0.42, py_ - reach * 0.2, px_ + reach * 0.42, py_ + reach * 0.6], fill=rgba(SKIN, 255))
    d.arc([px_ - reach * 0.42, py_ - reach * 0.2, px_ + reach * 0.42, py_ + reach * 0.6], 200, 340,
          fill=rgba(SKIN_SH, 160), width=max(1, int(fw * 0.05)))
    img.paste(base.convert("RGB"))


def polish_bottle(img, cx, bottom, hgt, col):
    d = ImageDraw.Draw(img, "RGBA")
    bw = hgt * 0.62
    body = (cx - bw / 2, bottom - hgt * 0.58, cx + bw / 2, bottom)
    shaded_blob(img, body, col, lighter(col, 0.55), shape="round", light=(0.3, 0.25), shadow=darker(col, 0.3))
    d.rounded_rectangle([cx - bw * 0.2, bottom - hgt, cx + bw * 0.2, bottom - hgt * 0.56], radius=bw * 0.06,
                        fill=hexc("#2d2530"))
    d.rectangle([cx - bw * 0.23, bottom - hgt * 0.6, cx + bw * 0.23, bottom - hgt * 0.55], fill=hexc("#d2b36a"))
    d.rounded_rectangle([body[0] + bw * 0.1, body[1] + hgt * 0.06, body[0] + bw * 0.2, body[3] - hgt * 0.08],
                        radius=bw * 0.05, fill=(255, 255, 255, 120))


def nail_motif(kind, bottle_col):
    def draw(img, w, h, rng, pal):
        m = min(w, h)
        wide = w / h > 1.2
        if wide:
            pivot = (w * 0.4, h * 1.02)
        else:
            pivot = (w * 0.5, h * 1.02)
        reach = min(h * 0.92, w * 1.05)
        fw = min(h * 0.16, w * (0.125 if wide else 0.19))
        hand(img, pivot, reach, fw, nail_design(kind), rng, gloss=(kind != "matte"),
             spread=1.0 if not wide else 1.1)
        if wide:
            polish_bottle(img, w * 0.82, h * 0.62, m * 0.42, bottle_col)
        d = ImageDraw.Draw(img, "RGBA")
        for i in range(5):
            x, y = rng.uniform(0.05, 0.95) * w, rng.uniform(0.04, 0.4) * h
            sparkle(d, x, y, m * rng.uniform(0.018, 0.035), hexc("#ffffff"), 200)
    return draw


# --------------------------------------------------------------------------
# massage
# --------------------------------------------------------------------------

STONE_COLS = [(hexc("#4a4743"), hexc("#8d8780")), (hexc("#5c544c"), hexc("#a39a8f")),
              (hexc("#3c3a3b"), hexc("#7e7b7c")), (hexc("#6b6259"), hexc("#b5ab9f"))]


def stone_stack(img, cx, bottom, width, n, rng):
    y = bottom
    for i in range(n):
        sw = width * (1.0 - 0.17 * i) * rng.uniform(0.92, 1.05)
        sh = sw * rng.uniform(0.34, 0.42)
        base, hi = STONE_COLS[(i + rng.randint(0, 3)) % len(STONE_COLS)]
        x = cx + rng.uniform(-0.04, 0.04) * width
        shaded_blob(img, (x - sw / 2, y - sh, x + sw / 2, y), base, hi, light=(0.35, 0.22), shadow=darker(base, 0.3))
        y -= sh * 0.86


def candle(img, cx, bottom, cw, chh, col):
    d = ImageDraw.Draw(img, "RGBA")
    shaded_blob(img, (cx - cw / 2, bottom - chh, cx + cw / 2, bottom), col, lighter(col, 0.6), shape="round",
                light=(0.3, 0.3))
    d.ellipse([cx - cw / 2, bottom - chh - cw * 0.12, cx + cw / 2, bottom - chh + cw * 0.12], fill=lighter(col, 0.35))
    fy = bottom - chh - cw * 0.05
    for k, (rr, a) in enumerate([(cw * 0.9, 40), (cw * 0.6, 60), (cw * 0.35, 90)]):
        d.ellipse([cx - rr, fy - rr * 1.4, cx + rr, fy + rr * 0.4], fill=(255, 220, 140, a))
    d.line([(cx, fy), (cx, fy - cw * 0.12)], fill=(60, 40, 30), width=max(1, int(cw * 0.04)))
    d.polygon([(cx - cw * 0.09, fy - cw * 0.12), (cx, fy - cw * 0.5), (cx + cw * 0.09, fy - cw * 0.12)],
              fill=(255, 196, 80))
    d.polygon([(cx - cw * 0.04, fy - cw * 0.13), (cx, fy - cw * 0.3), (cx + cw * 0.04, fy - cw * 0.13)],
              fill=(255, 250, 220))


def massage_motif(kind):
    def draw(img, w, h, rng, pal):
        d = ImageDraw.Draw(img, "RGBA")
        m = min(w, h)
        if kind == "kuako":
            for k in range(3):
                x = w * (0.1 + 0.09 * k)
                sw = m * 0.055
                y = -m * 0.1
                while y < h:
                    seg = m * rng.uniform(0.22, 0.3)
                    shaded_blob(img, (x - sw / 2, y, x + sw / 2, y + seg), hexc("#6f8a3c"), hexc("#b8cf7a"),
                                shape="round", light=(0.3, 0.5))
                    d.rectangle([x - sw * 0.6, y + seg - sw * 0.12, x + sw * 0.6, y + seg + sw * 0.05],
                                fill=hexc("#556b2e"))
                    y += seg + sw * 0.05
                leaf(d, x, h * (0.25 + 0.12 * k), m * 0.25, m * 0.07, -0.5 + 0.3 * k, hexc("#7a9b45"),
                     vein=hexc("#5d7a31"))
            stone_stack(img, w * 0.66, h * 0.76, m * 0.62, 4, rng)
            leaf(d, w * 0.66, h * 0.1 + m * 0.03, m * 0.22, m * 0.07, 0.3, hexc("#8bab55"), vein=hexc("#5d7a31"))
        elif kind == "pleasure":
            candle(img, w * 0.22, h * 0.75, m * 0.16, m * 0.38, hexc("#f4ead8"))
            candle(img, w * 0.38, h * 0.78, m * 0.14, m * 0.25, hexc("#f0e0c6"))
            cx, cy, rr = w * 0.7, h * 0.5, m * 0.23
            d.ellipse([cx - rr, cy - rr * 0.8, cx + rr, cy + rr * 0.8], fill=hexc("#f7efe4"))
            for k in range(4):
                r2 = rr * (0.85 - k * 0.2)
                d.arc([cx - r2, cy - r2 * 0.8, cx + r2, cy + r2 * 0.8], 20 + 30 * k, 320, fill=hexc("#d9c9b2"),
                      width=max(1, int(m * 0.012)))
            for i in range(14):
                x, y = rng.uniform(0.05, 0.95) * w, rng.uniform(0.08, 0.68) * h
                c = rng.choice([hexc("#c2374f"), hexc("#d8566b"), hexc("#a8243c")])
                d.polygon(ellipse_pts(x, y, m * 0.035, m * 0.022, rng.uniform(0, 3), 18), fill=c)
            flower(d, w * 0.86, h * 0.2, m * 0.1, hexc("#d8566b"), hexc("#f5d37a"))
        elif kind == "kids":
            for i in range(4):
                cx, cy = rng.uniform(0.1, 0.9) * w, rng.uniform(0.08, 0.3) * h
                for k in range(4):
                    rr = m * rng.uniform(0.05, 0.08)
                    d.ellipse([cx + (k - 1.5) * rr * 0.9 - rr, cy - rr * (1 + (k % 2) * 0.4), cx + (k - 1.5) * rr * 0.9 + rr,
                               cy + rr], fill=(255, 255, 255, 200))
            for j, (fx, fy, ang) in enumerate([(w * 0.38, h * 0.56, -0.2), (w * 0.62, h * 0.45, 0.2)]):
                fl = m * 0.34
                d.polygon(ellipse_pts(fx, fy, fl * 0.27, fl * 0.5, ang, 40), fill=hexc("#f3b7a2"))
                d.polygon(ellipse_pts(fx + fl * 0.05, fy + fl * 0.15, fl * 0.2, fl * 0.28, ang, 30), fill=hexc("#f7c9b6"))
                toes = [(-0.22, -0.55, 0.1), (-0.06, -0.62, 0.075), (0.07, -0.6, 0.065), (0.18, -0.54, 0.055),
                        (0.26, -0.45, 0.05)]
                for (tx, ty, tr) in toes:
                    ca, sa = math.cos(ang), math.sin(ang)
                    x = fx + (tx * fl) * ca - (ty * fl) * sa
                    y = fy + (tx * fl) * sa + (ty * fl) * ca
                    d.ellipse([x - tr * fl, y - tr * fl, x + tr * fl, y + tr * fl], fill=hexc("#f3b7a2"))
            for i in range(6):
                sparkle(d, rng.uniform(0.05, 0.95) * w, rng.uniform(0.05, 0.7) * h, m * 0.04,
                        rng.choice([hexc("#ffd76a"), hexc("#9fd3ff"), hexc("#ffb3cf")]))
        elif kind == "salt":
            cx, cy, bw = w * 0.5, h * 0.55, m * 0.75
            for i in range(70):
                a = rng.uniform(math.pi, 2 * math.pi)
                rr = rng.uniform(0, 1) ** 0.5
                x = cx + math.cos(a) * bw * 0.42 * rr
                y = cy + math.sin(a) * bw * 0.16 * rr
                s = m * rng.uniform(0.02, 0.04)
                c = rng.choice([hexc("#ffffff"), hexc("#f6d6d2"), hexc("#f1b9b0"), hexc("#fbeeea")])
                d.polygon([(x - s, y), (x, y - s * 0.9), (x + s, y - s * 0.1), (x + s * 0.2, y + s * 0.8)], fill=c)
            shaded_blob(img, (cx - bw / 2, cy - bw * 0.05, cx + bw / 2, cy + bw * 0.38), hexc("#8c6a4a"),
                        hexc("#c9a57a"), shape=[(0, 0), (1, 0), (0.8, 0.9), (0.2, 0.9)], light=(0.35, 0.2))
            d.ellipse([cx - bw / 2, cy - bw * 0.1, cx + bw / 2, cy + bw * 0.04], outline=hexc("#6e5238"),
                      width=max(1, int(m * 0.012)))
            for i in range(12):
                x, y = rng.uniform(0.05, 0.95) * w, rng.uniform(0.05, 0.35) * h
                s = m * rng.uniform(0.02, 0.035)
                d.polygon([(x - s, y), (x, y - s), (x + s, y), (x, y + s)], fill=rng.choice([hexc("#ffffff"), hexc("#f6d0ca")]))
            leaf(d, w * 0.12, h * 0.7, m * 0.28, m * 0.08, -0.7, hexc("#7d9b57"), vein=hexc("#5d7a31"))
        elif kind == "chocolate":
            choc = hexc("#4e2a1a")
            d.rectangle([0, 0, w, h * 0.13], fill=choc)
            n = 9
            for i in range(n):
                x = w * (i + 0.5) / n + rng.uniform(-0.2, 0.2) * w / n
                dw = w / n * rng.uniform(0.35, 0.6)
                dl = h * (rng.uniform(0.18, 0.34) if i % 2 else rng.uniform(0.04, 0.1))
                d.rounded_rectangle([x - dw / 2, 0, x + dw / 2, h * 0.1 + dl], radius=dw / 2, fill=choc)
            for i in range(n + 1):
                x = w * i / n
                r_ = w / n * 0.35
                d.ellipse([x - r_, h * 0.13 - r_ * 0.8, x + r_, h * 0.13 + r_ * 0.6], fill=choc)
            d.line([(0, h * 0.08), (w, h * 0.05)], fill=rgba(hexc("#8a5a3a"), 120), width=max(1, int(m * 0.015)))
            bx, by, bs = w * 0.18, h * 0.5, m * 0.12
            for i in range(3):
                for j in range(2):
                    x, y = bx + i * bs * 1.05, by + j * bs * 1.05
                    shaded_blob(img, (x, y, x + bs, y + bs), hexc("#5a321f"), hexc("#8d5a3b"), shape="round",
                                light=(0.3, 0.3))
            for i in range(3):
                x, y = w * (0.7 + 0.09 * i), h * (0.48 + 0.08 * (i % 2))
                shaded_blob(img, (x - m * 0.07, y - m * 0.045, x + m * 0.07, y + m * 0.045), hexc("#6b3a22"),
                            hexc("#a8683f"), ang=0.5 * i - 0.4)
                d.line([(x - m * 0.05 * math.cos(0.5 * i - 0.4), y - m * 0.05 * math.sin(0.5 * i - 0.4)),
                        (x + m * 0.05 * math.cos(0.5 * i - 0.4), y + m * 0.05 * math.sin(0.5 * i - 0.4))],
                       fill=hexc("#3b1f12"), width=max(1, int(m * 0.01)))
            leaf(d, w * 0.62, h * 0.7, m * 0.2, m * 0.07, -0.3, hexc("#7d9b57"), vein=hexc("#5d7a31"))
        elif kind == "stones":
            cx = w * 0.62
            for k in range(4):
                rr = m * (0.2 + 0.1 * k)
                d.ellipse([cx - rr * 1.3, h * 0.78 - rr * 0.22, cx + rr * 1.3, h * 0.78 + rr * 0.22],
                          outline=(255, 255, 255, 120 - k * 25), width=max(1, int(m * 0.008)))
            stone_stack(img, cx, h * 0.8, m * 0.55, 5, rng)
            shaded_blob(img, (w * 0.1, h * 0.62, w * 0.1 + m * 0.3, h * 0.62 + m * 0.13), hexc("#4a4743"),
                        hexc("#8d8780"))
            shaded_blob(img, (w * 0.2, h * 0.7, w * 0.2 + m * 0.24, h * 0.7 + m * 0.1), hexc("#6b6259"),
                        hexc("#b5ab9f"))
            leaf(d, w * 0.2, h * 0.32, m * 0.3, m * 0.09, -0.4, hexc("#7d9b57"), vein=hexc("#5d7a31"))
            leaf(d, w * 0.2, h * 0.32, m * 0.25, m * 0.08, -1.3, hexc("#93b168"), vein=hexc("#5d7a31"))
            flower(d, w * 0.2, h * 0.32, m * 0.07, hexc("#ffffff"), hexc("#f5d37a"))
    return draw


# --------------------------------------------------------------------------
# cosmetology
# --------------------------------------------------------------------------

def eye(img, cx, cy, ew, liner=False, lashes=True):
    eh = ew * 0.3
    n = 30
    upper = [(cx - ew / 2 + ew * i / n, cy - eh * math.sin(math.pi * i / n) ** 0.8) for i in range(n + 1)]
    lower = [(cx + ew / 2 - ew * i / n, cy + eh * 0.62 * math.sin(math.pi * i / n)) for i in range(n + 1)]
    almond = upper + lower

    def md(mdraw):
        mdraw.polygon(almond, fill=255)

    def art(d):
        d.rectangle([cx - ew, cy - ew, cx + ew, cy + ew], fill=(255, 253, 250, 255))
        ir = eh * 0.95
        d.ellipse([cx - ir, cy - ir * 1.05, cx + ir, cy + ir * 0.95], fill=hexc("#4f7f8a", 255))
        d.ellipse([cx - ir * 0.45, cy - ir * 0.5, cx + ir * 0.45, cy + ir * 0.4], fill=(25, 20, 20, 255))
        d.ellipse([cx + ir * 0.1, cy - ir * 0.55, cx + ir * 0.4, cy - ir * 0.25], fill=(255, 255, 255, 230))
    masked_layer(img, md, art)
    d = ImageDraw.Draw(img, "RGBA")
    lw = max(2, int(ew * (0.05 if liner else 0.03)))
    d.line(upper, fill=(40, 28, 30), width=lw, joint="curve")
    d.line(lower, fill=rgba(hexc("#8a6a60"), 200), width=max(1, lw // 2), joint="curve")
    if liner:
        x1, y1 = upper[-1]
        d.polygon([(x1 - ew * 0.15, y1 - ew * 0.03), (x1 + ew * 0.22, y1 - ew * 0.16), (x1, y1 + ew * 0.02)],
                  fill=(40, 28, 30))
    if lashes:
        for i in range(6, n - 2, 3):
            x, y = upper[i]
            t = i / n
            ang = -math.pi / 2 + (t - 0.5) * 1.6
            L = ew * (0.09 + 0.05 * math.sin(math.pi * t))
            d.line([(x, y), (x + math.cos(ang) * L, y + math.sin(ang) * L)], fill=(40, 28, 30),
                   width=max(1, int(ew * 0.018)))


def brow(d, x0, y0, bw, col):
    n = 30
    lower, upper = [], []
    for i in range(n + 1):
        t = i / n
        x = x0 + bw * t
        arch = math.sin(math.pi * t / 0.68 / 2) if t < 0.68 else 1 - 0.75 * ((t - 0.68) / 0.32) ** 1.4
        y = y0 - bw * 0.16 * arch
        th = bw * 0.11 * (1 - 0.75 * t)
        lower.append((x, y))
        upper.append((x, y - th - bw * 0.01))
    d.polygon(lower + list(reversed(upper)), fill=col)
    for i in range(2, n - 1, 1):
        (xa, ya), (xb, yb) = lower[i], upper[i]
        d.line([(xa, ya), (xb + bw * 0.03, yb)], fill=rgba(darker(col, 0.3), 180), width=max(1, int(bw * 0.008)))


def lips(d, cx, cy, lw, col):
    n = 40
    hu, hl = lw * 0.2, lw * 0.24
    mouth, top, bot = [], [], []
    for i in range(n + 1):
        t = i / n
        x = cx - lw / 2 + lw * t
        s = math.sin(math.pi * t)
        mouth.append((x, cy + lw * 0.02 * math.sin(2 * math.pi * t) * 0.3 - lw * 0.015 * s))
        dip = 1 - 0.45 * math.exp(-((t - 0.5) / 0.07) ** 2)
        top.append((x, cy - hu * s ** 0.7 * dip))
        bot.append((x, cy + hl * s ** 0.9))
    d.polygon(top + list(reversed(mouth)), fill=col)
    d.polygon(mouth + list(reversed(bot)), fill=lighter(col, 0.08))
    d.line(mouth, fill=darker(col, 0.35), width=max(1, int(lw * 0.015)), joint="curve")
    d.polygon(ellipse_pts(cx, cy + hl * 0.5, lw * 0.12, hl * 0.14, 0, 20), fill=(255, 255, 255, 110))
    d.line(top, fill=rgba(darker(col, 0.25), 160), width=max(1, int(lw * 0.012)), joint="curve")


def dropper_bottle(img, cx, bottom, hgt, col):
    d = ImageDraw.Draw(img, "RGBA")
    bw = hgt * 0.46
    shaded_blob(img, (cx - bw / 2, bottom - hgt * 0.62, cx + bw / 2, bottom), col, lighter(col, 0.6), shape="round",
                light=(0.3, 0.3), shadow=darker(col, 0.25))
    d.rectangle([cx - bw * 0.22, bottom - hgt * 0.75, cx + bw * 0.22, bottom - hgt * 0.6], fill=hexc("#e9e4da"))
    d.rounded_rectangle([cx - bw * 0.16, bottom - hgt, cx + bw * 0.16, bottom - hgt * 0.74], radius=bw * 0.15,
                        fill=hexc("#2c5c62"))
    d.rounded_rectangle([cx - bw * 0.32, bottom - hgt * 0.45, cx + bw * 0.32, bottom - hgt * 0.2], radius=bw * 0.05,
                        fill=(255, 255, 255, 200))


def cream_jar(img, cx, bottom, jw, col, granules=False, rng=None):
    d = ImageDraw.Draw(img, "RGBA")
    jh = jw * 0.55
    shaded_blob(img, (cx - jw / 2, bottom - jh, cx + jw / 2, bottom), col, lighter(col, 0.6), shape="round",
                light=(0.3, 0.3))
    d.rounded_rectangle([cx - jw * 0.53, bottom - jh - jw * 0.12, cx + jw * 0.53, bottom - jh + jw * 0.06],
                        radius=jw * 0.04, fill=hexc("#f3f3f0"))
    d.ellipse([cx - jw * 0.45, bottom - jh - jw * 0.2, cx + jw * 0.45, bottom - jh - jw * 0.02], fill=hexc("#fffdf7"))
    if granules and rng:
        for i in range(40):
            a = rng.uniform(0, 2 * math.pi)
            rr = rng.uniform(0, 1) ** 0.5
            x = cx + math.cos(a) * jw * 0.4 * rr
            y = bottom - jh - jw * 0.11 + math.sin(a) * jw * 0.07 * rr
            s = jw * 0.015
            d.ellipse([x - s, y - s, x + s, y + s], fill=rng.choice([hexc("#c9a27a"), hexc("#e9d6b8"), hexc("#a8855f")]))
    d.rounded_rectangle([cx - jw * 0.3, bottom - jh * 0.7, cx + jw * 0.3, bottom - jh * 0.3], radius=jw * 0.03,
                        fill=(255, 255, 255, 190))


def drop(d, cx, cy, r, col, a=200):
    """Teardrop with its point upwards."""
    pts = []
    for i in range(41):
        t = math.pi * 2 * i / 40
        pts.append((cx + r * math.sin(t) * math.sin(t / 2), cy - r * 1.25 * math.cos(t)))
    d.polygon(pts, fill=rgba(col, a))
    d.ellipse([cx - r * 0.45, cy + r * 0.1, cx - r * 0.15, cy + r * 0.6], fill=(255, 255, 255, 170))


def cosmo_motif(kind):
    def draw(img, w, h, rng, pal):
        d = ImageDraw.Draw(img, "RGBA")
        m = min(w, h)
        if kind == "ear":
            cx, cy, er = w * 0.42, h * 0.4, m * 0.3
            d.polygon(ellipse_pts(cx, cy - er * 0.1, er * 0.62, er * 0.95, 0.15, 50), fill=SKIN)
            d.ellipse([cx - er * 0.32, cy + er * 0.5, cx + er * 0.22, cy + er * 1.05], fill=SKIN)
            d.arc([cx - er * 0.62, cy - er * 1.05, cx + er * 0.62, cy + er * 0.85], 170, 400, fill=SKIN_SH,
                  width=max(2, int(er * 0.1)))
            d.arc([cx - er * 0.33, cy - er * 0.6, cx + er * 0.38, cy + er * 0.55], 200, 420, fill=rgba(SKIN_SH, 200),
                  width=max(2, int(er * 0.07)))
            sx, sy = cx - er * 0.05, cy + er * 0.82
            d.ellipse([sx - er * 0.09, sy - er * 0.09, sx + er * 0.09, sy + er * 0.09], fill=hexc("#e3bf5a"))
            sparkle(d, sx + er * 0.02, sy - er * 0.03, er * 0.2, hexc("#ffffff"))
            for k in range(3):
                ex, ey = w * 0.8, h * (0.15 + 0.2 * k)
                d.ellipse([ex - m * 0.035, ey - m * 0.035, ex + m * 0.035, ey + m * 0.035],
                          fill=[hexc("#e3bf5a"), hexc("#cfd8e6"), hexc("#f4a7b9")][k])
                sparkle(d, ex, ey, m * 0.045, hexc("#ffffff"), 180)
        elif kind == "nose":
            # a face in profile looking right, with a ring in the nostril
            prof = [(0.40, -0.05), (0.47, 0.08), (0.50, 0.22), (0.53, 0.32), (0.55, 0.38), (0.62, 0.50), (0.69, 0.59),
                    (0.66, 0.63), (0.59, 0.645), (0.585, 0.67), (0.625, 0.72), (0.595, 0.755), (0.62, 0.79),
                    (0.58, 0.84), (0.565, 0.87), (0.6, 0.93), (0.55, 1.0), (0.45, 1.05)]
            sc = m * 0.74
            ox, oy = w * 0.5 - sc * 0.6, -sc * 0.02
            pts = catmull([(ox + x * sc, oy + y * sc) for (x, y) in prof], 10)
            d.polygon(pts + [(ox - sc, oy + 1.05 * sc), (ox - sc, oy - 0.05 * sc)], fill=SKIN)
            d.line(pts, fill=SKIN_SH, width=max(2, int(m * 0.012)), joint="curve")
            hair = [(ox + x * sc, oy + y * sc) for (x, y) in
                    [(0.44, -0.05), (0.36, 0.1), (0.25, 0.22), (0.12, 0.5), (0.0, 0.8), (-0.4, 1.05), (-0.4, -0.05)]]
            d.polygon(catmull(hair, 8), fill=hexc("#5b321f"))
            ex, ey = ox + 0.43 * sc, oy + 0.36 * sc
            d.arc([ex - sc * 0.06, ey - sc * 0.04, ex + sc * 0.06, ey + sc * 0.04], 10, 170, fill=(60, 40, 40),
                  width=max(2, int(m * 0.012)))
            for k in range(4):
                a = math.radians(30 + k * 35)
                d.line([(ex + math.cos(a) * sc * 0.06, ey + math.sin(a) * sc * 0.035),
                        (ex + math.cos(a) * sc * 0.09, ey + math.sin(a) * sc * 0.07)], fill=(60, 40, 40),
                       width=max(1, int(m * 0.008)))
            lx, ly = ox + 0.6 * sc, oy + 0.745 * sc
            d.line([(lx - sc * 0.04, ly - sc * 0.015), (lx + sc * 0.01, ly)], fill=hexc("#c75b6b"),
                   width=max(2, int(m * 0.02)))
            rx, ry = ox + 0.615 * sc, oy + 0.63 * sc
            rr = sc * 0.035
            d.arc([rx - rr, ry - rr * 0.3, rx + rr, ry + rr * 1.7], 0, 360, fill=hexc("#d4af4f"),
                  width=max(2, int(m * 0.016)))
            sparkle(d, rx + rr * 0.8, ry + rr * 1.2, m * 0.07, hexc("#ffffff"))
            for i in range(5):
                sparkle(d, rng.uniform(0.72, 0.95) * w, rng.uniform(0.08, 0.6) * h, m * 0.035, hexc("#9fdde0"))
        elif kind == "krepsi":
            cream_jar(img, w * 0.35, h * 0.72, m * 0.5, hexc("#8fd3d1"))
            for i in range(12):
                r = m * rng.uniform(0.02, 0.06)
                x, y = rng.uniform(0.55, 0.95) * w, rng.uniform(0.08, 0.7) * h
                d.ellipse([x - r, y - r, x + r, y + r], outline=(255, 255, 255, 220), width=max(1, int(r * 0.15)))
                d.ellipse([x - r * 0.5, y - r * 0.6, x - r * 0.1, y - r * 0.2], fill=(255, 255, 255, 200))
            leaf(d, w * 0.62, h * 0.72, m * 0.3, m * 0.09, -0.6, hexc("#7fc2a5"), vein=hexc("#4f9a7c"))
        elif kind == "brows":
            brow(d, w * 0.2, h * 0.3, w * 0.62, hexc("#5a3b2c"))
            eye(img, w * 0.5, h * 0.52, m * 0.55, lashes=True)
        elif kind == "lips":
            lips(d, w * 0.5, h * 0.4, m * 0.72, hexc("#d2455e"))
            for i in range(4):
                sparkle(d, rng.uniform(0.1, 0.9) * w, rng.uniform(0.06, 0.18) * h, m * 0.035, hexc("#ffffff"))
        elif kind == "eyes":
            brow(d, w * 0.25, h * 0.25, m * 0.65, hexc("#6a4a3a"))
            eye(img, w * 0.5, h * 0.47, m * 0.62, liner=True)
        elif kind == "peeling":
            for i, (fx, fy, fr, c) in enumerate([(0.3, 0.36, 0.24, hexc("#f6b93b")), (0.62, 0.3, 0.19, hexc("#fcd77f")),
                                                  (0.8, 0.55, 0.15, hexc("#f39c6b"))]):
                x, y, r = w * fx, h * fy, m * fr
                d.ellipse([x - r, y - r, x + r, y + r], fill=darker(c, 0.08))
                d.ellipse([x - r * 0.9, y - r * 0.9, x + r * 0.9, y + r * 0.9], fill=(255, 250, 235))
                for k in range(8):
                    a0 = k * math.pi / 4 + 0.06
                    a1 = a0 + math.pi / 4 - 0.12
                    d.polygon([(x + r * 0.1 * math.cos((a0 + a1) / 2), y + r * 0.1 * math.sin((a0 + a1) / 2))] +
                              [(x + r * 0.82 * math.cos(a0 + (a1 - a0) * j / 6), y + r * 0.82 * math.sin(a0 + (a1 - a0) * j / 6))
                               for j in range(7)], fill=c)
            for i in range(6):
                drop(d, rng.uniform(0.08, 0.92) * w, rng.uniform(0.1, 0.7) * h, m * 0.04, hexc("#9fdde0"))
            leaf(d, w * 0.12, h * 0.72, m * 0.25, m * 0.08, -0.5, hexc("#7fc2a5"), vein=hexc("#4f9a7c"))
        elif kind == "scrub":
            cream_jar(img, w * 0.45, h * 0.7, m * 0.62, hexc("#e8c9a8"), granules=True, rng=rng)
            for i in range(30):
                x, y = rng.uniform(0.05, 0.95) * w, rng.uniform(0.05, 0.45) * h
                s = m * rng.uniform(0.008, 0.016)
                d.ellipse([x - s, y - s, x + s, y + s], fill=rng.choice([hexc("#c9a27a"), hexc("#a8855f"), hexc("#e0c29c")]))
            d.rounded_rectangle([w * 0.7, h * 0.12, w * 0.76, h * 0.55], radius=m * 0.03, fill=hexc("#c8e9e8"))
            d.ellipse([w * 0.68, h * 0.08, w * 0.78, h * 0.2], fill=hexc("#c8e9e8"))
        elif kind == "meso":
            dropper_bottle(img, w * 0.32, h * 0.76, m * 0.62, hexc("#5cbac0"))
            for i in range(5):
                drop(d, w * (0.6 + 0.08 * (i % 3)), h * (0.15 + 0.12 * i), m * 0.05, hexc("#5cbac0"), 170)
            for i in range(10):
                r = m * rng.uniform(0.015, 0.04)
                x, y = rng.uniform(0.5, 0.95) * w, rng.uniform(0.05, 0.7) * h
                d.ellipse([x - r, y - r, x + r, y + r], outline=(255, 255, 255, 220), width=max(1, int(r * 0.2)))
    return draw


# --------------------------------------------------------------------------
# picture lists
# --------------------------------------------------------------------------

HAIR = [("form3_img1.jpg", 190, 211, "Укладка длинных волос", "long"),
        ("form3_img2.jpg", 175, 229, "Укладка коротких волос", "short"),
        ("form3_img3.jpg", 162, 247, "Омбре", "ombre"),
        ("form3_img4.jpg", 230, 174, "Прямые волосы", "straight"),
        ("form3_img5.jpg", 156, 240, "4 Прядей", "braid4"),
        ("form3_img7.jpg", 189, 267, "Африканский", "african"),
        ("form3_img6.jpg", 201, 199, "Сердце", "heart"),
        ("form3_img8.jpg", 245, 163, "Русалка", "mermaid"),
        ("form3_img13.jpg", 194, 259, "Рыбий хвост", "fishtail"),
        ("form3_img10.jpg", 183, 275, "Мальвинки", "malvinki"),
        ("form3_img11.jpg", 199, 201, "Пучок", "bun"),
        ("form3_img12.jpg", 231, 173, "Стружка", "curls")]

NAILS = [("form5_img9.jpg", 231, 173, "Флаг", "flag", "#2a5fb8"),
         ("form5_img11.jpg", 200, 200, "Балийский", "bali", "#37b6b0"),
         ("form5_img10.jpg", 300, 220, "Горящие", "flame", "#c8102e"),
         ("form5_img12.jpg", 226, 177, "Японский", "japan", "#f48fb1"),
         ("form5_img5.jpg", 231, 173, "Каменный", "stone", "#cfd8e6"),
         ("form5_img6.jpg", 231, 173, "Детский", "kids", "#7ec8ff"),
         ("form5_img7.jpg", 231, 173, "Цветочный", "floral", "#c59bff"),
         ("form5_img8.jpg", 192, 209, "Матовое", "matte", "#7b2744"),
         ("form5_img1.jpg", 223, 179, "Френч", "french", "#f4cfc7"),
         ("form5_img3.jpg", 200, 298, "Французский", "french2", "#f8e6e2"),
         ("form5_img2.jpg", 320, 240, "Зебра", "zebra", "#302a2c"),
         ("form5_img4.jpg", 240, 166, "Гель Колор", "gel", "#e0245e")]

MASSAGE = [("form7_img1.jpg", 245, 163, "КуАко", "kuako"),
           ("form7_img2.jpg", 247, 162, "Наслаждение", "pleasure"),
           ("form7_img3.jpg", 245, 163, "Детский массаж", "kids"),
           ("form7_img4.jpg", 245, 163, "Солевой", "salt"),
           ("form7_img6.jpg", 249, 161, "Шоколад", "chocolate"),
           ("form7_img7.jpg", 275, 183, "Каменный", "stones")]

COSMO = [("form9_img7.jpg", 300, 225, "Прокол ушей", "ear"),
         ("form9_img8.jpg", 209, 191, "Прокол носа", "nose"),
         ("form9_img9.jpg", 258, 155, "Крепси", "krepsi"),
         ("form9_img6.jpg", 218, 183, "Татуаж бровей", "brows"),
         ("form9_img4.jpg", 150, 150, "Татуаж губ", "lips"),
         ("form9_img5.jpg", 209, 192, "Татуаж глаз", "eyes"),
         ("form9_img1.jpg", 250, 180, "Пилинг", "peeling"),
         ("form9_img2.jpg", 160, 185, "Скраб лица", "scrub"),
         ("form9_img3.jpg", 224, 179, "Мезотерапия", "meso")]


def service_picture(fname, W, H, name, pal, motif):
    rng = random.Random(seed_of(fname))
    w, h = W * SS, H * SS
    img = service_base(w, h, pal, rng)
    motif(img, w, h, rng, pal)
    name_label(img, name, pal)
    return save_jpeg(img, os.path.join(PICTURES, fname), (W, H))


# --------------------------------------------------------------------------
# backgrounds and decorations
# --------------------------------------------------------------------------

def main_menu_background():
    W, H = 1366, 768
    S = 2
    w, h = W * S, H * S
    rng = random.Random(seed_of("form1_img1"))
    glows = [(0.74, 0.58, 0.38, hexc("#7b3c9e"), 0.85), (0.93, 0.22, 0.25, hexc("#b0609e"), 0.55),
             (0.55, 0.95, 0.3, hexc("#5a2a86"), 0.6)]
    img = field(w, h, glow_field(hexc("#1c0b2f"), hexc("#2e1246"), glows, aspect=W / H, diag=0.15))
    img = soft_bokeh(img, rng, 38, (w * 0.42, h * 0.2, w * 1.02, h * 1.02), h * 0.015, h * 0.07,
                     [hexc("#d9b3ff"), hexc("#f4c6e6"), hexc("#ffffff"), hexc("#a77bd6")], 25, 85,
                     blur_frac=0.18, rings=0.6)
    d = ImageDraw.Draw(img, "RGBA")
    # flowing silk / hair waves across the right part
    wave_lines(d, w * 0.36, w * 1.02, lambda t: h * (0.92 - 0.5 * t) + h * 0.08 * math.sin(math.pi * t * 1.4),
               24, h * 0.006, h * 0.05, 0.9, hexc("#e6c8ff"), 18, 70, max(2, S * 2), rng)
    wave_lines(d, w * 0.5, w * 1.02, lambda t: h * (0.99 - 0.35 * t) + h * 0.05 * math.sin(math.pi * t * 2.0),
               14, h * 0.008, h * 0.04, 0.7, hexc("#f6c1dd"), 15, 55, max(2, S * 2), rng)
    # lavender sprigs rising from the lower right corner
    cols = [hexc("#b48ae0"), hexc("#9a6ccf"), hexc("#c9a4ee"), hexc("#8457bd")]
    for k in range(7):
        x = w * (0.8 + 0.03 * k) + rng.uniform(-1, 1) * w * 0.01
        y = h * 1.02
        ang = -math.pi / 2 - 0.5 + 0.1 * k
        lavender_sprig(d, x, y, h * rng.uniform(0.55, 0.75), ang, rng.uniform(-0.25, 0.25), h * 0.024, cols,
                       hexc("#6f8f5a"), a=235, rng=rng)
    for k in range(16):
        x, y = rng.uniform(0.45, 0.98) * w, rng.uniform(0.2, 0.9) * h
        sparkle(d, x, y, h * rng.uniform(0.008, 0.02), hexc("#f5e6ff"), rng.randint(140, 230))
    f = ImageFont.truetype(SERIF_BI, int(h * 0.028))
    d.text((w * 0.985, h * 0.975), "ЛАВЕНТИРА", font=f, fill=(230, 210, 250, 110), anchor="rs")
    return save_jpeg(img, os.path.join(PICTURES, "form1_img1.jpg"), (W, H), quality=85)


def music_icon():
    W, H = 122, 142
    w, h = W * SS, H * SS
    img = field(w, h, glow_field(hexc("#6b3fa0"), hexc("#2b1245"), [(0.35, 0.3, 0.5, hexc("#b07ad8"), 0.7)],
                                 aspect=W / H))
    d = ImageDraw.Draw(img, "RGBA")
    m = w
    d.ellipse([m * 0.1, h * 0.06, m * 0.9, h * 0.06 + m * 0.8], outline=(235, 215, 255, 120), width=int(m * 0.02))
    hx = [m * 0.33, m * 0.66]
    hy = [h * 0.54, h * 0.49]
    for x, y in zip(hx, hy):
        d.polygon(ellipse_pts(x, y, m * 0.1, m * 0.072, -0.4, 30), fill=(255, 255, 255))
    sw = m * 0.035
    top = [h * 0.19, h * 0.14]
    for i in range(2):
        x = hx[i] + m * 0.085
        d.rectangle([x - sw, top[i], x, hy[i] - m * 0.02], fill=(255, 255, 255))
    x0, x1 = hx[0] + m * 0.085 - sw, hx[1] + m * 0.085
    d.polygon([(x0, top[0]), (x1, top[1]), (x1, top[1] + m * 0.09), (x0, top[0] + m * 0.09)], fill=(255, 255, 255))
    sparkle(d, m * 0.8, h * 0.12, m * 0.07, hexc("#ffe7a8"))
    sparkle(d, m * 0.17, h * 0.2, m * 0.05, hexc("#ffe7a8"))
    f, lines, tw, lh = fit_text("Музыка", SANS_BOLD, w * 0.86, h * 0.2, h * 0.12)
    draw_lines(d, lines, f, lh, w / 2, h * 0.84, fill=(255, 255, 255), shadow=(30, 10, 50, 200))
    return save_jpeg(img, os.path.join(PICTURES, "form1_image2.jpg"), (W, H), quality=88)


def chooser_background(fname, W, H, name, pal, decor, text_corner="br", S=2):
    w, h = W * S, H * S
    rng = random.Random(seed_of(fname))
    glows = [(0.88, 0.85, 0.45, pal["glow2"], 0.55), (0.15, 0.1, 0.5, (255, 255, 255), 0.8)]
    img = field(w, h, glow_field(lighter(pal["top"], 0.5), lighter(pal["bottom"], 0.45), glows, aspect=W / H,
                                 diag=0.3))
    decor(img, w, h, rng, pal)
    d = ImageDraw.Draw(img, "RGBA")
    f, lines, tw, lh = fit_text(name, SERIF_BI, w * 0.4, h * 0.14, h * 0.1)
    if text_corner in ("br", "tr"):
        x, anchor = w * 0.96, "r"
    else:
        x, anchor = w * 0.04, "l"
    # "tr" keeps the name above the options' frame, clear of a button at the bottom left
    y = (h * 0.33 if text_corner == "tr" else h * 0.93) - lh * len(lines) / 2
    draw_lines(d, lines, f, lh, x, y, fill=pal["text"], shadow=rgba((255, 255, 255), 200), shadow_off=0.04,
               anchor_x=anchor)
    return save_jpeg(img, os.path.join(PICTURES, fname), (W, H), quality=85)


def decor_hair(img, w, h, rng, pal):
    img.paste(soft_bokeh(img, rng, 16, (w * 0.55, h * 0.1, w, h), h * 0.02, h * 0.07, pal["bokeh"], 50, 110,
                         rings=0.6))
    d = ImageDraw.Draw(img, "RGBA")
    for k, (c, a) in enumerate([(hexc("#b06a3a"), 170), (hexc("#d89a5a"), 150), (hexc("#8a4a2a"), 140)]):
        wave_lines(d, w * 0.5, w * 1.03, lambda t, k=k: h * (0.95 - 0.55 * t) + h * 0.06 * math.sin(math.pi * (t * 1.8 + k * 0.3)),
                   16, h * 0.006, h * 0.03, 0.8, c, a * 0.6, a, max(3, int(h * 0.007)), rng)
    # a comb, tilted
    cl = w * 0.22
    comb = Image.new("RGBA", (int(cl * 1.1), int(h * 0.12)), (0, 0, 0, 0))
    cd = ImageDraw.Draw(comb)
    cw_, ch_ = comb.size
    cd.rounded_rectangle([cw_ * 0.05, ch_ * 0.1, cw_ * 0.95, ch_ * 0.42], radius=ch_ * 0.15, fill=rgba(pal["accent"], 235))
    for i in range(26):
        x = cw_ * 0.08 + cw_ * 0.84 * (i + 0.5) / 26
        cd.line([(x, ch_ * 0.3), (x, ch_ * (0.9 if i % 2 == 0 else 0.8))], fill=rgba(pal["accent"], 235),
                width=max(2, int(w * 0.004)))
    cd.rounded_rectangle([cw_ * 0.1, ch_ * 0.15, cw_ * 0.9, ch_ * 0.22], radius=ch_ * 0.03, fill=(255, 255, 255, 90))
    comb = comb.rotate(22, resample=BICUBIC, expand=True)
    base = img.convert("RGBA")
    base.alpha_composite(comb, (int(w * 0.62), int(h * 0.14)))
    img.paste(base.convert("RGB"))
    d = ImageDraw.Draw(img, "RGBA")
    for k in range(6):
        flower(d, w * rng.uniform(0.6, 0.97), h * rng.uniform(0.45, 0.8), h * rng.uniform(0.02, 0.035),
               hexc("#f49ab0"), hexc("#fff1c4"), rot=k, a=220)


def decor_nails(img, w, h, rng, pal):
    img.paste(soft_bokeh(img, rng, 18, (w * 0.5, h * 0.05, w, h), h * 0.02, h * 0.07, pal["bokeh"], 50, 120,
                         rings=0.6))
    d = ImageDraw.Draw(img, "RGBA")
    for k, c in enumerate(["#e27aa8", "#b48ae0", "#f3a6b8"]):
        polish_bottle(img, w * (0.66 + 0.1 * k), h * (0.72 - 0.04 * (k % 2)), h * (0.26 - 0.03 * k), hexc(c))
    for k in range(10):
        flower(d, w * rng.uniform(0.55, 0.97), h * rng.uniform(0.08, 0.42), h * rng.uniform(0.015, 0.03),
               rng.choice([hexc("#f7b7d2"), hexc("#ffffff"), hexc("#d7c0f5")]), hexc("#f3c95b"), rot=k, a=230)
    for k in range(8):
        sparkle(d, w * rng.uniform(0.55, 0.98), h * rng.uniform(0.05, 0.8), h * rng.uniform(0.01, 0.02), hexc("#ffffff"))


def decor_massage(img, w, h, rng, pal):
    img.paste(soft_bokeh(img, rng, 20, (w * 0.5, h * 0.05, w, h), h * 0.02, h * 0.07, pal["bokeh"], 50, 120,
                         rings=0.4))
    d = ImageDraw.Draw(img, "RGBA")
    cx = w * 0.78
    for k in range(5):
        rr = h * (0.08 + 0.05 * k)
        d.ellipse([cx - rr * 1.5, h * 0.74 - rr * 0.2, cx + rr * 1.5, h * 0.74 + rr * 0.2],
                  outline=(255, 255, 255, 130 - k * 20), width=max(2, int(h * 0.003)))
    stone_stack(img, cx, h * 0.76, h * 0.3, 5, rng)
    candle(img, w * 0.6, h * 0.76, h * 0.06, h * 0.14, hexc("#f4ead8"))
    for k in range(5):
        leaf(d, w * 0.95, h * 0.1 + k * h * 0.04, h * rng.uniform(0.16, 0.24), h * 0.05, math.pi * 0.72 + k * 0.12,
             rng.choice([hexc("#7d9b57"), hexc("#93b168"), hexc("#6f8a4c")]), vein=hexc("#5d7a31"), a=235)
    for k in range(6):
        flower(d, w * rng.uniform(0.6, 0.97), h * rng.uniform(0.42, 0.6), h * rng.uniform(0.012, 0.02),
               hexc("#ffffff"), hexc("#f5d37a"), rot=k, a=220)


def decor_cosmo(img, w, h, rng, pal):
    img.paste(soft_bokeh(img, rng, 22, (w * 0.0, h * 0.55, w * 0.35, h), h * 0.02, h * 0.07, pal["bokeh"], 60, 130,
                         rings=0.6))
    img.paste(soft_bokeh(img, rng, 14, (w * 0.75, h * 0.0, w, h * 0.4), h * 0.02, h * 0.06, pal["bokeh"], 60, 130,
                         rings=0.6))
    d = ImageDraw.Draw(img, "RGBA")
    dropper_bottle(img, w * 0.88, h * 0.9, h * 0.26, hexc("#5cbac0"))
    cream_jar(img, w * 0.76, h * 0.9, h * 0.16, hexc("#bfe7e4"))
    for k in range(6):
        drop(d, w * rng.uniform(0.72, 0.84), h * rng.uniform(0.5, 0.62), h * 0.014, hexc("#7fd0d3"), 170)
    for k in range(4):
        leaf(d, w * 0.98, h * 0.06 + k * h * 0.03, h * rng.uniform(0.13, 0.2), h * 0.045, math.pi * 0.7 + k * 0.15,
             rng.choice([hexc("#7fc2a5"), hexc("#95d1b6")]), vein=hexc("#4f9a7c"), a=230)
    for k in range(10):
        r = h * rng.uniform(0.006, 0.016)
        x, y = w * rng.uniform(0.8, 0.98), h * rng.uniform(0.15, 0.45)
        d.ellipse([x - r, y - r, x + r, y + r], outline=(255, 255, 255, 230), width=max(1, int(r * 0.2)))


def back_to_menu():
    W, H = 200, 119
    w, h = W * SS, H * SS
    img = field(w, h, glow_field(hexc("#f3e9fb"), hexc("#d9c3ee"), [(0.3, 0.2, 0.5, (255, 255, 255), 0.8)],
                                 aspect=W / H))
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([w * 0.05, h * 0.12, w * 0.95, h * 0.88], radius=h * 0.3, fill=hexc("#6b3fa0"))
    d.rounded_rectangle([w * 0.06, h * 0.14, w * 0.94, h * 0.5], radius=h * 0.26, fill=(255, 255, 255, 35))
    cx, cy, r = w * 0.24, h * 0.5, h * 0.28
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(255, 255, 255))
    col = hexc("#6b3fa0")
    d.polygon([(cx - r * 0.6, cy), (cx - r * 0.05, cy - r * 0.5), (cx - r * 0.05, cy - r * 0.2),
               (cx + r * 0.6, cy - r * 0.2), (cx + r * 0.6, cy + r * 0.2), (cx - r * 0.05, cy + r * 0.2),
               (cx - r * 0.05, cy + r * 0.5)], fill=col)
    f, lines, tw, lh = fit_text("Меню", SANS_BOLD, w * 0.46, h * 0.5, h * 0.32)
    draw_lines(d, lines, f, lh, w * 0.67, h * 0.5, fill=(255, 255, 255), shadow=(40, 15, 70, 160))
    return save_jpeg(img, os.path.join(PICTURES, "form10_image1.jpg"), (W, H), quality=88)


def price_decoration():
    W, H = 580, 800
    S = 2
    w, h = W * S, H * S
    rng = random.Random(seed_of("form11_img1"))
    img = field(w, h, glow_field(hexc("#4a1d4f"), hexc("#8e3f6b"), [(0.5, 0.33, 0.45, hexc("#c07aa6"), 0.7),
                                                                   (0.5, 1.0, 0.4, hexc("#e7a6a0"), 0.5)],
                                 aspect=W / H))
    img = soft_bokeh(img, rng, 30, (0, 0, w, h), w * 0.02, w * 0.07, [hexc("#ffd9ec"), hexc("#ffffff"),
                                                                       hexc("#f1c27a")], 25, 80, rings=0.6)
    d = ImageDraw.Draw(img, "RGBA")
    cx, cy, rx, ry = w * 0.5, h * 0.36, w * 0.33, h * 0.27
    for k, c in enumerate(["#8d6a2b", "#e3c270", "#b38a3c", "#f5dc95"]):
        e = w * (0.05 - 0.011 * k)
        d.ellipse([cx - rx - e, cy - ry - e, cx + rx + e, cy + ry + e], fill=hexc(c))
    mirror = field(int(rx * 2), int(ry * 2), glow_field(hexc("#fbf5fb"), hexc("#e2cfe6"),
                                                         [(0.3, 0.25, 0.4, (255, 255, 255), 0.9)]))
    mask = Image.new("L", mirror.size, 0)
    ImageDraw.Draw(mask).ellipse([0, 0, mirror.width - 1, mirror.height - 1], fill=255)
    img.paste(mirror, (int(cx - rx), int(cy - ry)), mask)
    d = ImageDraw.Draw(img, "RGBA")
    for k in range(3):
        x = cx - rx * 0.55 + k * rx * 0.14
        d.line([(x, cy - ry * 0.3), (x + rx * 0.35, cy - ry * 0.75)], fill=(255, 255, 255, 150),
               width=int(w * 0.012 - k * w * 0.003))
    # ornament on the frame top
    flower(d, cx, cy - ry - w * 0.04, w * 0.045, hexc("#f5dc95"), hexc("#b38a3c"))
    f, lines, tw, lh = fit_text("Прайс", SERIF_BI, rx * 1.6, ry * 0.7, h * 0.12)
    draw_lines(d, lines, f, lh, cx, cy + ry * 0.05, fill=hexc("#6a2350"), shadow=(255, 255, 255, 180))
    # shelf with cosmetics
    sy = h * 0.82
    d.rounded_rectangle([w * 0.06, sy, w * 0.94, sy + h * 0.022], radius=h * 0.008, fill=hexc("#e3c270"))
    # perfume bottle
    px_ = w * 0.3
    shaded_blob(img, (px_ - w * 0.09, sy - h * 0.13, px_ + w * 0.09, sy), hexc("#d46b95"), hexc("#ffd3e4"),
                shape="round", light=(0.3, 0.25), alpha=235)
    d.rectangle([px_ - w * 0.02, sy - h * 0.16, px_ + w * 0.02, sy - h * 0.13], fill=hexc("#e3c270"))
    d.ellipse([px_ - w * 0.04, sy - h * 0.2, px_ + w * 0.04, sy - h * 0.155], fill=hexc("#f5dc95"))
    # lipstick
    lx = w * 0.46
    d.rectangle([lx - w * 0.03, sy - h * 0.07, lx + w * 0.03, sy], fill=hexc("#e3c270"))
    d.polygon([(lx - w * 0.022, sy - h * 0.07), (lx - w * 0.022, sy - h * 0.115), (lx + w * 0.022, sy - h * 0.135),
               (lx + w * 0.022, sy - h * 0.07)], fill=hexc("#c2264f"))
    # jar
    cream_jar(img, w * 0.6, sy, w * 0.14, hexc("#f2d6e6"))
    # tall bottle
    dropper_bottle(img, w * 0.75, sy, h * 0.16, hexc("#9b6fc6"))
    # flowers around the mirror
    for k in range(5):
        lavender_sprig(d, w * (0.02 + 0.025 * k), h * 0.8, h * 0.32, -math.pi / 2 + 0.35 - 0.08 * k, -0.15, w * 0.022,
                       [hexc("#c39be8"), hexc("#a57bd4"), hexc("#d9bdf3")], hexc("#7d9b5a"), rng=rng)
        lavender_sprig(d, w * (0.98 - 0.025 * k), h * 0.8, h * 0.32, -math.pi / 2 - 0.35 + 0.08 * k, 0.15, w * 0.022,
                       [hexc("#c39be8"), hexc("#a57bd4"), hexc("#d9bdf3")], hexc("#7d9b5a"), rng=rng)
    for k in range(5):
        flower(d, w * (0.12 + 0.19 * k), h * 0.9 + (k % 2) * h * 0.03, w * 0.045,
               [hexc("#f7b7d2"), hexc("#ffffff"), hexc("#f3a6b8")][k % 3], hexc("#f3c95b"), rot=k)
    for k in range(14):
        sparkle(d, w * rng.uniform(0.05, 0.95), h * rng.uniform(0.03, 0.75), w * rng.uniform(0.01, 0.025),
                hexc("#fff2d0"), rng.randint(150, 230))
    return save_jpeg(img, os.path.join(PICTURES, "form11_img1.jpg"), (W, H), quality=85)


def receipt_background():
    W, H = 2218, 1584
    S = 1
    w, h = W * S, H * S
    rng = random.Random(seed_of("form12_img1"))
    glows = [(0.95, 0.1, 0.35, hexc("#eadcf7"), 0.8), (0.95, 0.95, 0.35, hexc("#f3dbe8"), 0.7),
             (0.3, 0.5, 0.45, (255, 255, 255), 0.9)]
    img = field(w, h, glow_field(hexc("#fbf8fd"), hexc("#efe5f6"), glows, aspect=W / H, diag=0.2))
    img = soft_bokeh(img, rng, 26, (w * 0.7, 0, w, h), h * 0.02, h * 0.07,
                     [hexc("#e4d2f6"), hexc("#f6dbe9"), hexc("#ffffff")], 60, 130, blur_frac=0.2, rings=0.5)
    d = ImageDraw.Draw(img, "RGBA")
    wave_lines(d, w * 0.55, w * 1.02, lambda t: h * (0.98 - 0.12 * t) + h * 0.03 * math.sin(math.pi * t * 1.5),
               12, h * 0.005, h * 0.02, 0.8, hexc("#c9a8e6"), 40, 110, 3, rng)
    cols = [hexc("#b48ae0"), hexc("#9a6ccf"), hexc("#c9a4ee"), hexc("#8457bd")]
    for k in range(6):
        lavender_sprig(d, w * (0.9 + 0.018 * k), h * 1.01, h * rng.uniform(0.42, 0.6), -math.pi / 2 - 0.35 + 0.07 * k,
                       rng.uniform(-0.2, 0.2), h * 0.018, cols, hexc("#7d9b5a"), a=220, rng=rng)
    for k in range(3):
        lavender_sprig(d, w * 1.01, h * (0.02 + 0.09 * k), h * (0.3 - 0.04 * k), math.pi * (0.78 + 0.07 * k), -0.15,
                       h * 0.016, cols, hexc("#7d9b5a"), a=200, rng=rng)
    f = ImageFont.truetype(SERIF_BI, int(h * 0.045))
    d.text((w * 0.86, h * 0.955), "Чек", font=f, fill=(120, 80, 150, 200), anchor="rs")
    return save_jpeg(img, os.path.join(PICTURES, "form12_img1.jpg"), (W, H), quality=84)


# --------------------------------------------------------------------------
# BMP / ICO pictograms
# --------------------------------------------------------------------------

MAGENTA = (255, 0, 255)


def keyed(art, size):
    """Downscales RGBA artwork and turns it into flat-keyed RGB with a magenta
    background (no half-transparent fringe, the program keys that colour out)."""
    small = art.resize(size, LANCZOS)
    out = Image.new("RGB", size, MAGENTA)
    px, po = small.load(), out.load()
    for y in range(size[1]):
        for x in range(size[0]):
            r, g, b, a = px[x, y]
            if a >= 128:
                if (r, g, b) == MAGENTA:
                    r = 254
                po[x, y] = (r, g, b)
    return out


def printer_bmp():
    N = 48
    K = 8
    s = N * K
    art = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(art)
    u = s / 48.0
    # paper at the back
    d.rectangle([13 * u, 4 * u, 35 * u, 20 * u], fill=(250, 250, 250, 255), outline=(90, 90, 100, 255), width=int(u))
    # body
    d.rounded_rectangle([4 * u, 17 * u, 44 * u, 36 * u], radius=4 * u, fill=(96, 104, 120, 255),
                        outline=(40, 44, 56, 255), width=int(u * 1.2))
    d.rounded_rectangle([5.5 * u, 18.5 * u, 42.5 * u, 24 * u], radius=3 * u, fill=(140, 150, 168, 255))
    d.ellipse([36 * u, 26 * u, 40 * u, 30 * u], fill=(80, 210, 110, 255))
    d.rectangle([9 * u, 28 * u, 33 * u, 30 * u], fill=(50, 54, 66, 255))
    # printed sheet in front
    d.rectangle([12 * u, 30 * u, 36 * u, 45 * u], fill=(255, 255, 255, 255), outline=(90, 90, 100, 255), width=int(u))
    for k, c in enumerate([(120, 80, 170), (150, 150, 160), (150, 150, 160), (150, 150, 160)]):
        y = (34 + 3 * k) * u
        d.rectangle([15 * u, y, (33 - 5 * (k % 2)) * u, y + 1.2 * u], fill=c + (255,))
    rgb = keyed(art, (N, N))
    # palette image: index 0 is the key colour, the rest the printer's own colours
    opaque = [p for p in rgb.getdata() if p != MAGENTA]
    uniq = sorted(set(opaque))
    if len(uniq) > 255:
        q = rgb.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        qpal = q.getpalette()[:255 * 3]
        mapping = {}
        qdata = list(q.getdata())
        for p, qi in zip(rgb.getdata(), qdata):
            mapping[p] = tuple(qpal[qi * 3:qi * 3 + 3])
        uniq = sorted(set(v for k_, v in mapping.items() if k_ != MAGENTA) - {MAGENTA})
    else:
        mapping = {p: p for p in uniq}
    index = {c: i + 1 for i, c in enumerate(uniq)}
    pal = list(MAGENTA)
    for c in uniq:
        pal.extend(c)
    pal.extend([0] * (768 - len(pal)))
    out = Image.new("P", (N, N), 0)
    out.putpalette(pal)
    out.putdata([0 if p == MAGENTA else index[mapping[p]] for p in rgb.getdata()])
    path = os.path.join(PICTURES, "print.bmp")
    out.save(path, "BMP")
    return path


def back_bmp():
    N = 32
    K = 8
    s = N * K
    art = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    u = s / 32.0
    arrow = [(3 * u, 16 * u), (15 * u, 4 * u), (15 * u, 11 * u), (28 * u, 11 * u), (28 * u, 21 * u),
             (15 * u, 21 * u), (15 * u, 28 * u)]
    d = ImageDraw.Draw(art)
    d.polygon(arrow, fill=(70, 30, 110, 255))
    inner = [(6.2 * u, 16 * u), (13.3 * u, 8.8 * u), (13.3 * u, 12.8 * u), (26.3 * u, 12.8 * u),
             (26.3 * u, 19.2 * u), (13.3 * u, 19.2 * u), (13.3 * u, 23.2 * u)]
    grad = field(s, s, lambda x, y: mix(hexc("#c9a0f0"), hexc("#7a3fb5"), y * 1.2))
    m = Image.new("L", (s, s), 0)
    ImageDraw.Draw(m).polygon(inner, fill=255)
    art.paste(grad, (0, 0), m)
    d.polygon([(8 * u, 15 * u), (13.3 * u, 9.8 * u), (13.3 * u, 13.8 * u), (25 * u, 13.8 * u), (25 * u, 15.5 * u)],
              fill=(235, 220, 255, 255))
    rgb = keyed(art, (N, N))
    # 32 bpp BI_RGB, bottom-up rows of B, G, R, A (alpha 255)
    rows = []
    px = rgb.load()
    for y in range(N - 1, -1, -1):
        row = bytearray()
        for x in range(N):
            r, g, b = px[x, y]
            row += bytes((b, g, r, 255))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, N, N, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    path = os.path.join(PICTURES, "back.bmp")
    with open(path, "wb") as fh:
        fh.write(header + info + pixels)
    return path


ICO_PALETTE = [(0, 0, 0), (45, 18, 72), (88, 44, 130), (126, 76, 176), (166, 120, 214), (205, 172, 238),
               (236, 222, 250), (255, 255, 255), (70, 120, 60), (112, 160, 88), (212, 180, 92), (150, 60, 120),
               (200, 110, 170), (30, 30, 40), (180, 180, 190), (240, 200, 120)]


def kiosk_art(s):
    """The program's icon drawn at s x s pixels with an alpha channel."""
    u = s / 32.0
    art = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(art)
    d.ellipse([0.5 * u, 0.5 * u, 31.5 * u, 31.5 * u], fill=(45, 18, 72, 255))
    d.ellipse([2 * u, 2 * u, 30 * u, 30 * u], fill=(88, 44, 130, 255))
    d.ellipse([4 * u, 3 * u, 22 * u, 16 * u], fill=(126, 76, 176, 255))
    f = ImageFont.truetype(SERIF_BI, int(21 * u))
    d.text((11.5 * u, 16.5 * u), "Л", font=f, fill=(255, 255, 255, 255), anchor="mm")
    # lavender sprig on the right
    d.line([(23 * u, 29 * u), (23.5 * u, 6 * u)], fill=(112, 160, 88, 255), width=int(1.6 * u))
    for k in range(6):
        y = 6.5 * u + k * 3.2 * u
        r = (1.9 - 0.12 * k) * u
        d.ellipse([23.4 * u - 2.4 * r, y - r, 23.4 * u, y + r], fill=(236, 222, 250, 255))
        d.ellipse([23.6 * u, y + 0.6 * u - r, 23.6 * u + 2.4 * r, y + 0.6 * u + r], fill=(205, 172, 238, 255))
    d.ellipse([22 * u, 3.5 * u, 25 * u, 6.5 * u], fill=(236, 222, 250, 255))
    return art


def kiosk_ico():
    N = 32
    K = 8
    art = kiosk_art(N * K)
    small = art.resize((N, N), LANCZOS)
    palimg = Image.new("P", (1, 1))
    flat = []
    for c in ICO_PALETTE:
        flat.extend(c)
    palimg.putpalette(flat + [0] * (768 - len(flat)))
    q = small.convert("RGB").quantize(palette=palimg, dither=Image.Dither.NONE)
    idx = q.load()
    alpha = small.getchannel("A").load()
    # XOR bitmap: 4 bpp, bottom-up, rows of 16 bytes; AND mask: 1 bpp, rows of 4 bytes
    xor = bytearray()
    andm = bytearray()
    for y in range(N - 1, -1, -1):
        row = bytearray()
        for x in range(0, N, 2):
            a0 = idx[x, y] if alpha[x, y] >= 128 else 0
            a1 = idx[x + 1, y] if alpha[x + 1, y] >= 128 else 0
            row.append(((a0 & 15) << 4) | (a1 & 15))
        xor += row
        bits = bytearray(4)
        for x in range(N):
            if alpha[x, y] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        andm += bits
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in ICO_PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, N, N * 2, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
    dib = info + pal + bytes(xor) + bytes(andm)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", N, N, 16, 0, 1, 4, len(dib), 6 + 16)
    path = os.path.join(PICTURES, "kiosk.ico")
    with open(path, "wb") as fh:
        fh.write(icondir + entry + dib)
    return path


DESKTOP_ICON_SIZES = (16, 32, 48, 64, 128, 256)


def desktop_icons():
    """The menu icons of the installed program: the program's icon in full colour,
    drawn large once and scaled down to each size of the hicolor theme."""
    art = kiosk_art(1024)
    made = []
    for n in DESKTOP_ICON_SIZES:
        folder = os.path.join(ICONS, "%dx%d" % (n, n), "apps")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "laventira.png")
        art.resize((n, n), LANCZOS).save(path, optimize=True)
        made.append(path)
    return made


# --------------------------------------------------------------------------
# animation for the bill screen (1.gif, shown in its picture img1)
# --------------------------------------------------------------------------

def bill_gif():
    W, H = 240, 326
    S = 2
    w, h = W * S, H * S
    frames_n = 10
    delays = [400, 160, 160, 200, 160, 300, 160, 200, 160, 250]
    rng = random.Random(seed_of("1.gif"))
    bg = field(w, h, glow_field(hexc("#2a0f3f"), hexc("#5a2a6e"), [(0.5, 0.4, 0.45, hexc("#7b3f94"), 0.7)],
                                aspect=W / H), step=8)
    cx, cy, rx, ry = w * 0.5, h * 0.42, w * 0.3, h * 0.28
    mirror = field(int(rx * 2), int(ry * 2), glow_field(hexc("#fbf4fd"), hexc("#dcc6ec"),
                                                         [(0.3, 0.25, 0.4, (255, 255, 255), 0.9)]), step=8)
    mmask = Image.new("L", mirror.size, 0)
    ImageDraw.Draw(mmask).ellipse([0, 0, mirror.width - 1, mirror.height - 1], fill=255)
    sparkles = []
    while len(sparkles) < 12:
        x, y = rng.uniform(0.06, 0.94) * w, rng.uniform(0.04, 0.8) * h
        if ((x - cx) / (rx * 1.15)) ** 2 + ((y - cy) / (ry * 1.12)) ** 2 < 1:
            continue
        sparkles.append((x, y, rng.uniform(0.025, 0.05) * w, rng.uniform(0, 2 * math.pi)))
    petals = [(2 * math.pi * k / 9 + rng.uniform(-0.2, 0.2), rng.uniform(1.0, 1.22),
               [hexc("#ff8fb4"), hexc("#d7a6ff"), hexc("#ffc2dc")][k % 3]) for k in range(9)]
    f_title = ImageFont.truetype(SERIF_BI, int(h * 0.08))
    f_word = ImageFont.truetype(SANS_BOLD, int(h * 0.07))
    frames = []
    for fi in range(frames_n):
        ph = fi / frames_n
        img = bg.copy()
        d = ImageDraw.Draw(img, "RGBA")
        for k, c in enumerate(["#8d6a2b", "#e3c270", "#b38a3c", "#f5dc95"]):
            e = w * (0.045 - 0.01 * k)
            d.ellipse([cx - rx - e, cy - ry - e, cx + rx + e, cy + ry + e], fill=hexc(c))
        mir = mirror.copy()
        md = ImageDraw.Draw(mir, "RGBA")
        sx = -mir.width * 0.6 + mir.width * 2.2 * ph
        md.polygon([(sx, 0), (sx + mir.width * 0.18, 0), (sx - mir.width * 0.3, mir.height),
                    (sx - mir.width * 0.48, mir.height)], fill=(255, 255, 255, 150))
        md.polygon([(sx + mir.width * 0.24, 0), (sx + mir.width * 0.3, 0), (sx - mir.width * 0.12, mir.height),
                    (sx - mir.width * 0.18, mir.height)], fill=(255, 255, 255, 120))
        md.text((mir.width / 2, mir.height / 2), "СЧЕТ", font=f_word, fill=hexc("#6a2350"), anchor="mm")
        img.paste(mir, (int(cx - rx), int(cy - ry)), mmask)
        d = ImageDraw.Draw(img, "RGBA")
        for (a0, rr, c) in petals:
            a = a0 + 2 * math.pi * ph * 0.5
            px_ = cx + math.cos(a) * rx * 1.35 * rr
            py_ = cy + math.sin(a) * ry * 1.25 * rr
            d.polygon(ellipse_pts(px_, py_, w * 0.038, w * 0.022, a * 1.7, 18), fill=rgba(c, 255))
            d.line([(px_, py_), (px_ + math.cos(a * 1.7) * w * 0.03, py_ + math.sin(a * 1.7) * w * 0.03)],
                   fill=rgba(darker(c, 0.2), 255), width=2)
        for (x, y, r, p0) in sparkles:
            v = math.sin(p0 + 2 * math.pi * ph * 2)
            if v > 0:
                sparkle(d, x, y, r * (0.4 + 0.6 * v), hexc("#fff2c8"), int(150 + 100 * v))
        d.text((w / 2, h * 0.9), "ЛАВЕНТИРА", font=f_title, fill=hexc("#f5dc95"), anchor="mm")
        frames.append(img.resize((W, H), LANCZOS))
    # one shared palette for all frames keeps colours steady and the file small
    sheet = Image.new("RGB", (W, H * frames_n))
    for i, fr in enumerate(frames):
        sheet.paste(fr, (0, i * H))
    pal = sheet.quantize(colors=128, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pframes = [fr.quantize(palette=pal, dither=Image.Dither.NONE) for fr in frames]
    path = os.path.join(DEPLOY, "1.gif")
    pframes[0].save(path, "GIF", save_all=True, append_images=pframes[1:], duration=delays, loop=0,
                    optimize=False, disposal=1)
    return path


# --------------------------------------------------------------------------
# background music: a gentle waltz in G major
# --------------------------------------------------------------------------

SR = 22050


def midi_freq(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def add_tone(buf, start, dur, freq, amp, partials, attack=0.01, decay=1.0, release=0.08, pad=False):
    """Additive voice. partials: list of (multiple, amplitude, decay factor)."""
    i0 = int(start * SR)
    n_on = int(dur * SR)
    n_rel = int(release * SR)
    n = min(len(buf) - i0, n_on + n_rel)
    if n <= 0:
        return
    na = max(1, int(attack * SR))
    ws = [2 * math.pi * freq * mlt / SR for (mlt, _, _) in partials]
    amps = [a for (_, a, _) in partials]
    decs = [math.exp(-1.0 / (SR * decay / df)) if decay > 0 else 1.0 for (_, _, df) in partials]
    levels = [1.0] * len(partials)
    sin = math.sin
    np_ = len(partials)
    for i in range(n):
        if i < na:
            env = i / na
        elif i < n_on:
            env = 1.0
        else:
            env = 1.0 - (i - n_on) / n_rel
        if pad:
            env = env * env * (3 - 2 * env) if i < na else env
        s = 0.0
        for k in range(np_):
            s += amps[k] * levels[k] * sin(ws[k] * i)
            levels[k] *= decs[k]
        buf[i0 + i] += amp * env * s


def make_music():
    beat = 0.6
    bar = beat * 3
    tonic = 67  # G4
    scale = [0, 2, 4, 5, 7, 9, 11]

    def deg(dg, base=tonic):
        o, s = divmod(dg, 7)
        return base + 12 * o + scale[s]

    prog = [0, 0, 0, 5, 3, 4, 0, 2, 3, 4, 3, 4, 2, 5, 1, 4, 0, 5, 3, 4, 0, 0]
    total = len(prog) * bar + 2.8
    buf = [0.0] * int(total * SR)
    rng = random.Random(1977)

    piano = [(1, 1.0, 1.0), (2, 0.45, 1.8), (3, 0.18, 2.6), (4, 0.07, 3.5)]
    bell = [(1, 1.0, 1.0), (2, 0.32, 1.6), (3, 0.1, 2.4), (4.01, 0.05, 3.0)]
    padv = [(1, 1.0, 0.0), (1.003, 0.8, 0.0), (0.5, 0.35, 0.0)]

    rhythms = [[(0, 3)], [(0, 1), (1, 1), (2, 1)], [(0, 2), (2, 1)], [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1)],
               [(0, 1.5), (1.5, 0.5), (2, 1)]]
    prev = 4  # D5
    melody = []
    for b, ch in enumerate(prog):
        if b < 2:
            continue
        if b == len(prog) - 1:
            melody.append((b * bar, 3, 7))
            continue
        if b == len(prog) - 2:
            pattern = [(0, 2), (2, 1)]
        elif b % 4 == 3:
            pattern = rng.choice([[(0, 3)], [(0, 2), (2, 1)]])
        else:
            pattern = rng.choice(rhythms[1:])
        tones = [ch + 0, ch + 2, ch + 4]
        for (off, ln) in pattern:
            if off == 0 or ln >= 1:
                cands = [t + 7 * o for t in tones for o in (-1, 0, 1) if 2 <= t + 7 * o <= 11]
            else:
                cands = [prev - 1, prev + 1]
            cands.sort(key=lambda c: (abs(c - prev) if c != prev else 2.5) + rng.uniform(0, 1.2))
            note = cands[0]
            melody.append((b * bar + off * beat, ln, note))
            prev = note
    for (t, ln, dg) in melody:
        add_tone(buf, t, ln * beat * 0.95, midi_freq(deg(dg)), 0.2, bell, attack=0.008, decay=1.1, release=0.35)
    for b, ch in enumerate(prog):
        t = b * bar
        root = deg(ch, tonic - 24)
        add_tone(buf, t, beat * 0.95, midi_freq(root), 0.2, piano, attack=0.006, decay=0.9, release=0.2)
        chord = [deg(ch, tonic - 12), deg(ch + 2, tonic - 12), deg(ch + 4, tonic - 12)]
        for bt in (1, 2):
            for k, nn in enumerate(chord):
                add_tone(buf, t + bt * beat + 0.008 * k, beat * 0.6, midi_freq(nn), 0.055, piano, attack=0.006,
                         decay=0.5, release=0.15)
        for nn in chord:
            add_tone(buf, t, bar, midi_freq(nn + 12), 0.028, padv, attack=0.6, decay=0, release=0.9, pad=True)
    # small room: four combs and an allpass
    wet = [0.0] * len(buf)
    for (dl, fb) in [(558, 0.77), (594, 0.75), (638, 0.73), (678, 0.71)]:
        line = [0.0] * dl
        p = 0
        for i in range(len(buf)):
            y = line[p]
            line[p] = buf[i] + y * fb
            wet[i] += y
            p += 1
            if p == dl:
                p = 0
    dl, g = 278, 0.5
    line = [0.0] * dl
    p = 0
    for i in range(len(wet)):
        x = wet[i]
        y = line[p]
        v = x + y * g
        line[p] = v
        wet[i] = y - g * v
        p += 1
        if p == dl:
            p = 0
    out = [buf[i] + 0.12 * wet[i] for i in range(len(buf))]
    fade = int(2.0 * SR)
    for i in range(fade):
        out[-1 - i] *= i / fade
    peak = max(abs(v) for v in out) or 1.0
    gain = 0.85 / peak
    pcm = array.array("h", (int(max(-32767, min(32767, v * gain * 32767))) for v in out))
    if sys.byteorder == "big":
        pcm.byteswap()
    mp3 = os.path.join(DEPLOY, "1.mp3")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "waltz.wav")
        with wave.open(wav, "wb") as wf:
            wf.setnchannels(1)
            wf.setsampwidth(2)
            wf.setframerate(SR)
            wf.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--silent", "-b", "96", "--cbr", "-m", "m", "-q", "2", wav, mp3], check=True)
    return mp3


# --------------------------------------------------------------------------

STARTUP_PICTURES = {"form1_img1.jpg", "form1_image2.jpg", "back.bmp", "print.bmp", "kiosk.ico"}


def write_qrc():
    """assets_startup.qrc lists the pictures read while the program starts (the main menu's
    two, the speed buttons' glyphs, the window icon); assets.qrc the other pictures, decoded
    when first seen; assets_dense.qrc their high-density variants. Each is a resource of its
    own in the program, so that start-up has the pages of its few pictures mapped, not those
    of the others, and a screen of normal density never the high-density ones."""
    files = sorted(os.listdir(PICTURES))
    paths = []
    for name, wanted in (("assets_startup.qrc", lambda f: f in STARTUP_PICTURES),
                         ("assets.qrc", lambda f: "@2x" not in f and f not in STARTUP_PICTURES),
                         ("assets_dense.qrc", lambda f: "@2x" in f)):
        body = "".join("        <file>pictures/%s</file>\n" % f for f in files if wanted(f))
        text = '<!DOCTYPE RCC>\n<RCC version="1.0">\n    <qresource prefix="/">\n%s    </qresource>\n</RCC>\n' % body
        path = os.path.join(HERE, name)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
        paths.append(path)
    return paths


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(DEPLOY, exist_ok=True)
    only = set(sys.argv[1:])

    def want(tag):
        return not only or tag in only

    made = []
    if want("backgrounds"):
        made.append(main_menu_background())
        made.append(chooser_background("form2_img1.jpg", 800, 611, "Прически", HAIR_PAL, decor_hair))
        made.append(chooser_background("form4_img1.jpg", 800, 547, "Маникюр", NAIL_PAL, decor_nails))
        made.append(chooser_background("form6_img1.jpg", 1920, 1080, "Массаж", MASSAGE_PAL, decor_massage, S=1))
        made.append(chooser_background("form8_img1.jpg", 1680, 1050, "Косметология", COSMO_PAL, decor_cosmo,
                                       text_corner="tr", S=1))
        made.append(price_decoration())
        made.append(receipt_background())
    if want("icons"):
        made.append(music_icon())
        made.append(back_to_menu())
        made.append(printer_bmp())
        made.append(back_bmp())
        made.append(kiosk_ico())
    if want("icons") or want("desktop"):
        made.extend(desktop_icons())
    if want("services"):
        for (fn, W, H, name, kind) in HAIR:
            made.append(service_picture(fn, W, H, name, HAIR_PAL, hair_motif(kind)))
        for (fn, W, H, name, kind, bottle) in NAILS:
            made.append(service_picture(fn, W, H, name, NAIL_PAL, nail_motif(kind, hexc(bottle))))
        for (fn, W, H, name, kind) in MASSAGE:
            made.append(service_picture(fn, W, H, name, MASSAGE_PAL, massage_motif(kind)))
        for (fn, W, H, name, kind) in COSMO:
            made.append(service_picture(fn, W, H, name, COSMO_PAL, cosmo_motif(kind)))
    if want("gif"):
        made.append(bill_gif())
    if want("music"):
        made.append(make_music())
    made.extend(write_qrc())
    total = 0
    for p in made:
        sz = os.path.getsize(p)
        if p.startswith(PICTURES):
            total += sz
        print("%-28s %8d" % (os.path.relpath(p, HERE), sz))
    print("pictures made this run: %d bytes" % total)


if __name__ == "__main__":
    main()
