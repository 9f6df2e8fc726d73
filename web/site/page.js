// rasterkit site page: sets up the page of one program and fits its canvas to the window.
//
// The page's script after the canvas has already started the program (its context, Module
// and PROGRAM.js). rasterkitStart(program, terminalRows) then sends the program's standard
// output to the terminal panel (id "terminal", when terminalRows is given; otherwise it is
// dropped, as the program prints nothing), the lines printed until then first, fits the
// canvas to the window, sets up touch and mouse input (pointer.js) and gives the canvas the
// keyboard focus.
//
// Fitting: the canvas keeps its size in pixels (the program's window) and is shown scaled,
// with its aspect ratio, crisp (image-rendering: pixelated): at the largest whole-number scale
// at which it fits below the page's heading, or at the largest scale that fits where not even
// one does. The page's side part (instructions and panel; class "about") stands beside the
// canvas where that leaves the scale as large as below it, and the buttons (class "controls")
// below the canvas or beside it, whichever gives the larger scale; so at 390 x 844 and at
// 1280 x 720 CSS pixels the canvas and its buttons are inside the window without scrolling.
// The layout is chosen again whenever the window's size changes.
"use strict";

function rasterkitFit(canvas) {
  var program = document.querySelector(".program");
  var stage = document.querySelector(".stage");
  var about = document.querySelector(".about");
  var controls = document.querySelector(".controls");
  var margin = 8;  // the page's margin below the canvas, as site.css gives the body
  var layouts = [];
  ["beside", "below"].forEach(function (place) {
    (controls ? ["below", "beside"] : ["none"]).forEach(function (buttons) {
      layouts.push({about: place, controls: buttons});
    });
  });

  function scale(width, height) {
    var fit = Math.min(width / canvas.width, height / canvas.height);
    return fit >= 1 ? Math.floor(fit) : fit;
  }
  function apply(layout) {
    program.dataset.about = layout.about;
    stage.dataset.controls = layout.controls;
  }
  // The scale at which the canvas fits in this layout, from the sizes of everything else.
  function measure(layout) {
    apply(layout);
    var box = document.documentElement;
    var gap = parseFloat(getComputedStyle(program).columnGap) || 0;
    var stageGap = parseFloat(getComputedStyle(stage).columnGap) || 0;
    var width = box.clientWidth - 2 * margin;
    var height = box.clientHeight - (stage.getBoundingClientRect().top + window.scrollY) - margin;
    if (layout.about === "beside") width -= gap + parseFloat(getComputedStyle(about).minWidth);
    if (layout.controls === "below") height -= controls.offsetHeight + stageGap;
    if (layout.controls === "beside") width -= controls.offsetWidth + stageGap;
    return scale(Math.max(width, 1), Math.max(height, 1));
  }
  function fit() {
    var best = null, bestScale = 0;
    layouts.forEach(function (layout) {
      var s = measure(layout);
      if (s > bestScale) {
        best = layout;
        bestScale = s;
      }
    });
    apply(best);
    var width = canvas.width * bestScale, height = canvas.height * bestScale;
    // Emscripten's GLUT removes the canvas's own width and height styles at start-up: the
    // shown size goes through properties that site.css reads.
    canvas.style.setProperty("--shown-width", width + "px");
    canvas.style.setProperty("--shown-height", height + "px");
    document.documentElement.style.setProperty("--stage-height", stage.offsetHeight + "px");
  }
  fit();
  window.addEventListener("resize", fit);
}

function rasterkitStart(program, terminalRows) {
  var canvas = document.getElementById("canvas");
  var print = terminalRows
    ? rasterkitTerminal(document.getElementById("terminal"), terminalRows)
    : function () {};
  window.rasterkitPrint = print;
  (window.rasterkitEarlyLines || []).forEach(print);
  rasterkitFit(canvas);
  rasterkitPointer(canvas);
  canvas.focus();
}
