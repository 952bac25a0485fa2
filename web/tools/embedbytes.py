#!/usr/bin/env python3
"""Writes a C++ header with each file's bytes as an array named after the file (BITMAP_1.bmp → bitmap1Bytes)."""
import pathlib
import sys


def arrayName(path: pathlib.Path) -> str:
    stem = path.stem.lower().replace("_", "")
    return stem + "Bytes"


def main() -> None:
    output, *inputs = sys.argv[1:]
    lines = ["// Written by web/tools/embedbytes.py: the bytes of the files it was given.", "#pragma once", "#include <cstdint>", ""]
    for name in inputs:
        path = pathlib.Path(name)
        data = path.read_bytes()
        lines.append(f"inline constexpr std::uint8_t {arrayName(path)}[{len(data)}] = {{")
        for start in range(0, len(data), 24):
            lines.append("    " + ", ".join(str(b) for b in data[start:start + 24]) + ",")
        lines.append("};")
        lines.append("")
    pathlib.Path(output).write_text("\n".join(lines))


if __name__ == "__main__":
    main()
