// The web page in headless Chromium: a static server for the page's folder on 127.0.0.1, the
// browser, and a hook on the page's audio output that records every tone.
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import zlib from "node:zlib";

export const chromium = "/usr/bin/chromium";

// Why the browser tests cannot run here, or null when they can.
export function missingPiece(pageDir) {
  if (!existsSync(path.join(pageDir, "index.html")) ||
      !existsSync(path.join(pageDir, "gainwise.wasm"))) {
    return `no web build in ${pageDir} (cmake --preset web && cmake --build --preset web)`;
  }
  if (!existsSync(chromium)) return `no ${chromium} (apt-get install chromium)`;
  const here = path.dirname(new URL(import.meta.url).pathname);
  if (!existsSync(path.join(here, "node_modules", "puppeteer-core"))) {
    return `no puppeteer-core (npm ci in ${here})`;
  }
  return null;
}

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".woff2": "font/woff2",
  ".txt": "text/plain; charset=utf-8",
  ".png": "image/png",
  ".json": "application/json",
  ".svg": "image/svg+xml",
};

// Serves the folder as a static host does over plain HTTP: gzip-compressed where the browser
// accepts it (each file compressed once, at its first request; Chromium would take brotli
// from 127.0.0.1, but not from a host elsewhere without TLS). Answers only for the folder's
// files, less those named in `missing` and with those in `replaced` (name to bytes) changed;
// both may change while it serves.
export async function serveFolder(folder, { missing = new Set(), replaced = new Map() } = {}) {
  const compressed = new Map();
  const bodyOf = (file, gzip) => {
    const key = `${gzip} ${file}`;
    const name = path.basename(file);
    if (replaced.has(name)) {
      return gzip ? zlib.gzipSync(replaced.get(name)) : replaced.get(name);
    }
    if (!compressed.has(key)) {
      const body = readFileSync(file);
      compressed.set(key, gzip ? zlib.gzipSync(body, { level: 9 }) : body);
    }
    return compressed.get(key);
  };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder + path.sep) || !existsSync(file) || !statSync(file).isFile() ||
        missing.has(path.basename(file))) {
      response.writeHead(404).end();
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] ?? "");
    const headers = { "Content-Type": types[path.extname(file)] ?? "application/octet-stream",
                      "Cache-Control": "no-store" };
    if (gzip) headers["Content-Encoding"] = "gzip";
    response.writeHead(200, headers).end(bodyOf(file, gzip));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close() {
      server.close();
      server.closeAllConnections();
    },
  };
}

export async function launchBrowser() {
  const { default: puppeteer } = await import("puppeteer-core");
  const profile = mkdtempSync(path.join(tmpdir(), "gainwise-chromium-"));
  // Shared memory in /tmp rather than /dev/shm, which a container may keep too small for it.
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-dev-shm-usage",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    browser,
    async close() {
      try {
        await browser.close();
      } finally {
        rmSync(profile, { recursive: true, force: true });
      }
    },
  };
}

// Runs in the page before its own scripts: records each oscillator the page starts (its type,
// frequency, start and length on the audio clock) and each early stop, whether each key press
// was kept from the browser, and what the live region said.
function watchThePage() {
  const record = { contexts: 0, tones: [], keys: [], spoken: [] };
  document.addEventListener("DOMContentLoaded", () => {
    const region = document.getElementById("spoken");
    new MutationObserver(() => record.spoken.push(region.textContent))
        .observe(region, { childList: true, characterData: true, subtree: true });
  });
  window.gainwiseRecord = record;
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...options) {
      super(...options);
      record.contexts += 1;
    }
    createOscillator() {
      const oscillator = super.createOscillator();
      const tone = {};
      const start = oscillator.start.bind(oscillator);
      const stop = oscillator.stop.bind(oscillator);
      oscillator.start = (when) => {
        Object.assign(tone, { type: oscillator.type, hertz: oscillator.frequency.value,
                              at: performance.now(), when: when ?? this.currentTime });
        record.tones.push(tone);
        start(when);
      };
      oscillator.stop = (when) => {
        if (when === undefined) {
          tone.stoppedAt = performance.now();
        } else {
          tone.seconds = when - tone.when;
        }
        stop(when);
      };
      return oscillator;
    }
  };
  window.addEventListener("keydown", (event) => {
    record.keys.push({ key: event.key, prevented: event.defaultPrevented });
  });
}

// A fresh page on the program's first screen (unless not settled), with the recorder in it.
export async function openPage(browser, url, viewport = { width: 1200, height: 800 },
                               { settled = true } = {}) {
  const page = await browser.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  await page.setViewport(viewport);
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
  await page.evaluateOnNewDocument(watchThePage);
  await page.goto(url);
  if (settled) await settle(page);
  return { page, requests };
}

// Waits until the program waits for a key with none left to take, or has ended.
export async function settle(page, timeout = 10_000) {
  await page.waitForFunction(() => {
    const state = document.getElementById("screen").dataset.state;
    return state === "waiting" || state === "ended";
  }, { timeout });
}

// The frame of a file of browser tests, from its command line, PAGE_DIR REFERENCE_JSON [OUTPUT]:
// it exits 77 (skipped) when the web build, Chromium or puppeteer-core is missing, unless
// GAINWISE_WEB_REQUIRED is set; it serves the page's folder and runs one browser for the file's
// tests; and it opens fresh pages there, each closed whatever happens.
export function browserTests() {
  const [pageDir, referenceFile, output] =
    process.argv.slice(2).map((argument) => path.resolve(argument));
  const missing = missingPiece(pageDir);
  if (missing !== null) {
    console.log(`browser tests skipped: ${missing}`);
    process.exit(process.env.GAINWISE_WEB_REQUIRED ? 1 : 77);
  }
  const references = JSON.parse(readFileSync(referenceFile, "utf8"));
  let chromium;
  const tests = {
    pageDir,
    output,
    references,
    reference: (name) => references.find((c) => c.name === name),
    browser: null,
    server: null,
    async onFreshPage(body, viewport, url = tests.server.url, settled = true) {
      const { page, requests } = await openPage(tests.browser, url, viewport, { settled });
      try {
        await body(page, requests);
      } finally {
        await page.close();
      }
    },
  };
  before(async () => {
    tests.server = await serveFolder(pageDir);
    chromium = await launchBrowser();
    tests.browser = chromium.browser;
  });
  after(async () => {
    await chromium?.close();
    tests.server?.close();
  });
  return tests;
}

// "Control+End": hold the modifiers, press the key, let go.
export async function press(page, chord) {
  const keys = chord.split("+");
  const key = keys.pop();
  for (const modifier of keys) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of keys.reverse()) await page.keyboard.up(modifier);
}

export async function play(page, steps) {
  for (const step of steps) {
    if (step.text !== undefined) {
      await page.keyboard.type(step.text);
    } else {
      await press(page, step.press);
    }
  }
  await settle(page);
}
