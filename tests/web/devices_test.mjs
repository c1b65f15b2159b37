// The web page as a phone, a zoomed window, a paste, a screen reader and a lost network meet
// it, in headless Chromium, against the in-memory machine's screens.
//
//   node devices_test.mjs PAGE_DIR REFERENCE_JSON [SCREENSHOT_DIR]
//
// Exits 77 (skipped) when the web build, Chromium or puppeteer-core is missing, unless
// GAINWISE_WEB_REQUIRED is set. Given a folder, it saves a phone's screenshots there.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";

import { browserTests, play, press, serveFolder, settle } from "./browser.mjs";
import { expectScreen, expectTones, readScreen } from "./checks.mjs";

const web = browserTests();
const { pageDir, reference, onFreshPage } = web;
const screenshotDir = web.output;

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneOnItsSide = { ...phone, width: 844, height: 390, isLandscape: true };
const desktop = { width: 1366, height: 768 };
const beep = [1000, 500];  // the error beep's two tones

const record = (page) => page.evaluate(() => window.gainwiseRecord);
const focused = (page) => page.evaluate(() => document.activeElement?.id);

// Text through the focused text area, as a touch keyboard's input method sends it.
async function insertText(page, text) {
  const session = await page.createCDPSession();
  await session.send("Input.insertText", { text });
  await session.detach();
}

// Text composed by an input method, shown while composed, then committed.
async function compose(page, text) {
  const session = await page.createCDPSession();
  for (let i = 1; i <= text.length; ++i) {
    await session.send("Input.imeSetComposition",
                       { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
  }
  await session.send("Input.insertText", { text });
  await session.detach();
}

// An Android keyboard's key: a keydown that names no key (code 229), then the text.
async function androidKey(page, text) {
  const session = await page.createCDPSession();
  const unnamed = { key: "Unidentified", code: "", windowsVirtualKeyCode: 229 };
  await session.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...unnamed });
  await session.send("Input.insertText", { text });
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", ...unnamed });
  await session.detach();
}

const tapKey = (page, name) => page.tap(`#key-${name}`);

// A paste of text into the page, as the browser sends one.
const paste = (page, text) => page.evaluate((text) => {
  const clipboardData = new DataTransfer();
  clipboardData.setData("text/plain", text);
  document.getElementById("typing").dispatchEvent(
      new ClipboardEvent("paste", { clipboardData, bubbles: true, cancelable: true }));
}, text);

test("a phone: a tap opens its keyboard; a conversion through it and the key row", async () => {
  await onFreshPage(async (page) => {
    await page.tap("#screen");
    assert.equal(await focused(page), "typing", "the text area takes the focus");
    // The reference's keys: its text through the input method, each answer in another of its
    // ways, its Enter on the key row.
    const ways = [androidKey, compose, insertText];
    let answers = 0;
    for (const step of reference("voltage 10 and 1").steps) {
      if (step.press === "Enter") {
        await tapKey(page, "enter");
      } else {
        await ways[answers++ % ways.length](page, step.text);
      }
      await settle(page);
    }
    expectScreen(await page.evaluate(readScreen), reference("voltage 10 and 1"));
    assert.equal(await focused(page), "typing", "the key row leaves the focus where it was");
    if (screenshotDir) {
      await page.screenshot({ path: path.join(screenshotDir, "web-phone-portrait.png") });
    }
  }, phone);
});

test("a phone's key row gives the editing keys and the break", async () => {
  // The reference's steps, each key that a phone keyboard lacks tapped on the key row.
  const onTheRow = { ArrowLeft: "left", ArrowRight: "right", Backspace: "backspace",
                     Delete: "delete", Insert: "insert", End: "end", Escape: "escape",
                     "Control+End": "ctrl-end", "Control+Pause": "break", Enter: "enter" };
  for (const name of ["overwrite, insert", "erase to the end, erase the line",
                      "break at the menu"]) {
    const expected = reference(name);
    await onFreshPage(async (page) => {
      await page.tap("#screen");
      for (const step of expected.steps) {
        if (step.text !== undefined) {
          await insertText(page, step.text);
        } else if (onTheRow[step.press]) {
          await tapKey(page, onTheRow[step.press]);
        } else {
          await press(page, step.press);  // Ctrl-E: on a phone's keyboard where it has Ctrl
        }
        await settle(page);
      }
      const shown = await page.evaluate(readScreen);
      expectScreen(shown, expected);
      assert.equal(shown.status, expected.ended ? String(expected.status) : undefined);
      expectTones((await record(page)).tones, expected.tones);
    }, phone);
  }
});

