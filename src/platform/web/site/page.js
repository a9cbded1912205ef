// The page around the program: the canvas, the queue of input events the web
// machine takes in, the work folder's list, uploads and downloads, the
// question before leaving with unsaved changes, and the service worker that
// keeps the site for visits without the network.
"use strict";

const BitpaintPage = (function () {
  const canvas = document.getElementById("picture");
  // The picture's drawing (picture.js): ?canvas=webgl or ?canvas=2d in the
  // address choose it, else WebGL where the graphics card runs it.
  const drawing = BitpaintPicture(canvas, new URLSearchParams(location.search).get("canvas"));
  const status = document.getElementById("status");
  const queue = [];
  let wake = null;
  let unsaved = false;
  let running = true;
  let encoded = null;

  // What the web machine knows of an event (WebMachine.cpp numbers them alike).
  const kind = { move: 1, down: 2, up: 3, keyDown: 4, keyUp: 5, blur: 6, leave: 7 };

  function modifiers(event) {
    const state = (name) => event.getModifierState && event.getModifierState(name);
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (state("AltGraph") ? 8 : 0) | (state("NumLock") ? 16 : 0) | (state("CapsLock") ? 32 : 0);
  }

  function push(event) {
    if (!running)
      return;
    if (event.kind === kind.move && queue.length > 0 && queue[queue.length - 1].kind === kind.move)
      queue[queue.length - 1] = event;
    else
      queue.push(event);
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  // --- The arrow as the canvas's cursor. While the pointer is over the
  // canvas the browser's cursor, given the program's arrow at the canvas's
  // scale, shows it: a move then puts nothing into the canvas and costs no
  // new frame. Elsewhere (a drag beyond the canvas, the pointer gone from
  // it) the program draws the arrow into the picture, as it does where the
  // cursor would be larger than browsers take (128 CSS pixels). A cursor
  // larger than 32 CSS pixels browsers show only where all of it lies inside
  // the tab (so that it cannot cover their own bars); elsewhere they show the
  // next one given, none: near the tab's bottom and right edges the program
  // draws the arrow too.
  const kLargestCursor = 128;
  const kCursorAnywhere = 32;
  let arrow = null;        // rows of 'X' outline, '.' fill, ' ' clear
  let arrowCursor = null;  // the CSS cursor, or null where the page cannot show one
  let arrowSize = null;    // its width and height in CSS pixels
  let arrowShown = false;

  function makeArrowCursor() {
    arrowCursor = null;
    const r = canvasBox();
    if (!arrow || r.width <= 0 || r.height <= 0)
      return;
    const ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
    // Display pixels to one pixel of the picture (the canvas is 320 x 200
    // whenever the pointer is drawn).
    const sx = (r.width / 320) * ratio;
    const sy = (r.height / 200) * ratio;
    const width = Math.round(arrow.width * sx);
    const height = Math.round(arrow.height * sy);
    if (width / ratio > kLargestCursor || height / ratio > kLargestCursor)
      return;
    const picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    const g = picture.getContext("2d");
    for (let y = 0; y < arrow.height; ++y) {
      for (let x = 0; x < arrow.width; ++x) {
        const c = arrow.rows[y * arrow.width + x];
        if (c === " ")
          continue;
        g.fillStyle = c === "X" ? "#000" : "#fff";
        const x0 = Math.round(x * sx);
        const y0 = Math.round(y * sy);
        g.fillRect(x0, y0, Math.round((x + 1) * sx) - x0, Math.round((y + 1) * sy) - y0);
      }
    }
    const url = picture.toDataURL("image/png");
    // The image at the display's own density, its tip at the pointer.
    const value = ratio === 1 ? `url(${url}) 0 0, none` : `image-set(url(${url}) ${ratio}x) 0 0, none`;
    if (window.CSS && CSS.supports && !CSS.supports("cursor", value))
      return;
    arrowCursor = value;
    arrowSize = { width: width / ratio, height: height / ratio };
  }

  // Whether the browser shows the arrow cursor with its tip at (x, y) of the tab.
  function cursorShowsAt(x, y) {
    if (arrowCursor === null)
      return false;
    if (arrowSize.width <= kCursorAnywhere && arrowSize.height <= kCursorAnywhere)
      return true;
    return x + arrowSize.width < window.innerWidth && y + arrowSize.height < window.innerHeight;
  }

  function showCursor() {
    canvas.style.cursor = arrowShown && arrowCursor ? arrowCursor : "none";
  }

  // Where the canvas is on the page, asked again only when the page's
  // layout may have moved it (not at every pointer event).
  let box = null;
  function canvasBox() {
    if (!box)
      box = canvas.getBoundingClientRect();
    return box;
  }
  for (const change of ["resize", "scroll", "fullscreenchange"])
    window.addEventListener(change, () => { box = null; }, { passive: true, capture: true });

  new ResizeObserver(() => {
    box = null;
    const could = arrowCursor !== null;
    makeArrowCursor();
    showCursor();
    // The program draws the arrow again until the next move says otherwise.
    if (could && arrowCursor === null)
      push({ kind: kind.leave });
  }).observe(canvas);

  // --- Pointer: mouse, pen and touch alike; a pen or a finger is the left button.
  function pointerEvent(type, event) {
    const r = canvasBox();
    const x = event.clientX - r.left;
    const y = event.clientY - r.top;
    const inside = x >= 0 && y >= 0 && x < r.width && y < r.height;
    const e = { kind: type, x: x, y: y, width: r.width, height: r.height, pixelRatio: window.devicePixelRatio,
                modifiers: modifiers(event), arrowCursor: inside && event.pointerType === "mouse" && cursorShowsAt(event.clientX, event.clientY) };
    if (type !== kind.move) {
      if (event.pointerType !== "mouse")
        e.button = 1;
      else if (event.button === 0)
        e.button = 1;
      else if (event.button === 2)
        e.button = 2;
      else
        return;
    }
    push(e);
  }
  canvas.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "mouse")
      useTouch();
    giveKeysBack();
    // A drag out of the canvas keeps reporting until the release.
    canvas.setPointerCapture(event.pointerId);
    pointerEvent(kind.down, event);
    event.preventDefault();
  });
  // The program takes all waiting events at once, so only a move's last
  // position counts (the moves a browser coalesced into one event, or a move
  // still waiting when the next comes, would be passed over).
  canvas.addEventListener("pointermove", (event) => pointerEvent(kind.move, event));
  canvas.addEventListener("pointerup", (event) => pointerEvent(kind.up, event));
  canvas.addEventListener("pointercancel", (event) => pointerEvent(kind.up, event));
  canvas.addEventListener("pointerleave", () => push({ kind: kind.leave }));
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

  // --- Keys: by position (code) and character (key). The browser's own use of
  // the keys the program takes (Alt+letter menus, Ctrl+R reload, Ctrl+F5,
  // Tab, the arrows and Space scrolling) is prevented; F11 and F12 and the
  // browser's zoom stay the browser's.
  function programKey(event) {
    if (event.metaKey || event.code === "F11" || event.code === "F12")
      return false;
    if (event.ctrlKey && !event.altKey && ["Equal", "Minus", "Digit0", "NumpadAdd", "NumpadSubtract"].includes(event.code))
      return false;
    const target = event.target;
    // The side page's own buttons take their keys.
    return !(target && target !== canvas && target.closest && target.closest("#side"));
  }
  // The character each key has without Shift and AltGr on the user's layout,
  // where the browser tells it (KeyboardEvent.key has them applied). Read
  // again at each press, so that a change of layout counts from the next one.
  let layout = null;
  function readLayout() {
    if (!navigator.keyboard || !navigator.keyboard.getLayoutMap)
      return;
    navigator.keyboard.getLayoutMap().then((map) => { layout = map; }, () => { layout = null; });
  }
  readLayout();
  function single(text) {
    const characters = Array.from(text || "");
    const c = characters.length === 1 ? characters[0].codePointAt(0) : 0;
    return c >= 0x20 && c !== 0x7f ? c : 0;
  }
  window.addEventListener("keydown", (event) => {
    if (!programKey(event))
      return;
    // What a device's own keyboard types into the text input comes as its
    // input (below), not as keys.
    if (event.target === typing && (event.isComposing || event.keyCode === 229 ||
                                    event.key === "Unidentified" || event.key === "Process"))
      return;
    event.preventDefault();
    readLayout();
    if ((event.code === "Enter" || event.code === "NumpadEnter") && event.altKey && !event.ctrlKey) {
      if (!event.repeat)
        toggleFullScreen();
      return;
    }
    // The character the key types, when it types exactly one.
    push({ kind: kind.keyDown, code: event.code, key: event.key, typed: single(event.key),
           mapped: layout && event.key !== "Dead" ? single(layout.get(event.code)) : 0,
           modifiers: modifiers(event), repeat: event.repeat });
  });
  window.addEventListener("keyup", (event) => {
    if (!programKey(event))
      return;
    event.preventDefault();
    push({ kind: kind.keyUp, code: event.code, key: event.key, modifiers: modifiers(event) });
  });
  window.addEventListener("blur", () => push({ kind: kind.blur }));

  // --- Touch: the keys a touch device lacks, below the picture, and while
  // an entry field of the program has the focus, a text input whose text
  // goes to the program as keys. Shown on a device whose main pointer is
  // coarse, and from the first touch on the canvas.
  const typing = document.getElementById("typing");
  let textEntry = false;
  let typed = [];

  function useTouch() {
    if (document.body.classList.contains("touch"))
      return;
    document.body.classList.add("touch");
    showTyping();
  }
  function typingShown() { return textEntry && document.body.classList.contains("touch"); }

  // The keys to the program: the focus to the canvas, or while the program
  // asks for text on a touch device to the text input (the device's
  // keyboard stays).
  function giveKeysBack() {
    (typingShown() ? typing : canvas).focus({ preventScroll: true });
  }

  // One press and release of the key at `code`, as the physical key gives them.
  function pressKey(code, key, typedCharacter, modifierBits) {
    push({ kind: kind.keyDown, code: code, key: key, typed: typedCharacter,
           mapped: code && layout ? single(layout.get(code)) : 0, modifiers: modifierBits, repeat: false });
    push({ kind: kind.keyUp, code: code, key: key, modifiers: 0 });
  }

  // A character from the text input: a letter, a digit and a few signs at
  // their keys' places (as a US keyboard has them), any other character as
  // the text of an on-screen keyboard's key.
  function typeCharacter(character) {
    const c = character.codePointAt(0);
    let code = "";
    let shift = 0;
    if (/^[a-z]$/i.test(character)) {
      code = "Key" + character.toUpperCase();
      shift = character === character.toUpperCase() ? 1 : 0;
    } else if (/^[0-9]$/.test(character)) {
      code = "Digit" + character;
    } else {
      code = { ".": "Period", " ": "Space", "-": "Minus", ",": "Comma", "/": "Slash" }[character] || "";
    }
    pressKey(code, character, c, shift);
  }

  // The text input's text is what was typed since the field took the
  // focus: what went from its end goes as Backspace, what came as keys.
  typing.addEventListener("input", () => {
    const now = Array.from(typing.value);
    let same = 0;
    while (same < typed.length && same < now.length && typed[same] === now[same])
      ++same;
    for (let i = typed.length; i > same; --i)
      pressKey("Backspace", "Backspace", 0, 0);
    for (const character of now.slice(same))
      typeCharacter(character);
    typed = now;
  });

  function showTyping() {
    const shown = typingShown();
    document.body.classList.toggle("typing", shown);
    if (shown) {
      typing.value = "";
      typed = [];
      typing.focus({ preventScroll: true });
    } else if (document.activeElement === typing) {
      canvas.focus({ preventScroll: true });
    }
  }

  for (const button of document.querySelectorAll("#touch-keys button")) {
    // Pressed at the touch, without taking the focus from the canvas or the
    // text input (the device's keyboard stays up).
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      // Ctrl+letter as the keyboard gives it, with the letter typed.
      const letter = button.dataset.key ? button.dataset.key.codePointAt(0) : 0;
      pressKey(button.dataset.code, button.dataset.key || button.dataset.code, letter,
               "ctrl" in button.dataset ? 2 : 0);
    });
    button.addEventListener("click", (event) => event.preventDefault());
  }
  if (window.matchMedia && matchMedia("(pointer: coarse)").matches)
    useTouch();

  function toggleFullScreen() {
    if (document.fullscreenElement)
      document.exitFullscreen();
    else
      document.getElementById("screen").requestFullscreen().catch(() => {});
  }

  // --- Leaving: the browser asks while the set has unsaved changes.
  window.addEventListener("beforeunload", (event) => {
    if (!unsaved || !running)
      return;
    event.preventDefault();
    event.returnValue = "";
  });

  // --- The work folder beside the canvas.
  function workFolder() { return Module.workFolder; }

  // A sheet's settings file is its whole name and this: listed on the
  // sheet's row, and downloaded with it.
  const kSettings = ".bitpaint";
  function fileLink(name, title, names) {
    const link = document.createElement("a");
    link.href = "#";
    link.textContent = name;
    link.title = title;
    link.addEventListener("click", (event) => {
      event.preventDefault();
      for (const each of names)
        download(new Blob([workFolder().read(each)], { type: "application/octet-stream" }), each);
    });
    return link;
  }
  function sizeOf(file) {
    const size = document.createElement("span");
    size.className = "size";
    size.textContent = file.size.toLocaleString("en") + " bytes";
    return size;
  }

  function showFiles() {
    const list = document.getElementById("files");
    list.replaceChildren();
    const files = workFolder().list();
    const byName = new Map(files.map((file) => [file.name, file]));
    for (const file of files) {
      if (file.name.endsWith(kSettings) && byName.has(file.name.slice(0, -kSettings.length)))
        continue;
      const item = document.createElement("li");
      const settings = byName.get(file.name + kSettings);
      if (settings) {
        item.append(fileLink(file.name, "Download " + file.name + " with its settings file " + settings.name,
                             [file.name, settings.name]), sizeOf(file));
        const line = document.createElement("div");
        line.className = "settings";
        line.append(fileLink(settings.name, "Download " + settings.name + " alone", [settings.name]), sizeOf(settings));
        item.append(line);
      } else {
        item.append(fileLink(file.name, "Download " + file.name, [file.name]), sizeOf(file));
      }
      list.append(item);
    }
  }

  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The largest file taken in: more than a sheet or a palette needs by far.
  const kLargestUpload = 16 * 1024 * 1024;
  // A settings file is small text whose first setting line is its header
  // (as the program writes it); the program checks the rest when it reads it.
  const kLargestSettings = 64 * 1024;
  function isSettings(bytes) {
    if (bytes.length > kLargestSettings || bytes.includes(0))
      return false;
    let text = "";
    try {
      text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch {
      return false;
    }
    for (const raw of text.split("\n")) {
      const line = raw.trim();
      if (line === "" || line[0] === "#" || line[0] === ";")
        continue;
      return /^\[\s*bitpaint\s*\]$/.test(line);
    }
    return false;
  }

  async function upload(files) {
    // What other tabs saved counts for the question before replacing.
    await workFolder().readAgain();
    let changed = false;
    for (const file of files) {
      const name = file.name;
      if (!name || name.startsWith(".") || name.includes("/")) {
        alert("\"" + name + "\" cannot be a name in the work folder.");
        continue;
      }
      if (file.size > kLargestUpload) {
        alert(name + " is larger than 16 MB, more than any sheet or palette: it was not added.");
        continue;
      }
      if (workFolder().exists(name) && !confirm("Replace " + name + " in the work folder?"))
        continue;
      try {
        const bytes = new Uint8Array(await file.arrayBuffer());
        if (name.endsWith(kSettings) && !isSettings(bytes)) {
          alert(name + " is not a settings file of a sheet: it was not added.");
          continue;
        }
        workFolder().write(name, bytes);
        changed = true;
      } catch (error) {
        alert(name + " could not be added: " + error);
      }
    }
    if (changed) {
      showFiles();
      await workFolder().writeBack();
    }
  }

  const picker = document.getElementById("upload");
  picker.addEventListener("change", () => {
    upload(Array.from(picker.files)).finally(() => { picker.value = ""; });
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", (event) => {
    if (!event.relatedTarget)
      document.body.classList.remove("dropping");
  });
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dropping");
    if (event.dataTransfer && event.dataTransfer.files.length > 0)
      upload(Array.from(event.dataTransfer.files));
  });
  document.getElementById("again").addEventListener("click", () => location.reload());

  // A pointer's click on a control of the side page (a file, a button, a
  // setting's box) gives the keys back to the program once the click is
  // done, unless it left the focus in a field that takes typing or a file
  // chooser. A click by keys (Enter, Space) leaves the focus where the keys
  // brought it.
  function takesTyping(element) {
    if (!element)
      return false;
    if (element.isContentEditable || element.tagName === "TEXTAREA" || element.tagName === "SELECT")
      return true;
    return element.tagName === "INPUT" &&
      !["checkbox", "radio", "button", "submit", "reset", "range", "color", "image"].includes(element.type);
  }
  document.getElementById("side").addEventListener("click", (event) => {
    const control = event.target.closest && event.target.closest("a, button, label, input, select, summary");
    if (!control || event.detail === 0 || takesTyping(control))
      return;
    setTimeout(() => {
      if (running && !takesTyping(document.activeElement))
        giveKeysBack();
    }, 0);
  });

  // --- Straight to the editor: ?skip-intro in the address, or the side
  // page's setting, kept in the browser for the site.
  const kSkipIntro = "bitpaint.skipIntro";
  const skipSetting = document.getElementById("skip-intro");
  function stored(name) {
    try {
      return localStorage.getItem(name);
    } catch {
      return null;
    }
  }
  skipSetting.checked = stored(kSkipIntro) === "1";
  skipSetting.addEventListener("change", () => {
    try {
      if (skipSetting.checked)
        localStorage.setItem(kSkipIntro, "1");
      else
        localStorage.removeItem(kSkipIntro);
    } catch {
      // A browser that keeps nothing for the site: the setting lasts for this page.
    }
  });
  const skippingIntro = new URLSearchParams(location.search).has("skip-intro") || skipSetting.checked;
  let editorStarted = false;
  const kGoOn = "Press a key or click the picture to go on.";

  // --- What the web machine calls (WebMachine.cpp).
  const page = {
    pictures: 0,
    firstPictureAt: null,

    takeEvent() { return queue.shift(); },

    awaitEvent(milliseconds) {
      if (queue.length > 0)
        return Promise.resolve();
      return new Promise((resolve) => {
        let timer = null;
        wake = () => {
          if (timer !== null)
            clearTimeout(timer);
          resolve();
        };
        // Whole milliseconds, rounded up: the browser would cut a fraction
        // off and wake the program early, only for it to rest again.
        if (milliseconds >= 0) {
          timer = setTimeout(() => {
            wake = null;
            resolve();
          }, Math.ceil(milliseconds));
        }
      });
    },

    drawingKind: drawing.kind,
    // The picture the canvas shows, as an ImageData.
    picturePixels() { return drawing.pixels(); },

    // A picture of red, green, blue, alpha pixels (the text console).
    putPicture(heap, pointer, width, height, x, y, w, h) {
      drawing.rgba(heap, pointer, width, height, x, y, w, h);
      page.pictureShown();
    },
    // Mode 13h: the screen's colour indices at `screen` in the heap, the
    // colour table's ARGB pixels at `lookup` when they changed (else 0),
    // the parts that changed (x, y, width, height each; every pixel whose
    // colour changed among them), the arrow's tip.
    putIndexed(heap, screen, lookup, parts, pointerX, pointerY) {
      const colours = lookup ? new Uint32Array(heap.buffer, lookup, 256) : null;
      drawing.indexed(heap, screen, colours, parts, pointerX, pointerY);
      page.pictureShown();
    },
    pictureShown() {
      if (page.pictures++ === 0) {
        page.firstPictureAt = performance.now();
        // The start-up waits for a key or a click.
        status.textContent = skippingIntro || editorStarted ? "" : kGoOn;
      }
    },

    // The browser's PNG encoder, for the program's pictures.
    encodePng(heap, pointer, width, height) {
      const picture = document.createElement("canvas");
      picture.width = width;
      picture.height = height;
      const pixels = new Uint8ClampedArray(heap.buffer, pointer, width * height * 4).slice();
      picture.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
      const url = picture.toDataURL("image/png");
      const prefix = "data:image/png;base64,";
      if (!url.startsWith(prefix)) {
        encoded = null;
        return 0;
      }
      const text = atob(url.slice(prefix.length));
      encoded = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i)
        encoded[i] = text.charCodeAt(i);
      return encoded.length;
    },
    takePng(heap, into) {
      heap.set(encoded, into);
      encoded = null;
    },

    // A file of the work folder (a path the program gave) as a download.
    downloadFile(path) {
      const name = path.split("/").pop();
      const bytes = workFolder().readPath(path);
      download(new Blob([bytes], { type: name.toLowerCase().endsWith(".png") ? "image/png" : "application/octet-stream" }), name);
    },

    // The work folder's list changed: by this tab's writes, or other tabs'.
    filesChanged() { showFiles(); },

    // A file the page made (the side page's exports) as a download.
    download(blob, name) { download(blob, name); },

    setArrow(rows, width, height) {
      arrow = { rows: rows, width: width, height: height };
      drawing.setArrow(rows, width, height);
      makeArrowCursor();
    },
    showArrowCursor(shown) {
      arrowShown = shown;
      showCursor();
    },

    skipIntro() { return skippingIntro; },

    // The editor sets the first title as it starts: the start-up is over.
    setTitle(title) {
      document.title = title;
      if (!editorStarted) {
        editorStarted = true;
        if (status.textContent === kGoOn)
          status.textContent = "";
      }
    },

    setUnsaved(flag) { unsaved = flag; },

    // An entry field of the program took the focus (true) or the form holding it went (false).
    setTextEntry(active) {
      textEntry = active;
      showTyping();
    },
    hasUnsaved() { return unsaved; },

    writeOutput(text) { console.log(text); },

    storageFailed(error) {
      console.error("bitpaint: the browser's storage failed: " + error);
      status.textContent = "This browser does not keep the work folder: files last only until the page is left.";
    },

    programEnded(code) {
      running = false;
      unsaved = false;
      queue.length = 0;
      textEntry = false;
      showTyping();
      document.getElementById("ended").hidden = false;
      document.getElementById("again").focus();
      console.log("bitpaint: ended with exit code " + code);
    },
  };

  // --- Offline: the service worker keeps the site (service-worker.js). A
  // new build's worker waiting to take over does before the program starts
  // when this is the site's only tab, and the page loads again under it;
  // else the side page says when the new build comes. The program never
  // starts while a new worker may take over, so its files are one build's.
  const workers = window.isSecureContext ? navigator.serviceWorker : undefined;
  const updateReady = document.getElementById("update");
  // How long a worker may take to answer, and to take over once it said it would.
  const kAnswerWait = 10000;
  const kTakeOverWait = 30000;

  function loadProgram() {
    const script = document.createElement("script");
    script.src = "bitpaint.js";
    script.async = true;
    document.body.append(script);
  }

  // Whether the waiting worker `worker` takes over.
  function askToTakeOver(worker) {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data === true);
      setTimeout(() => resolve(false), kAnswerWait);
      worker.postMessage("take over", [channel.port2]);
    });
  }

  async function startProgram() {
    try {
      const registration = workers && workers.controller ? await workers.getRegistration() : null;
      if (registration && registration.waiting) {
        let asked = true;
        workers.addEventListener("controllerchange", () => {
          if (asked)
            location.reload();
        });
        if (await askToTakeOver(registration.waiting)) {
          status.textContent = "Starting the new version of Bitpaint…";
          // Asked again after a reload, if the take-over does not come.
          setTimeout(() => location.reload(), kTakeOverWait);
          return;
        }
        asked = false;
        updateReady.hidden = false;
      }
    } catch (error) {
      console.warn("bitpaint: the service worker did not answer: " + error);
    }
    loadProgram();
  }

  // Once the program has its files: the worker registered, a new build
  // looked for (without the network, at the next visit), and the side page's
  // word when a new build's worker is ready while this tab runs the old one.
  function keepOffline() {
    if (!workers)
      return;
    workers.register("service-worker.js").then((registration) => {
      const ready = () => {
        if (registration.waiting && workers.controller)
          updateReady.hidden = false;
      };
      registration.addEventListener("updatefound", () => {
        const installing = registration.installing;
        if (installing)
          installing.addEventListener("statechange", ready);
      });
      ready();
      registration.update().catch(() => {});
    }, (error) => console.warn("bitpaint: the site is not kept for visits without the network: " + error));
  }

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => {
      showFiles();
      keepOffline();
    },
    onAbort: (what) => {
      running = false;
      status.textContent = "Bitpaint stopped with an error: " + what;
    },
  };
  canvas.focus();
  startProgram();
  return page;
})();
