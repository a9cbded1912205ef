// Part of bitpaint.js: the work folder, kept in the browser's storage (the
// IndexedDB database "/work", one entry a file or folder, as emscripten's
// IDBFS keeps it) and shared by every tab of the site. Each tab works on a
// copy in memory at /work, read in before the program starts. What the tab
// writes goes back entry by entry, only what it changed or removed since the
// copy and the storage last agreed, so that a file another tab saved is never
// touched: after every save, and within half a second of any other change
// (the recovery journal's writes among them). The copy takes in the files
// other tabs saved or removed when one of them tells of a write, when the
// tab comes to the front, and before the program takes its next event. Two
// tabs saving one name: the save that reaches the storage last wins.
//
// Each tab has an id of its own (its "process id" in the names of its
// journal and temporary files), held as a lock while the tab lives, so that a
// tab starting tells the journal of a tab still running from one left when a
// tab or the browser went without ending.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/work");
  FS.mount(MEMFS, {}, "/work");
  addRunDependency("work-folder");
  Module.workFolder.start().then(function () {
    removeRunDependency("work-folder");
  });
});

Module.workFolder = (function () {
  const kRoot = "/work";
  const kLockPrefix = "bitpaint-tab-";
  // The largest id, so that it reads as a process id.
  const kLargestId = 2147483647;
  // How soon a change is written back when nobody asked.
  const kWriteBackDelay = 500;
  const locks = typeof navigator !== "undefined" && navigator.locks ? navigator.locks : null;
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("bitpaint-work-folder") : null;

  let database = null;
  let failureTold = false;
  let tab = 0;
  // The ids of the tabs that were running when this one started.
  const running = new Set();
  // For each entry on which the copy and the storage agree: its time of last
  // change, in milliseconds. NaN where a change in the same millisecond could
  // have followed what was written.
  const agreed = new Map();
  // The storage's work, one step at a time; the steps asked for and not yet
  // begun; the reads asked for and not yet done.
  let steps = Promise.resolve();
  let writeAsked = null;
  let readAsked = null;
  let readsOpen = 0;
  let writeTimer = null;

  // A failure is told once; the next steps are tried all the same.
  function later(step) {
    steps = steps.then(step).catch(function (error) {
      if (!failureTold) {
        failureTold = true;
        BitpaintPage.storageFailed(error);
      }
    });
    return steps;
  }

  function request(r) {
    return new Promise(function (resolve, reject) {
      r.onsuccess = function () { resolve(r.result); };
      r.onerror = function () { reject(r.error); };
    });
  }

  function store(mode) {
    // The write-backs carry the journal: on the disk when they are done.
    const options = mode === "readwrite" ? { durability: "strict" } : undefined;
    const transaction = database.transaction([IDBFS.DB_STORE_NAME], mode, options);
    const done = new Promise(function (resolve, reject) {
      transaction.oncomplete = function () { resolve(); };
      transaction.onerror = function () { reject(transaction.error); };
      transaction.onabort = function () { reject(transaction.error || new Error("the storage's transaction was aborted")); };
    });
    return { store: transaction.objectStore(IDBFS.DB_STORE_NAME), done: done };
  }

  // Names beginning with a dot (the journals, temporary files) are the
  // program's own: read in at the start only.
  function hidden(path) {
    return path.slice(kRoot.length + 1).split("/").some(function (name) { return name[0] === "."; });
  }

  // Every file and folder of the copy: path to time of last change and kind.
  function copyEntries() {
    const entries = new Map();
    const walk = function (folder) {
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..")
          continue;
        const path = folder + "/" + name;
        const stat = FS.lstat(path);
        const folderEntry = FS.isDir(stat.mode);
        if (!folderEntry && !FS.isFile(stat.mode))
          continue;
        entries.set(path, { time: stat.mtime.getTime(), mode: stat.mode, folder: folderEntry });
        if (folderEntry)
          walk(path);
      }
    };
    walk(kRoot);
    return entries;
  }

  function changedHere(path, entries) {
    const entry = entries.get(path);
    return entry ? agreed.get(path) !== entry.time : agreed.has(path);
  }

  // The storage's entries: path to time of last change.
  async function storedTimes() {
    const times = new Map();
    const s = store("readonly").store;
    await new Promise(function (resolve, reject) {
      const cursor = s.index("timestamp").openKeyCursor();
      cursor.onerror = function () { reject(cursor.error); };
      cursor.onsuccess = function () {
        const at = cursor.result;
        if (!at) {
          resolve();
          return;
        }
        times.set(String(at.primaryKey), new Date(at.key).getTime());
        at.continue();
      };
    });
    return times;
  }

  // Takes into the copy what the storage has that the copy and the storage
  // did not agree on, unless this tab changed it meanwhile (its own change
  // goes back and wins); removes what the storage no longer has. Hidden
  // entries too when `all`. Whether a file of the list changed.
  async function readIn(all) {
    const times = await storedTimes();
    const entries = copyEntries();
    const wanted = [];
    times.forEach(function (time, path) {
      if ((all || !hidden(path)) && agreed.get(path) !== time && !changedHere(path, entries))
        wanted.push(path);
    });
    const gone = [];
    for (const path of agreed.keys()) {
      if (!times.has(path) && (all || !hidden(path)) && !changedHere(path, entries))
        gone.push(path);
    }
    if (wanted.length === 0 && gone.length === 0)
      return false;
    const s = store("readonly").store;
    const found = await Promise.all(wanted.map(function (path) { return request(s.get(path)); }));
    // What the program wrote while the storage was read stays, and goes back.
    const now = copyEntries();
    const untouched = function (path) {
      const before = entries.get(path);
      const after = now.get(path);
      return before ? after !== undefined && after.time === before.time : after === undefined;
    };
    const folders = [];
    wanted.forEach(function (path, i) {
      const entry = found[i];
      if (!entry || !untouched(path))
        return;
      const time = new Date(entry.timestamp).getTime();
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path, entry.mode);
        folders.push({ path: path, time: time });
      } else if (FS.isFile(entry.mode)) {
        FS.mkdirTree(PATH.dirname(path));
        FS.writeFile(path, entry.contents, { canOwn: true });
        FS.utime(path, time, time);
      } else {
        return;
      }
      agreed.set(path, time);
    });
    for (const path of gone.sort().reverse()) {
      if (!untouched(path))
        continue;
      try {
        const stat = FS.lstat(path);
        if (FS.isDir(stat.mode))
          FS.rmdir(path);
        else
          FS.unlink(path);
      } catch (error) {
        // A folder that still holds files stays.
      }
      agreed.delete(path);
    }
    // The folders as the storage has them, after the files put in them.
    for (const f of folders)
      FS.utime(f.path, f.time, f.time);
    return wanted.concat(gone).some(function (path) { return !hidden(path); });
  }

  // Writes what this tab changed or removed since the copy and the storage
  // last agreed. A folder goes from the storage only when nothing is left in
  // it there. Whether a file of the list changed.
  async function writeOut() {
    const now = Date.now();
    const entries = copyEntries();
    const puts = [];
    entries.forEach(function (entry, path) {
      if (agreed.get(path) !== entry.time)
        puts.push(path);
    });
    const removals = [];
    for (const path of agreed.keys()) {
      if (!entries.has(path))
        removals.push(path);
    }
    if (puts.length === 0 && removals.length === 0)
      return false;
    const written = store("readwrite");
    const s = written.store;
    for (const path of puts.sort()) {
      const entry = entries.get(path);
      const value = { timestamp: new Date(entry.time), mode: entry.mode };
      if (!entry.folder)
        value.contents = MEMFS.getFileDataAsTypedArray(FS.lookupPath(path).node);
      s.put(value, path);
    }
    for (const path of removals.sort().reverse()) {
      const inside = IDBKeyRange.bound(path + "/", path + "0", false, true);
      s.count(inside).onsuccess = function (event) {
        if (event.target.result === 0)
          s.delete(path);
      };
    }
    await written.done;
    for (const path of puts) {
      const time = entries.get(path).time;
      agreed.set(path, time < now ? time : NaN);
    }
    for (const path of removals)
      agreed.delete(path);
    const listed = puts.concat(removals).some(function (path) { return !hidden(path); });
    if (listed && channel)
      channel.postMessage("written");
    return listed;
  }

  function told(changed) {
    if (changed)
      BitpaintPage.filesChanged();
  }

  function freshId() {
    const values = new Uint32Array(1);
    crypto.getRandomValues(values);
    return 1 + (values[0] % (kLargestId - 1));
  }

  // Holds the lock of a fresh id for as long as the tab lives.
  async function takeId() {
    if (!locks) {
      tab = freshId();
      return;
    }
    for (;;) {
      const id = freshId();
      const taken = await new Promise(function (resolve) {
        locks.request(kLockPrefix + id, { ifAvailable: true }, function (lock) {
          resolve(lock !== null);
          // Held until the tab goes.
          return lock ? new Promise(function () {}) : undefined;
        });
      });
      if (taken) {
        tab = id;
        return;
      }
    }
  }

  if (channel)
    channel.onmessage = function () { folder.readAgain(); };
  window.addEventListener("focus", function () { folder.readAgain(); });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "visible")
      folder.readAgain();
    else
      folder.writeBack();
  });
  window.addEventListener("pagehide", function () { folder.writeBack(); });

  const folder = {
    // Before the program starts: the tab's id, the copy read in whole.
    start() {
      return later(async function () {
        await takeId();
        const db = await new Promise(function (resolve, reject) {
          IDBFS.getDB(kRoot, function (error, opened) {
            if (error)
              reject(error);
            else
              resolve(opened);
          });
        });
        database = db;
        await readIn(true);
        // Asked after the storage was read: a journal read in is of a tab
        // that was running then, or of one that went.
        if (locks) {
          const state = await locks.query();
          for (const lock of state.held || []) {
            if (lock.name && lock.name.startsWith(kLockPrefix))
              running.add(Number(lock.name.slice(kLockPrefix.length)));
          }
        }
      });
    },

    // This tab's id; whether the tab of another id has gone (where the
    // browser has no locks, every other tab counts as gone).
    tab: function () { return tab; },
    gone: function (id) { return id !== tab && !running.has(id); },

    // Writes back what changed, now and later.
    writeBack() {
      if (writeTimer !== null) {
        clearTimeout(writeTimer);
        writeTimer = null;
      }
      if (!database)
        return Promise.resolve();
      if (!writeAsked) {
        writeAsked = later(async function () {
          writeAsked = null;
          told(await writeOut());
        });
      }
      return writeAsked;
    },
    writeBackSoon() {
      if (writeTimer === null && database)
        writeTimer = setTimeout(folder.writeBack, kWriteBackDelay);
    },
    // Takes in what other tabs saved and removed.
    readAgain() {
      if (!database)
        return Promise.resolve();
      if (!readAsked) {
        ++readsOpen;
        readAsked = later(async function () {
          readAsked = null;
          try {
            told(await readIn(false));
          } finally {
            --readsOpen;
          }
        });
      }
      return readAsked;
    },
    // Whether a read asked for is not done yet, and the end of all steps
    // asked for so far.
    reading() { return readsOpen > 0; },
    settled() { return steps; },

    // The folder's files (hidden ones left out), by name.
    list() {
      return FS.readdir(kRoot)
        .filter(function (name) { return name[0] !== "."; })
        .map(function (name) { return { name: name, stat: FS.stat(kRoot + "/" + name) }; })
        .filter(function (entry) { return FS.isFile(entry.stat.mode); })
        .map(function (entry) { return { name: entry.name, size: entry.stat.size }; })
        .sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
    },
    exists(name) { return FS.analyzePath(kRoot + "/" + name).exists; },
    read(name) { return FS.readFile(kRoot + "/" + name); },
    // A file the program names, from its current folder.
    readPath(path) { return FS.readFile(path); },
    write(name, bytes) { FS.writeFile(kRoot + "/" + name, bytes); },
  };
  return folder;
})();
