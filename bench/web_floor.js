// The floor page's frame: clear, then one full-canvas quad of a 1024 x 1024 texture.
"use strict";
(() => {
  const canvas = document.getElementById("show");
  const gl = canvas.getContext("webgl", {alpha: false, depth: true, stencil: false,
                                         antialias: false, premultipliedAlpha: false,
                                         preserveDrawingBuffer: true});
  if (!gl) {
    document.body.dataset.state = "no-webgl";
    return;
  }
  const compile = (type, source) => {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    return shader;
  };
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER,
    "attribute vec2 corner; varying vec2 texCoord;" +
    "void main() { texCoord = corner * 0.5 + 0.5; gl_Position = vec4(corner, 0.0, 1.0); }"));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
    "precision mediump float; uniform sampler2D picture; varying vec2 texCoord;" +
    "void main() { gl_FragColor = texture2D(picture, texCoord); }"));
  gl.bindAttribLocation(program, 0, "corner");
  gl.linkProgram(program);
  gl.useProgram(program);

  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);

  // A picture with detail everywhere, so that no texel is like its neighbours.
  const side = 1024;
  const texels = new Uint8Array(side * side * 4);
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) {
      const i = 4 * (y * side + x);
      texels[i] = (x * 7 + y * 3) & 255;
      texels[i + 1] = (x ^ y) & 255;
      texels[i + 2] = (x * y) >> 4 & 255;
      texels[i + 3] = 255;
    }
  }
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, side, side, 0, gl.RGBA, gl.UNSIGNED_BYTE, texels);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.clearColor(0, 0, 0, 1);

  const frame = () => {
    const width = Math.round(canvas.clientWidth * devicePixelRatio);
    const height = Math.round(canvas.clientHeight * devicePixelRatio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      gl.viewport(0, 0, width, height);
    }
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    requestAnimationFrame(frame);
  };
  document.body.dataset.state = "running";
  requestAnimationFrame(frame);
})();
