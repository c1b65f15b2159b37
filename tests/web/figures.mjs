// The web page's figures in headless Chromium: the bytes transferred for one load (served
// compressed, as a static host serves them) and the time from the start of the load to the
// first screen drawn, over fresh loads without a cache.
//
//   node figures.mjs PAGE_DIR [LOADS]
import path from "node:path";

import { launchBrowser, missingPiece, serveFolder, settle } from "./browser.mjs";

const pageDir = path.resolve(process.argv[2] ?? "build/web/page");
const loads = Number(process.argv[3] ?? 20);
const missing = missingPiece(pageDir);
if (missing !== null) {
  console.log(`figures skipped: ${missing}`);
  process.exit(77);
}

const server = await serveFolder(pageDir);
const chromium = await launchBrowser();
const times = [];
let transferred = null;
try {
  for (let i = 0; i < loads; ++i) {
    const page = await chromium.browser.newPage();
    await page.setCacheEnabled(false);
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
    await settle(page);
    times.push(await page.evaluate(
        () => performance.getEntriesByName("gainwise-first-screen")[0].startTime));
    transferred ??= [...files.values()];
    await page.close();
  }
} finally {
  await chromium.close();
  server.close();
}

const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log("transferred, one load (bytes on the wire, and their compression):");
for (const file of transferred) {
  const name = path.basename(new URL(file.url).pathname) || "index.html";
  console.log(`  ${name}: ${file.bytes} B (${file.encoding})`);
}
console.log(`  total: ${transferred.reduce((sum, file) => sum + file.bytes, 0)} B`);
console.log(`load to first screen over ${loads} loads: median ${median.toFixed(1)} ms, ` +
            `min ${sorted[0].toFixed(1)} ms, max ${sorted[sorted.length - 1].toFixed(1)} ms`);
