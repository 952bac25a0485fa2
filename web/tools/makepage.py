#!/usr/bin/env python3
"""Puts the page together as one file: the window's markup and geometry made from the window's
definition (every text, role and designed number, as the desktop has them), the wasm (as base64 in
the script that compiles it), the module's script, the script that starts the lesson, the page's
script and style, and the icons as data addresses, so that it works offline from anywhere it is
copied and fetches nothing (served from a web server, its install script offers the site's manifest
and worker). The scripts come as given (minified by the build)."""
import argparse
import base64
import hashlib
import html
import json
import pathlib
import re
import subprocess

# The ARIA role of a defined role, where the element's own is not it.
ARIA_ROLES = {"menuBar": "menubar", "menu": "menu", "menuItem": "menuitem", "separator": "separator",
              "toolBar": "toolbar", "statusBar": "status", "animation": "img", "spinButton": "spinbutton",
              "dialog": "dialog", "alertDialog": "alertdialog"}
# Roles whose element shows no text that names it.
NAMED_BY_LABEL = {"menuBar", "menu", "toolBar", "statusBar", "animation", "spinButton", "slider", "textEdit",
                  "arrowButton", "toolButton", "titleButton"}


def dataAddress(path: pathlib.Path) -> str:
    return "data:image/png;base64," + base64.b64encode(path.read_bytes()).decode("ascii")


def scriptSafe(text: str) -> str:
    # A script element ends at the first "</script"; nothing else in it is special.
    return text.replace("</script", "<\\/script")


def attribute(name: str, value) -> str:
    return '%s="%s"' % (name, html.escape(str(value), quote=True))


