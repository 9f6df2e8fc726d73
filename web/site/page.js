// rasterkit site page: starts one program on its page.
//
// rasterkitStart(program, terminalRows) hands the program's canvas (id "canvas") to
// Emscripten's GLUT, sends standard output to the terminal panel (id "terminal", when
// terminalRows is given; otherwise it is dropped, as the program prints nothing), gives the
// canvas the keyboard focus and loads PROGRAM.js.
"use strict";

function rasterkitStart(program, terminalRows) {
  var canvas = document.getElementById("canvas");
  var terminal = document.getElementById("terminal");
  window.Module = {
    canvas: canvas,
    print: terminalRows ? rasterkitTerminal(terminal, terminalRows) : function () {},
  };
  canvas.focus();
  var script = document.createElement("script");
  script.src = program + ".js";
  document.body.appendChild(script);
}
