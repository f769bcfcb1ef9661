// The game's page in Debian's Chromium: a phone plays from the title through a touch into the story,
// the save comes back from the browser's storage on the next visit, the page acts on the host's codes
// (a web page opened, a vibration, the exit), the heaviest frame (the dark room's) never waits for the
// GPU process, the game launches whatever of its code and data arrives first and draws its first
// picture from the first data file alone, and the faults a page meets end in a clear message or a
// clean pause: a missing or damaged data file, no WebGL, storage the browser refuses, a lost picture,
// the page hidden. Waits are on the game's own clock or on what the page shows, never on the wall
// clock.
//     node --test tests/web/        (LANTERNFLY_WEB_DIR: the built page, by default build-web/web)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { pageDir, serve, launch, phone, untilScene, untilGameTime, afterGameSeconds, gameTime, touch, region, describe, difference, intoTheDarkRoom } from "./page.mjs";

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh profile (its own storage) with the page's window.open and navigator.vibrate spied.
async function open(options = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(options.viewport || phone);
  await page.evaluateOnNewDocument(
    (refuseStorage, noWebGL, firstPicture) => {
      window.spied = { opened: [], vibrated: [] };
      window.open = (...args) => (window.spied.opened.push(args), null);
      navigator.vibrate = (ms) => (window.spied.vibrated.push(ms), true);
      if (refuseStorage) Object.defineProperty(window, "indexedDB", { get: () => undefined });
      if (noWebGL) {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
        };
      }
      if (firstPicture) {
        // The same clock for the game's random seed in every page, and the first picture as the game
        // tells of it (before the browser shows it and lets it go): its digest and how many colours.
        Date.now = () => 1700000000000;
        let module;
        Object.defineProperty(window, "Module", {
          configurable: true,
          get: () => module,
          set(value) {
            if (!module) {
              const told = value.onFirstPicture;
              value.onFirstPicture = function () {
                const copy = document.createElement("canvas");
                copy.width = value.canvas.width;
                copy.height = value.canvas.height;
                const context = copy.getContext("2d");
                context.drawImage(value.canvas, 0, 0);
                const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
                const colours = new Set();
                for (let i = 0; i < pixels.length; i += 4) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
                crypto.subtle.digest("SHA-256", pixels).then((digest) => {
                  window.firstPictureSeen = { digest: Array.from(new Uint8Array(digest)).join(","), colours: colours.size };
                });
                return told.apply(this, arguments);
              };
            }
            module = value;
          },
        });
      }
    },
    !!options.refuseStorage,
    !!options.noWebGL,
    !!options.firstPicture
  );
  page.on("pageerror", (error) => console.log("page error:", error.message));
  await page.goto(server.url + (options.query || ""));
  return { context, page };
}

// The frames the game runs while the browser draws ten of its own.
async function framesOverTenBrowserFrames(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const first = Module._lanternfly_frames();
        let n = 0;
        const step = () => (++n < 10 ? requestAnimationFrame(step) : resolve(Module._lanternfly_frames() - first));
        requestAnimationFrame(step);
      })
  );
}

const visible = (page, id) => page.$eval("#" + id, (element) => !element.hidden);

// The title's touch, as a player gives it once the title's message blinks (the headless run's 7 s).
async function touchTitle(page) {
  await untilScene(page, "MainMenu");
  await untilGameTime(page, 7.2);
  await touch(page, 640, 360);
  await afterGameSeconds(page, 2.5); // the menu slides in
}

const CONTINUE = [1010, 170, 260, 66]; // the continue button's place on the menu

