// The page in Firefox and in WebKit (WPE headless, WebKitGTK under Xvfb) against the in-memory
// machine: a whole session, the editing keys, the key row, the break, the end and its new
// start, the frame's row joins in a screenshot, and the first screen's size.
//
//   node engines_test.mjs PAGE_DIR REFERENCE_JSON
//
// An engine that is not installed is skipped (a failure when GAINWISE_WEB_REQUIRED is set).
// Touch and an input method's composition are tried in Chromium only (devices_test.mjs): the
// others' drivers emulate neither.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { serveFolder } from "./browser.mjs";
import { expectScreen, readScreen } from "./checks.mjs";
import { engineNames, missingEngine, openEngine } from "./engines.mjs";
import { countSeams, decodePng } from "./pixels.mjs";

const [pageDir, referenceFile] = process.argv.slice(2).map((argument) => path.resolve(argument));
const required = Boolean(process.env.GAINWISE_WEB_REQUIRED);
const here = path.dirname(new URL(import.meta.url).pathname);
if (!existsSync(path.join(pageDir, "gainwise.wasm")) ||
    !existsSync(path.join(here, "node_modules", "selenium-webdriver"))) {
  console.log(`browser tests skipped: no web build in ${pageDir}, or no npm ci in ${here}`);
  process.exit(required ? 1 : 77);
}
const references = JSON.parse(readFileSync(referenceFile, "utf8"));
const reference = (name) => references.find((c) => c.name === name);

let server;
before(async () => { server = await serveFolder(pageDir); });
after(() => server?.close());

// Waits until the program waits for a key, or has ended: its own word, asked again and again.
async function settle(page) {
  for (;;) {
    const state = await page.evaluate(() => document.getElementById("screen").dataset.state);
    if (state === "waiting" || state === "ended") return;
  }
}

async function play(page, steps) {
  for (const step of steps) {
    if (step.text !== undefined) await page.type(step.text);
    else await page.press(step.press);
  }
  await settle(page);
}

const onTheRow = { ArrowLeft: "left", ArrowRight: "right", Backspace: "backspace",
                   Delete: "delete", Insert: "insert", End: "end", Escape: "escape",
                   "Control+End": "ctrl-end", "Control+Pause": "break", Enter: "enter" };

for (const name of engineNames) {
  const missing = missingEngine(name);
  describe(name, { skip: !required && missing !== null ? missing : false }, () => {
    let engine;
    before(async () => {
      if (missing) throw new Error(missing);
      engine = await openEngine(name);
    });
    after(() => engine?.close());

    // A fresh load of the page in a window of this size, on the program's first screen.
    async function onFreshPage(body, size = { width: 1280, height: 720 }) {
      const page = await engine.newPage(size);
      try {
        await page.go(server.url);
        await settle(page);
        await body(page);
      } finally {
        await page.close();
      }
    }

    const screenOf = (page) => page.evaluate(readScreen);

    test("a whole session: a conversion, its result, the menu again and the end", async () => {
      await onFreshPage(async (page) => {
        await play(page, reference("voltage 10 and 1").steps);
        expectScreen(await screenOf(page), reference("voltage 10 and 1"));
        await play(page, [{ press: "Enter" }, { text: "4" }, { press: "Enter" }, { text: "bye" },
                          { press: "Enter" }]);
        const shown = await screenOf(page);
        expectScreen(shown, reference("closing"));
        assert.equal(shown.status, "0");
      });
    });

    test("the editing keys", async () => {
      for (const name of ["overwrite, insert", "backspace, delete, end",
                          "erase to the end, erase the line", "control codes and tab"]) {
        await onFreshPage(async (page) => {
          await play(page, reference(name).steps);
          expectScreen(await screenOf(page), reference(name));
        });
      }
    });

    test("the key row", async () => {
      const expected = reference("erase to the end, erase the line");
      await onFreshPage(async (page) => {
        for (const step of expected.steps) {
          if (step.text !== undefined) await page.type(step.text);
          else if (onTheRow[step.press]) await page.click(`#key-${onTheRow[step.press]}`);
          else await page.press(step.press);
          await settle(page);
        }
        expectScreen(await screenOf(page), expected);
      });
    });

    test("the break", async () => {
      for (const name of ["break at the menu", "Ctrl-C at the menu"]) {
        await onFreshPage(async (page) => {
          await play(page, reference(name).steps);
          const shown = await screenOf(page);
          expectScreen(shown, reference(name));
          assert.equal(shown.status, "3");
        });
      }
    });

    test("the end offers to start again, from the first screen", async () => {
      await onFreshPage(async (page) => {
        await play(page, reference("closing").steps);
        assert.match((await screenOf(page)).end, /status 0/);
        await page.click("#again");
        await settle(page);
        const shown = await screenOf(page);
        expectScreen(shown, reference("title"));
        assert.equal(shown.end, null);
      });
    });

    test("the frame's lines join at every row; the first screen fills the window", async () => {
      const faults = [];
      for (const ratio of engine.ratios) {
        await onFreshPage(async (page) => {
          const box = await page.evaluate(() => {
            const b = document.getElementById("screen").getBoundingClientRect();
            return { left: b.left, top: b.top, width: b.width, height: b.height,
                     cell: document.querySelector(".row").getBoundingClientRect().height,
                     window: innerWidth, ratio: devicePixelRatio };
          });
          // The window less the keys below: rows of about 26 px, never the smallest of 7.5.
          assert.ok(box.cell > 20, `rows ${box.cell} px high in a 1280 x 720 window`);
          // A window not painted yet shows no frame at all: its next picture, then.
          let found = { seams: -1 };
          for (let tries = 0; found.seams === -1 && tries < 20; ++tries) {
            const picture = decodePng(await page.screenshot());
            const scale = picture.width / box.window;
            found = countSeams(picture, { left: box.left * scale, top: box.top * scale,
                                          width: box.width * scale, height: box.height * scale },
                               23);
          }
          console.log(`figure: ${name} at ${box.ratio}: ${found.seams} seams along ` +
                      `${found.length} device pixels of the frame`);
          if (found.seams !== 0) faults.push(`${found.seams} at ${box.ratio}`);
        }, { width: 1280, height: 720, ratio });
      }
      assert.deepEqual(faults, [], "seams along the frame's left line");
    });
  });
}
