// The picture in the canvas. In mode 13h the web machine hands over the
// screen's colour indices and, when they changed, the colour table's pixels:
// with WebGL 2 on a graphics card the indices are a texture updated only
// where they changed and the colour table a 256 x 1 texture, looked up by the
// card, so that a change of colours alone (colour cycling, fades) sends 1 KB;
// elsewhere (WebGL emulated by the processor costs more than a 2D canvas) a
// 2D canvas gets the pixels looked up here, only the changed parts. The text console's picture comes as red, green, blue, alpha pixels.
// Either way the canvas holds the picture pixel for pixel (pixels() reads
// it back), and the mouse driver's arrow is drawn over it where the program
// asks.
"use strict";

const BitpaintPicture = (function () {
  const kWidth = 320;
  const kHeight = 200;

  // The arrow's pixels, row after row: 0 clear, 1 outline (black), 2 fill (white).
  function arrowShape(rows, width, height) {
    const shape = new Uint8Array(width * height);
    for (let i = 0; i < shape.length; ++i)
      shape[i] = rows[i] === "X" ? 1 : rows[i] === "." ? 2 : 0;
    return { shape, width, height };
  }

  // The colour table's ARGB pixels (as the machine keeps them) as the
  // canvas's red, green, blue, alpha bytes read as one little-endian number.
  function canvasPixels(argb) {
    const out = new Uint32Array(argb.length);
    for (let i = 0; i < argb.length; ++i) {
      const c = argb[i];
      out[i] = ((c & 0xff00ff00) | ((c >>> 16) & 0xff) | ((c & 0xff) << 16)) >>> 0;
    }
    return out;
  }

  const kVertexShader = `#version 300 es
    // One triangle over the whole canvas.
    void main() {
      gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0);
    }`;
  // The picture's row 0 is the canvas's top, the drawing buffer's last row.
  const kIndexedShader = `#version 300 es
    precision highp float;
    precision highp int;
    precision highp usampler2D;
    uniform usampler2D indices;
    uniform sampler2D colours;
    uniform usampler2D arrow;
    uniform ivec2 tip;
    uniform int height;
    out vec4 colour;
    void main() {
      ivec2 p = ivec2(int(gl_FragCoord.x), height - 1 - int(gl_FragCoord.y));
      ivec2 a = p - tip;
      ivec2 size = textureSize(arrow, 0);
      if (a.x >= 0 && a.y >= 0 && a.x < size.x && a.y < size.y) {
        uint shape = texelFetch(arrow, a, 0).r;
        if (shape != 0u) {
          colour = shape == 1u ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0);
          return;
        }
      }
      colour = texelFetch(colours, ivec2(int(texelFetch(indices, p, 0).r), 0), 0);
    }`;
  const kDirectShader = `#version 300 es
    precision highp float;
    precision highp int;
    uniform sampler2D pixels;
    uniform int height;
    out vec4 colour;
    void main() {
      colour = texelFetch(pixels, ivec2(int(gl_FragCoord.x), height - 1 - int(gl_FragCoord.y)), 0);
    }`;

  // Whether the browser's WebGL 2 runs on a graphics card, asked of a canvas
  // of its own (the picture's canvas keeps the first kind of drawing it is
  // given): not where the processor emulates it (as a browser without a
  // card's driver does), which costs more than a 2D canvas.
  function cardRunsWebgl() {
    const gl = document.createElement("canvas").getContext("webgl2", { failIfMajorPerformanceCaveat: true });
    if (!gl)
      return false;
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const renderer = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    const lose = gl.getExtension("WEBGL_lose_context");
    if (lose)
      lose.loseContext();
    return !/swiftshader|llvmpipe|softpipe|software|basic render/i.test(renderer);
  }

  // The WebGL 2 drawing, or null where the browser has none.
  function webgl(canvas) {
    const gl = canvas.getContext("webgl2", { alpha: false, antialias: false, depth: false, stencil: false,
                                              preserveDrawingBuffer: true, powerPreference: "low-power" });
    if (!gl)
      return null;
    let arrow = null;
    let objects = null;
    let lookup = new Uint32Array(256);
    let lastIndexed = null;  // the heap and the screen's place in it, for a lost context

    function compile(vertex, fragment) {
      const program = gl.createProgram();
      for (const [type, text] of [[gl.VERTEX_SHADER, vertex], [gl.FRAGMENT_SHADER, fragment]]) {
        const shader = gl.createShader(type);
        gl.shaderSource(shader, text);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
      }
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS))
        throw new Error("the picture's shader: " + gl.getProgramInfoLog(program));
      return program;
    }
    function texture(unit, format, type, internal, width, height) {
      const t = gl.createTexture();
      gl.activeTexture(gl.TEXTURE0 + unit);
      gl.bindTexture(gl.TEXTURE_2D, t);
      for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER])
        gl.texParameteri(gl.TEXTURE_2D, p, gl.NEAREST);
      for (const p of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T])
        gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE);
      gl.texStorage2D(gl.TEXTURE_2D, 1, internal, width, height);
      return t;
    }
    function uniforms(program, names) {
      const u = {};
      for (const name of names)
        u[name] = gl.getUniformLocation(program, name);
      return u;
    }
    function arrowTexture() {
      const shape = arrow || { shape: new Uint8Array(1), width: 1, height: 1 };
      gl.activeTexture(gl.TEXTURE2);
      if (objects.arrow)
        gl.deleteTexture(objects.arrow);
      objects.arrow = texture(2, gl.RED_INTEGER, gl.UNSIGNED_BYTE, gl.R8UI, shape.width, shape.height);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, shape.width, shape.height, gl.RED_INTEGER, gl.UNSIGNED_BYTE, shape.shape);
    }
    function setUp() {
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      objects = {};
      objects.indexed = compile(kVertexShader, kIndexedShader);
      objects.direct = compile(kVertexShader, kDirectShader);
      objects.indices = texture(0, gl.RED_INTEGER, gl.UNSIGNED_BYTE, gl.R8UI, kWidth, kHeight);
      objects.colours = texture(1, gl.RGBA, gl.UNSIGNED_BYTE, gl.RGBA8, 256, 1);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(lookup.buffer));
      objects.pixels = null;
      objects.pixelsSize = null;
      arrowTexture();
      objects.indexedUniforms = uniforms(objects.indexed, ["indices", "colours", "arrow", "tip", "height"]);
      objects.directUniforms = uniforms(objects.direct, ["pixels", "height"]);
      gl.useProgram(objects.indexed);
      gl.uniform1i(objects.indexedUniforms.indices, 0);
      gl.uniform1i(objects.indexedUniforms.colours, 1);
      gl.uniform1i(objects.indexedUniforms.arrow, 2);
      gl.useProgram(objects.direct);
      gl.uniform1i(objects.directUniforms.pixels, 3);
      gl.bindVertexArray(gl.createVertexArray());
    }
    setUp();

    function size(width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      gl.viewport(0, 0, width, height);
    }

    // A lost context (the graphics card reset) comes back with nothing in
    // it: everything is made again and the last screen shown whole.
    canvas.addEventListener("webglcontextlost", (event) => event.preventDefault());
    canvas.addEventListener("webglcontextrestored", () => {
      setUp();
      if (lastIndexed)
        drawing.indexed(lastIndexed.heap, lastIndexed.screen, null, [0, 0, kWidth, kHeight], -1, -1);
    });

    const drawing = {
      kind: "webgl",
      // The drawing buffer's rows come bottom up.
      pixels() {
        const width = canvas.width;
        const height = canvas.height;
        const bottomUp = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, bottomUp);
        const image = new ImageData(width, height);
        for (let y = 0; y < height; ++y)
          image.data.set(bottomUp.subarray((height - 1 - y) * width * 4, (height - y) * width * 4), y * width * 4);
        return image;
      },
      setArrow(rows, width, height) {
        arrow = arrowShape(rows, width, height);
        arrowTexture();
      },
      indexed(heap, screen, colours, parts, pointerX, pointerY) {
        if (gl.isContextLost())
          return;
        lastIndexed = { heap, screen };
        size(kWidth, kHeight);
        gl.activeTexture(gl.TEXTURE0);
        gl.bindTexture(gl.TEXTURE_2D, objects.indices);
        gl.pixelStorei(gl.UNPACK_ROW_LENGTH, kWidth);
        for (let i = 0; i + 3 < parts.length; i += 4) {
          const [x, y, w, h] = [parts[i], parts[i + 1], parts[i + 2], parts[i + 3]];
          if (w > 0 && h > 0)
            gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, w, h, gl.RED_INTEGER, gl.UNSIGNED_BYTE, heap,
                             screen + y * kWidth + x);
        }
        gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 0);
        if (colours) {
          lookup = canvasPixels(colours);
          gl.activeTexture(gl.TEXTURE1);
          gl.bindTexture(gl.TEXTURE_2D, objects.colours);
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(lookup.buffer));
        }
        // New colours that no pixel shows change nothing in the picture.
        if (parts.length === 0)
          return;
        gl.useProgram(objects.indexed);
        gl.uniform2i(objects.indexedUniforms.tip, pointerX < 0 ? -10000 : pointerX, pointerY);
        gl.uniform1i(objects.indexedUniforms.height, kHeight);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
      },
      rgba(heap, pointer, width, height) {
        if (gl.isContextLost())
          return;
        lastIndexed = null;
        size(width, height);
        gl.activeTexture(gl.TEXTURE3);
        if (!objects.pixels || objects.pixelsSize !== width + "x" + height) {
          if (objects.pixels)
            gl.deleteTexture(objects.pixels);
          objects.pixels = texture(3, gl.RGBA, gl.UNSIGNED_BYTE, gl.RGBA8, width, height);
          objects.pixelsSize = width + "x" + height;
        }
        gl.bindTexture(gl.TEXTURE_2D, objects.pixels);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, heap, pointer);
        gl.useProgram(objects.direct);
        gl.uniform1i(objects.directUniforms.height, height);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
      },
    };
    return drawing;
  }

  // The 2D canvas drawing: the indices looked up here into the canvas's
  // pixels, and only the changed parts put into the canvas. The canvas's
  // drawing is handed to an OffscreenCanvas where the browser has them: its
  // pictures then go to the compositor as they are drawn, without the
  // page's painting at every one.
  function plain(element) {
    const canvas = element.transferControlToOffscreen ? element.transferControlToOffscreen() : element;
    const context = canvas.getContext("2d", { alpha: false, willReadFrequently: false });
    let arrow = null;
    let lookup = new Uint32Array(256);
    let image = null;   // the canvas's 320 x 200 pixels (ImageData), kept between pictures
    let pixels = null;  // the same as 32-bit numbers
    let view = null;    // the program's RGBA pixels as an ImageData, made again when its memory moves

    function size(width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
    }

    return {
      kind: "2d",
      pixels() { return context.getImageData(0, 0, canvas.width, canvas.height); },
      setArrow(rows, width, height) { arrow = arrowShape(rows, width, height); },
      indexed(heap, screen, colours, parts, pointerX, pointerY) {
        size(kWidth, kHeight);
        if (!image) {
          image = new ImageData(kWidth, kHeight);
          pixels = new Uint32Array(image.data.buffer);
        }
        if (colours)
          lookup = canvasPixels(colours);
        for (let i = 0; i + 3 < parts.length; i += 4) {
          const [x, y, w, h] = [parts[i], parts[i + 1], parts[i + 2], parts[i + 3]];
          for (let row = y; row < y + h; ++row) {
            const at = row * kWidth;
            for (let column = at + x, end = at + x + w; column < end; ++column)
              pixels[column] = lookup[heap[screen + column]];
          }
        }
        if (pointerX >= 0 && arrow) {
          for (let r = 0; r < arrow.height && pointerY + r < kHeight; ++r) {
            for (let c = 0; c < arrow.width && pointerX + c < kWidth; ++c) {
              const s = arrow.shape[r * arrow.width + c];
              if (s !== 0)
                pixels[(pointerY + r) * kWidth + pointerX + c] = s === 1 ? 0xff000000 : 0xffffffff;
            }
          }
        }
        for (let i = 0; i + 3 < parts.length; i += 4)
          context.putImageData(image, 0, 0, parts[i], parts[i + 1], parts[i + 2], parts[i + 3]);
      },
      rgba(heap, pointer, width, height, x, y, w, h) {
        size(width, height);
        if (!view || view.data.buffer !== heap.buffer || view.pointer !== pointer || view.width !== width) {
          view = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height);
          view.pointer = pointer;
        }
        image = null;
        context.putImageData(view, 0, 0, x, y, w, h);
      },
    };
  }

  // The drawing for `canvas`: `choice` "2d" or "webgl" (WebGL 2 even where
  // the processor emulates it), else WebGL 2 where the graphics card runs it.
  return function drawingFor(canvas, choice) {
    if (choice === "webgl" || (choice !== "2d" && cardRunsWebgl())) {
      try {
        const drawing = webgl(canvas);
        if (drawing)
          return drawing;
      } catch (error) {
        console.warn("bitpaint: WebGL cannot draw the picture (" + error.message + "): a 2D canvas does");
      }
    }
    return plain(canvas);
  };
})();
