// rasterkit site page: sets up the page of one program and fits its canvas to the window.
//
// Written into the page after its main part (with terminal.js and pointer.js), after the
// canvas's own script has started the program (its context, its touch guard, Module and
// PROGRAM.js). rasterkitFit(canvas) runs there at once, before the page is first shown (the
// page's head holds its first rendering until then), so that the canvas's layout never moves
// once shown. rasterkitStart(terminalRows) then sends the program's standard output
// to the terminal panel (id "terminal", when terminalRows is given; otherwise it is dropped, as
// the program prints nothing), the lines printed until then first, sets up touch and mouse
// input (pointer.js) and gives the canvas the keyboard focus.
//
// Fitting: the canvas keeps its size in pixels (the program's window) and is shown scaled,
// with its aspect ratio, crisp (image-rendering: pixelated): at the largest whole-number scale
// at which it fits below the page's heading, or at the largest scale that fits where not even
// one does. The page's side part (instructions and panel; class "about") stands beside the
// canvas where that leaves the scale as large as below it, and the buttons (class "controls")
// below the canvas or beside it, whichever gives the larger scale; so at 390 x 844 and at
// 1280 x 720 CSS pixels the canvas and its buttons are inside the window without scrolling.
// The sizes every layout needs are read in one layout of the page, and the layout is chosen
// again whenever the window's size changes.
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
  function shown(width, height) {
    // Emscripten's GLUT removes the canvas's own width and height styles at start-up: the
    // shown size goes through properties that site.css reads.
    canvas.style.setProperty("--shown-width", width + "px");
    canvas.style.setProperty("--shown-height", height + "px");
  }
  // The sizes that every layout is computed from, read in one layout of the page: the canvas
  // takes no room and everything stands below it, so that nothing is wider than the window.
  // The side part's least width is read beside the canvas first (a style, not a layout).
  function measure() {
    apply({about: "beside", controls: "below"});
    var sizes = {aboutWidth: parseFloat(getComputedStyle(about).minWidth)};
    apply({about: "below", controls: "below"});
    shown(0, 0);
    var box = document.documentElement;
    sizes.gap = parseFloat(getComputedStyle(program).columnGap) || 0;
    sizes.stageGap = parseFloat(getComputedStyle(stage).columnGap) || 0;
    sizes.width = box.clientWidth - 2 * margin;
    sizes.height = box.clientHeight - (stage.getBoundingClientRect().top + window.scrollY) -
                   margin;
    if (controls) {
      // The buttons in a row (as measured), and in a column: as wide as the widest, one
      // below the other, each as high as in the row.
      var buttonsGap = parseFloat(getComputedStyle(controls).columnGap) || 0;
      var buttons = Array.prototype.map.call(controls.children, function (button) {
        return button.getBoundingClientRect();
      });
      sizes.rowHeight = controls.offsetHeight;
      sizes.columnWidth = Math.max.apply(null, buttons.map(function (b) { return b.width; }));
      sizes.columnHeight = buttons.reduce(function (sum, b) { return sum + b.height; }, 0) +
                           buttonsGap * Math.max(buttons.length - 1, 0);
    }
    return sizes;
  }
  // The scale at which the canvas fits in this layout.
  function fitted(sizes, layout) {
    var width = sizes.width, height = sizes.height;
    if (layout.about === "beside") width -= sizes.gap + sizes.aboutWidth;
    if (layout.controls === "below") height -= sizes.rowHeight + sizes.stageGap;
    if (layout.controls === "beside") width -= sizes.columnWidth + sizes.stageGap;
    return scale(Math.max(width, 1), Math.max(height, 1));
  }
  function fit() {
    var sizes = measure();
    var best = null, bestScale = 0;
    layouts.forEach(function (layout) {
      var s = fitted(sizes, layout);
      if (s > bestScale) {
        best = layout;
        bestScale = s;
      }
    });
    apply(best);
    var width = canvas.width * bestScale, height = canvas.height * bestScale;
    shown(width, height);
    // The side part beside the canvas is no higher than the stage: the canvas, and the
    // buttons below it or beside it.
    var stageHeight = height;
    if (best.controls === "below") stageHeight += sizes.stageGap + sizes.rowHeight;
    if (best.controls === "beside") stageHeight = Math.max(height, sizes.columnHeight);
    document.documentElement.style.setProperty("--stage-height", stageHeight + "px");
  }
  fit();
  window.addEventListener("resize", fit);
}

function rasterkitStart(terminalRows) {
  var canvas = document.getElementById("canvas");
  var print = terminalRows
    ? rasterkitTerminal(document.getElementById("terminal"), terminalRows)
    : function () {};
  window.rasterkitPrint = print;
  (window.rasterkitEarlyLines || []).forEach(print);
  rasterkitPointer(canvas);
  canvas.focus();
}
