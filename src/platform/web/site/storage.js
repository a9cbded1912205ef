// Part of bitpaint.js: the work folder in the browser's storage. It is
// mounted and read in before the program starts, and written back when the
// page asks (after every save).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/work");
  FS.mount(IDBFS, {}, "/work");
  addRunDependency("work-folder");
  FS.syncfs(true, function (error) {
    if (error)
      BitpaintPage.storageFailed(error);
    removeRunDependency("work-folder");
  });
});

Module.workFolder = {
  // Writes the folder back to the browser's storage.
  sync: function () {
    return new Promise(function (resolve) {
      FS.syncfs(false, function (error) {
        if (error)
          BitpaintPage.storageFailed(error);
        resolve();
      });
    });
  },
  // The folder's files (hidden ones left out), by name.
  list: function () {
    return FS.readdir("/work")
      .filter(function (name) { return name[0] !== "."; })
      .map(function (name) { return { name: name, stat: FS.stat("/work/" + name) }; })
      .filter(function (entry) { return FS.isFile(entry.stat.mode); })
      .map(function (entry) { return { name: entry.name, size: entry.stat.size }; })
      .sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
  },
  exists: function (name) { return FS.analyzePath("/work/" + name).exists; },
  read: function (name) { return FS.readFile("/work/" + name); },
  // A file the program names, from its current folder.
  readPath: function (path) { return FS.readFile(path); },
  write: function (name, bytes) { FS.writeFile("/work/" + name, bytes); },
};
