// The page in the other two engines, behind one small interface: Firefox (Debian's firefox-esr)
// through puppeteer-core's WebDriver BiDi, and WebKit through its WebDriver, driven by
// selenium-webdriver: WPE WebKit headless (a fixed 1280 x 720 window) and WebKitGTK under
// Xvfb (a window that can be resized). Each engine gives pages with the same few operations:
// go, evaluate, type, press a chord, click, screenshot, resize, close.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import net from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";

const firefox = "/usr/bin/firefox-esr";
const webkits = {
  "WPE WebKit": {
    driver: "/usr/bin/WPEWebDriver",
    browser: "/usr/lib/x86_64-linux-gnu/wpe-webkit-1.1/MiniBrowser",
    options: (binary) => ({ "wpe:browserOptions": { binary, args: ["--automation", "--headless"] } }),
    display: false,
  },
  WebKitGTK: {
    driver: "/usr/bin/WebKitWebDriver",
    browser: "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
    options: (binary) => ({ "webkitgtk:browserOptions": { binary, args: ["--automation"] } }),
    display: true,
  },
};
export const engineNames = ["Firefox", ...Object.keys(webkits)];

// Why the engine cannot run here, or null when it can.
export function missingEngine(name) {
  if (name === "Firefox") return existsSync(firefox) ? null : `no ${firefox} (apt-get install firefox-esr)`;
  const webkit = webkits[name];
  for (const file of [webkit.driver, webkit.browser]) {
    if (!existsSync(file)) return `no ${file}`;
  }
  if (webkit.display && !existsSync("/usr/bin/Xvfb")) return "no /usr/bin/Xvfb (apt-get install xvfb)";
  return null;
}

const freePort = () => new Promise((resolve) => {
  const probe = net.createServer().listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// Resolves once something listens on the port (the driver or the display has started).
async function listening(port, child) {
  for (;;) {
    if (child.exitCode !== null) throw new Error(`${child.spawnfile} exited ${child.exitCode}`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, "127.0.0.1", () => { socket.end(); resolve(true); });
      socket.on("error", () => resolve(false));
    });
    if (open) return;
    await new Promise((resolve) => setImmediate(resolve));
  }
}

// Resolves after the page's next frame has been drawn.
const painted = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done)));

// Chords as "Control+Pause": puppeteer's key names, and selenium's keys of the same names.
async function firefoxEngine() {
  const { default: puppeteer } = await import("puppeteer-core");
  const profile = mkdtempSync(path.join(tmpdir(), "gainwise-firefox-"));
  const browser = await puppeteer.launch({ browser: "firefox", executablePath: firefox,
                                           headless: true, protocol: "webDriverBiDi",
                                           userDataDir: profile });
  return {
    name: "Firefox",
    ratios: [1, 1.5, 2, 2.625, 3, 4],
    async newPage({ width, height, ratio = 1 }) {
      const page = await browser.newPage();
      await page.setViewport({ width, height, deviceScaleFactor: ratio });
      await page.emulateMediaFeatures?.([{ name: "prefers-reduced-motion", value: "reduce" }])
        .catch(() => {});
      return {
        go: (url) => page.goto(url),
        evaluate: (fn, ...args) => page.evaluate(fn, ...args),
        type: (text) => page.keyboard.type(text),
        async press(chord) {
          const keys = chord.split("+");
          const key = keys.pop();
          for (const modifier of keys) await page.keyboard.down(modifier);
          await page.keyboard.press(key);
          for (const modifier of keys.reverse()) await page.keyboard.up(modifier);
        },
        click: (selector) => page.click(selector),
        screenshot: async () => {
          await page.evaluate(painted);
          return Buffer.from(await page.screenshot({ type: "png" }));
        },
        resize: (size) => page.setViewport({ ...size, deviceScaleFactor: size.ratio ?? 1 }),
        close: () => page.close(),
      };
    },
    async close() {
      try {
        await browser.close();
      } finally {
        rmSync(profile, { recursive: true, force: true });
      }
    },
  };
}

async function webkitEngine(name) {
  const webkit = webkits[name];
  const { Builder, Key } = await import("selenium-webdriver");
  const children = [];
  const env = { ...process.env };
  if (webkit.display) {
    // Xvfb names its display once it is ready for clients.
    const xvfb = spawn("/usr/bin/Xvfb", ["-displayfd", "3", "-screen", "0", "1920x1200x24"],
                       { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    children.push(xvfb);
    const display = await new Promise((resolve, reject) => {
      let told = "";
      xvfb.stdio[3].on("data", (data) => {
        told += data;
        if (told.includes("\n")) resolve(told.trim());
      });
      xvfb.on("exit", (code) => reject(new Error(`Xvfb exited ${code}`)));
    });
    env.DISPLAY = `:${display}`;
  }
  const port = await freePort();
  // In a process group of its own, so that the browser it starts ends with it.
  const driver = spawn(webkit.driver, [`--port=${port}`], { stdio: "ignore", env, detached: true });
  children.push(driver);
  const stop = () => {
    for (const child of children.reverse()) {
      try {
        process.kill(child === driver ? -child.pid : child.pid);
      } catch {
        // ended already
      }
    }
  };
  let session;
  try {
    await listening(port, driver);
    session = await new Builder().usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({ browserName: "MiniBrowser", ...webkit.options(webkit.browser) })
      .build();
  } catch (error) {
    stop();
    throw error;
  }
  const keyOf = (name) => ({ Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT,
                             Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB,
                             Backspace: Key.BACK_SPACE, Delete: Key.DELETE, Insert: Key.INSERT,
                             End: Key.END, Home: Key.HOME, ArrowLeft: Key.ARROW_LEFT,
                             ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
                             ArrowDown: Key.ARROW_DOWN, Pause: Key.PAUSE, PageUp: Key.PAGE_UP,
                             PageDown: Key.PAGE_DOWN, F1: Key.F1, F10: Key.F10 }[name] ?? name);
  const script = (fn, args) =>
    session.executeScript(`return (${fn}).apply(null, arguments[0]);`, args);
  return {
    name,
    ratios: [1],
    async newPage({ width, height }) {
      // One window for the session: each page is a fresh load in it.
      if (webkit.display) await session.manage().window().setRect({ width, height });
      return {
        go: (url) => session.get(url),
        evaluate: (fn, ...args) => script(fn, args),
        type: (text) => session.actions().sendKeys(text).perform(),
        // Held down and let go one by one: selenium's own chords let go of Ctrl first.
        async press(chord) {
          const keys = chord.split("+").map(keyOf);
          let actions = session.actions();
          for (const key of keys) actions = actions.keyDown(key);
          for (const key of [...keys].reverse()) actions = actions.keyUp(key);
          await actions.perform();
        },
        click: async (selector) => {
          const { By } = await import("selenium-webdriver");
          await session.findElement(By.css(selector)).click();
        },
        // Once the page has been drawn: under Xvfb the window may not have been painted yet.
        screenshot: async () => {
          await script(painted, []);
          return Buffer.from(await session.takeScreenshot(), "base64");
        },
        resize: async ({ width: w, height: h }) => {
          if (webkit.display) await session.manage().window().setRect({ width: w, height: h });
        },
        close: async () => {},
      };
    },
    async close() {
      try {
        await session.quit();
      } finally {
        stop();
      }
    },
  };
}

export function openEngine(name) {
  return name === "Firefox" ? firefoxEngine() : webkitEngine(name);
}