test("a phone fits the screen and its keys, on end and on its side", async () => {
  const smallest = { ...phone, width: 320, height: 568, deviceScaleFactor: 2 };
  const atOne = { ...phone, width: 360, height: 740, deviceScaleFactor: 1 };
  for (const [viewport, screenshot] of [[phone, null], [smallest, null], [atOne, null],
                                        [phoneOnItsSide, "web-phone-landscape.png"]]) {
    await onFreshPage(async (page) => {
      await play(page, [{ press: "Enter" }, { press: "Enter" }, { text: "1" }, { press: "Enter" }]);
      const fit = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const screen = box("screen");
        const keys = box("keys");
        const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= innerWidth &&
                              b.bottom <= innerHeight;
        const overlap = !(keys.left >= screen.right || keys.top >= screen.bottom);
        return { screen: inside(screen), keys: inside(keys), overlap,
                 width: screen.width / innerWidth,
                 font: parseFloat(getComputedStyle(document.getElementById("screen")).fontSize),
                 cell: document.querySelector(".row").getBoundingClientRect().height };
      });
      assert.ok(fit.screen && fit.keys && !fit.overlap, JSON.stringify(fit));
      if (!viewport.isLandscape) {
        assert.ok(fit.width > 0.95, `portrait uses ${fit.width} of the width`);
      }
      assert.ok(fit.width > 0.7, `the screen uses ${fit.width} of the width`);
      if (screenshotDir && screenshot) {
        await page.screenshot({ path: path.join(screenshotDir, screenshot) });
      }
    }, viewport);
  }
});

test("zoom and the text size make the screen larger; the zoom keys reach the browser", async () => {
  const cell = (page) => page.evaluate(() => ({
    css: document.querySelector(".row").getBoundingClientRect().height,
    device: document.querySelector(".row").getBoundingClientRect().height * devicePixelRatio,
  }));
  let normal;
  await onFreshPage(async (page) => {
    normal = await cell(page);
    // The browser's zoom: the window keeps its device pixels, which grow in size.
    for (const zoom of [2, 3]) {
      await page.setViewport({ width: Math.round(desktop.width / zoom),
                               height: Math.round(desktop.height / zoom),
                               deviceScaleFactor: zoom });
      // The page hears of it at the next frame's resize steps.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
        requestAnimationFrame(done))));
      const zoomed = await cell(page);
      assert.ok(zoomed.device > normal.device * (zoom - 0.5),
                `at ${zoom * 100} %: ${JSON.stringify(zoomed)} against ${JSON.stringify(normal)}`);
    }
  }, desktop);
  // The reader's text size, 200 % and 300 % of the browsers' 16 px.
  for (const scale of [2, 3]) {
    const page = await web.browser.newPage();
    try {
      const session = await page.createCDPSession();
      await session.send("Page.enable");
      await session.send("Page.setFontSizes", { fontSizes: { standard: 16 * scale } });
      await page.setViewport(desktop);
      await page.goto(web.server.url);
      await settle(page);
      const larger = await cell(page);
      assert.ok(larger.css > normal.css * (scale - 1), `text at ${scale * 100} %: ${larger.css}`);
    } finally {
      await page.close();
    }
  }
  await onFreshPage(async (page) => {
    for (const chord of ["Control+Minus", "Control+Equal", "Control+Digit0", "F11", "F12",
                         "Control+Shift+KeyV"]) {
      await press(page, chord);
    }
    const keys = (await record(page)).keys.filter((k) => !["Control", "Shift"].includes(k.key));
    assert.deepEqual(keys.map((k) => [k.key, k.prevented]),
                     [["-", false], ["=", false], ["0", false], ["F11", false], ["F12", false],
                      ["V", false]]);
    assert.equal((await page.evaluate(readScreen)).state, "waiting");
  }, desktop);
});

test("the full screen button fills the screen and leaves the keys to the program", async () => {
  await onFreshPage(async (page) => {
    await page.click("#fullscreen");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await focused(page), "typing");
    await play(page, [{ press: "Enter" }]);
    expectScreen(await page.evaluate(readScreen), reference("notice"));
    await page.click("#fullscreen");
    await page.waitForFunction(() => document.fullscreenElement === null);
  }, desktop);
});

