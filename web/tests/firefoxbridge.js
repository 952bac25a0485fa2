// Firefox for the page's engine tests, driven over WebDriver BiDi by puppeteer-core with the
// system's own firefox-esr (nothing is downloaded). It reads one JSON request per line on its
// standard input and answers each with one JSON line: {"value": ...} or {"error": "..."}.
//
// Usage: node firefoxbridge.js PUPPETEER_CORE_DIR FIREFOX
"use strict";

const readline = require("readline");

const [puppeteerDir, firefox] = process.argv.slice(2);
const puppeteer = require(require.resolve("puppeteer-core", { paths: [puppeteerDir] }));

// "Control+a" holds Control while a is pressed.
async function press(keyboard, chord) {
    const keys = chord.split("+");
    const pressed = keys.pop();
    for (const key of keys)
        await keyboard.down(key);
    await keyboard.press(pressed);
    for (const key of keys.reverse())
        await keyboard.up(key);
}

async function main() {
    const browser = await puppeteer.launch({
        browser: "firefox", executablePath: firefox, headless: true, protocol: "webDriverBiDi",
        args: ["--width=800", "--height=600"],
        // The page's language and fonts as a Japanese school's browser has them.
        extraPrefsFirefox: { "intl.accept_languages": "ja", "intl.locale.requested": "ja" },
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    const requests = {
        // A script body as Selenium takes it: it reads arguments and returns its value.
        js: ({ body, args }) => page.evaluate((body, args) => new Function(body).apply(null, args), body, args),
        // The same with a callback, as Selenium's asynchronous scripts take it last.
        jsAsync: ({ body, args }) => page.evaluate((body, args) => new Promise((done) => new Function(body).apply(null, [...args, done])), body, args),
        load: async ({ url }) => { await page.goto(url); },
        scale: ({ scale }) => page.setViewport({ width: 800, height: 600, deviceScaleFactor: scale }),
        screenshot: () => page.screenshot({ encoding: "base64" }),
        click: ({ id }) => page.click("#" + CSS.escape(id)),
        focus: ({ id }) => page.focus("#" + CSS.escape(id)),
        press: async ({ keys }) => { for (const chord of keys) await press(page.keyboard, chord); },
        type: ({ text }) => page.keyboard.type(text),
        quit: async () => { await browser.close(); process.exit(0); },
    };
    const lines = readline.createInterface({ input: process.stdin });
    for await (const line of lines) {
        const request = JSON.parse(line);
        let answer;
        try {
            const value = await requests[request.op](request);
            answer = { value: value === undefined ? null : value };
        } catch (error) {
            answer = { error: String(error && error.stack || error) };
        }
        process.stdout.write(JSON.stringify(answer) + "\n");
    }
    await browser.close();
}

// CSS.escape is the browser's; the ids here are plain names.
const CSS = { escape: (id) => id.replace(/[^A-Za-z0-9_-]/g, (c) => "\\" + c) };

main().catch((error) => {
    process.stderr.write(String(error && error.stack || error) + "\n");
    process.exit(1);
});
