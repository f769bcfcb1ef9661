// The host of Lanternfly in a web page: what the Android application is to the game on a phone.
// It checks that the browser can run the game, starts the game (lanternfly.js) while the data files
// load with a progress bar, hands each over once checked, polls the status code the game posts as the
// Android host does and acts on it, turns the phone's back gesture into the back key, starts the sound
// on the first touch, and keeps the page's messages: a missing or damaged data file, storage the
// browser refuses, a lost picture, the end of the game.
(function () {
  "use strict";

  const script = document.currentScript;
  const canvas = document.getElementById("canvas");
  const pages = {
    1102: script.dataset.homePage,
    1103: script.dataset.commentPage,
    1104: script.dataset.commentWritePage,
  };
  // Vibration codes and how long each vibrates (ms): the lockpick's long and short jiggles (601, 602)
  // last as long as the pick shakes.
  const vibrations = { 501: 100, 502: 200, 503: 300, 504: 400, 505: 500, 601: 450, 602: 250 };
  const NOTIFICATION = 1101;
  const NOTIFICATION_DEALT_WITH = 1104;
  const KAKAO = 101;
  const EXIT = 1200;
  const ADVERTISING = [1111, 1112, 1113, 1114];

  // What the page has seen, for its own tests and benchmarks.
  const page = (window.lanternflyPage = { scenes: [], codes: [], opened: performance.now(), messages: [] });

  function show(id, shown) {
    document.getElementById(id).hidden = !shown;
  }

  // The data files' worker, which the page started (index.html); stopped when the game cannot go on.
  const download = window.lanternflyDownload;
  const downloader = download ? download.worker : null;

  // A message over everything: the game cannot go on.
  function fail(text) {
    if (downloader) downloader.terminate();
    page.messages.push(text);
    document.getElementById("message-text").textContent = text;
    show("loading", false);
    show("message", true);
  }

  // A passing note over the game, which goes on.
  let noticeTimer = 0;
  function notice(text) {
    page.messages.push(text);
    const box = document.getElementById("notice");
    box.textContent = text;
    box.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => (box.hidden = true), 8000);
  }

  // Whether WebGL gives a picture shows when the game asks for its own, at once while the data loads: a
  // trial context of the page's would cost as much again.
  const noWebGL = "이 브라우저에서는 게임 화면을 그릴 수 없습니다(WebGL을 사용할 수 없습니다). 하드웨어 가속을 켜거나 다른 브라우저로 열어 주세요.";
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("이 브라우저에서는 게임을 실행할 수 없습니다(WebAssembly를 지원하지 않습니다). 최신 브라우저로 열어 주세요.");
    return;
  }
  if (!window.WebGLRenderingContext) {
    fail(noWebGL);
    return;
  }

  // --- The data files: fetched, measured and checked by a worker (lanternfly-download.js), so that this
  // thread stays free for the game starting meanwhile; the progress bar shows their bytes. The game
  // draws its first picture from the small first part; the bar stays, thin over the picture, until
  // the rest has come.

  const missing = "게임 데이터를 불러오지 못했습니다";
  const damaged = "게임 데이터가 손상되었습니다. 페이지를 새로 고쳐 주세요.";

  function progress(loaded, total) {
    const share = total > 0 ? Math.min(1, loaded / total) : 0;
    document.getElementById("progress-bar").style.width = (share * 100).toFixed(1) + "%";
    document.getElementById("progress-text").textContent =
      "불러오는 중… " + (loaded / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
  }

  // Hands a checked part to the game (Module.lanternflyData, engine/platform/web/WebResources.h).
  function handOver(part) {
    try {
      (Module.lanternflyData = Module.lanternflyData || []).push(part);
      if (Module.onData) Module.onData();
    } catch (error) {
      fail(missing + " (" + error + ").");
      return;
    }
    page.parts = (page.parts || 0) + 1;
    if (page.parts === part.count) {
      page.dataComplete = performance.now();
      downloader.terminate();
      show("loading", false);
    }
  }

  // Takes the download's messages over: first those it told before this script ran, then the rest.
  function takeDownload() {
    const take = (message) => {
      if (message.failed) {
        fail(message.failed === "damaged" ? damaged : missing + " (" + message.detail + ").");
      } else if (message.part) {
        handOver(message.part);
      } else {
        progress(message.loaded, message.total);
      }
    };
    if (!download || download.failed) {
      fail(missing + " (lanternfly-download.js).");
      return;
    }
    downloader.onmessage = ({ data }) => take(data);
    downloader.onerror = (event) => {
      event.preventDefault();
      fail(missing + " (lanternfly-download.js).");
    };
    download.messages.forEach(take);
  }

  // --- The game's module.

  function query() {
    const args = [];
    const start = new URLSearchParams(location.search).get("start-scene");
    if (start) args.push("--start-scene", start);
    return args;
  }

  let bridge = null; // the host's entry points once the game runs

  const Module = (window.Module = {
    canvas: canvas,
    arguments: query(),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail("게임이 멈추었습니다(" + what + "). 페이지를 새로 고쳐 주세요."),
    onFatal: (reason) => fail(reason === "webgl" ? noWebGL : "게임을 시작하지 못했습니다. 페이지를 새로 고쳐 주세요."),
    onFirstPicture() {
      page.firstPicture = performance.now();
      if (!page.dataComplete) document.getElementById("loading").classList.add("over-picture");
    },
    onScene(name) {
      page.scenes.push({ name: name, at: performance.now() });
      if (page.scenes.length === 1) started();
    },
    onStorage(kind) {
      if (page.storageTold) return;
      page.storageTold = kind;
      notice(
        kind === "refused"
          ? "이 브라우저는 저장을 허용하지 않습니다. 게임은 계속되지만, 저장한 게임은 페이지를 닫으면 사라집니다."
          : "저장 공간이 부족해 저장한 게임을 브라우저에 남기지 못했습니다. 전에 남긴 저장은 그대로 있습니다."
      );
    },
  });

  // --- Once the game runs: the host's part.

  function started() {
    canvas.focus();
    bridge = {
      status: Module._Java_com_moonquarry_Lanternfly_GameThread_CallFunction,
      setStatus: Module._Java_com_moonquarry_Lanternfly_GameThread_SetFunction,
      answer: Module._Java_com_moonquarry_Lanternfly_GameThread_SetDataFromJava,
    };
    // A history entry of our own: the phone's back gesture or button comes back as popstate, which
    // becomes the game's back key instead of leaving the page.
    history.pushState({ lanternfly: true }, "");
    window.addEventListener("popstate", () => {
      if (page.ended) return;
      history.pushState({ lanternfly: true }, "");
      Module._lanternfly_back();
    });
    requestAnimationFrame(poll);
  }

  // The Android host's loop: read the posted request, clear the slot, act on it.
  function poll() {
    if (page.ended) return;
    const code = bridge.status(0, 0);
    if (code !== 0) {
      bridge.setStatus(0, 0, 0);
      page.codes.push(code);
      act(code);
    }
    requestAnimationFrame(poll);
  }

  function act(code) {
    if (code in pages) {
      window.open(pages[code], "_blank", "noopener");
    } else if (code in vibrations) {
      if (navigator.vibrate) navigator.vibrate(vibrations[code]);
    } else if (code === NOTIFICATION) {
      // No notifications here, as on the desktop: answered at once as dealt with.
      bridge.answer(0, 0, NOTIFICATION_DEALT_WITH);
    } else if (code === KAKAO) {
      if (navigator.share) navigator.share({ title: document.title, url: location.href }).catch(() => {});
    } else if (code === EXIT) {
      ended();
    } else if (ADVERTISING.includes(code)) {
      console.log("Lanternfly: no advertising in the browser (code " + code + ")");
    } else {
      console.log("Lanternfly: status code " + code + " has no meaning here");
    }
  }

  // Reloads once the saves have reached the browser's storage.
  function reloadWhenSaved() {
    const storage = Module.lanternflyStorage;
    if (storage && (storage.busy || storage.again)) {
      setTimeout(reloadWhenSaved, 50);
    } else {
      location.reload();
    }
  }

  function ended() {
    page.ended = true;
    show("ended", true);
    document.getElementById("restart").focus();
  }
  document.getElementById("restart").addEventListener("click", reloadWhenSaved);

  // Browsers start sound only after a gesture: the first touch (the title's) resumes it.
  function resumeSound() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }
  canvas.addEventListener("pointerdown", () => {
    canvas.focus();
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(() => {});
  });

  // A lost picture (a phone's tab in the background): the game pauses at once; when the browser gives
  // the picture back the page starts again from the saves, which the game keeps up to date.
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault(); // ask for it back
    if (Module._lanternfly_pause) Module._lanternfly_pause();
    fail("화면을 잃었습니다. 브라우저가 화면을 돌려주면 마지막 저장에서 이어집니다.");
  });
  canvas.addEventListener("webglcontextrestored", () => {
    document.getElementById("message-text").textContent = "화면을 되찾았습니다. 다시 시작합니다…";
    reloadWhenSaved();
  });

  // --- Start: the game's code compiles and the game starts while the data loads; it launches once the
  // first part has been checked and handed over.

  takeDownload();
  const code = (WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch("lanternfly.wasm"))
    : fetch("lanternfly.wasm").then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes))
  ).catch(() => fetch("lanternfly.wasm").then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  Module.instantiateWasm = (imports, receive) => {
    code
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => fail("게임을 불러오지 못했습니다(lanternfly.wasm: " + error.message + "). 페이지를 새로 고쳐 주세요."));
    return {};
  };

  const game = document.createElement("script");
  game.src = "lanternfly.js";
  game.onerror = () => fail("게임을 불러오지 못했습니다(lanternfly.js). 페이지를 새로 고쳐 주세요.");
  document.body.appendChild(game);
})();