class Markup:
    """The window's elements and style, from the definition."""

    def __init__(self, definition: dict):
        self.definition = definition
        self.controls = definition["controls"]
        self.numbers = definition["numbers"]
        self.described = []  # object names whose description the page carries, in order

    def control(self, name: str) -> dict:
        if name not in self.controls:
            raise SystemExit("makepage: no control " + name + " in the window's definition")
        return self.controls[name]

    def caption(self, name: str) -> str:
        """The caption as markup, its access key underlined."""
        caption = self.control(name)["caption"]
        out, i = "", 0
        while i < len(caption):
            if caption[i] == "&" and i + 1 < len(caption):
                i += 1
                out += html.escape(caption[i]) if caption[i] == "&" else "<u>" + html.escape(caption[i]) + "</u>"
            else:
                out += html.escape(caption[i])
            i += 1
        return out

    def describedBy(self, name: str, owner: str = None) -> str:
        """The description's reference; its text joins the page's hidden descriptions once."""
        owner = owner or name
        if not self.control(owner)["description"]:
            return ""
        if owner not in self.described:
            self.described.append(owner)
        return attribute("aria-describedby", owner + "Description")

    def attributes(self, name: str) -> str:
        control = self.control(name)
        role = control["role"]
        parts = [attribute("id", name)]
        if role in ARIA_ROLES:
            parts.append(attribute("role", ARIA_ROLES[role]))
        if role in NAMED_BY_LABEL:
            parts.append(attribute("aria-label", control["name"]))
        if role in ("toolButton", "titleButton"):
            parts.append(attribute("title", control["toolTip"] or control["name"]))
        if control["accessKey"] and role != "menu":
            parts.append(attribute("data-key", "Key" + control["accessKey"]))
        if role == "spinButton":
            parts += [attribute("aria-valuemin", self.numbers["steppedFrameRateMinimum"]),
                      attribute("aria-valuemax", self.numbers["steppedFrameRateMaximum"]),
                      attribute("aria-valuenow", self.numbers["firstFrameRate"]),
                      attribute("data-repeat-delay", self.numbers["arrowRepeatDelayMs"]),
                      attribute("data-repeat-interval", self.numbers["arrowRepeatIntervalMs"])]
        if role == "slider":
            # Its values are the ratios the positions stand for (what a screen reader hears), one
            # step apart; the positions are their places in data-values.
            values = self.definition["sliderValues"].split(" ")
            if float(values[0]) != 0:
                raise SystemExit("makepage: the slider's first value must be 0, so that its step is its second")
            first = self.numbers["firstSliderPosition"] - self.numbers["sliderMinimum"]
            parts += [attribute("min", values[0]), attribute("max", values[-1]), attribute("step", values[1]),
                      attribute("value", values[first]), attribute("data-values", " ".join(values)),
                      attribute("data-minimum", self.numbers["sliderMinimum"]),
                      attribute("data-page-step", self.numbers["sliderPageStep"])]
        described = self.describedBy(name)
        if described:
            parts.append(described)
        return " ".join(parts)

    def menuBar(self) -> str:
        bar = self.definition["menus"]
        titles, menus = [], []
        for index, menu in enumerate(bar):
            title = menu["title"]
            titles.append('<button type="button" %s class="menutitle" role="menuitem" aria-haspopup="menu" '
                          'aria-expanded="false" %s %s tabindex="%d">%s</button>'
                          % (attribute("id", title + "Title"), attribute("aria-controls", title),
                             attribute("data-key", "Key" + self.control(title)["accessKey"]), 0 if index == 0 else -1,
                             self.caption(title)))
            items = []
            for slot in menu["slots"]:
                if "separator" in slot:
                    items.append('<div %s class="menuseparator"></div>' % self.attributes(slot["separator"]))
                else:
                    action = slot["action"]
                    items.append('<div %s class="menuitem" %s %s tabindex="-1">%s</div>'
                                 % (self.attributes(action), attribute("data-command", slot["command"]),
                                    attribute("data-kind", slot["kind"]), self.caption(action)))
            menus.append('<div %s class="menu" hidden>\n    %s\n  </div>' % (self.attributes(title), "\n    ".join(items)))
        return ('<div %s class="menubar">\n    %s\n  </div>\n  %s'
                % (self.attributes("mainMenu"), "\n    ".join(titles), "\n  ".join(menus)))

    def icon(self, name: str) -> dict:
        return {"src": "{{icon:%s}}" % name, "srcset": "{{icon:%s}} 1x, {{icon:%s2x}} 2x" % (name, name)}

    def toolBar(self) -> str:
        size = self.numbers["toolIconSize"]
        buttons = []
        for slot in self.definition["toolBarSlots"]:
            if "separator" in slot:
                buttons.append('<span class="toolseparator" %s aria-hidden="true"></span>'
                               % attribute("id", slot["separator"]))
                continue
            name, action = slot["button"], slot["action"]
            icon = self.icon(self.control(action)["icon"])
            image = ['alt=""', attribute("width", size), attribute("height", size), attribute("src", icon["src"]),
                     attribute("srcset", icon["srcset"])]
            # Where the button shows another command while the animation runs, the look of each
            # command it may show, by the command's number.
            extra = []
            if "whileRunning" in slot:
                for shown in (slot, slot["whileRunning"]):
                    look, number = self.control(shown["action"]), shown["command"]
                    looks = self.icon(look["icon"])
                    self.describedBy(shown["action"])
                    extra += [attribute("data-label-%d" % number, look["toolTip"]),
                              attribute("data-src-%d" % number, looks["src"]),
                              attribute("data-srcset-%d" % number, looks["srcset"]),
                              attribute("data-describedby-%d" % number, shown["action"] + "Description"),
                              attribute("data-kind-%d" % number, shown["kind"])]
            control = self.control(name)
            buttons.append('<button type="button" %s class="toolbutton" %s %s %s %s %s %s><img %s></button>'
                           % (attribute("id", name), attribute("data-command", slot["command"]),
                              attribute("data-kind", slot["kind"]),
                              attribute("title", control["toolTip"]), attribute("aria-label", control["name"]),
                              self.describedBy(name, action), " ".join(extra), " ".join(image)))
        return '<div %s class="toolbar">\n      %s\n    </div>' % (self.attributes("toolBar"), "\n      ".join(buttons))

    def statusBar(self) -> str:
        panels = []
        for panel in self.definition["statusPanels"]:
            name = panel["control"]
            panels.append('<span %s class="panel%s">%s</span>'
                          % (self.attributes(name), " centred" if panel["alignment"] == "centre" else "",
                             html.escape(self.control(name)["plainCaption"])))
        return '<div %s class="statusbar">\n      %s\n    </div>' % (self.attributes("statusBar"), "\n      ".join(panels))

    def pageNotes(self) -> str:
        """What the page says where the lesson cannot run, one note for each cause. The one for no
        script at all shows unless a script hides it; it reads centred in the window's client even
        where no style applies (the align attribute is markup, not style)."""
        notes = []
        for cause, lines in self.definition["pageNotes"].items():
            first, *rest = lines
            paragraphs = ["<p><strong>%s</strong></p>" % html.escape(first)] + ["<p>%s</p>" % html.escape(p) for p in rest]
            notes.append('<div %s class="pagenote" role="alert" align="center"%s>\n      %s\n    </div>'
                         % (attribute("id", cause + "Note"), "" if cause == "noScript" else " hidden",
                            "\n      ".join(paragraphs)))
        return "\n    ".join(notes)

    def sourceNote(self) -> str:
        """The file's opening comment, for whoever sees the page as its source."""
        lines = self.definition["texts"]["sourceNote"]
        if any("--" in line for line in lines):
            raise SystemExit("makepage: the source note may hold no '--'")
        return "\n".join(("  " + line) if line else "" for line in lines)

    def descriptions(self) -> str:
        return "\n    ".join('<span %s>%s</span>' % (attribute("id", name + "Description"),
                                                       html.escape(self.control(name)["description"]))
                              for name in self.described)

    def text(self, key: str) -> str:
        texts = self.definition["texts"]
        if key not in texts or not isinstance(texts[key], str):
            raise SystemExit("makepage: no text " + key + " in the window's definition")
        return html.escape(texts[key])

    def clientSize(self) -> str:
        """The client's designed size on the root element, where the first script reads it before
        anything is laid out; the style sheet has it too. Not a style attribute: a strict content
        policy refuses those."""
        box = self.control("mainWindow")["box"]
        return "%s %s" % (attribute("data-client-width", box["width"]), attribute("data-client-height", box["height"]))

    def geometry(self) -> str:
        """The designed numbers as style rules: the bars, the panels and the dialog's controls."""
        n, page = self.numbers, self.definition["page"]
        toolBar = self.control("toolBar")["box"]["height"]
        statusBar = self.control("statusBar")["box"]["height"]
        client = self.control("mainWindow")["box"]
        # The desktop's faces, then the browser's own sans-serif face.
        faces = ", ".join('"%s"' % face.replace("\\", "\\\\").replace('"', '\\"') for face in self.definition["fontFamilies"])
        rules = [":root { font-family: %s, sans-serif; font-size: %dpx; --tool-bar-height: %dpx; --status-bar-height: %dpx; "
                 "--icon-size: %dpx; --client-width: %dpx; --client-height: %dpx; }"
                 % (faces, n["fontPixels"], toolBar, statusBar, n["toolIconSize"], client["width"], client["height"]),
                 ".pagenote { font-size: %dpx; }" % n["pageNoteFontPixels"],
                 ".toolbar { height: %dpx; }" % toolBar,
                 ".toolbutton { width: %dpx; height: %dpx; }" % (n["toolButtonWidth"], n["toolButtonHeight"]),
                 ".toolbutton img { width: %dpx; height: %dpx; }" % (n["toolIconSize"], n["toolIconSize"]),
                 ".toolseparator { width: %dpx; height: %dpx; }" % (n["toolSeparatorWidth"], n["toolButtonHeight"])]
        # Taller only where the browser's minimum font size is larger than the designed one. The ic
        # unit (the width of a Japanese character) follows that minimum, where em does not.
        rules.append(".statusbar, .panel { height: %dpx; height: max(%dpx, calc(1.2ic + 2px)); }" % (statusBar, statusBar))
        rules.append(".panel { line-height: %dpx; line-height: max(%dpx, 1.2ic); padding: 0 %dpx; }"
                     % (statusBar - 2, statusBar - 2, n["statusPanelIndent"]))
        # Every push button has the dialog's buttons' size.
        ok = self.control("okButton")["box"]
        rules.append(".pushbutton { width: %dpx; height: %dpx; }" % (ok["width"], ok["height"]))
        for panel in self.definition["statusPanels"]:
            box = self.control(panel["control"])["box"]
            size = "right: 0" if panel["fillsRest"] else "width: %dpx" % box["width"]
            rules.append("#%s { left: %dpx; %s; }" % (panel["control"], box["left"], size))
        # A narrow screen in full window (a phone, an iPad's split view): narrower than the panels'
        # designed widths, they share the bar's width, the values keep theirs and the headings are
        # shortened in proportion, so that nothing lies past the screen's edge.
        panels = self.definition["statusPanels"]
        designed = sum(self.control(panel["control"])["box"]["width"] for panel in panels)
        narrow = ["body.full .statusbar { display: flex; }",
                  "body.full .panel { position: static; width: auto; min-width: 0; text-overflow: ellipsis; }"]
        for panel in panels:
            name = panel["control"]
            if panel["showsValue"]:
                narrow.append("body.full #%s { flex: 0 1 auto; min-width: 3em; }" % name)
            else:
                narrow.append("body.full #%s { flex: %d 1 0; }" % (name, self.control(name)["box"]["width"]))
        rules.append("@media (max-width: %.2fpx) { %s }" % (designed - 0.02, " ".join(narrow)))
        # The page's own frame: its title bar, its menu bar and its error box.
        rules.append(".titlebar { height: %dpx; }" % n["pageTitleBarHeight"])
        rules.append(".title { font-size: %dpx; }" % n["fontPixels"])
        rules.append(".menubar, .menutitle { height: %dpx; }" % n["pageMenuBarHeight"])
        rules.append(".errorbox { max-width: min(%dpx, 100vw); }" % n["pageErrorBoxMaxWidth"])
        rules.append(".errorclient { min-width: %dpx; }" % n["pageErrorBoxMinWidth"])
        dialog = self.control("optionsDialog")["box"]
        rules.append(".dialogclient { width: %dpx; height: %dpx; }" % (dialog["width"], dialog["height"]))
        for name, control in self.controls.items():
            box = control["box"]
            if name in ("mainWindow", "optionsDialog") or control["role"] in ("toolButton", "statusPanel", "toolBar",
                                                                              "statusBar"):
                continue
            if box["width"] > 0 and control["role"] != "label":
                rules.append("#%s { left: %dpx; top: %dpx; width: %dpx; height: %dpx; }"
                             % (name, box["left"], box["top"], box["width"], box["height"]))
            elif box["height"] > 0:
                # A label's width follows its text from the designed corner.
                # A caption ends short of the dialog's edge; a value shows whole.
                width = (" max-width: %dpx;" % (dialog["width"] - box["left"] - page["labelEndMargin"])
                         if control["caption"] else "")
                rules.append("#%s { left: %dpx; top: %dpx; line-height: %dpx; line-height: max(%dpx, 1ic);%s }"
                             % (name, box["left"], box["top"], box["height"], box["height"], width))
        rules.append("#ratioLabel { font-size: %dpx; }" % n["ratioFontPixels"])
        # The ticks, every so many positions, above and below the slider's groove as Qt draws them:
        # the handle's half width in from each end, two pixels in from the top and bottom.
        slider, ticks = self.control("speedSlider")["box"], page["sliderTicks"]
        inset, edge = ticks["endInset"], ticks["edgeInset"]
        span = slider["width"] - 2 * inset
        steps = (n["sliderMaximum"] - n["sliderMinimum"]) / n["sliderTickInterval"]
        rules.append(".ticks { left: %dpx; top: %dpx; width: %dpx; height: %dpx; --tick-spacing: %gpx; --tick-length: %dpx; }"
                     % (slider["left"] + inset, slider["top"] + edge, span + 1, slider["height"] - 2 * edge, span / steps,
                        ticks["length"]))
        rules += self.frame(page, n["pageTitleBarHeight"])
        rules.append(self.touch(page, n["pageTitleBarHeight"], toolBar))
        return "\n".join(rules)

    @staticmethod
    def sides(sides: list) -> str:
        return " ".join("%dpx" % side for side in sides)

    def frame(self, page: dict, titleBar: int) -> list:
        """The page's own title buttons, menus, toolbar lines, spin arrows, notes and boxes."""
        title, menu, arrow = page["titleButton"], page["menu"], page["spinArrow"]
        line, error, share = page["toolSeparatorLine"], page["errorBox"], page["shareBox"]
        return [
            # Centred on the bar's height at its right end; the share button left of the other, as
            # wide as its caption.
            ".titlebutton { right: %dpx; top: %dpx; width: %dpx; height: %dpx; line-height: %dpx; }"
            % (title["endInset"], (titleBar - title["height"]) // 2, title["width"], title["height"], title["lineHeight"]),
            ".sharebutton { right: %dpx; width: auto; padding: 0 %dpx; }"
            % (title["endInset"] + title["width"] + title["gap"], title["captionIndent"]),
            ".menutitle { padding: 0 %dpx; line-height: %dpx; }" % (menu["titleIndent"], menu["titleLineHeight"]),
            ".menu { min-width: %dpx; padding: %s; }" % (menu["minimumWidth"], self.sides(menu["padding"])),
            ".menuitem { padding: %s; }" % self.sides(menu["itemPadding"]),
            ".menuseparator { margin: %s; }" % self.sides(menu["separatorMargin"]),
            ".toolbar { padding-top: %dpx; }" % page["toolButtonTop"],
            ".toolseparator::after { left: %dpx; top: %dpx; bottom: %dpx; }" % (line["left"], line["inset"], line["inset"]),
            ".pagenote { padding: %s; }" % self.sides(page["notePadding"]),
            "#frameRateEdit { padding: 0 %dpx; }" % page["editIndent"],
            # Triangles of borders: their sides transparent, their base the arrow's colour.
            ".arrow { left: %dpx; border-left-width: %dpx; border-right-width: %dpx; }"
            % (arrow["left"], arrow["halfWidth"], arrow["halfWidth"]),
            ".arrow.up { top: %dpx; border-bottom-width: %dpx; }" % (arrow["upTop"], arrow["halfWidth"]),
            ".arrow.down { top: %dpx; border-top-width: %dpx; }" % (arrow["downTop"], arrow["halfWidth"]),
            ".errorclient { grid-template-columns: %dpx 1fr; gap: %dpx %dpx; padding: %s; }"
            % (error["iconColumn"], error["rowGap"], error["columnGap"], self.sides(error["padding"])),
            ".shareclient { gap: %dpx; padding: %s; }" % (share["gap"], self.sides(share["padding"])),
            "#shareAddress { font-size: %dpx; }" % share["addressFontPixels"],
        ]

    def touch(self, page: dict, titleBar: int, toolBar: int) -> str:
        """A finger (a tablet, a touch screen): every control a target of at least the least size,
        most larger. The bars and the title buttons grow; the edit and the up-down grow about their
        designed middle, the up-down's arrows side by side, each keeping its look in a larger area."""
        touch, title, arrow = page["touch"], page["titleButton"], page["spinArrow"]
        target, least = touch["targetPixels"], touch["leastPixels"]
        edit = self.control("frameRateEdit")["box"]
        top = edit["top"] + (edit["height"] - least) // 2
        rules = [".menubar, .menutitle { height: %dpx; }" % target,
                 ".menutitle { padding: 0 %dpx; }" % touch["menuTitleIndent"],
                 ".menuitem { padding: %s; }" % self.sides(touch["menuItemPadding"]),
                 ".titlebutton { top: %dpx; width: %dpx; height: %dpx; }" % ((titleBar - least) // 2, target, least),
                 ".sharebutton { right: %dpx; width: auto; min-width: %dpx; }"
                 % (title["endInset"] + target + title["gap"], target),
                 ".toolbar { padding-top: 0; }",
                 ".toolbutton { width: %dpx; height: %dpx; }" % (target, toolBar),
                 "#frameRateUpDown { top: %dpx; width: %dpx; height: %dpx; }" % (top, 2 * least, least),
                 ".arrow { left: calc(50%% - %dpx); }" % arrow["halfWidth"],
                 ".arrow.up { top: calc(50%% - %dpx); }" % touch["upArrowRaise"],
                 ".arrow.down { top: calc(50%% - %dpx); }" % touch["downArrowRaise"],
                 "#frameRateEdit { top: %dpx; height: %dpx; }" % (top, least)]
        return "@media (pointer: coarse) { %s }" % " ".join(rules)


def hashedPolicy(page: str) -> str:
    """The strictest content policy this very page runs under, also as the served site: its own
    scripts and style by their hashes, nothing inline besides, WebAssembly compiled from its own
    bytes, pictures from data."""
    def hashes(tag: str) -> str:
        found = re.findall(r"<%s(?: [^>]*)?>(.*?)</%s>" % (tag, tag), page, re.S)
        return " ".join("'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")
                        for text in found)
    # What the served site needs besides: its worker, manifest and icons from its own folder.
    return ("default-src 'none'; script-src %s 'wasm-unsafe-eval'; style-src %s; img-src 'self' data:; "
            "connect-src 'self'; worker-src 'self'; manifest-src 'self'" % (hashes("script"), hashes("style")))


def fill(text: str, markup: Markup) -> str:
    """Puts the definition's markup in place of each {{kind}} or {{kind:name}}."""
    makers = {"control": markup.attributes, "caption": markup.caption, "describedby": markup.describedBy,
              "name": lambda name: html.escape(markup.control(name)["name"], quote=True),
              "text": markup.text, "menuBar": markup.menuBar, "toolBar": markup.toolBar,
              "statusBar": markup.statusBar, "pageNotes": markup.pageNotes, "sourceNote": markup.sourceNote,
              "clientSize": markup.clientSize, "geometry": markup.geometry}

    def replace(match):
        kind, _, name = match.group(1).partition(":")
        if kind not in makers:
            return match.group(0)
        return makers[kind](name) if name else makers[kind]()
    return re.sub(r"\{\{([A-Za-z]+(?::[A-Za-z]+)?)\}\}", replace, text)


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--icons", required=True, type=pathlib.Path)
    parser.add_argument("--compiler", required=True, type=pathlib.Path)
    parser.add_argument("--module", required=True, type=pathlib.Path)
    parser.add_argument("--early", required=True, type=pathlib.Path)
    parser.add_argument("--start", required=True, type=pathlib.Path)
    parser.add_argument("--script", required=True, type=pathlib.Path)
    parser.add_argument("--qrcode", required=True, type=pathlib.Path)
    parser.add_argument("--wasm", required=True, type=pathlib.Path)
    parser.add_argument("--node", required=True)
    parser.add_argument("--install", required=True, type=pathlib.Path)
    parser.add_argument("--definition-tool", required=True, type=pathlib.Path)
    parser.add_argument("--definition-output", required=True, type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    parser.add_argument("--policy-output", required=True, type=pathlib.Path)
    args = parser.parse_args()

    # The definition, from the core's own tool; kept beside the page for the page's tests.
    written = subprocess.run([args.node, str(args.definition_tool)], check=True, capture_output=True).stdout
    definition = json.loads(written.decode("utf-8"))
    args.definition_output.write_bytes(written)
    markup = Markup(definition)

    # The style first: the markup's descriptions are gathered as it is filled, and listed last.
    style = fill((args.page / "page.css").read_text(encoding="utf-8"), markup)
    page = (args.page / "index.html").read_text(encoding="utf-8")
    page = page.replace("{{descriptions}}", "\0descriptions\0")
    page = fill(page, markup).replace("\0descriptions\0", markup.descriptions())

    # The names and numbers the scripts and the module share, before the first script that uses them.
    protocol = "const LessonProtocol=" + json.dumps(definition["lessonProtocol"], separators=(",", ":")) + ";"
    start = protocol + args.start.read_text(encoding="utf-8")
    script = args.script.read_text(encoding="utf-8")
    module = args.module.read_text(encoding="utf-8")
    compiler = args.compiler.read_text(encoding="utf-8")
    if compiler.count("{{wasm}}") != 1:
        raise SystemExit("makepage: the compiling script must hold {{wasm}} once")
    compiler = compiler.replace("{{wasm}}", base64.b64encode(args.wasm.read_bytes()).decode("ascii"))
    for icon in sorted(args.icons.glob("*.png")):
        key = icon.stem.replace("@2x", "2x")
        page = page.replace("{{icon:" + key + "}}", dataAddress(icon))
    pieces = {"{{early}}": scriptSafe(args.early.read_text(encoding="utf-8")),
              "{{style}}": style, "{{compile}}": scriptSafe(compiler), "{{module}}": scriptSafe(module),
              "{{start}}": scriptSafe(start), "{{qrcode}}": scriptSafe(args.qrcode.read_text(encoding="utf-8")),
              "{{script}}": scriptSafe(script), "{{install}}": scriptSafe(args.install.read_text(encoding="utf-8"))}
    places = re.findall(r"\{\{.*?\}\}", page)
    for place in places:
        if place not in pieces:
            raise SystemExit("makepage: unfilled place " + place)
    if sorted(places) != sorted(pieces):
        raise SystemExit("makepage: each of " + ", ".join(pieces) + " must be in the page once")
    # In one pass: the text put in is not searched for places.
    page = re.sub(r"\{\{.*?\}\}", lambda match: pieces[match.group(0)], page)
    args.output.write_text(page, encoding="utf-8")
    args.policy_output.write_text(hashedPolicy(page) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
