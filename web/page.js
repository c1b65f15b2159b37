// The page's side of gainwise's web machine: the PC's screen as 25 rows of 80 cells of text,
// its cursor, its speaker through Web Audio, and the end of a run with the offer to start
// again. The program itself runs in the WebAssembly module that gainwise.js loads.
"use strict";

(() => {
  const rows = 25;
  const columns = 80;
  const screen = document.getElementById("screen");
  const end = document.getElementById("end");
  const endStatus = document.getElementById("end-status");
  const again = document.getElementById("again");

  // --- The screen ---
  const rowElements = [];
  const shownRows = [];  // the cells each row shows, to redraw only the rows that changed
  for (let row = 0; row < rows; ++row) {
    const element = document.createElement("div");
    element.className = "row";
    element.textContent = " ".repeat(columns);
    screen.appendChild(element);
    rowElements.push(element);
    shownRows.push(null);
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
      span.textContent = String.fromCodePoint(
          ...Array.from(cells.subarray(first, last), (cell) => cell & 0xffffff));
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
  function placeCursor(cells, row, column, visible, topLine) {
    cursor.hidden = !visible;
    if (!visible) return;
    const attribute = attributeOf(cells[(row - 1) * columns + (column - 1)]);
    cursor.className = `f${attribute & 15}`;
    cursor.style.left = `${((column - 1) / columns) * 100}%`;
    cursor.style.top = `${((row - 1 + topLine / 8) / rows) * 100}%`;
    cursor.style.height = `${((8 - topLine) / 8 / rows) * 100}%`;
  }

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
    }
    placeCursor(cells, row, column, visible, topLine);
  }

  // --- The speaker: a square wave; browsers let a page sound only after a key press ---
  const speaker = {
    context: null,
    sound: null,
    wake() {
      if (this.context === null) this.context = new AudioContext();
      if (this.context.state === "suspended") this.context.resume();
    },
    start(hertz, seconds) {
      this.stop();
      if (this.context === null) return;
      const oscillator = this.context.createOscillator();
      oscillator.type = "square";
      oscillator.frequency.value = hertz;
      const volume = this.context.createGain();
      volume.gain.value = 0.15;
      oscillator.connect(volume).connect(this.context.destination);
      const now = this.context.currentTime;
      oscillator.start(now);
      oscillator.stop(now + seconds);
      oscillator.onended = () => {
        if (this.sound === oscillator) this.sound = null;
      };
      this.sound = oscillator;
    },
    stop() {
      if (this.sound === null) return;
      this.sound.stop();
      this.sound = null;
    },
  };
  // Ahead of the program's own listener, so the key that starts a tone can already sound it.
  window.addEventListener("keydown", () => speaker.wake(), { capture: true });

  // --- One run of the program ---
  const page = {
    draw,
    waiting(waiting) {
      screen.dataset.state = waiting ? "waiting" : "running";
    },
    startTone: (hertz, seconds) => speaker.start(hertz, seconds),
    stopTone: () => speaker.stop(),
    ended(status) {
      screen.dataset.state = "ended";
      screen.dataset.status = String(status);
      endStatus.textContent = status === 0
          ? "The program has ended normally (status 0)."
          : `The program has ended after a run-time error or the break key (status ${status}).`;
      end.hidden = false;
      again.focus();
    },
  };

  function start() {
    end.hidden = true;
    screen.dataset.state = "loading";
    delete screen.dataset.status;
    createGainwise({
      page,
      onAbort(what) {
        screen.dataset.state = "ended";
        endStatus.textContent = `The program has stopped: ${what}`;
        end.hidden = false;
      },
    });
  }

  again.addEventListener("click", () => {
    again.blur();
    start();
  });
  start();
})();
