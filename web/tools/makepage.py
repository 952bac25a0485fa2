#!/usr/bin/env python3
"""Puts the page together as one file: the wasm (as base64 in the script that compiles it), the
module's script, the script that starts the lesson, the page's script and style, and the icons as data addresses, so that it works
offline from anywhere it is copied and fetches nothing. The scripts come as given (minified by the
build); the page's HTML and style from the page's folder."""
import argparse
import base64
import pathlib
import re


def dataAddress(path: pathlib.Path) -> str:
    return "data:image/png;base64," + base64.b64encode(path.read_bytes()).decode("ascii")


def scriptSafe(text: str) -> str:
    # A script element ends at the first "</script"; nothing else in it is special.
    return text.replace("</script", "<\\/script")


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--icons", required=True, type=pathlib.Path)
    parser.add_argument("--compiler", required=True, type=pathlib.Path)
    parser.add_argument("--module", required=True, type=pathlib.Path)
    parser.add_argument("--start", required=True, type=pathlib.Path)
    parser.add_argument("--script", required=True, type=pathlib.Path)
    parser.add_argument("--wasm", required=True, type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    args = parser.parse_args()

    html = (args.page / "index.html").read_text(encoding="utf-8")
    style = (args.page / "page.css").read_text(encoding="utf-8")
    start = args.start.read_text(encoding="utf-8")
    script = args.script.read_text(encoding="utf-8")
    module = args.module.read_text(encoding="utf-8")
    compiler = args.compiler.read_text(encoding="utf-8")
    if compiler.count("{{wasm}}") != 1:
        raise SystemExit("makepage: the compiling script must hold {{wasm}} once")
    compiler = compiler.replace("{{wasm}}", base64.b64encode(args.wasm.read_bytes()).decode("ascii"))
    for icon in sorted(args.icons.glob("*.png")):
        key = icon.stem.replace("@2x", "2x")
        html = html.replace("{{icon:" + key + "}}", dataAddress(icon))
    pieces = {"{{style}}": style, "{{compile}}": scriptSafe(compiler), "{{module}}": scriptSafe(module),
              "{{start}}": scriptSafe(start), "{{script}}": scriptSafe(script)}
    places = re.findall(r"\{\{.*?\}\}", html)
    for place in places:
        if place not in pieces:
            raise SystemExit("makepage: unfilled place " + place)
    if sorted(places) != sorted(pieces):
        raise SystemExit("makepage: each of " + ", ".join(pieces) + " must be in the page once")
    # In one pass: the text put in is not searched for places.
    html = re.sub(r"\{\{.*?\}\}", lambda match: pieces[match.group(0)], html)
    args.output.write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
