// The page around the game: the options from the address, the persistent store, the overlays the
// host app draws (dialogs, toasts, refusals), and the log in the browser's console.
"use strict";

// "?level=4&seed=1&autoplay&debug-tools" -> --level 4 --seed 1 --autoplay --debug-tools: the same
// names as on the command line, read by the same option code. A bare key is a flag.
function lanedashArguments(search) {
  const args = [];
  for (const [key, value] of new URLSearchParams(search)) {
    args.push("--" + key);
    if (value !== "") args.push(value);
  }
  return args;
}

const LaneDashPage = {
  storeReady: false,
  storeDirectory: null,
  errors: [],
  log: [],
  replayPath: "/tmp/replay.json",

  status(text) {
    const status = document.getElementById("status");
    status.textContent = text;
    status.style.display = text ? "flex" : "none";
  },

  // The data directory lives in IndexedDB (the browser's storage): read once before the game
  // starts, and every file changed there is written back at the end of the frame that changed it,
  // and at once when the page is hidden or closed. The writes go out in one transaction issued on
  // the spot, so a tab closed right after a win still keeps it.
  mountStore(directory) {
    if (!directory) {
      this.storeReady = true; // a run on a scratch directory keeps nothing
      return;
    }
    this.storeDirectory = directory.replace(/\/$/, "");
    this.changed = new Set();
    FS.mount(IDBFS, {}, this.storeDirectory);
    const page = this;
    const mark = (path) => {
      if (path && (path === page.storeDirectory || path.startsWith(page.storeDirectory + "/"))) page.changed.add(path);
    };
    // Every change under the directory goes through these (the C library's writes, renames,
    // removals): each marks its paths for the next store.
    const watch = (name, paths) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        paths(...args).forEach(mark);
        return result;
      };
    };
    watch("write", (stream) => [stream && stream.path]);
    watch("rename", (from, to) => [from, to]);
    watch("unlink", (path) => [path]);
    watch("rmdir", (path) => [path]);
    watch("mkdir", (path) => [path]);
    watch("truncate", (path) => [typeof path === "string" ? path : null]);
    watch("ftruncate", (fd) => { const stream = FS.getStream(fd); return [stream && stream.path]; });
    FS.syncfs(true, (error) => {
      if (error) console.error("Lane Dash: the stored data could not be read (" + error + "); starting without it");
      page.changed.clear();
      page.storeReady = true;
    });
    window.addEventListener("pagehide", () => {
      if (Module._lanedash_page_hidden) Module._lanedash_page_hidden();
      page.syncStore(true);
    });
  },

  syncStore() {
    if (!this.storeDirectory || !this.storeReady || this.changed.size === 0) return;
    const db = IDBFS.dbs[this.storeDirectory];
    if (!db) {
      FS.syncfs(false, (error) => { if (error) console.error("Lane Dash: the data could not be stored (" + error + ")"); });
      this.changed.clear();
      return;
    }
    const paths = [...this.changed].sort();
    this.changed.clear();
    const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    const page = this;
    transaction.onerror = (event) => {
      event.preventDefault();
      console.error("Lane Dash: the data could not be stored (" + transaction.error + "); trying again");
      paths.forEach((path) => page.changed.add(path));
    };
    const ignore = () => {};
    for (const path of paths) {
      let exists = true;
      try {
        FS.stat(path);
      } catch {
        exists = false;
      }
      if (!exists) IDBFS.removeRemoteEntry(store, path, ignore);
      else IDBFS.loadLocalEntry(path, (error, entry) => { if (!error) IDBFS.storeRemoteEntry(store, path, entry, ignore); });
    }
  },

  // Canvas pixels per CSS pixel. Phones have 2 to 4 device pixels per CSS pixel; past 2 the
  // picture looks the same at arm's length, while every full-screen pass of the frame (the scene's
  // stretch, the UI, the browser's compositing) costs the square of it.
  maxPixelRatio: 2,
  pixelRatio() {
    return Math.min(window.devicePixelRatio || 1, this.maxPixelRatio);
  },

  safeAreaTop() {
    const probe = document.getElementById("probe");
    return probe ? probe.getBoundingClientRect().top : 0;
  },

  started() { this.status(""); },

  finished(code) {
    console.log("Lane Dash: finished with exit code " + code);
    this.exitCode = code;
  },

  overlay(title, body, buttons, answer) {
    const overlay = document.createElement("div");
    overlay.className = "overlay";
    const box = document.createElement("div");
    box.className = "box";
    const heading = document.createElement("h2");
    heading.textContent = title;
    box.appendChild(heading);
    const text = document.createElement("pre");
    text.textContent = body;
    box.appendChild(text);
    const row = document.createElement("div");
    row.className = "buttons";
    buttons.forEach((label, index) => {
      if (label === null) return;
      const button = document.createElement("button");
      button.textContent = label;
      button.addEventListener("click", () => {
        overlay.remove();
        if (answer) answer(index);
      });
      row.appendChild(button);
    });
    box.appendChild(row);
    overlay.appendChild(box);
    document.body.appendChild(overlay);
    return overlay;
  },

  dialog(title, message, buttons) {
    this.overlay(title, message, buttons, (index) => Module._lanedash_dialog_answer(index));
  },

  toast(message) {
    const toast = document.getElementById("toast");
    toast.textContent = message;
    toast.style.display = "block";
    clearTimeout(this.toastTimer);
    this.toastTimer = setTimeout(() => { toast.style.display = "none"; }, 2500);
  },

  // The options were refused: the same words as on a terminal, on the page.
  refused(code) {
    this.status("");
    this.exitCode = code;
    const text = this.errors.join("\n") || this.log.join("\n");
    this.overlay(code === 0 ? "Lane Dash" : "Lane Dash cannot start with these options", text, []);
    document.body.dataset.refused = String(code);
  },
};

var Module = {
  canvas: document.getElementById("canvas"),
  arguments: lanedashArguments(location.search),
  // The game's log (stderr, as on a terminal) goes to the console by its level, colour codes
  // stripped; until the game starts it is kept too, to show a refusal of the options.
  print(text) {
    console.log(text);
    LaneDashPage.log.push(text);
    if (LaneDashPage.log.length > 200) LaneDashPage.log.shift();
  },
  printErr(text) {
    const line = text.replace(/\x1b\[[0-9;]*m/g, "");
    if (line.startsWith("[error]")) console.error(line);
    else if (line.startsWith("[warning]")) console.warn(line);
    else console.log(line);
    if (LaneDashPage.errors.length < 200) LaneDashPage.errors.push(line);
  },
  setStatus(text) { if (text) LaneDashPage.status(text.replace(/\(.*\)/, "").trim() || "Loading…"); },
  preRun: [() => {
    // A recording to replay comes from an address: fetched before the game starts.
    const index = Module.arguments.indexOf("--replay");
    if (index < 0 || index + 1 >= Module.arguments.length) return;
    const url = Module.arguments[index + 1];
    Module.arguments[index + 1] = LaneDashPage.replayPath;
    Module.addRunDependency("replay");
    fetch(url).then((response) => {
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      return response.arrayBuffer();
    }).then((data) => {
      FS.writeFile(LaneDashPage.replayPath, new Uint8Array(data));
    }).catch((error) => {
      console.error("--replay: cannot fetch " + url + ": " + error.message);
    }).finally(() => Module.removeRunDependency("replay"));
  }],
};

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch((error) => console.warn("No offline play: " + error));
}
