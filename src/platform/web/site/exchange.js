// The side page's export and import: a sheet of the work folder out as
// bitpaint-export writes it (a PNG sheet, a GIF, the engines' JSON with its
// PNG, a C header), downloaded; a PNG or GIF picture in as bitpaint-import
// reads it, its sheet written into the work folder for Open. The program's
// own exporter and importer do the work (PageExchange.cpp), called with the
// same command line; the page adds what only a browser has: the browser's
// picture decoder for the importer, and its deflate for the PNGs.
"use strict";

const BitpaintExchange = (function () {
  const kOutFolder = "/tmp/bitpaint-export";
  const $ = (id) => document.getElementById(id);
  const said = $("exchange-said");
  // The pictures decoded for the importer, by the name it is given.
  const decodedPictures = new Map();
  let chosenByHand = false;

  function tell(text, failed) {
    said.textContent = text;
    said.classList.toggle("failed", !!failed);
  }

  function ready() { return typeof Module !== "undefined" && Module.calledRun && Module.workFolder; }

  // The set the editor has open, from the tab's title ("Bitpaint - NAME*").
  function currentSheet() {
    const found = /^Bitpaint - (.+?)(\*)?( - .*)?$/.exec(document.title);
    return found && found[1] !== "untitled" ? { name: found[1], unsaved: !!found[2] } : null;
  }

  function sheetNames() {
    return Module.workFolder.list().map((file) => file.name).filter((name) => /\.pcx$/i.test(name));
  }

  function showSheets() {
    if (!ready())
      return;
    const select = $("export-sheet");
    const names = sheetNames();
    const current = currentSheet();
    const wanted = chosenByHand && names.includes(select.value) ? select.value
      : current && names.includes(current.name) ? current.name : select.value;
    select.replaceChildren(...names.map((name) => new Option(name, name)));
    if (names.includes(wanted))
      select.value = wanted;
  }

  // --- Runs of the program's exporter and importer.
  function run(entry, args) {
    for (const arg of args) {
      if (arg.includes("\n"))
        return { code: 2, text: "a field holds a line break" };
    }
    // Called straight, not by ccall, which takes the program's own wait
    // for the next event for a call of its that went asynchronous.
    const text = args.join("\n");
    const size = Module.lengthBytesUTF8(text) + 1;
    const lines = Module._malloc(size);
    let answer = "";
    try {
      Module.stringToUTF8(text, lines, size);
      answer = Module.UTF8ToString(Module["_" + entry](lines));
    } finally {
      Module._free(lines);
    }
    const line = answer.indexOf("\n");
    return { code: Number(answer.slice(0, line)), text: answer.slice(line + 1).trim() };
  }

  function field(id) { return $(id).value.trim(); }
  // "--name value" for each field that is filled.
  function options(pairs) {
    const args = [];
    for (const [option, id] of pairs) {
      if (field(id) !== "")
        args.push(option, field(id));
    }
    return args;
  }

  // --- The browser's deflate for the exporter's PNGs, whose image data
  // comes uncompressed: the same pixels, in a file a fraction of the size.
  const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k)
        c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes)
      c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  async function through(stream, bytes) {
    const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
    return new Uint8Array(await out.arrayBuffer());
  }
  function chunks(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const found = [];
    for (let at = 8; at + 12 <= bytes.length;) {
      const length = view.getUint32(at);
      const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
      found.push({ type, data: bytes.subarray(at + 8, at + 8 + length) });
      at += 12 + length;
    }
    return found;
  }
  async function compressPng(bytes) {
    if (typeof CompressionStream !== "function" || typeof DecompressionStream !== "function")
      return bytes;
    const all = chunks(bytes);
    const data = all.filter((c) => c.type === "IDAT").map((c) => c.data);
    const raw = await through(new DecompressionStream("deflate"), new Blob(data));
    const packed = await through(new CompressionStream("deflate"), raw);
    const parts = [bytes.subarray(0, 8)];
    let placed = false;
    for (const c of all) {
      if (c.type === "IDAT" && placed)
        continue;
      const body = c.type === "IDAT" ? packed : c.data;
      placed = placed || c.type === "IDAT";
      const chunk = new Uint8Array(12 + body.length);
      const view = new DataView(chunk.buffer);
      view.setUint32(0, body.length);
      for (let i = 0; i < 4; ++i)
        chunk[4 + i] = c.type.charCodeAt(i);
      chunk.set(body, 8);
      view.setUint32(8 + body.length, crc32(chunk.subarray(4, 8 + body.length)));
      parts.push(chunk);
    }
    return new Uint8Array(await new Blob(parts).arrayBuffer());
  }

  const kTypes = { png: "image/png", gif: "image/gif", json: "application/json", h: "text/x-c" };
  function download(bytes, name) {
    BitpaintPage.download(new Blob([bytes], { type: kTypes[name.split(".").pop()] || "application/octet-stream" }), name);
  }

  function emptyOutFolder() {
    FS.mkdirTree(kOutFolder);
    for (const name of FS.readdir(kOutFolder)) {
      if (name !== "." && name !== "..")
        FS.unlink(kOutFolder + "/" + name);
    }
  }

  // What each button writes, as the exporter's options, named after the sheet.
  function outputsOf(kind, stem) {
    const at = (ext) => kOutFolder + "/" + stem + "." + ext;
    const grid = options([["--columns", "export-columns"], ["--spacing", "export-spacing"],
                          ["--margin", "export-margin"]]);
    const delay = [];
    if (field("export-delay") !== "") {
      const ms = Number(field("export-delay"));
      // Milliseconds here; the exporter takes microseconds (and refuses the rest).
      delay.push("--delay", Number.isFinite(ms) && ms >= 0 ? String(Math.round(ms * 1000)) : field("export-delay"));
    }
    switch (kind) {
    case "sheet": return ["--sheet", at("png"), ...grid];
    case "gif": return ["--gif", at("gif"), ...options([["--sequence", "export-sequence"]]), ...delay];
    case "json": return ["--sheet", at("png"), ...grid, "--json", at("json"), ...delay];
    case "c": return ["--c", at("h")];
    }
    return [];
  }

  const kStarting = "Bitpaint is still starting: try again in a moment.";

  async function exportAs(kind) {
    if (!ready()) {
      tell(kStarting, true);
      return;
    }
    const sheet = $("export-sheet").value;
    if (!sheet) {
      tell("The work folder holds no sheet (*.PCX) to export: save one first.", true);
      return;
    }
    const stem = sheet.replace(/\.[^.]*$/, "").toLowerCase() || "sheet";
    emptyOutFolder();
    const args = [sheet, ...options([["--size", "export-size"], ["--count", "export-count"]]),
                  ...outputsOf(kind, stem)];
    const result = run("bitpaint_export", args);
    if (result.code !== 0) {
      tell(result.text || "The export failed.", true);
      return;
    }
    // All read before the first wait, so that another export cannot come between.
    const names = FS.readdir(kOutFolder).filter((name) => name !== "." && name !== "..").sort();
    const files = names.map((name) => FS.readFile(kOutFolder + "/" + name));
    emptyOutFolder();
    for (const [i, name] of names.entries()) {
      let bytes = files[i];
      if (name.endsWith(".png")) {
        try {
          bytes = await compressPng(bytes);
        } catch (error) {
          console.warn("bitpaint: " + name + " goes uncompressed: " + error);
        }
      }
      download(bytes, name);
    }
    const current = currentSheet();
    const note = current && current.name === sheet && current.unsaved
      ? " (as last saved: the changes since are not in it; Ctrl+S saves them)" : "";
    tell("Exported " + sheet + note + ": " + names.join(", ") + (result.text ? "\n" + result.text : ""), false);
  }

  // --- Pictures decoded by the browser for the importer: colours from the
  // browser's decoder, as the file holds them (no colour management), and
  // for an indexed picture its colour map, read from the file here, from
  // which the importer finds each pixel's index.
  const kPngSignature = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];
  function kindOf(bytes) {
    if (kPngSignature.every((b, i) => bytes[i] === b))
      return "png";
    const head = String.fromCharCode(...bytes.subarray(0, 6));
    return head === "GIF87a" || head === "GIF89a" ? "gif" : null;
  }

  // The colour map of `entries` red, green and blue triples of `rgb` (at
  // least one entry), each with the alpha `alphaOf` gives its index.
  function colourMapOf(rgb, entries, alphaOf) {
    const map = new Uint8Array(Math.max(entries, 1) * 4);
    for (let i = 0; i < entries; ++i) {
      map.set(rgb.subarray(3 * i, 3 * i + 3), 4 * i);
      map[4 * i + 3] = alphaOf(i);
    }
    return map;
  }

  // An indexed PNG's PLTE with the alphas of its tRNS; null for another PNG.
  function pngColourMap(bytes) {
    const all = chunks(bytes);
    const header = all.find((c) => c.type === "IHDR");
    const palette = all.find((c) => c.type === "PLTE");
    if (!header || header.data[9] !== 3 || !palette)
      return null;
    const alpha = all.find((c) => c.type === "tRNS");
    const entries = Math.min(Math.floor(palette.data.length / 3), 256);
    return colourMapOf(palette.data, entries, (i) => (alpha && i < alpha.data.length ? alpha.data[i] : 255));
  }

  // A GIF's frames, and the colour map and transparent entry of the first.
  function gifFrames(bytes) {
    let at = 13;
    const tableOf = (flags) => (flags & 0x80 ? 3 * (2 << (flags & 7)) : 0);
    let global = bytes.subarray(at, at + tableOf(bytes[10]));
    at += global.length;
    let first = null;
    let transparent = -1;
    let frames = 0;
    const skipBlocks = () => {
      while (at < bytes.length && bytes[at] !== 0)
        at += bytes[at] + 1;
      ++at;
    };
    while (at < bytes.length && bytes[at] !== 0x3B) {
      if (bytes[at] === 0x21) {
        if (bytes[at + 1] === 0xF9 && frames === 0 && bytes[at + 3] & 1)
          transparent = bytes[at + 6];
        at += 2;
        skipBlocks();
      } else if (bytes[at] === 0x2C) {
        const flags = bytes[at + 9];
        const local = bytes.subarray(at + 10, at + 10 + tableOf(flags));
        if (frames === 0)
          first = local.length > 0 ? local : global;
        ++frames;
        at += 10 + local.length + 1;
        skipBlocks();
      } else {
        break;
      }
    }
    const map = first && first.length > 0
      ? colourMapOf(first, first.length / 3, (i) => (i === transparent ? 0 : 255)) : null;
    return { map, frames };
  }

  async function decode(bytes) {
    const kind = kindOf(bytes);
    if (!kind)
      return { problem: "not a PNG or GIF picture" };
    let colourMap = null;
    let frameCount = 1;
    if (kind === "png") {
      colourMap = pngColourMap(bytes);
    } else {
      const gif = gifFrames(bytes);
      colourMap = gif.map;
      frameCount = Math.max(gif.frames, 1);
    }
    let bitmap = null;
    try {
      bitmap = await createImageBitmap(new Blob([bytes], { type: "image/" + kind }),
                                       { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    } catch {
      return { problem: "a damaged " + kind.toUpperCase() + ": the browser cannot decode it" };
    }
    const canvas = document.createElement("canvas");
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    const rgba = new Uint8Array(context.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer);
    return { width: bitmap.width, height: bitmap.height, rgba, colourMap, frameCount };
  }

  async function importPicture(file) {
    if (!ready()) {
      tell(kStarting, true);
      return;
    }
    const size = field("import-size");
    if (size === "") {
      tell("Give the sprite size (as 24x24) before choosing the picture.", true);
      return;
    }
    const picture = file.name.replace(/[/\n]/g, "_");
    const sheet = field("import-sheet") !== "" ? field("import-sheet")
      : (picture.replace(/\.[^.]*$/, "") || "IMPORT").toUpperCase() + ".PCX";
    if (sheet.startsWith(".") || sheet.includes("/")) {
      tell("\"" + sheet + "\" cannot be a name in the work folder.", true);
      return;
    }
    await Module.workFolder.readAgain();
    if (Module.workFolder.exists(sheet) && !confirm("Replace " + sheet + " in the work folder?"))
      return;
    decodedPictures.set(picture, await decode(new Uint8Array(await file.arrayBuffer())));
    let result;
    try {
      result = run("bitpaint_import", [sheet, "--size", size, ...options([["--count", "import-count"]]),
                                       "--sheet", picture,
                                       ...options([["--columns", "import-columns"], ["--spacing", "import-spacing"],
                                                   ["--margin", "import-margin"]])]);
    } finally {
      decodedPictures.delete(picture);
    }
    tell(result.text || (result.code === 0 ? "Imported." : "The import failed."), result.code !== 0);
    if (result.code === 0) {
      await Module.workFolder.writeBack();
      BitpaintPage.filesChanged();
    }
  }

  for (const button of document.querySelectorAll("#exchange button[data-export]"))
    button.addEventListener("click", () => {
      exportAs(button.dataset.export).catch((error) => tell("The export failed: " + error, true));
    });
  $("export-sheet").addEventListener("change", () => { chosenByHand = true; });
  $("export-sheet").addEventListener("focus", showSheets);
  // The work folder's list shown again: its sheets here too.
  new MutationObserver(showSheets).observe($("files"), { childList: true });
  new MutationObserver(showSheets).observe(document.querySelector("title"), { childList: true });
  const picker = $("import-picture");
  picker.addEventListener("change", () => {
    const file = picker.files[0];
    if (file)
      importPicture(file).catch((error) => tell("The import failed: " + error, true))
        .finally(() => { picker.value = ""; });
  });

  return {
    // What the importer asks for by name (BrowserPictures.cpp).
    decoded(name) { return decodedPictures.get(name) || null; },
  };
})();
