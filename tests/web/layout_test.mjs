// The screen's size and place in every window a reader may have: zoomed, with a larger text
// size, on phones of every pixel ratio; the frame's lines joined; the cursor on its cell.
//
//   node layout_test.mjs PAGE_DIR REFERENCE_JSON
//
// Each case prints its figures (cursor offset in columns, the screen's left and top edges,
// the seams of the frame) as a "figure:" line. Exits 77 (skipped) as the other browser tests.
import assert from "node:assert/strict";
import { test } from "node:test";

import { browserTests, play, settle } from "./browser.mjs";
import { countSeams, decodePng } from "./pixels.mjs";

const web = browserTests();
const { reference } = web;
const toFirstQuestion = reference("voltage 10 and 1").steps.slice(0, 4);  // V2 = ?

// The page's rendering steps (its resize and layout observers) have run.
const frames = (page) => page.evaluate(() => new Promise((done) =>
  requestAnimationFrame(() => requestAnimationFrame(done))));

// Where the screen, its cursor and the keys stand, in CSS pixels of the document.
function measure() {
  const screen = document.getElementById("screen");
  const box = screen.getBoundingClientRect();
  const cursor = document.getElementById("cursor");
  const at = cursor.getBoundingClientRect();
  // The cell where the next character goes: right after the question "(V2) = ? ".
  const question = "(V2) = ? ";
  const row = [...screen.querySelectorAll(".row")].find((r) => r.textContent.includes(question));
  const wanted = row.textContent.indexOf(question) + question.length;
  let glyph = null;
  let skipped = 0;
  for (const span of row.children) {
    const text = span.firstChild;
    if (wanted < skipped + text.length) {
      const range = document.createRange();
      range.setStart(text, wanted - skipped);
      range.setEnd(text, wanted - skipped + 1);
      glyph = range.getBoundingClientRect();
      break;
    }
    skipped += text.length;
  }
  const column = glyph.width;
  const keys = document.getElementById("keys").getBoundingClientRect();
  return {
    left: box.left + scrollX + document.getElementById("stage").scrollLeft,
    top: box.top + scrollY,
    cursorOffset: (at.left - glyph.left) / column,
    keys: { left: keys.left + scrollX, right: keys.right + scrollX, width: keys.width },
    width: innerWidth,
    pageWidth: document.documentElement.scrollWidth,
  };
}

const desktops = [[1280, 800], [1366, 768], [1920, 1080], [1280, 1024]];
const phones = [["a phone 390 x 844 at 3", 390, 844, 3], ["a phone 360 x 800 at 3", 360, 800, 3],
                ["a phone on its side 844 x 390 at 3", 844, 390, 3],
                ["a phone 320 x 568 at 2", 320, 568, 2]];
const windows = [
  ...desktops.map(([width, height]) => [`${width} x ${height}`, { width, height }]),
  ...phones.map(([name, width, height, deviceScaleFactor]) => [name, {
    width, height, deviceScaleFactor, isMobile: true, hasTouch: true,
    isLandscape: width > height }]),
];

test("zoom and text size only enlarge: the screen reachable, the cursor on its cell, the keys in reach", async () => {
  const faults = [];
  for (const [name, viewport] of windows) {
    for (const text of [16, 24, 32]) {
      const page = await web.browser.newPage();
      try {
        const session = await page.createCDPSession();
        await session.send("Page.enable");
        await session.send("Page.setFontSizes", { fontSizes: { standard: text } });
        await page.setViewport(viewport);
        await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
        await page.goto(web.server.url);
        await settle(page);
        await play(page, toFirstQuestion);
        const ratio = viewport.deviceScaleFactor ?? 1;
        for (const zoom of [1, 1.5, 2, 3]) {
          // The browser's zoom: the window keeps its device pixels, which grow in size.
          await page.setViewport({ ...viewport, width: Math.round(viewport.width / zoom),
                                   height: Math.round(viewport.height / zoom),
                                   deviceScaleFactor: ratio * zoom });
          await frames(page);
          const shown = await page.evaluate(measure);
          const where = `${name}, text ${text} px, zoom ${zoom * 100} %: ${JSON.stringify(shown)}`;
          console.log(`figure: ${name}, text ${text} px, zoom ${zoom * 100} %: cursor offset ` +
                      `${shown.cursorOffset.toFixed(2)} columns, left ${shown.left.toFixed(1)} ` +
                      `px, top ${shown.top.toFixed(1)} px`);
          if (shown.left < -0.5 || shown.top < -0.5) faults.push(`the screen cut off: ${where}`);
          if (Math.abs(shown.cursorOffset) > 0.05) faults.push(`the cursor off its cell: ${where}`);
          if (shown.pageWidth > shown.width) faults.push(`the page scrolls sideways: ${where}`);
          if (shown.keys.left < 0 || shown.keys.right > shown.width + 0.5) {
            faults.push(`the keys out of reach: ${where}`);
          }
        }
      } finally {
        await page.close();
      }
    }
  }
  assert.deepEqual(faults, []);
});

test("the frame's lines join at every row at the pixel ratios phones have", async () => {
  const sizes = [[1, 1280, 800], [1, 360, 640], [1.25, 1280, 720], [1.5, 1280, 720],
                 [2, 390, 844], [2, 320, 568], [2.625, 412, 915], [2.75, 360, 780],
                 [3, 360, 800], [3, 390, 844], [3.5, 412, 892], [4, 360, 740]];
  const faults = [];
  for (const [deviceScaleFactor, width, height] of sizes) {
    await web.onFreshPage(async (page) => {
      const box = await page.evaluate(() => {
        const b = document.getElementById("screen").getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
      });
      const picture = decodePng(Buffer.from(await page.screenshot({ type: "png" })));
      const scale = picture.width / width;
      const found = countSeams(picture, { left: box.left * scale, top: box.top * scale,
                                          width: box.width * scale, height: box.height * scale },
                               23);
      console.log(`figure: ${width} x ${height} at ${deviceScaleFactor}: ${found.seams} seams ` +
                  `along ${found.length} device pixels of the frame`);
      if (found.seams !== 0) faults.push(`${width} x ${height} at ${deviceScaleFactor}: ${found.seams}`);
    }, { width, height, deviceScaleFactor, isMobile: width < 500, hasTouch: width < 500 });
  }
  assert.deepEqual(faults, [], "seams along the frame's left line");
});

test("the first screen fits the window though the style sheet applies after the page's script", async () => {
  const page = await web.browser.newPage();
  try {
    await page.setViewport({ width: 1280, height: 720 });
    // As some engines do it: the script runs, the program starts, and only then the style.
    await page.evaluateOnNewDocument(() => {
      new MutationObserver((_, observer) => {
        const sheet = document.querySelector("link[rel=stylesheet]");
        if (!sheet) return;
        sheet.media = "not all";
        window.applyStyle = () => { sheet.media = "all"; };
        observer.disconnect();
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto(web.server.url);
    await settle(page);
    await page.evaluate(() => window.applyStyle());
    await frames(page);
    const cell = await page.evaluate(() => document.querySelector(".row").getBoundingClientRect().height);
    // 720 px high, less the keys below: about 26 px a row.
    assert.ok(cell > 20, `rows ${cell} px high in a 1280 x 720 window`);
  } finally {
    await page.close();
  }
});
