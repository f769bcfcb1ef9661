// The host of Lanternfly in a web page: what the Android application is to the game on a phone.
// It checks that the browser can run the game, loads the data file with a progress bar and checks it,
// starts the game (lanternfly.js), polls the status code the game posts as the Android host does and
// acts on it, turns the phone's back gesture into the back key, starts the sound on the first touch,
// and keeps the page's messages: a missing or damaged data file, storage the browser refuses, a lost
// picture, the end of the game.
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

  // A message over everything: the game cannot go on.
  function fail(text) {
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

  function webglAvailable() {
    try {
      const probe = document.createElement("canvas");
      return !!(window.WebGLRenderingContext && (probe.getContext("webgl") || probe.getContext("experimental-webgl")));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("이 브라우저에서는 게임을 실행할 수 없습니다(WebAssembly를 지원하지 않습니다). 최신 브라우저로 열어 주세요.");
    return;
  }
  if (!webglAvailable()) {
    fail("이 브라우저에서는 게임 화면을 그릴 수 없습니다(WebGL을 사용할 수 없습니다). 하드웨어 가속을 켜거나 다른 브라우저로 열어 주세요.");
    return;
  }

  // --- The data file: fetched here, so the progress bar shows its bytes and a damaged copy is caught.

  class DataError extends Error {}

  function progress(loaded, total) {
    const share = total > 0 ? Math.min(1, loaded / total) : 0;
    document.getElementById("progress-bar").style.width = (share * 100).toFixed(1) + "%";
    document.getElementById("progress-text").textContent =
      "불러오는 중… " + (loaded / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
  }

  async function hex(buffer) {
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
    return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
  }

  async function fetchData() {
    const missing = "게임 데이터를 불러오지 못했습니다";
    let description, response;
    try {
      const answer = await fetch("lanternfly-data.json", { cache: "no-cache" });
      if (!answer.ok) throw new DataError(missing + " (lanternfly-data.json: " + answer.status + ").");
      description = await answer.json();
      response = await fetch("lanternfly.data", { cache: "no-cache" });
    } catch (e) {
      throw e instanceof DataError ? e : new DataError(missing + " (" + e.message + ").");
    }
    if (!response.ok) throw new DataError(missing + " (lanternfly.data: " + response.status + ").");
    const total = description.size;
    const data = new Uint8Array(total);
    let loaded = 0;
    const damaged = "게임 데이터가 손상되었습니다. 페이지를 새로 고쳐 주세요.";
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (loaded + value.length > total) throw new DataError(damaged);
      data.set(value, loaded);
      loaded += value.length;
      progress(loaded, total);
    }
    if (loaded !== total) throw new DataError(damaged);
    // Only pages of a secure origin (https, 127.0.0.1) have the digest; elsewhere the size must do.
    if (window.crypto && crypto.subtle && (await hex(data)) !== description.sha256) throw new DataError(damaged);
    return data.buffer;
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
    onFatal: (text) => fail(text),
    onFirstPicture() {
      page.firstPicture = performance.now();
      show("loading", false);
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

  // --- Start: the game's code compiles while the data loads; the game's script follows the data.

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

  fetchData().then(
    (data) => {
      Module.getPreloadedPackage = () => data;
      const game = document.createElement("script");
      game.src = "lanternfly.js";
      game.onerror = () => fail("게임을 불러오지 못했습니다(lanternfly.js). 페이지를 새로 고쳐 주세요.");
      document.body.appendChild(game);
    },
    (error) => fail(error instanceof DataError ? error.message : "게임 데이터를 불러오지 못했습니다(" + error + ").")
  );
})();
