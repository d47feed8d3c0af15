#!/usr/bin/python3
"""Renders the Spanish guide (docs/guia/guia.md) as one self-contained HTML page.

Usage: guide-html.py GUIDE.md OUT.html VERSION

The pictures the guide shows are put inside the page (data: addresses) and the
style is inline, so the page opens from the installed folder with no network
and nothing beside it. "@VERSION@" in the guide becomes the program's version.
Needs Debian's python3-markdown (scripts/install-deps.sh).
"""
import base64
import html
import mimetypes
import pathlib
import re
import sys

import markdown

STYLE = """
body { font-family: "Liberation Sans", Arial, sans-serif; max-width: 52em; margin: 2em auto;
       padding: 0 1em; line-height: 1.45; color: #1b1b1b; }
h1 { color: #1f5c99; border-bottom: 3px solid #1f5c99; padding-bottom: .2em; }
h2 { color: #1f5c99; margin-top: 2em; border-bottom: 1px solid #c8d6e5; }
h3 { color: #0d2f52; }
code, pre { font-family: "Liberation Mono", Consolas, monospace; background: #f2f4f7; }
code { padding: 0 .2em; }
pre { padding: .6em .8em; overflow-x: auto; border-left: 3px solid #1f5c99; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #c8d6e5; padding: .3em .6em; vertical-align: top; text-align: left; }
th { background: #e8eef5; }
img { max-width: 100%; border: 1px solid #c8d6e5; }
.toc { background: #f7f9fb; border: 1px solid #c8d6e5; padding: .5em 1.5em; }
@media print { body { max-width: none; } pre { white-space: pre-wrap; } }
"""


def inline_images(body: str, folder: pathlib.Path) -> str:
    def replace(match: re.Match) -> str:
        source = html.unescape(match.group(2))
        if re.match(r"^[a-z]+:", source):
            return match.group(0)
        path = (folder / source).resolve()
        if not path.is_file():
            sys.exit(f"guide-html: the guide shows {source}, which is not at {path}")
        kind = mimetypes.guess_type(path.name)[0] or "application/octet-stream"
        data = base64.b64encode(path.read_bytes()).decode("ascii")
        return f'{match.group(1)}data:{kind};base64,{data}{match.group(3)}'

    return re.sub(r'(<img [^>]*src=")([^"]+)(")', replace, body)


def main() -> None:
    if len(sys.argv) != 4:
        sys.exit("usage: guide-html.py GUIDE.md OUT.html VERSION")
    source, out, version = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    text = source.read_text(encoding="utf-8").replace("@VERSION@", version)
    converter = markdown.Markdown(extensions=["tables", "fenced_code", "toc", "sane_lists"],
                                  extension_configs={"toc": {"title": "Contenido"}})
    body = inline_images(converter.convert(text), source.parent)
    title_match = re.search(r"^# (.+)$", text, re.MULTILINE)
    title = title_match.group(1) if title_match else "TransHorvexValencia"
    page = (
        "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
        f"<meta name=\"generator\" content=\"TransHorvexValencia {html.escape(version)}\">\n"
        f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n"
        f"{body}\n</body>\n</html>\n"
    )
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