test("a paste is typed at the program's pace: a long line, the beeps, answers", async () => {
  await onFreshPage(async (page) => {
    await play(page, [{ press: "Enter" }, { press: "Enter" }]);
    await paste(page, "7".repeat(300));
    await settle(page);
    const shown = await page.evaluate(readScreen);
    assert.equal(shown.texts.join("").split("7").length - 1, 255, "a line holds 255 characters");
    const tones = (await record(page)).tones.map((t) => t.hertz);
    assert.deepEqual(tones, Array(45).fill(beep).flat(), "a beep for each of the other 45");
  });
  await onFreshPage(async (page) => {
    await play(page, reference("voltage 10 and 1").steps.slice(0, 4));
    await paste(page, "10\r\n1\n");
    await settle(page);
    expectScreen(await page.evaluate(readScreen), reference("voltage 10 and 1"));
  });
});

test("a character outside code page 437 is refused with the beep, however it comes", async () => {
  const ways = {
    "a key": (page) => page.evaluate(() => dispatchEvent(new KeyboardEvent(
        "keydown", { key: "€", code: "KeyE", bubbles: true, cancelable: true }))),
    "a touch keyboard": (page) => insertText(page, "€"),
    "a paste": (page) => paste(page, "€"),
  };
  for (const [way, send] of Object.entries(ways)) {
    await onFreshPage(async (page) => {
      await play(page, [{ press: "Enter" }, { press: "Enter" }, { text: "1" }]);
      const before = await page.evaluate(readScreen);
      await page.focus("#typing");
      await send(page);
      await settle(page);
      assert.deepEqual((await record(page)).tones.map((t) => t.hertz), beep, way);
      assert.deepEqual((await page.evaluate(readScreen)).texts, before.texts, way);
    });
  }
});

test("tones pressed in quick succession wait for each other on the audio clock", async () => {
  await onFreshPage(async (page) => {
    await play(page, [{ press: "Enter" }, { press: "Enter" }]);
    await page.evaluate(() => {
      for (let i = 0; i < 3; ++i) {
        dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowUp", code: "ArrowUp" }));
      }
    });
    await settle(page);
    const tones = (await record(page)).tones;
    const length = 32 / 582.6;
    expectTones(tones, Array.from({ length: 6 }, (_, i) => ({
      hertz: beep[i % 2], seconds: length, start: i * length })));
  });
});

test("the end shows its status until a key press that begins after it", async () => {
  await onFreshPage(async (page) => {
    const steps = reference("closing").steps;
    assert.deepEqual(steps.at(-1), { press: "Enter" });
    await play(page, steps.slice(0, -1));
    // The last Enter ends the run and is held down: its repeats and its release are its own.
    await page.keyboard.down("Enter");
    await settle(page);
    for (let i = 0; i < 5; ++i) await page.keyboard.down("Enter");  // the repeats
    await page.keyboard.up("Enter");
    let shown = await page.evaluate(readScreen);
    assert.equal(shown.state, "ended");
    assert.match(shown.end, /status 0/);
    // A new press starts again, from the first screen.
    await page.keyboard.press("Enter");
    await settle(page);
    shown = await page.evaluate(readScreen);
    expectScreen(shown, reference("title"));
    assert.equal(shown.state, "waiting");
  });
});

// The frame's characters and the screen's other drawings (the menu's pointer, the heading's
// markers), which a screen reader must not read out.
const frame = /[\u2500-\u25ff\u263c]/;
const spokenRow = (text) => text.replace(/[\u2500-\u25ff\u263c]/g, " ").replace(/\s+/g, " ").trim();

test("a screen reader hears each new row as words, without the frame", async () => {
  const cases = [
    ["voltage 10 and 1", /Equal to/, ["Voltage 1 \\(V1\\) = \\?", "To Continue press"]],
    ["fault: first value 0", /Division by zero/, []],
    ["closing", /./, []],
  ];
  for (const [name, last, alsoHeard] of cases) {
    const expected = reference(name);
    await onFreshPage(async (page) => {
      await play(page, expected.steps);
      const spoken = (await record(page)).spoken.filter((text) => text !== "");
      assert.ok(spoken.every((text) => !frame.test(text)), spoken.join("\n---\n"));
      const wanted = expected.screen.rows.filter((row) => last.test(row)).map(spokenRow)
                                                .filter((text) => text !== "");
      const heard = spoken.join("\n");
      for (const row of wanted) assert.ok(heard.includes(row), `"${row}" in\n${heard}`);
      for (const pattern of alsoHeard) assert.match(heard, new RegExp(pattern));
    });
  }
  await onFreshPage(async (page) => {
    await play(page, [{ press: "Enter" }, { press: "Enter" }, { text: "x" }, { press: "Enter" }]);
    const heard = (await record(page)).spoken.join("\n");
    assert.match(heard, /\?Redo from start/);
    assert.doesNotMatch(heard, /Your Choice Is \? x$/m, "the reply is not read while it is typed");
  });
});

