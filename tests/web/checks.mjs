// What the browser tests check on the page: its screen cell for cell against the in-memory
// machine's, and its tones.
import assert from "node:assert/strict";

// The PC's 16 text colours as the page must show them.
export const palette = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170],
  [170, 85, 0], [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255],
  [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
].map(([r, g, b]) => `rgb(${r}, ${g}, ${b})`);

// What a cell with this attribute byte looks like.
const looks = (attribute) =>
  `${palette[attribute & 15]} on ${palette[(attribute >> 4) & 7]}${attribute & 128 ? " blinking" : ""}`;

// The screen as the page shows it: each row's text, each cell's looks, the cursor.
export function readScreen() {
  const screen = document.getElementById("screen");
  const rows = [...screen.querySelectorAll(".row")];
  const box = screen.getBoundingClientRect();
  const cellWidth = box.width / 80;
  const cellHeight = rows[0].getBoundingClientRect().height;
  const looks = rows.map((row) => [...row.children].flatMap((span) => {
    const style = getComputedStyle(span);
    const look = `${style.color} on ${style.backgroundColor}` +
                 (span.classList.contains("blink") ? " blinking" : "");
    return Array.from(span.textContent, () => look);
  }));
  const cursor = document.getElementById("cursor");
  const at = cursor.getBoundingClientRect();
  return {
    texts: rows.map((row) => row.textContent),
    looks,
    cursor: {
      visible: !cursor.hidden && getComputedStyle(cursor).display !== "none",
      column: (at.left - box.left) / cellWidth + 1,
      top: (at.top - box.top) / cellHeight,
      height: at.height / cellHeight,
      width: at.width / cellWidth,
      colour: getComputedStyle(cursor).backgroundColor,
    },
    state: screen.dataset.state,
    status: screen.dataset.status,
    end: document.getElementById("end").hidden ? null
                                                : document.getElementById("end").innerText,
  };
}

export function expectScreen(shown, expected) {
  const rows = expected.screen.rows;
  for (let row = 0; row < rows.length; ++row) {
    assert.equal(shown.texts[row], rows[row], `row ${row + 1}, shown:\n${shown.texts.join("\n")}`);
    const wanted = expected.screen.attributes[row].map(looks);
    assert.deepEqual(shown.looks[row], wanted, `the colours of row ${row + 1}`);
  }
  const cursor = expected.screen.cursor;
  assert.equal(shown.cursor.visible, cursor.visible, "the cursor's visibility");
  if (!cursor.visible) return;
  // From its top scan line to the cell's last of 8: two lines in overwrite mode, four in insert.
  const near = (a, b) => Math.abs(a - b) < 0.02;
  assert.ok(near(shown.cursor.column, cursor.column), `cursor column ${shown.cursor.column}`);
  assert.ok(near(shown.cursor.top, cursor.row - 1 + cursor.topLine / 8),
            `cursor top ${shown.cursor.top}, row ${cursor.row}, top line ${cursor.topLine}`);
  assert.ok(near(shown.cursor.height, (8 - cursor.topLine) / 8), `cursor ${shown.cursor.height}`);
  assert.ok(near(shown.cursor.width, 1), "the cursor is one cell wide");
  const under = expected.screen.attributes[cursor.row - 1][cursor.column - 1];
  assert.equal(shown.cursor.colour, palette[under & 15], "the cursor takes its cell's colour");
}

// Each tone as the in-memory machine played it: the same frequency, length and order, and
// never before the one before it has ended, by the program's clock and on the audio clock,
// where none is cut short.
export function expectTones(played, expected) {
  assert.deepEqual(played.map((t) => [t.type, t.hertz]),
                   expected.map((t) => ["square", t.hertz]), "the tones in order");
  for (let i = 0; i < expected.length; ++i) {
    assert.ok(Math.abs(played[i].seconds - expected[i].seconds) < 1e-6,
              `tone ${i + 1} lasts ${played[i].seconds} s`);
    assert.equal(played[i].stoppedAt, undefined, `tone ${i + 1} is cut short`);
    if (i === 0) continue;
    const free = played[i - 1].when + played[i - 1].seconds;
    assert.ok(played[i].when >= free - 1e-9,
              `tone ${i + 1} starts at ${played[i].when} s, before the one before ends (${free} s)`);
    const gap = (played[i].at - played[i - 1].at) / 1000;
    const least = expected[i].start - expected[i - 1].start;
    assert.ok(gap >= least - 0.002, `tone ${i + 1} starts ${gap} s after the one before`);
  }
}

