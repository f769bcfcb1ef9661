// The browser build's figures, in Debian's headless Chromium (SwiftShader's WebGL on the CPU):
//   - page open (navigation start) to the game's first picture, to the whole data handed over (the
//     game's frames after the first wait for it) and to the title (the main menu, after the two 2 s
//     splash scenes), medians of --runs fresh profiles, beside the desktop player's launch measured in
//     the same run (bench/launch/launch.py: process start to the first picture);
//   - the sizes of the page's files, as served and gzipped;
//   - the dark room's frame (the heaviest of the game): the main thread's time per frame, from the start
//     to the end of each of the browser's calls into the game's loop, over --frames frames, and how many
//     frames the browser runs a second there.
//     node bench/web/web_bench.mjs [--runs 5] [--frames 300] [--build build] [--web build-web/web]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { parseArgs } from "node:util";

const { values: options } = parseArgs({
  options: {
    runs: { type: "string", default: "5" },
    frames: { type: "string", default: "300" },
    build: { type: "string", default: "build" },
    web: { type: "string", default: "build-web/web" },
  },
});
process.env.LANTERNFLY_WEB_DIR = path.resolve(options.web);
const { serve, launch, untilScene, intoTheDarkRoom } = await import("../../tests/web/page.mjs");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };

const server = await serve();
const browser = await launch();

async function open(query = "") {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(desktop);
  await page.goto(server.url + query);
  return { context, page };
}

// 1. Page open to the first picture, to the whole data and to the title; a first page, not counted,
// warms the browser up as the desktop's runs find the files in the page cache.
const picture = [], data = [], title = [];
for (let i = -1; i < Number(options.runs); i++) {
  const { context, page } = await open();
  await untilScene(page, "MainMenu");
  await page.waitForFunction(() => lanternflyPage.firstPicture !== undefined);
  const times = await page.evaluate(() => ({
    picture: lanternflyPage.firstPicture,
    data: lanternflyPage.dataComplete,
    title: lanternflyPage.scenes.find((s) => s.name === "MainMenu").at,
  }));
  if (i >= 0) picture.push(times.picture), data.push(times.data), title.push(times.title);
  await context.close();
}

// 2. The dark room.
const { context, page } = await open("?start-scene=Finale_DarkRoom");
if (!(await intoTheDarkRoom(page))) throw new Error("web_bench: the dark room did not open");
const dark = await page.evaluate(
  (count) =>
    new Promise((resolve) => {
      const times = [];
      let start = 0, first = 0;
      Module.preMainLoop = () => {
        start = performance.now();
        first ||= start;
      };
      Module.postMainLoop = () => {
        times.push(performance.now() - start);
        if (times.length >= count) {
          Module.preMainLoop = Module.postMainLoop = null;
          resolve({ times, rate: (count - 1) / ((start - first) / 1000) });
        }
      };
    }),
  Number(options.frames)
);
const frames = dark.times;
await context.close();
await browser.close();
server.close();

// 3. The desktop's launch, measured now too.
let desktopLaunch;
try {
  desktopLaunch = execFileSync("python3", ["bench/launch/launch.py", "--build", options.build, "--runs", options.runs], {
    encoding: "utf8",
  });
} catch (error) {
  desktopLaunch = `(bench/launch/launch.py did not run: ${error.message.split("\n")[0]})\n`;
}

const ms = (v) => v.toFixed(0).padStart(7) + " ms";
console.log(`Browser (headless Chromium, 1280x720 at pixel ratio 1), medians of ${options.runs} fresh pages:`);
console.log(`  page open to the first picture ${ms(median(picture))}`);
console.log(`  page open to the whole data    ${ms(median(data))}   (the frames after the first wait for it)`);
console.log(`  page open to the title         ${ms(median(title))}   (after the two 2 s splash scenes)`);
console.log("Desktop player, same run (bench/launch/launch.py):");
process.stdout.write(desktopLaunch.replace(/^/gm, "  "));
console.log("Page files:");
for (const name of ["index.html", "lanternfly-host.js", "lanternfly-download.js", "lanternfly.js", "lanternfly.wasm", "lanternfly-data.json", "lanternfly-start.data", "lanternfly.data"]) {
  const bytes = fs.readFileSync(path.join(options.web, name));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`  ${name.padEnd(22)} ${(bytes.length / 1024).toFixed(0).padStart(8)} KiB   gzipped ${(gz / 1024).toFixed(0).padStart(8)} KiB`);
}
const f = (v) => v.toFixed(2).padStart(7) + " ms";
console.log(`The dark room, main thread per frame over ${frames.length} frames:`);
console.log(`  median ${f(median(frames))}   p95 ${f(quantile(frames, 0.95))}   max ${f(Math.max(...frames))}`);
console.log(`  frames per second ${dark.rate.toFixed(1)}   (the browser's pace: SwiftShader draws in the GPU process)`);
