// The web page in a real browser against the in-memory machine: for each case the same keys,
// then the same screen cell for cell (glyph, colours, blink), the same cursor (cell, shape,
// colour), the same ending status and the same tones (type, frequency, length, order, and
// each waiting for the one before it to end).
//
//   node page_test.mjs PAGE_DIR REFERENCE_JSON [SCREENSHOT_PNG]
//
// Exits 77 (skipped) when the web build, Chromium or puppeteer-core is missing, unless
// GAINWISE_WEB_REQUIRED is set.
import assert from "node:assert/strict";
import { test } from "node:test";

import { browserTests, play, press, settle } from "./browser.mjs";
import { expectScreen, expectTones, readScreen } from "./checks.mjs";

const web = browserTests();
const { references, reference, onFreshPage } = web;
const screenshotFile = web.output;

for (const expected of references) {
  test(expected.name, async () => {
    await onFreshPage(async (page, requests) => {
      await play(page, expected.steps);
      const shown = await page.evaluate(readScreen);
      expectScreen(shown, expected);
      if (expected.ended) {
        assert.equal(shown.state, "ended");
        assert.equal(shown.status, String(expected.status));
        assert.match(shown.end, new RegExp(`status ${expected.status}\\b`));
        assert.match(shown.end, /Start again/);
      } else {
        assert.equal(shown.state, "waiting");
      }
      const record = await page.evaluate(() => window.gainwiseRecord);
      expectTones(record.tones, expected.tones);
      const taken = record.keys.filter((k) => !["Control", "Shift", "Alt"].includes(k.key));
      assert.ok(taken.every((k) => k.prevented), "the browser acts on none of the keys");
      assert.ok(requests.every((url) => url.startsWith(web.server.url)),
                "requests stay in the folder");
      if (screenshotFile && expected.name.startsWith("voltage")) {
        await page.screenshot({ path: screenshotFile });
      }
    });
  });
}

test("the speaker stays silent until the first key press", async () => {
  await onFreshPage(async (page) => {
    assert.equal(await page.evaluate(() => window.gainwiseRecord.contexts), 0);
    await play(page, [{ press: "ArrowUp" }]);
    const record = await page.evaluate(() => window.gainwiseRecord);
    assert.equal(record.contexts, 1);
    assert.deepEqual(record.tones.map((t) => t.hertz), [1000, 500]);
  });
});

test("the break silences the bell at once", async () => {
  await onFreshPage(async (page) => {
    await play(page, [{ press: "Enter" }, { press: "Enter" }]);
    await press(page, "Control+g");
    await press(page, "Control+Pause");
    await settle(page);
    const record = await page.evaluate(() => window.gainwiseRecord);
    assert.equal(record.tones.length, 1);
    const bell = record.tones[0];
    assert.equal(bell.hertz, 800);
    assert.ok(bell.stoppedAt !== undefined && bell.stoppedAt - bell.at < bell.seconds * 1000,
              "stopped before its end");
    const shown = await page.evaluate(readScreen);
    assert.equal(shown.status, "3");
    assert.ok(shown.texts.some((row) => row.startsWith("*Break*")));
  });
});

test("keys that come while the program is busy are held as the keyboard buffer holds them", async () => {
  await onFreshPage(async (page) => {
    await play(page, [{ press: "Enter" }, { press: "Enter" }]);
    // Twenty keys in one task of the page: all of them come before the program runs again.
    await page.evaluate(() => {
      for (const key of "abcdefghijklmnopqrst") {
        window.dispatchEvent(new KeyboardEvent("keydown", { key, code: `Key${key.toUpperCase()}` }));
      }
    });
    await settle(page);
    const shown = await page.evaluate(readScreen);
    const reply = shown.texts.map((row) => /Your Choice Is \? (\S*)/.exec(row)).find(Boolean);
    assert.equal(reply?.[1], "abcdefghijklmno", "the first 15 keys, the rest dropped");
  });
});

test("Ctrl-C copies a selection instead of breaking", async () => {
  await onFreshPage(async (page) => {
    await play(page, [{ press: "Enter" }, { press: "Enter" }]);
    await page.evaluate(() => {
      const row = document.querySelectorAll("#screen .row")[2];
      window.getSelection().selectAllChildren(row);
    });
    const before = await page.evaluate(readScreen);
    await press(page, "Control+c");
    await settle(page);
    const shown = await page.evaluate(readScreen);
    assert.equal(shown.state, "waiting");
    assert.deepEqual(shown.texts, before.texts);
    const record = await page.evaluate(() => window.gainwiseRecord);
    assert.deepEqual(record.keys.filter((k) => k.key === "c"), [{ key: "c", prevented: false }]);
  });
});

test("the end offers to start again, and the run starts from its first screen", async () => {
  await onFreshPage(async (page) => {
    await play(page, reference("closing").steps);
    await page.click("#again");
    await settle(page);
    const shown = await page.evaluate(readScreen);
    expectScreen(shown, reference("title"));
    assert.equal(shown.state, "waiting");
    assert.equal(shown.end, null);
  });
});

test("the screen keeps its 80 x 25 shape in any window", async () => {
  await onFreshPage(async (page) => {
    // The shape and whether it fits: in a tall narrow window, then in a low wide one.
    const shape = () => page.evaluate(() => {
      const box = document.getElementById("screen").getBoundingClientRect();
      return [box.width / box.height, box.right <= innerWidth && box.bottom <= innerHeight];
    });
    const [tall, tallFits] = await shape();
    await page.setViewport({ width: 1600, height: 500 });
    const [wide, wideFits] = await shape();
    assert.ok(tallFits && wideFits, "the screen fits the window");
    assert.ok(Math.abs(tall - wide) < 0.01, `${tall} and ${wide}`);
  }, { width: 640, height: 900 });
});
