// The data file's download, in a worker of the page's own, so that the page's thread stays free for the
// game starting meanwhile. The page (index.html) starts it before anything else; lanternfly-host.js
// takes its messages: {loaded, total} as the bytes come, then {bytes, files}, the data (transferred,
// not copied) with the description's list of where each resource lies in it, or {failed: "missing" or
// "damaged", detail}. The size and the SHA-256 are the description's (lanternfly-data.json).
"use strict";

const hex = (digest) => Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");

async function download() {
  // Both at once: the description is small, the data file is not.
  const describing = fetch("lanternfly-data.json", { cache: "no-cache" });
  const fetching = fetch("lanternfly.data", { cache: "no-cache" });
  fetching.catch(() => {}); // a failure is told below, after the description's
  const answer = await describing;
  if (!answer.ok) return { failed: "missing", detail: "lanternfly-data.json: " + answer.status };
  const description = await answer.json();
  const response = await fetching;
  if (!response.ok) return { failed: "missing", detail: "lanternfly.data: " + response.status };
  const total = description.size;
  const data = new Uint8Array(total);
  let loaded = 0;
  const reader = response.body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (loaded + value.length > total) return { failed: "damaged" };
    data.set(value, loaded);
    loaded += value.length;
    postMessage({ loaded, total });
  }
  if (loaded !== total) return { failed: "damaged" };
  // Only pages of a secure origin (https, 127.0.0.1) have the digest; elsewhere the size must do.
  if (self.crypto && crypto.subtle && hex(await crypto.subtle.digest("SHA-256", data)) !== description.sha256) {
    return { failed: "damaged" };
  }
  return { bytes: data.buffer, files: description.files };
}

download().then(
  (result) => postMessage(result, result.bytes ? [result.bytes] : []),
  (error) => postMessage({ failed: "missing", detail: error.message })
);
