// The web page's load, one folder against another in one sitting: the time from the start of
// the load to the loading sign and to the page's own mark of its first screen, in headless
// Chromium with a fresh context and no cache for each load, on a desktop's link and on
// emulated Fast 3G with the CPU slowed 4 times; the loads of the folders taken in turn, so
// that the machine's load falls on each alike. Then each folder's bytes, gzip and brotli.
//
//   node bench/web_load.mjs [LOADS] FOLDER... (e.g. build/web/page; needs npm ci in tests/web)
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser, serveFolder, settle } from "../tests/web/browser.mjs";

const args = process.argv.slice(2);
const loads = /^\d+$/.test(args[0] ?? "") ? Number(args.shift()) : 10;
const folders = (args.length > 0 ? args : ["build/web/page"]).map((f) => path.resolve(f));

// Puppeteer's own Fast 3G: 1.44 Mbit/s down, 675 kbit/s up, 562.5 ms of latency.
const fast3g = { download: (1.44e6 / 8) * 0.9, upload: (675e3 / 8) * 0.9, latency: 562.5 };

async function load(chromium, url, slow) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  if (slow) {
    await page.emulateNetworkConditions(fast3g);
    await page.emulateCPUThrottling(4);
  }
  await page.goto(url);
  await settle(page, 120_000);
  const times = await page.evaluate(() => ({
    sign: performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN,
    screen: performance.getEntriesByName("gainwise-first-screen")[0].startTime,
  }));
  await context.close();
  return times;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const summary = (values) =>
  `median ${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)} to ` +
  `${Math.max(...values).toFixed(0)})`;

const servers = await Promise.all(folders.map((folder) => serveFolder(folder)));
const chromium = await launchBrowser();
try {
  for (const [link, slow, count] of [["desktop link", false, loads],
                                     ["Fast 3G, CPU 4 x slower", true, Math.max(3, loads / 2)]]) {
    const runs = folders.map(() => []);
    for (let i = 0; i < count; ++i) {
      for (let f = 0; f < folders.length; ++f) runs[f].push(await load(chromium, servers[f].url, slow));
    }
    for (let f = 0; f < folders.length; ++f) {
      console.log(`${path.relative(process.cwd(), folders[f])}, ${link}, ${count} loads: first ` +
                  `screen ${summary(runs[f].map((r) => r.screen))}; loading sign ` +
                  `${summary(runs[f].map((r) => r.sign))}`);
    }
  }
  for (const folder of folders) {
    let [plain, gzip, brotli] = [0, 0, 0];
    for (const name of readdirSync(folder)) {
      if (name.endsWith(".txt")) continue;
      const body = readFileSync(path.join(folder, name));
      plain += body.length;
      gzip += Math.min(body.length, zlib.gzipSync(body, { level: 9 }).length);
      brotli += Math.min(body.length, zlib.brotliCompressSync(body).length);
    }
    console.log(`${path.relative(process.cwd(), folder)}: ${plain} B, gzip ${gzip} B, ` +
                `brotli ${brotli} B (every file but the licence)`);
  }
} finally {
  await chromium.close();
  for (const server of servers) server.close();
}