test("axe-core finds no fault of accessibility", async () => {
  const require = createRequire(import.meta.url);
  const axe = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  const faults = async (page) => {
    await page.evaluate(axe);  // through the browser's tools, outside the page's policy
    const result = await page.evaluate(() => window.axe.run(document, {
      runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "best-practice"] }));
    return result.violations.map((v) => `${v.id} (${v.impact}): ` +
                                        v.nodes.map((n) => n.target).join(", "));
  };
  for (const viewport of [desktop, phone]) {
    await onFreshPage(async (page) => {
      await play(page, reference("voltage 10 and 1").steps);
      assert.deepEqual(await faults(page), [], "at a result");
      await play(page, [{ press: "Enter" }, { text: "4" }, { press: "Enter" }, { press: "Enter" }]);
      assert.equal((await page.evaluate(readScreen)).state, "ended");
      assert.deepEqual(await faults(page), [], "at the end");
    }, viewport);
  }
});

test("each failure to start says in plain words what happened and what to do", async () => {
  const wasm = readFileSync(path.join(pageDir, "gainwise.wasm"));
  const cases = [
    ["gainwise.js missing", { missing: new Set(["gainwise.js"]) }, /gainwise\.js is missing/],
    ["gainwise.wasm missing", { missing: new Set(["gainwise.wasm"]) },
     /gainwise\.wasm is missing/],
    ["gainwise.wasm cut short", { replaced: new Map([["gainwise.wasm", wasm.subarray(0, 4000)]]) },
     /gainwise\.wasm is damaged/],
  ];
  for (const [name, fault, words] of cases) {
    const broken = await serveFolder(pageDir, fault);
    try {
      await onFreshPage(async (page) => {
        const shown = await failure(page);
        assert.match(shown.text, words, name);
        assert.ok(shown.retry, `${name}: a way to try again`);
        assert.deepEqual(shown.buttons, ["Try again"], `${name}: only what applies`);
        // Put right, the same page starts at its next try.
        fault.missing?.clear();
        fault.replaced?.clear();
        await Promise.all([page.waitForNavigation(), page.click("#message button")]);
        await settle(page);
        expectScreen(await page.evaluate(readScreen), reference("title"));
      }, desktop, broken.url, false);
    } finally {
      broken.close();
    }
  }
  // Opened as a file: the way to serve it.
  await onFreshPage(async (page) => {
    const shown = await failure(page);
    assert.match(shown.text, /opened as a file/);
    assert.match(shown.text, /python3 -m http\.server --directory FOLDER 8000/);
  }, desktop, `file://${path.join(pageDir, "index.html")}`, false);
});

// Waits for the page's failure, and what it shows.
async function failure(page) {
  await page.waitForFunction(() => document.getElementById("screen").dataset.state === "failed");
  return page.evaluate(() => {
    const message = document.getElementById("message");
    const buttons = [...document.querySelectorAll("button")].filter((b) => b.offsetParent !== null)
      .map((b) => b.textContent);
    return { text: message.innerText, retry: message.querySelector("button") !== null, buttons,
             visible: message.getBoundingClientRect().height > 0 };
  });
}

test("once visited, the page opens and runs from its worker with the network cut", async () => {
  const own = await serveFolder(pageDir);
  const page = await web.browser.newPage();
  try {
    await page.goto(own.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const kept = await caches.open("gainwise").then((cache) => cache.keys());
      if (kept.length < 9) throw new Error(`${kept.length} files kept`);
    });
    own.close();
    await page.reload();
    await settle(page);
    await play(page, [{ press: "Enter" }]);
    expectScreen(await page.evaluate(readScreen), reference("notice"));
  } finally {
    await page.close();
    own.close();
  }
});