test("a phone plays from the title into the story, and the next visit offers to continue", async (t) => {
  const { context, page } = await open();
  let menuWithoutSave;

  await t.test("the title is drawn", async () => {
    await untilScene(page, "MainMenu");
    await untilGameTime(page, 5);
    assert.ok(describe(await region(page, 0, 0, 1280, 720)).colours > 100, "the canvas is one flat colour");
  });

  await t.test("the first touch starts the sound and opens the menu", async () => {
    await touchTitle(page);
    const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    assert.equal(sound, "running");
    menuWithoutSave = await region(page, ...CONTINUE);
  });

  let writesBeforePlay;
  await t.test("new game and yes start the story, whose first line is drawn in the dialogue box", async () => {
    writesBeforePlay = await page.evaluate(() => Module.lanternflyStorage.writes);
    await touch(page, 1143, 297);
    await afterGameSeconds(page, 0.6);
    await touch(page, 510, 470);
    await untilScene(page, "ScriptScene");
    const box = describe(await region(page, 80, 650, 420, 40)); // the box below its rows
    let line;
    for (let i = 0; i < 40; i++) {
      line = describe(await region(page, 80, 528, 420, 24)); // the first row
      if (line.bright > 0.02) break;
      await afterGameSeconds(page, 0.25);
    }
    assert.ok(line.bright > 0.02 && line.bright > box.bright * 4, `no text in the first row (${JSON.stringify({ line, box })})`);
  });

  await t.test("the save reaches the browser's storage and comes back after a reload", async () => {
    // The continue slot, written during play, has been written back.
    await page.waitForFunction((w) => Module.lanternflyStorage.writes > w && !Module.lanternflyStorage.busy, {}, writesBeforePlay);
    await page.reload();
    await touchTitle(page);
    const menuWithSave = await region(page, ...CONTINUE);
    assert.ok(difference(menuWithSave, menuWithoutSave) > 8, "the menu shows no continue button");
  });

  await t.test("the host's codes: the home page opens, a vibration vibrates", async () => {
    await touch(page, 1131, 640); // the home page button
    await afterGameSeconds(page, 0.6);
    await touch(page, 510, 470); // yes
    await page.waitForFunction(() => spied.opened.length > 0, { timeout: 10000 });
    const [url, target] = (await page.evaluate(() => spied.opened))[0];
    assert.match(url, /^https:\/\//);
    assert.equal(target, "_blank");
    // A vibration code in the request slot, as the game posts it.
    await page.evaluate(() => Module._Java_com_moonquarry_Lanternfly_GameThread_SetFunction(0, 0, 601));
    await page.waitForFunction(() => spied.vibrated.length > 0, { timeout: 10000 });
    assert.deepEqual(await page.evaluate(() => spied.vibrated), [450]);
  });

  await t.test("the back gesture is the back key, and the exit ends on the page's own screen", async () => {
    const address = page.url();
    await page.evaluate(() => history.back());
    await afterGameSeconds(page, 0.6); // the exit question
    assert.equal(page.url(), address, "the back gesture left the page");
    await touch(page, 510, 470); // yes
    await afterGameSeconds(page, 0.6);
    await touch(page, 510, 495); // the comment question's exit
    await page.waitForFunction(() => !document.getElementById("ended").hidden, { timeout: 10000 });
    await page.waitForFunction(() => spied.opened.length === 1); // nothing more was opened
  });
  await context.close();
});

// WebGL calls that wait for the GPU process to finish all the drawing queued before them: with WebGL on
// the CPU a frame that makes one waits for most of a frame's drawing.
test("the dark room's frames never wait for the GPU process", async () => {
  const { context, page } = await open({ query: "?start-scene=Finale_DarkRoom" });
  assert.ok(await intoTheDarkRoom(page), "the dark room did not open");
  const waits = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const counted = {};
        const spied = ["checkFramebufferStatus", "getError", "readPixels", "finish"];
        const originals = spied.map((name) => WebGLRenderingContext.prototype[name]);
        spied.forEach((name, i) => {
          WebGLRenderingContext.prototype[name] = function (...args) {
            counted[name] = (counted[name] || 0) + 1;
            return originals[i].apply(this, args);
          };
        });
        let frames = 0;
        Module.postMainLoop = () => {
          if (++frames < 30) return;
          Module.postMainLoop = null;
          spied.forEach((name, i) => (WebGLRenderingContext.prototype[name] = originals[i]));
          resolve(counted);
        };
      })
  );
  assert.deepEqual(waits, {}, "calls over 30 frames");
  await context.close();
});

test("a missing or damaged data file ends in a clear message, the game no further than its first picture", async (t) => {
  const damage = (bytes) => {
    const copy = Buffer.from(bytes);
    copy[copy.length >> 1] ^= 0xff;
    return copy;
  };
  const cases = [
    { label: "the first part missing", file: "lanternfly-start.data", change: () => null },
    { label: "the rest missing", file: "lanternfly.data", change: () => null },
    { label: "the first part damaged", file: "lanternfly-start.data", change: damage },
    { label: "the rest damaged", file: "lanternfly.data", change: damage },
    { label: "the rest cut short", file: "lanternfly.data", change: (bytes) => bytes.subarray(0, bytes.length - 1000) },
    { label: "the description missing", file: "lanternfly-data.json", change: () => null },
  ];
  for (const c of cases) {
    await t.test(c.label, async () => {
      server.hook = (name, bytes) => (name === c.file ? c.change(bytes) : bytes);
      const { context, page } = await open();
      try {
        await page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 30000 });
        assert.match(await page.$eval("#message-text", (e) => e.textContent), /데이터/);
        // Ten browser frames later, the game has run its first frame at most.
        const frames = await page.evaluate(
          () =>
            new Promise((resolve) => {
              let n = 0;
              const step = () => (++n < 10 ? requestAnimationFrame(step) : resolve(Module._lanternfly_frames ? Module._lanternfly_frames() : 0));
              requestAnimationFrame(step);
            })
        );
        assert.ok(frames <= 1, `the game ran ${frames} frames`);
      } finally {
        server.hook = null;
        await context.close();
      }
    });
  }
});

