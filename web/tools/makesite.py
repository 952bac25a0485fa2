#!/usr/bin/env python3
"""Makes the lesson's site: a folder any static web server serves as it is, from which the page can
be installed and keeps working offline. It holds the one-file page as index.html, the manifest, the
icons (drawn by the program's own icon drawing) and the worker, whose cache is named after a digest
of the other files, so that each build that changes them is a new cache.

Usage: makesite.py icons --output DIR
       makesite.py site --page PAGE --icons DIR --worker SW_TEMPLATE --output DIR"""
import argparse
import hashlib
import importlib.util
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
NAME = "ドップラー効果"
# The page's own colours: the grey it lies on, and its title bar.
BACKGROUND, THEME = "#dcdcdc", "#2b579a"
BACKGROUND_RGB = (0xDC, 0xDC, 0xDC)
# name: (side, scale of the drawing, opaque). A maskable icon may be cut to a circle of 0.4 of its
# side about the centre: the tile's farthest corner, 0.576 of the side out, comes to 0.39 at 0.68.
# An iPad rounds the corners of its home-screen icon and shows black where it is transparent.
ICONS = {"icon-192.png": (192, 1.0, False), "icon-512.png": (512, 1.0, False),
         "icon-512-maskable.png": (512, 0.68, True), "apple-touch-icon.png": (180, 0.85, True)}


def iconDrawing():
    """The desktop's menu-icon drawing (resources/desktop/makeicons.py)."""
    spec = importlib.util.spec_from_file_location("makeicons", ROOT / "resources" / "desktop" / "makeicons.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def makeIcons(output: pathlib.Path) -> None:
    drawing = iconDrawing()
    from pngfile import write_png  # on the path makeicons.py sets
    duck = drawing.duck_sprite()
    output.mkdir(parents=True, exist_ok=True)
    for name, (side, scale, opaque) in ICONS.items():
        write_png(str(output / name), drawing.render(side, duck, scale, BACKGROUND_RGB if opaque else None))


def manifest() -> dict:
    def icon(name, purpose):
        side = ICONS[name][0]
        return {"src": name, "sizes": "%dx%d" % (side, side), "type": "image/png", "purpose": purpose}
    return {"name": NAME, "short_name": NAME, "lang": "ja", "dir": "ltr", "start_url": "./", "scope": "./",
            "display": "standalone", "background_color": BACKGROUND, "theme_color": THEME,
            "icons": [icon("icon-192.png", "any"), icon("icon-512.png", "any"), icon("icon-512-maskable.png", "maskable")]}


def makeSite(page: pathlib.Path, icons: pathlib.Path, worker: pathlib.Path, output: pathlib.Path) -> None:
    files = {"index.html": page.read_bytes(),
             "manifest.webmanifest": (json.dumps(manifest(), ensure_ascii=False, indent=1) + "\n").encode("utf-8")}
    for name in ICONS:
        files[name] = (icons / name).read_bytes()
    template = worker.read_text(encoding="utf-8")
    digest = hashlib.sha256(template.encode("utf-8"))
    for name in sorted(files):
        digest.update(name.encode("utf-8") + b"\0" + hashlib.sha256(files[name]).digest())
    for place in ("{{version}}", "{{files}}"):
        if template.count(place) != 1:
            raise SystemExit("makesite: the worker must hold " + place + " once")
    # The worker's own name is no file to keep: the browser fetches it itself.
    files["sw.js"] = (template.replace("{{version}}", digest.hexdigest()[:16])
                      .replace("{{files}}", json.dumps(sorted(files)))).encode("utf-8")
    # The folder holds the site and nothing else, whatever an earlier build left there.
    if output.exists():
        shutil.rmtree(output)
    output.mkdir(parents=True)
    for name, data in files.items():
        (output / name).write_bytes(data)


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("icons", "site"))
    parser.add_argument("--page", type=pathlib.Path)
    parser.add_argument("--icons", type=pathlib.Path)
    parser.add_argument("--worker", type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    args = parser.parse_args()
    if args.what == "icons":
        makeIcons(args.output)
    else:
        makeSite(args.page, args.icons, args.worker, args.output)


if __name__ == "__main__":
    main()
