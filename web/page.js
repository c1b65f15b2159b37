// The page's side of gainwise's web machine: the PC's screen as 25 rows of 80 cells of text,
// its cursor, its speaker through Web Audio, the keys (a physical keyboard's, a touch
// keyboard's, the page's own key row, a paste), and the end of a run with the offer to start
// again. The program itself runs in the WebAssembly module that gainwise.js loads.
"use strict";

(() => {
  const rows = 25;
  const columns = 80;
  const screen = document.getElementById("screen");
  const typing = document.getElementById("typing");
  const sign = document.getElementById("sign");
  const message = document.getElementById("message");
  const keyRow = document.getElementById("keys");
  const end = document.getElementById("end");
  const endStatus = document.getElementById("end-status");
  const again = document.getElementById("again");
  const fullscreen = document.getElementById("fullscreen");
  const spoken = document.getElementById("spoken");

  // --- The screen ---
  const rowElements = [];
  const shownRows = [];  // the cells each row shows, to redraw only the rows that changed
  const shownTexts = [];  // their text, and the words a screen reader hears of it
  const spokenRows = [];
  for (let row = 0; row < rows; ++row) {
    const element = document.createElement("div");
    element.className = "row";
    element.textContent = " ".repeat(columns);
    screen.appendChild(element);
    rowElements.push(element);
    shownRows.push(null);
    shownTexts.push("");
    spokenRows.push("");
  }
  const cursor = document.createElement("div");
  cursor.id = "cursor";
  cursor.setAttribute("aria-hidden", "true");
  cursor.hidden = true;
  screen.appendChild(cursor);

  // A cell is its attribute byte above its glyph's Unicode value.
  const attributeOf = (cell) => cell >>> 24;
  const colourClasses = (attribute) =>
    `f${attribute & 15} b${(attribute >> 4) & 7}${attribute & 128 ? " blink" : ""}`;
  const textOf = (cells) => String.fromCodePoint(...Array.from(cells, (cell) => cell & 0xffffff));

  // One span for each run of cells in the same colours, so a row reads (and copies) as text.
  function drawRow(element, cells) {
    const spans = [];
    let first = 0;
    while (first < cells.length) {
      const attribute = attributeOf(cells[first]);
      let last = first + 1;
      while (last < cells.length && attributeOf(cells[last]) === attribute) ++last;
      const span = document.createElement("span");
      span.className = colourClasses(attribute);
      span.textContent = textOf(cells.subarray(first, last));
      spans.push(span);
      first = last;
    }
    element.replaceChildren(...spans);
  }

  function sameCells(a, b) {
    if (a === null || a.length !== b.length) return false;
    return a.every((cell, i) => cell === b[i]);
  }

  // The cursor covers the cell from its top scan line to the last of the cell's 8: the two
  // bottom lines in overwrite mode, the lower half in insert mode.
  const cursorPlace = { row: 0, column: 0 };
  function placeCursor(cells, row, column, visible, topLine) {
    Object.assign(cursorPlace, visible ? { row, column } : { row: 0, column: 0 });
    cursor.hidden = !visible;
    if (!visible) return;
    const attribute = attributeOf(cells[(row - 1) * columns + (column - 1)]);
    cursor.className = `f${attribute & 15}`;
    cursor.style.left = `${((column - 1) / columns) * 100}%`;
    cursor.style.top = `${((row - 1 + topLine / 8) / rows) * 100}%`;
    cursor.style.height = `${((8 - topLine) / 8 / rows) * 100}%`;
  }

  // Box drawing, blocks, the pointers and markers (the menu's "►", the heading's "☼") and the
  // other pictures of the code page are drawings, not words; what is left is read.
  const spokenText = (text) =>
    text.replace(/[\u2190-\u21ff\u2500-\u25ff\u2600-\u266f\u2022\u203c\u2302]/g, " ")
        .replace(/\s+/g, " ").trim();

  // The first screen of the page's first run is marked, for the time it takes to appear.
  let firstScreenMarked = false;
  function draw(cells, row, column, visible, topLine) {
    if (!firstScreenMarked) {
      performance.mark("gainwise-first-screen");
      firstScreenMarked = true;
    }
    for (let r = 0; r < rows; ++r) {
      const rowCells = cells.subarray(r * columns, (r + 1) * columns);
      if (sameCells(shownRows[r], rowCells)) continue;
      drawRow(rowElements[r], rowCells);
      shownRows[r] = rowCells.slice();
      shownTexts[r] = textOf(rowCells);
      spokenRows[r] = spokenText(shownTexts[r]);
    }
    placeCursor(cells, row, column, visible, topLine);
    placeTyping();
  }

  // --- What a screen reader hears: each new row, as words without the frame ---
  const heardRows = new Array(rows).fill("");
  let lastWait = { row: 0, column: 0 };
  let lastQuestion = { row: 0, column: 0 };
  // When the program waits for a key: the rows that changed since they were last read. A reply
  // being typed (only the cursor's row changed, as at the last wait, and no new question "? "
  // ends where the cursor is) is left to the reader's own echo of the keys, and read once done.
  function announceNewRows() {
    const changed = [];
    for (let r = 0; r < rows; ++r) {
      if (spokenRows[r] !== heardRows[r]) changed.push(r);
    }
    const at = { row: cursorPlace.row, column: cursorPlace.column };
    const asks = at.row > 0 && shownTexts[at.row - 1].slice(0, at.column - 1).endsWith("? ");
    const newQuestion = asks && (at.row !== lastQuestion.row || at.column !== lastQuestion.column);
    const typingReply = changed.length === 1 && changed[0] + 1 === at.row &&
                        at.row === lastWait.row && !newQuestion;
    // The cursor higher up than at the last wait: the screen was drawn anew (the menu again),
    // and is read whole, its unchanged rows too.
    if (at.row > 0 && at.row < lastWait.row) {
      for (let r = 0; r < rows; ++r) {
        if (!changed.includes(r) && spokenRows[r] !== "") changed.push(r);
      }
      changed.sort((a, b) => a - b);
    }
    lastWait = at;
    if (changed.length === 0 || typingReply) return;
    if (asks) lastQuestion = at;
    const news = [];
    for (const r of changed) {
      heardRows[r] = spokenRows[r];
      if (heardRows[r] !== "") news.push(heardRows[r]);
    }
    if (news.length > 0) spoken.textContent = news.join("\n");
  }

  // --- The size: the screen fills the window, the frame's lines joined at every pixel ratio ---
  // The font's line is its ascent and descent, 1901 + 483 units of its 2048 a em (its hhea
  // table); each glyph advances 1233 units.
  const cellHeightEm = 2384 / 2048;
  const advanceEm = 1233 / 2048;
  const screenWidthEm = 80 * advanceEm;
  const readableCell = 7.5;  // CSS pixels high at the default text size; narrower pans
  const layoutUnit = 1 / 64;  // the engines' unit of length: a cell of whole units stays whole
  let zoom = 1;  // the browser's zoom since the page was opened
  let unzoomedCell = 0;  // the cell that fitted the window before the zoom
  let lastWindow = { width: innerWidth, ratio: devicePixelRatio };
  function fitScreen() {
    // Zooming changes the pixel ratio and keeps the window's device pixels; moving to another
    // display keeps its CSS pixels. Only a zoom makes the screen larger than the window.
    const ratio = devicePixelRatio;
    const devicePixels = innerWidth * ratio;
    if (ratio !== lastWindow.ratio &&
        Math.abs(devicePixels - lastWindow.width * lastWindow.ratio) < 0.02 * devicePixels) {
      zoom *= ratio / lastWindow.ratio;
    }
    lastWindow = { width: innerWidth, ratio };
    // The user's text size scales the screen as it scales text.
    const textScale = parseFloat(getComputedStyle(document.documentElement).fontSize) / 16;
    const layout = document.getElementById("page");
    const style = getComputedStyle(layout);
    const bar = document.getElementById("bar").getBoundingClientRect();
    const sideways = style.flexDirection === "row";
    const gap = parseFloat(style.gap) || 0;
    const width = layout.clientWidth - parseFloat(style.paddingLeft) -
                  parseFloat(style.paddingRight) - (sideways ? bar.width + gap : 0);
    const height = innerHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) -
                   (sideways ? 0 : bar.height + gap);
    const fits = Math.min(width / screenWidthEm, height / (rows * cellHeightEm));
    // Zoomed, the screen keeps at least its size in CSS pixels, as the rest of a page does,
    // though the window's layout changed (the keys beside the screen in a low window).
    const fitted = fits * Math.max(1, textScale) * cellHeightEm;
    if (zoom === 1) unzoomedCell = fitted;
    const wanted = zoom > 1 ? Math.max(fitted * zoom, unzoomedCell) : fitted * zoom;
    const cell = Math.max(Math.floor(wanted / layoutUnit) * layoutUnit, readableCell * textScale);
    // The glyphs one device pixel taller than the cell above and below, their advance kept.
    const font = (cell + 2 / ratio) / cellHeightEm;
    const squeeze = (cell / cellHeightEm - font) * advanceEm;
    screen.style.setProperty("--font", `${font}px`);
    screen.style.setProperty("--cell", `${cell}px`);
    screen.style.setProperty("--squeeze", `${squeeze}px`);
    keepCursorInView();
  }
  addEventListener("resize", fitScreen);
  // The layout changes without a resize too: when the style sheet arrives after the program
  // has started (some engines run the page's script first), when the key row wraps anew.
  const relayout = new ResizeObserver(() => fitScreen());
  relayout.observe(document.getElementById("page"));
  relayout.observe(document.getElementById("bar"));

  // The line being typed and its prompt stay in view: above a touch keyboard (which shrinks
  // the visual viewport), in a zoomed window, in a screen that pans.
  const stage = document.getElementById("stage");
  function keepCursorInView() {
    if (cursor.hidden || cursorPlace.row === 0) return;
    const row = rowElements[cursorPlace.row - 1].getBoundingClientRect();
    const view = window.visualViewport ??
                 { offsetTop: 0, offsetLeft: 0, width: innerWidth, height: innerHeight };
    // A row's room around it, so that the row stands clear of the edge (and of the keyboard).
    const top = row.top - row.height - view.offsetTop;
    const below = row.bottom + row.height - view.offsetTop - view.height;
    if (below > 0) {
      scrollBy(0, Math.min(below, top));
    } else if (top < 0) {
      scrollBy(0, top);
    }
    // Panned: the cursor and the 40 columns before it (its prompt), as far as they fit.
    const box = screen.getBoundingClientRect();
    const column = box.width / columns;
    const shown = stage.getBoundingClientRect();
    const at = box.left + (cursorPlace.column - 1) * column;
    if (at + column > shown.right || at < shown.left) {
      stage.scrollLeft += at - shown.left - Math.min(40 * column, shown.width - 2 * column);
    }
  }
  // A touch keyboard shrinks the visual viewport at scale 1; a pinch, which changes the scale,
  // is the reader looking elsewhere.
  window.visualViewport?.addEventListener("resize", () => {
    if (window.visualViewport.scale === 1) keepCursorInView();
  });

  // The text area follows the cursor, so that what is composed shows where it will land.
  function placeTyping() {
    if (cursor.hidden) return;
    typing.style.left = cursor.style.left;
    typing.style.top = `${((cursorPlace.row - 1) / rows) * 100}%`;
  }

  // --- The speaker: square waves on the audio clock, each after the one before has ended ---
  // Browsers let a page sound only after a key press.
  const speaker = {
    context: null,
    sounding: [],
    free: 0,  // when on the audio clock the last tone scheduled ends
    wake() {
      if (this.context === null) this.context = new AudioContext();
      if (this.context.state === "suspended") this.context.resume();
    },
    start(hertz, seconds) {
      if (this.context === null) return;
      const oscillator = this.context.createOscillator();
      oscillator.type = "square";
      oscillator.frequency.value = hertz;
      const volume = this.context.createGain();
      volume.gain.value = 0.15;
      oscillator.connect(volume).connect(this.context.destination);
      // The program starts a tone once the last has ended by its own clock; the audio clock
      // may lag it a little, so the tone waits there for its turn rather than cut the last.
      const at = Math.max(this.context.currentTime, this.free);
      oscillator.start(at);
      oscillator.stop(at + seconds);
      this.free = at + seconds;
      oscillator.onended = () => {
        this.sounding = this.sounding.filter((sound) => sound !== oscillator);
      };
      this.sounding.push(oscillator);
    },
    // The break and the end: silence at once, with any tone still waiting for its turn.
    stop() {
      for (const sound of this.sounding) sound.stop();
      this.sounding = [];
      this.free = 0;
    },
  };
  // Ahead of the program's own listener, so the key that starts a tone can already sound it.
  addEventListener("keydown", () => speaker.wake(), { capture: true });

  // --- Keys that come as text, and the page's own keys ---
  let typeCharacter = null;  // the running machine's, between its start and its end
  function typeText(text, pasted) {
    if (typeCharacter === null || !text) return;
    for (const character of text.replace(/\r\n?/g, "\n")) {
      typeCharacter(character.codePointAt(0), pasted);
    }
  }
  // The key row's keys go the way of a physical key's, as the same key events.
  function pressKey(key, ctrl) {
    dispatchEvent(new KeyboardEvent("keydown", { key, code: key, ctrlKey: ctrl, bubbles: true,
                                                 cancelable: true }));
  }
  for (const button of keyRow.querySelectorAll("button")) {
    // A tap keeps the focus (and the touch keyboard) where it is.
    button.addEventListener("pointerdown", (event) => event.preventDefault());
    button.addEventListener("click", () => {
      commitComposition();  // what was composed comes before the key, as it was typed first
      pressKey(button.dataset.key, "ctrl" in button.dataset);
    });
  }

  // A touch keyboard sends text (and Enter, Backspace and Delete) as input to the text area;
  // each piece becomes the PC's keys. Text being composed shows in the text area, over the
  // cursor, and is typed when it is done, or when a key of the key row comes first.
  let composing = false;
  let composed = "";
  let committedEarly = false;  // the input method's own end of it is then not typed again
  function showComposing(text) {
    composed = text;
    typing.classList.toggle("composing", composing && text !== "");
  }
  function commitComposition() {
    if (!composing) return;
    const text = composed;
    composing = false;
    committedEarly = true;
    showComposing("");
    typing.value = "";
    // Leaving the text area ends the input method's composition; the focus comes back at once.
    const wasFocused = document.activeElement === typing;
    typing.blur();
    if (wasFocused) typing.focus({ preventScroll: true });
    typeText(text, false);
  }
  typing.addEventListener("beforeinput", (event) => {
    if (event.isComposing || event.inputType === "insertCompositionText") return;
    event.preventDefault();
    const data = event.data ?? event.dataTransfer?.getData("text/plain") ?? "";
    switch (event.inputType) {
      case "insertLineBreak":
      case "insertParagraph":
        pressKey("Enter", false);
        break;
      case "deleteContentBackward":
        pressKey("Backspace", false);
        break;
      case "deleteContentForward":
        pressKey("Delete", false);
        break;
      case "insertFromPaste":
      case "insertFromDrop":
        typeText(data, true);
        break;
      default:
        if (event.inputType.startsWith("insert")) typeText(data, false);
    }
  });
  typing.addEventListener("compositionstart", () => {
    composing = true;
    committedEarly = false;
  });
  typing.addEventListener("compositionupdate", (event) => showComposing(event.data ?? ""));
  typing.addEventListener("compositionend", (event) => {
    const early = committedEarly;
    composing = false;
    committedEarly = false;
    showComposing("");
    typing.value = "";
    if (!early) typeText(event.data, false);
  });
  // Where a browser would not let the text be taken before it lands: taken after.
  typing.addEventListener("input", () => {
    if (composing) showComposing(typing.value);
    if (composing || typing.value === "") return;
    const text = typing.value;
    typing.value = "";
    typeText(text, false);
  });
  // A paste anywhere on the page is typed in, at the program's pace.
  document.addEventListener("paste", (event) => {
    event.preventDefault();
    typeText(event.clipboardData?.getData("text/plain"), true);
  });
  // A tap or a click on the screen gives the text area the focus (and opens a touch
  // keyboard), unless it ends a selection of the screen's text; the right button brings the
  // text area under the pointer, so the browser's menu offers Paste.
  screen.addEventListener("click", () => {
    if (String(getSelection()) === "") typing.focus({ preventScroll: true });
  });
  screen.addEventListener("pointerdown", (event) => {
    if (event.button !== 2 || event.pointerType !== "mouse") return;
    const box = screen.getBoundingClientRect();
    typing.style.left = `${event.clientX - box.left - 8}px`;
    typing.style.top = `${event.clientY - box.top - 8}px`;
    typing.style.width = typing.style.height = "16px";
    typing.focus({ preventScroll: true });
  });
  typing.addEventListener("contextmenu", () => setTimeout(() => {
    typing.style.width = typing.style.height = "";
    placeTyping();
  }));

  // --- The end, and keys held across it ---
  // Only a press that begins after the end starts again: the repeats of a key held down
  // through it, and the key's own release, do not.
  const keysDown = new Set();
  let keysDownAtEnd = new Set();
  addEventListener("keydown", (event) => {
    if (!end.hidden && (event.repeat || keysDownAtEnd.has(event.code))) event.preventDefault();
    keysDown.add(event.code);
  }, { capture: true });
  addEventListener("keyup", (event) => {
    if (!end.hidden && keysDownAtEnd.has(event.code)) event.preventDefault();
    keysDown.delete(event.code);
    keysDownAtEnd.delete(event.code);
  }, { capture: true });

  // The keys are the program's only while the focus is on the screen (its text area, or
  // nowhere): on a button of the page they are the button's. Esc, then Tab or Shift+Tab,
  // leaves the screen for the keys beside it, as editors in a page do: Esc has acted on the
  // line as ever, and the Tab after it moves the focus instead of reaching the program.
  let lastKey = "";
  addEventListener("keydown", (event) => {
    const onScreen = event.target === window || event.target === typing ||
                     event.target === document.body || event.target === document.documentElement;
    const leaving = event.key === "Tab" && lastKey === "Escape" && !event.ctrlKey &&
                    !event.altKey && !event.metaKey;
    if (!["Shift", "Control", "Alt", "Meta"].includes(event.key)) lastKey = event.key;
    if (!onScreen || leaving) event.stopImmediatePropagation();
  }, { capture: true });

  // The end of a run, normal or not: no more typing, and the offer to start again.
  function showEnd(text) {
    typeCharacter = null;
    screen.dataset.state = "ended";
    endStatus.textContent = text;
    keysDownAtEnd = new Set(keysDown);
    keyRow.hidden = true;
    end.hidden = false;
    again.focus();
  }

  // --- One run of the program ---
  const page = {
    draw,
    waiting(waiting) {
      screen.dataset.state = waiting ? "waiting" : "running";
      if (!waiting) return;
      announceNewRows();
      keepCursorInView();
    },
    startTone: (hertz, seconds) => speaker.start(hertz, seconds),
    stopTone: () => speaker.stop(),
    typing(type) {
      typeCharacter = type;
    },
    ended(status) {
      announceNewRows();  // a fault's report, the last screen
      screen.dataset.status = String(status);
      showEnd(status === 0
          ? "The program has ended normally (status 0)."
          : `The program has ended after a run-time error or the break key (status ${status}).`);
    },
  };

  // --- Loading, and what to say when the program cannot start ---
  class Failure extends Error {}
  const folderCommand = "python3 -m http.server --directory FOLDER 8000";
  const failures = {
    file: () => [
      "This page was opened as a file. Browsers run its program only when a web server sends " +
        "it, so serve the page's folder and open the page from there, for instance:",
      { code: folderCommand },
      "then open http://127.0.0.1:8000/ (FOLDER is the folder that holds index.html).",
    ],
    missing: (file) => [
      `The file ${file} is missing: the server does not have it. Put ${file} back in the ` +
        "folder beside index.html, then try again.",
    ],
    damaged: (file) => [
      `The file ${file} is damaged or incomplete, so the program cannot start. Try again; if ` +
        `that does not help, copy ${file} to the server once more.`,
    ],
    network: (file) => [
      `The file ${file} could not be fetched: the connection failed. Check the network, ` +
        "then try again.",
    ],
    server: (file, status) => [
      `The server answered ${status} when asked for ${file}, so the program cannot start. ` +
        "Try again later.",
    ],
  };
  const fail = (kind, ...details) => new Failure(kind, { cause: details });

  function showFailure(kind, details) {
    const paragraphs = failures[kind](...details).map((part) => {
      const paragraph = document.createElement("p");
      if (typeof part === "string") {
        paragraph.textContent = part;
      } else {
        const code = document.createElement("code");
        code.textContent = part.code;
        paragraph.appendChild(code);
      }
      return paragraph;
    });
    const retry = document.createElement("button");
    retry.type = "button";
    retry.textContent = "Try again";
    retry.addEventListener("click", () => location.reload());
    sign.hidden = true;
    screen.hidden = true;
    message.replaceChildren(...paragraphs, retry);
    message.hidden = false;
    screen.dataset.state = "failed";
    screen.dataset.failure = kind;
    keyRow.hidden = true;
    fullscreen.hidden = true;  // nothing to show full screen
  }

  // The program's module, compiled once for every run.
  let compiled = null;
  async function compileProgram() {
    if (compiled !== null) return compiled;
    if (location.protocol === "file:") throw fail("file");
    if (typeof createGainwise !== "function") throw fail("missing", "gainwise.js");
    const file = "gainwise.wasm";
    let bytes;
    try {
      const response = await fetch(file);
      if (response.status === 404) throw fail("missing", file);
      if (!response.ok) throw fail("server", file, response.status);
      bytes = await response.arrayBuffer();
    } catch (error) {
      throw error instanceof Failure ? error : fail("network", file);
    }
    try {
      compiled = await WebAssembly.compile(bytes);
    } catch {
      throw fail("damaged", file);
    }
    return compiled;
  }

  async function start() {
    end.hidden = true;
    keyRow.hidden = false;
    screen.dataset.state = "loading";
    delete screen.dataset.status;
    fitScreen();
    try {
      const program = await compileProgram();
      sign.hidden = true;
      await createGainwise({
        page,
        instantiateWasm(imports, receive) {
          // A module that does not fit the gainwise.js beside it is as good as damaged.
          WebAssembly.instantiate(program, imports)
              .then((instance) => receive(instance, program))
              .catch(() => showFailure("damaged", ["gainwise.wasm"]));
          return {};
        },
        onAbort() {
          showEnd("The program stopped unexpectedly. Start it again; if it stops again, " +
                  "reload the page.");
        },
      });
    } catch (error) {
      if (error instanceof Failure) {
        showFailure(error.message, error.cause);
      } else if (screen.dataset.state === "loading") {
        showFailure("damaged", ["gainwise.wasm"]);
      }
    }
  }

  again.addEventListener("click", () => {
    again.blur();
    start().then(() => typing.focus({ preventScroll: true }));
  });

  // --- Full screen, where the browser offers it ---
  if (document.fullscreenEnabled) {
    fullscreen.hidden = false;
    fullscreen.addEventListener("click", () => {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        document.documentElement.requestFullscreen().catch(() => {});
      }
      typing.focus({ preventScroll: true });  // the keys go on to the program
    });
    document.addEventListener("fullscreenchange", () => {
      fullscreen.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
    });
  }

  // --- Offline: once visited, the page's folder is kept by its worker ---
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  typing.focus({ preventScroll: true });
  start();
})();
