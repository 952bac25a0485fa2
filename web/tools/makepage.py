#!/usr/bin/env python3
"""Puts the page together as one file: the wasm (as base64 in the script that compiles it), the
module's script, the page's script and style, and the icons as data addresses, so that it works
offline from anywhere it is copied and fetches nothing."""
import argparse
import base64
import pathlib


def dataAddress(path: pathlib.Path) -> str:
    return "data:image/png;base64," + base64.b64encode(path.read_bytes()).decode("ascii")


def scriptSafe(text: str) -> str:
    # A script element ends at the first "</script"; nothing else in it is special.
    return text.replace("</script", "<\\/script")


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--icons", required=True, type=pathlib.Path)
    parser.add_argument("--module", required=True, type=pathlib.Path)
    parser.add_argument("--wasm", required=True, type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    args = parser.parse_args()

    html = (args.page / "index.html").read_text(encoding="utf-8")
    style = (args.page / "page.css").read_text(encoding="utf-8")
    script = (args.page / "page.js").read_text(encoding="utf-8")
    module = args.module.read_text(encoding="utf-8")
    compiler = (args.page / "compile.js").read_text(encoding="utf-8")
    compiler = compiler.replace("{{wasm}}", base64.b64encode(args.wasm.read_bytes()).decode("ascii"), 1)
    for icon in sorted(args.icons.glob("*.png")):
        key = icon.stem.replace("@2x", "2x")
        html = html.replace("{{icon:" + key + "}}", dataAddress(icon))
    left = html
    for place in ("{{style}}", "{{compile}}", "{{module}}", "{{script}}"):
        left = left.replace(place, "")
    if "{{" in left:
        start = left.find("{{")
        raise SystemExit("makepage: unfilled place " + left[start:start + 40])
    # The scripts last: their text is not searched for places.
    before, after = html.split("{{compile}}")
    html = before + scriptSafe(compiler) + after
    before, after = html.split("{{module}}")
    html = before + scriptSafe(module) + after
    before, after = html.split("{{script}}")
    html = before + scriptSafe(script) + after
    html = html.replace("{{style}}", style, 1)
    args.output.write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
