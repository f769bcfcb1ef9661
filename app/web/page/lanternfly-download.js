// The data files' download, in a worker of the page's own, so that the page's thread stays free for the
// game starting meanwhile. The page (index.html) starts it before anything else; lanternfly-host.js
// takes its messages. The description (lanternfly-data.json) lists the parts, each a data file with its
// size and SHA-256: the first holds what the game's first picture needs and is small, the last the
// rest. All are fetched at once, and each is handed over once it is whole and checked, the first
// usually long before the rest.
// Messages: {loaded, total} as the bytes come (of all parts); {part: {bytes, files, index, count}} for
// each checked part, its bytes transferred, not copied, with where each resource lies in them; or
// {failed: "missing" or "damaged", detail}, after which nothing more comes.
"use strict";

const hex = (digest) => Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");

class Failure extends Error {
  constructor(kind, detail) {
    super(detail);
    this.kind = kind;
  }
}

async function description() {
  const answer = await fetch("lanternfly-data.json", { cache: "no-cache" });
  if (!answer.ok) throw new Failure("missing", "lanternfly-data.json: " + answer.status);
  return (await answer.json()).parts;
}

// The bytes of one part, checked against its size and digest; `count(n)` hears of every n bytes.
async function fetchPart(response, part, count) {
  if (!response.ok) throw new Failure("missing", part.name + ": " + response.status);
  const data = new Uint8Array(part.size);
  let loaded = 0;
  const reader = response.body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (loaded + value.length > part.size) throw new Failure("damaged");
    data.set(value, loaded);
    loaded += value.length;
    count(value.length);
  }
  if (loaded !== part.size) throw new Failure("damaged");
  // Only pages of a secure origin (https, 127.0.0.1) have the digest; elsewhere the size must do.
  if (self.crypto && crypto.subtle && hex(await crypto.subtle.digest("SHA-256", data)) !== part.sha256) {
    throw new Failure("damaged");
  }
  return data.buffer;
}

async function download() {
  // The data files are named in the description, but fetching them waits for nothing: their names
  // are the page's own, so they are asked for at once and checked against the description.
  const names = ["lanternfly-start.data", "lanternfly.data"];
  const responses = names.map((name) => fetch(name, { cache: "no-cache" }));
  responses.forEach((response) => response.catch(() => {})); // a failure is told below, in order
  const parts = await description();
  if (parts.length !== names.length || parts.some((part, i) => part.name !== names[i])) {
    throw new Failure("damaged", "lanternfly-data.json");
  }
  const total = parts.reduce((sum, part) => sum + part.size, 0);
  let loaded = 0;
  const count = (n) => postMessage({ loaded: (loaded += n), total });
  await Promise.all(
    parts.map(async (part, index) => {
      const bytes = await fetchPart(await responses[index], part, count);
      postMessage({ part: { bytes, files: part.files, index, count: parts.length } }, [bytes]);
    })
  );
}

download().catch((error) =>
  postMessage(error instanceof Failure ? { failed: error.kind, detail: error.message } : { failed: "missing", detail: error.message })
);
