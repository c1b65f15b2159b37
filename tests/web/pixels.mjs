// A screenshot's pixels, and the seams along the screen's frame: PNG decoded here (8-bit RGB or
// RGBA, not interlaced, as browsers' screenshots are), so that every engine's picture is read
// the same way.
import zlib from "node:zlib";

export function decodePng(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("not an 8-bit, plain PNG");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG colour type ${body[9]}`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  // Each line's filter undone against the line above (PNG's five filters).
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const corner = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      pixels[y * stride + x] = value & 255;
    }
  }
  return { width, height, brightness: (x, y) => {
    const i = y * stride + x * channels;
    return Math.max(pixels[i], pixels[i + 1], pixels[i + 2]);
  } };
}

// The seams of the frame's left edge: the device pixels along its outer line, from the middle
// of the top row's corner to the middle of the bottom row's, that are under 60 % of the line's
// brightness. `box` is the screen in the picture's pixels; `frameRows` the rows the frame spans.
export function countSeams(picture, box, frameRows) {
  const cellWidth = box.width / 80;
  const cellHeight = box.height / 25;
  // The line's columns: the brightest of the first cell, across a row in the middle.
  const y = Math.round(box.top + cellHeight * (frameRows / 2 - 0.5));
  let peak = 0;
  const first = Math.floor(box.left);
  const last = Math.min(picture.width - 1, Math.ceil(box.left + cellWidth / 2));
  for (let x = first; x <= last; ++x) peak = Math.max(peak, picture.brightness(x, y));
  if (peak < 64) return { seams: -1, length: 0 };  // no line there at all
  let x = first;
  while (picture.brightness(x, y) < peak * 0.9) ++x;
  const columns = [x];
  while (picture.brightness(x + 1, y) >= peak * 0.9) columns.push(++x);
  const top = Math.ceil(box.top + cellHeight / 2 + 2);
  const bottom = Math.floor(box.top + cellHeight * (frameRows - 0.5) - 2);
  let seams = 0;
  for (let row = top; row <= bottom; ++row) {
    const lit = Math.max(...columns.map((column) => picture.brightness(column, row)));
    if (lit < peak * 0.6) ++seams;
  }
  return { seams, length: bottom - top + 1 };
}
