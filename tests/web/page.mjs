// What the browser test and the browser benchmark share: a small server for the built page (with a hook
// that may change a file on its way), Debian's Chromium driven by puppeteer-core, and the game as a
// player sees it: its clock, touches at places in design units, and regions of its picture.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const pageDir = path.resolve(process.env.LANTERNFLY_WEB_DIR || "build-web/web");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".data": "application/octet-stream",
};

// Serves pageDir on 127.0.0.1 at a free port. server.hook(name, bytes) may answer instead: null for
// 404, other bytes, or undefined to serve the file as it is; or a promise of one of them, which holds
// the answer back until it settles.
export async function serve() {
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname.slice(1)) || "index.html";
    const file = path.join(pageDir, path.normalize(name));
    let bytes = file.startsWith(pageDir) && fs.existsSync(file) ? fs.readFileSync(file) : null;
    if (server.hook) {
      const changed = await server.hook(name, bytes);
      if (changed !== undefined) bytes = changed;
    }
    if (bytes === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
    response.end(bytes);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

// Debian's Chromium, headless, WebGL through SwiftShader. The machine's network is closed: nothing in
// the background reaches out. As root Chromium runs only without its sandbox.
export function launch() {
  const args = [
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--disable-quic",
    "--enable-unsafe-swiftshader",
    "--use-angle=swiftshader",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
  });
}

// A phone held sideways: touches, not a mouse.
export const phone = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };

export function gameTime(page) {
  return page.evaluate(() => (window.Module && Module._lanternfly_time ? Module._lanternfly_time() : -1));
}

// Waits until the game's clock reads at least `seconds`.
export function untilGameTime(page, seconds, timeout = 60000) {
  return page.waitForFunction((s) => window.Module && Module._lanternfly_time && Module._lanternfly_time() >= s, { timeout, polling: "raf" }, seconds);
}

export async function afterGameSeconds(page, seconds) {
  await untilGameTime(page, (await gameTime(page)) + seconds);
}

export function untilScene(page, name, timeout = 60000) {
  return page.waitForFunction((n) => window.lanternflyPage && lanternflyPage.scenes.some((s) => s.name === n), { timeout }, name);
}

// The uniform fit of the 1280 x 720 design area into width x height, as the game fits it.
function fit(width, height) {
  const scale = Math.min(width / 1280, height / 720);
  return { scale, x: Math.floor((width - 1280 * scale) / 2), y: Math.floor((height - 720 * scale) / 2) };
}

// A point in design units (from the top left) as a point of the page.
export async function pagePoint(page, x, y) {
  const { width, height } = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  const f = fit(width, height);
  return { x: f.x + x * f.scale, y: f.y + y * f.scale };
}

// A finger down and up again two frames later, at a place in design units.
export async function touch(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.touchscreen.touchStart(p.x, p.y);
  await afterGameSeconds(page, 2 / 60);
  await page.touchscreen.touchEnd();
}

// The pixels (RGBA) of a design-unit rectangle of the game's picture, read right after a frame is
// drawn (the canvas keeps no picture once the browser has shown it).
export function region(page, x, y, width, height) {
  return page.evaluate(
    (rect) =>
      new Promise((resolve) => {
        Module.postMainLoop = () => {
          Module.postMainLoop = null;
          const canvas = Module.canvas;
          const scale = Math.min(canvas.width / 1280, canvas.height / 720);
          const left = Math.floor((canvas.width - 1280 * scale) / 2) + rect.x * scale;
          const top = Math.floor((canvas.height - 720 * scale) / 2) + rect.y * scale;
          const w = Math.max(1, Math.round(rect.width * scale)), h = Math.max(1, Math.round(rect.height * scale));
          const copy = document.createElement("canvas");
          copy.width = w;
          copy.height = h;
          const context = copy.getContext("2d");
          context.drawImage(canvas, left, top, w, h, 0, 0, w, h);
          resolve(Array.from(context.getImageData(0, 0, w, h).data));
        };
      }),
    { x, y, width, height }
  );
}

// Plays a page opened at "?start-scene=Finale_DarkRoom" into the dark room, the game's heaviest frame:
// one touch ends the machine room's line, one more shows the next and the torch comes on (on a busy
// machine a touch may still find a line typing, so up to two more are given). True when the picture
// shows it: the room is black outside the beam.
export async function intoTheDarkRoom(page) {
  await untilScene(page, "ScriptScene");
  await untilGameTime(page, 2.1);
  await touch(page, 640, 60);
  await untilGameTime(page, 3.1);
  const dark = async () => (await region(page, 0, 0, 160, 90)).every((value, i) => i % 4 === 3 || value <= 8);
  for (let touches = 0; touches < 3; touches++) {
    await touch(page, 640, 60);
    await afterGameSeconds(page, 1);
    if (await dark()) return true;
  }
  return false;
}

// How many different colours, and the share of bright pixels (text), in RGBA pixels.
export function describe(pixels) {
  const colours = new Set();
  let bright = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    if (0.3 * pixels[i] + 0.59 * pixels[i + 1] + 0.11 * pixels[i + 2] > 180) bright++;
  }
  return { colours: colours.size, bright: bright / (pixels.length / 4) };
}

// The mean difference of two equally sized pictures, per channel (0-255).
export function difference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; i++) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}