test("a keyboard leaves the screen by Esc then Tab, uses the keys beside it, and comes back", async () => {
  await onFreshPage(async (page) => {
    await play(page, [{ press: "Enter" }, { press: "Enter" }, { text: "12" }]);
    await page.focus("#typing");
    const reply = async () => (await page.evaluate(readScreen)).texts
      .map((row) => /Your Choice Is \? (\S*)/.exec(row)).find(Boolean)?.[1];
    await press(page, "Tab");  // alone, the program's Tab: spaces to the next tab stop
    await settle(page);
    assert.equal(await focused(page), "typing");
    assert.equal(await reply(page), "12");
    await press(page, "Escape");  // erases the reply, as ever
    await press(page, "Tab");
    await settle(page);
    assert.equal(await focused(page), "key-enter", "the first key beside the screen");
    assert.equal(await reply(page), "", "the Tab after Esc moved the focus only");
    await press(page, "Tab");
    assert.equal(await focused(page), "key-backspace");
    await page.keyboard.type("7");  // on a button: the button's, not the program's
    await settle(page);
    assert.equal(await reply(page), "");
    await press(page, "Shift+Tab");
    await press(page, "Shift+Tab");
    assert.equal(await focused(page), "typing", "back on the screen");
    await page.keyboard.type("3");
    await settle(page);
    assert.equal(await reply(page), "3");
  }, desktop);
});

test("the browser's own ways out of the page stay the browser's", async () => {
  await onFreshPage(async (page) => {
    await play(page, [{ press: "Enter" }, { press: "Enter" }, { text: "1" }]);
    const before = (await page.evaluate(readScreen)).texts;
    const keys = [["F5", {}], ["F6", {}], ["r", { ctrlKey: true }], ["l", { ctrlKey: true }],
                  ["d", { altKey: true }], ["f", { ctrlKey: true }], ["p", { ctrlKey: true }],
                  ["ArrowLeft", { altKey: true }], ["I", { ctrlKey: true, shiftKey: true }]];
    const taken = await page.evaluate((keys) => keys.map(([key, modifiers]) => {
      const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true,
                                                   ...modifiers });
      document.getElementById("typing").dispatchEvent(event);
      return event.defaultPrevented ? key : null;
    }).filter(Boolean), keys);
    await settle(page);
    assert.deepEqual(taken, [], "kept from the browser");
    assert.deepEqual((await page.evaluate(readScreen)).texts, before);
    assert.deepEqual((await record(page)).tones, [], "no beep: the program never saw them");
  }, desktop);
});

test("a phone on its side keeps the question in view above its keyboard", async () => {
  await onFreshPage(async (page) => {
    for (const [steps, prompt] of [[reference("voltage 10 and 1").steps.slice(0, 4), "(V2) = ?"],
                                   [[{ text: "10" }, { press: "Enter" }], "(V1) = ?"]]) {
      await page.setViewport(phoneOnItsSide);
      await play(page, steps);
      // The touch keyboard opens: the part of the window left to the page shrinks.
      await page.setViewport({ ...phoneOnItsSide, height: 170 });
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
        requestAnimationFrame(done))));
      const seen = await page.evaluate((prompt) => {
        const view = window.visualViewport;
        const row = [...document.querySelectorAll("#screen .row")]
          .find((r) => r.textContent.includes(prompt));
        const range = document.createRange();
        const text = [...row.childNodes].map((span) => span.firstChild)
          .find((node) => node.data.includes(prompt));
        range.setStart(text, text.data.indexOf(prompt));
        range.setEnd(text, text.data.indexOf(prompt) + prompt.length);
        const at = range.getBoundingClientRect();
        const cursor = document.getElementById("cursor").getBoundingClientRect();
        const inside = (b) => b.top >= view.offsetTop && b.bottom <= view.offsetTop + view.height &&
                              b.left >= view.offsetLeft && b.right <= view.offsetLeft + view.width;
        return { prompt: inside(at), cursor: inside(cursor), at: at.top, height: view.height };
      }, prompt);
      assert.ok(seen.prompt && seen.cursor, `${prompt}: ${JSON.stringify(seen)}`);
    }
  }, phoneOnItsSide);
});