test("the data files hold the game's content and nothing of the build's own", () => {
  const { parts } = JSON.parse(fs.readFileSync(path.join(pageDir, "lanternfly-data.json"), "utf8"));
  const names = parts.flatMap((part) => part.files.map((file) => file.filename));
  assert.ok(names.includes("/res/ko.xml") && names.includes("/res/nanum.ttf"), "the story or the font is missing");
  assert.deepEqual(names.filter((name) => /CMakeFiles|Makefile|\.cmake$/.test(name)), []);
});

// Each part of the data and the game's code may come first; the game draws its first picture, and
// runs on once everything is there.
test("the game launches whichever arrives first, its code or a part of its data", async (t) => {
  const handed = () => (window.Module && Module.lanternflyData ? Module.lanternflyData.length : 0);
  const cases = [
    { label: "the data first", held: "lanternfly.wasm", until: `(${handed})() === 2` },
    { label: "the code first", held: "lanternfly-start.data", until: "window.Module && typeof Module.onData === 'function'" },
    { label: "the rest before the first part", held: "lanternfly-start.data", until: `(${handed})() === 1` },
    { label: "the first picture before the rest", held: "lanternfly.data", until: "lanternflyPage.firstPicture !== undefined" },
  ];
  for (const c of cases) {
    await t.test(c.label, async () => {
      let release;
      const held = new Promise((resolve) => (release = resolve));
      server.hook = (name, bytes) => (name === c.held ? held.then(() => bytes) : bytes);
      const { context, page } = await open();
      try {
        await page.waitForFunction(c.until);
        release();
        await untilScene(page, "Start");
        await untilGameTime(page, 0.5);
      } finally {
        release();
        server.hook = null;
        await context.close();
      }
    });
  }
});

// The first part of the data holds what the first picture needs: drawn with nothing else there, the
// picture is the one drawn with everything there.
test("the first picture needs nothing but the first part of the data", async () => {
  const firstPicture = async (held, until) => {
    let release;
    const holding = new Promise((resolve) => (release = resolve));
    server.hook = (name, bytes) => (name === held ? holding.then(() => bytes) : bytes);
    const { context, page } = await open({ firstPicture: true });
    try {
      await page.waitForFunction(until);
      release();
      await page.waitForFunction(() => window.firstPictureSeen !== undefined);
      return await page.evaluate(() => window.firstPictureSeen);
    } finally {
      release();
      server.hook = null;
      await context.close();
    }
  };
  const alone = await firstPicture("lanternfly.data", "lanternflyPage.firstPicture !== undefined");
  const withAll = await firstPicture("lanternfly.wasm", "window.Module && Module.lanternflyData && Module.lanternflyData.length === 2");
  assert.ok(alone.colours > 20, "the first picture is all but flat");
  assert.deepEqual(alone, withAll);
});

test("a browser without WebGL says so", async () => {
  const { context, page } = await open({ noWebGL: true });
  await page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 30000 });
  assert.match(await page.$eval("#message-text", (e) => e.textContent), /WebGL/);
  assert.equal(await page.evaluate(() => lanternflyPage.scenes.length), 0, "the game started");
  await context.close();
});

test("storage the browser refuses: the game plays on and says once that saves are not kept", async () => {
  const { context, page } = await open({ refuseStorage: true });
  await untilScene(page, "MainMenu");
  await untilGameTime(page, 5);
  assert.equal(await visible(page, "message"), false);
  assert.equal(await page.evaluate(() => lanternflyPage.messages.length), 1);
  assert.match(await page.$eval("#notice", (e) => e.textContent), /저장/);
  await context.close();
});

test("a hidden page pauses the game and a shown one resumes it", async () => {
  const { context, page } = await open();
  await untilScene(page, "MainMenu");
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  const paused = await gameTime(page);
  assert.equal(await framesOverTenBrowserFrames(page), 0, "frames ran while the page was hidden");
  assert.equal(await gameTime(page), paused);
  await setHidden(false);
  assert.ok((await framesOverTenBrowserFrames(page)) > 0, "the game did not resume");
  await context.close();
});

test("a lost picture pauses the game with a message, and its return starts the page again", async () => {
  const { context, page } = await open();
  await untilScene(page, "MainMenu");
  await page.evaluate(() => {
    window.lostContext = Module.ctx.getExtension("WEBGL_lose_context");
    lostContext.loseContext();
  });
  await page.waitForFunction(() => !document.getElementById("message").hidden);
  assert.equal(await framesOverTenBrowserFrames(page), 0, "frames ran without a picture");
  const reloaded = page.waitForNavigation();
  await page.evaluate(() => lostContext.restoreContext());
  await reloaded;
  await untilScene(page, "Start");
  await context.close();
});
