// The web page's figures in headless Chromium: the bytes transferred for one load (served
// compressed, as a static host serves them), the time from the start of the load to the
// loading sign and to the first screen drawn, over fresh loads without a cache, on a desktop's
// link and on an emulated Fast 3G one; and the screen's font on phones.
//
//   node figures.mjs PAGE_DIR [LOADS]
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser, missingPiece, serveFolder, settle } from "./browser.mjs";

const pageDir = path.resolve(process.argv[2] ?? "build/web/page");
const loads = Number(process.argv[3] ?? 20);
const missing = missingPiece(pageDir);
if (missing !== null) {
  console.log(`figures skipped: ${missing}`);
  process.exit(77);
}

const { PredefinedNetworkConditions } = await import("puppeteer-core");
const server = await serveFolder(pageDir);
const chromium = await launchBrowser();

// One fresh load: what went over the wire, and when the sign and the first screen showed, in
// ms from the arrival of index.html (one packet on a real link; the emulated link holds back
// its last byte, not its first) and from the start of the load.
async function load(network) {
  // Each load in a context of its own, so that no worker of an earlier load answers it.
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  if (network) await page.emulateNetworkConditions(network);
  const session = await page.createCDPSession();
  await session.send("Network.enable");
  const files = new Map();
  session.on("Network.responseReceived", (event) => {
    const encoding = event.response.headers["Content-Encoding"] ?? "none";
    files.set(event.requestId, { url: event.response.url, encoding, bytes: 0 });
  });
  session.on("Network.loadingFinished", (event) => {
    const file = files.get(event.requestId);
    if (file) file.bytes = event.encodedDataLength;
  });
  await page.goto(server.url);
  await settle(page, 60_000);
  const times = await page.evaluate(() => {
    const arrived = performance.getEntriesByType("navigation")[0].responseEnd;
    const sign = performance.getEntriesByName("first-contentful-paint")[0].startTime;
    const screen = performance.getEntriesByName("gainwise-first-screen")[0].startTime;
    return { sign: sign - arrived, screen };
  });
  await context.close();
  return { times, files: [...files.values()] };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => {
  const [least, most] = [Math.min(...values), Math.max(...values)];
  return `median ${median(values).toFixed(1)} ms (${least.toFixed(1)} to ${most.toFixed(1)})`;
};

async function measure(name, network, count) {
  const runs = [];
  for (let i = 0; i < count; ++i) runs.push(await load(network));
  console.log(`${name}, ${count} loads: first screen ${range(runs.map((r) => r.times.screen))}; ` +
              `loading sign after index.html arrived ${range(runs.map((r) => r.times.sign))}`);
  return runs[0].files;
}

// The screen's font and cell on phones, upright and on their side.
async function phoneFonts() {
  const phones = [["390 x 844 at 3", 390, 844, 3], ["360 x 800 at 3", 360, 800, 3],
                  ["320 x 568 at 2", 320, 568, 2]];
  for (const [name, width, height, deviceScaleFactor] of phones) {
    const sizes = [];
    for (const [w, h] of [[width, height], [height, width]]) {
      const page = await chromium.browser.newPage();
      await page.setViewport({ width: w, height: h, deviceScaleFactor, isMobile: true,
                               hasTouch: true, isLandscape: w > h });
      await page.goto(server.url);
      await settle(page);
      sizes.push(await page.evaluate(() => {
        const screen = document.getElementById("screen");
        const box = screen.getBoundingClientRect();
        return `font ${parseFloat(getComputedStyle(screen).fontSize).toFixed(2)} px, ` +
               `cell ${(box.width / 80).toFixed(2)} x ${(box.height / 25).toFixed(2)} px, ` +
               `${Math.round((100 * box.width) / innerWidth)} % of the width`;
      }));
      await page.close();
    }
    console.log(`phone ${name}: portrait ${sizes[0]}; landscape ${sizes[1]}`);
  }
}

try {
  const files = await measure("desktop link", null, loads);
  await measure("Fast 3G", PredefinedNetworkConditions["Fast 3G"], Math.min(loads, 5));
  console.log("transferred, one load (bytes on the wire, and their compression):");
  for (const file of files) {
    const name = path.basename(new URL(file.url).pathname) || "index.html";
    console.log(`  ${name}: ${file.bytes} B (${file.encoding})`);
  }
  console.log(`  total: ${files.reduce((sum, file) => sum + file.bytes, 0)} B`);
  // Every file of the folder, the worker's too, as gzip sends it (without headers).
  let gzipped = 0;
  let plain = 0;
  for (const name of readdirSync(pageDir)) {
    if (name.endsWith(".txt")) continue;
    const body = readFileSync(path.join(pageDir, name));
    plain += body.length;
    gzipped += Math.min(body.length, zlib.gzipSync(body, { level: 9 }).length);
  }
  console.log(`the folder's files (no licence text), gzip: ${gzipped} B, uncompressed ${plain} B`);
  await phoneFonts();
} finally {
  await chromium.close();
  server.close();
}
