// Loose picture comparison: the browser draws with WebGL and the desktop's
// headless shot with its own renderer, so the two are compared after scaling
// both down to a small size, as the mean absolute difference of the colour
// channels (0 = the same, 255 = black against white).
'use strict';
const fs = require('fs');

const SMALL = { width: 160, height: 274 };

// `page` is any page (a blank one will do): Chromium decodes the PNGs.
async function meanDifference(page, fileA, fileB) {
  const a = fs.readFileSync(fileA).toString('base64');
  const b = fs.readFileSync(fileB).toString('base64');
  return page.evaluate(async ({ a, b, size }) => {
    async function pixels(base64) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = size.width;
      canvas.height = size.height;
      const g = canvas.getContext('2d');
      g.fillStyle = '#000';
      g.fillRect(0, 0, size.width, size.height);
      g.imageSmoothingQuality = 'high';
      g.drawImage(image, 0, 0, size.width, size.height);
      return g.getImageData(0, 0, size.width, size.height).data;
    }
    const [pa, pb] = [await pixels(a), await pixels(b)];
    let sum = 0;
    for (let i = 0; i < pa.length; i += 4) {
      sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
    }
    return sum / ((pa.length / 4) * 3);
  }, { a, b, size: SMALL });
}

// Cuts `clip` (x, y, width, height in the picture's pixels) out of the PNG
// in `file`, in place.
function crop(file, clip) {
  const { PNG } = require('pngjs');
  const whole = PNG.sync.read(fs.readFileSync(file));
  const x = Math.max(0, Math.round(clip.x));
  const y = Math.max(0, Math.round(clip.y));
  const width = Math.min(whole.width - x, Math.round(clip.width));
  const height = Math.min(whole.height - y, Math.round(clip.height));
  const part = new PNG({ width, height });
  PNG.bitblt(whole, part, x, y, width, height, 0, 0);
  fs.writeFileSync(file, PNG.sync.write(part));
}

// The mean colour [r, g, b] (0..255) of a PNG or JPEG file.
async function meanColour(page, file) {
  const data = fs.readFileSync(file).toString('base64');
  const type = file.endsWith('.jpg') ? 'image/jpeg' : 'image/png';
  return page.evaluate(async ({ data, type }) => {
    const image = new Image();
    image.src = `data:${type};base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const p = g.getImageData(0, 0, canvas.width, canvas.height).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < p.length; i += 4) for (let c = 0; c < 3; ++c) sum[c] += p[i + c];
    return sum.map((s) => s / (p.length / 4));
  }, { data, type });
}

module.exports = { meanDifference, meanColour, crop };