test("text being composed shows, and comes before a key of the key row", async () => {
  await onFreshPage(async (page) => {
    await page.tap("#screen");
    const steps = reference("voltage 10 and 1").steps;
    for (const step of steps.slice(0, 4)) {
      if (step.press === "Enter") await tapKey(page, "enter");
      else await insertText(page, step.text);
      await settle(page);
    }
    const session = await page.createCDPSession();
    await session.send("Input.imeSetComposition", { text: "10", selectionStart: 2, selectionEnd: 2 });
    const shown = await page.evaluate(() => {
      const typing = document.getElementById("typing");
      const box = typing.getBoundingClientRect();
      const cursor = document.getElementById("cursor").getBoundingClientRect();
      return { value: typing.value, opacity: getComputedStyle(typing).opacity,
               atCursor: Math.abs(box.left - cursor.left) < 1 && box.width > 0 };
    });
    assert.deepEqual(shown, { value: "10", opacity: "1", atCursor: true }, "shown over the cursor");
    await tapKey(page, "enter");
    await settle(page);
    await session.detach();
    await insertText(page, "1");
    await tapKey(page, "enter");
    await settle(page);
    expectScreen(await page.evaluate(readScreen), reference("voltage 10 and 1"));
  }, phone);
});

test("every button is a finger's target, 44 x 44 CSS pixels at least", async () => {
  for (const viewport of [desktop, phone, phoneOnItsSide]) {
    await onFreshPage(async (page) => {
      const small = await page.evaluate(() => [...document.querySelectorAll("button")]
        .filter((b) => b.offsetParent !== null)
        .map((b) => [b.id, b.getBoundingClientRect()])
        .filter(([, box]) => box.width < 44 || box.height < 44)
        .map(([id, box]) => `${id} ${box.width} x ${box.height}`));
      assert.deepEqual(small, [], `${viewport.width} x ${viewport.height}`);
    }, viewport);
  }
});

test("in forced colours the cursor, the frame and the keys stay visible", async () => {
  await onFreshPage(async (page) => {
    // Through the protocol itself: puppeteer does not know this feature by name.
    const session = await page.createCDPSession();
    await session.send("Emulation.setEmulatedMedia", { features: [
      { name: "forced-colors", value: "active" },
      { name: "prefers-reduced-motion", value: "reduce" }] });
    await play(page, [{ press: "Enter" }, { press: "Enter" }]);
    const colours = await page.evaluate(() => {
      const style = (element) => getComputedStyle(element);
      const screen = style(document.getElementById("screen")).backgroundColor;
      const frame = style(document.querySelector("#screen .row span")).color;
      const cursor = style(document.getElementById("cursor")).backgroundColor;
      const key = style(document.getElementById("key-enter"));
      return { screen, frame, cursor, key: key.color, keyBorder: key.borderTopColor,
               keyBackground: key.backgroundColor };
    });
    assert.notEqual(colours.frame, colours.screen, JSON.stringify(colours));
    assert.notEqual(colours.cursor, colours.screen, JSON.stringify(colours));
    assert.notEqual(colours.key, colours.keyBackground, JSON.stringify(colours));
    assert.notEqual(colours.keyBorder, colours.keyBackground, JSON.stringify(colours));
  }, desktop);
});

test("the menu is read whole when it comes back; an ended screen stands still", async () => {
  await onFreshPage(async (page) => {
    await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "no-preference" }]);
    await play(page, reference("voltage 10 and 1").steps);
    const blinking = () => page.evaluate(() =>
      getComputedStyle(document.getElementById("cursor")).animationName);
    assert.notEqual(await blinking(), "none", "the cursor blinks while the program runs");
    const heardBefore = (await record(page)).spoken.length;
    await play(page, [{ press: "Enter" }]);
    const heard = (await record(page)).spoken.slice(heardBefore).join("\n");
    assert.match(heard, /Please Choose 1\. Voltage,/);
    assert.match(heard, /4\. End Program\./);
    await play(page, [{ text: "4" }, { press: "Enter" }, { press: "Enter" }]);
    assert.equal((await page.evaluate(readScreen)).state, "ended");
    assert.equal(await blinking(), "none", "the ended screen's cursor");
  }, desktop);
});

test("a long press on the screen reaches its text, to select and copy a row", async () => {
  await onFreshPage(async (page) => {
    await page.tap("#screen");
    await play(page, reference("voltage 10 and 1").steps);
    const under = await page.evaluate(() => {
      const row = [...document.querySelectorAll("#screen .row")]
        .find((r) => r.textContent.includes("Equal to"));
      const box = row.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return hit.closest(".row") === row;
    });
    assert.ok(under, "the result row is under the finger, not the text area");
  }, phone);
});
