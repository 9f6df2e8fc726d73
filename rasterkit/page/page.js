// rasterkit site page: sets up the page of one program and fits its canvas to the window.
//
// Written into the page after its main part, with terminal.js and pointer.js, after the
// canvas's own script (program.html.in) has started the program.
"use strict";

// The canvas keeps its size in pixels (the program's window) and is shown scaled, with its
// aspect ratio, crisp (image-rendering: pixelated):
// - at the largest whole-number scale at which it fits, or at the largest scale that fits
//   where not even 1 does;
// - in whichever arrangement gives the largest scale: the side part (instructions and panel,
//   class "about") beside the canvas or below it; the heading above everything or, with the
//   side part beside, at its top (the canvas then has the window's whole height: a phone held
//   sideways); the buttons (class "controls") below the canvas or beside it. On a tie the side
//   part goes beside, the heading above, the buttons below;
// - from sizes read in one layout of the page, chosen again whenever the window's size changes.
// So at 390 x 844, 844 x 390 and 1280 x 720 CSS pixels the canvas and its buttons are in the
// window without scrolling.
function rasterkitFit(canvas) {
  var program = document.querySelector(".program");
  var stage = document.querySelector(".stage");
  var about = document.querySelector(".about");
  var controls = document.querySelector(".controls");
  var margin = 8;  // the page's margin below the canvas, as site.css gives the body
  var layouts = [];
  ["beside", "below"].forEach(function (place) {
    (place === "beside" ? ["above", "beside"] : ["above"]).forEach(function (heading) {
      (controls ? ["below", "beside"] : ["none"]).forEach(function (buttons) {
        layouts.push({about: place, heading: heading, controls: buttons});
      });
    });
  });

  function scale(width, height) {
    var fit = Math.min(width / canvas.width, height / canvas.height);
    return fit >= 1 ? Math.floor(fit) : fit;
  }
  function apply(layout) {
    program.dataset.about = layout.about;
    document.documentElement.dataset.heading = layout.heading || "above";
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
    // With the heading beside the canvas, the page has no margin above or below it.
    sizes.wholeHeight = box.clientHeight;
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
    var width = sizes.width;
    var height = layout.heading === "beside" ? sizes.wholeHeight : sizes.height;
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

// New game (buttons with data-action="new-game"): the page is loaded again, which starts the
// program from its start exactly as a first visit does (a new secret word, a new course: the
// programs seed their random numbers with the time). The panel's disclosure is kept open or
// closed as the player left it, through the tab's session storage, read once by the new page.
function rasterkitNewGame() {
  var key = "rasterkit-panel:" + location.pathname;
  var panel = document.querySelector("details.panel");
  var kept = null;
  try {
    kept = sessionStorage.getItem(key);
    sessionStorage.removeItem(key);
  } catch (error) {
    // No session storage (storage turned off): the panel starts closed.
  }
  if (panel && kept !== null) panel.open = kept === "open";
  Array.prototype.forEach.call(document.querySelectorAll("button[data-action=new-game]"),
    function (button) {
      button.addEventListener("click", function () {
        try {
          if (panel) sessionStorage.setItem(key, panel.open ? "open" : "closed");
        } catch (error) {
          // Kept nowhere: the new page's panel starts closed.
        }
        location.reload();
      });
    });
}

// The page's status line (id "status"), where the program announces what just happened in
// words (rasterkit::announce): every player sees it, and a screen reader reads each new text
// out. It is a polite live region: the text follows the player's own key, and a polite region
// waits until the reader has finished what it is saying (the key's echo, the last guess), so
// each announcement is heard whole, where an assertive one would cut the speech short. A text
// equal to the one shown is emptied first and shown again in the next animation frame, so that
// it is read again, as any other change is.
var rasterkitAnnounced = null;
function rasterkitAnnounce(text) {
  var status = document.getElementById("status");
  if (!status) return;
  if (text !== status.textContent) {
    rasterkitAnnounced = null;
    status.textContent = text;
    return;
  }
  rasterkitAnnounced = text;
  status.textContent = "";
  requestAnimationFrame(function () {
    if (rasterkitAnnounced === null) return;
    status.textContent = rasterkitAnnounced;
    rasterkitAnnounced = null;
  });
}

// The programs take lower-case letters only: while a key comes with Caps Lock on, the hint
// beside the status line (id "caps-lock", itself a polite live region) says so; the next key
// that comes without it takes the hint away.
function rasterkitCapsLock(hint) {
  var text = "Caps Lock is on: the game takes lower-case letters";
  function check(event) {
    if (!event.getModifierState) return;
    var shown = event.getModifierState("CapsLock") ? text : "";
    if (hint.textContent !== shown) hint.textContent = shown;
  }
  window.addEventListener("keydown", check, true);
  window.addEventListener("keyup", check, true);
}

// The page's own work, out of the program's way to its first frame. The page's main part stays
// hidden until the program has started (its main has asked for its first frame) or has failed,
// and is shown in the next animation frame, after the program's first (rasterkitShow, called
// by the canvas's script); at once where that frame came before the page was parsed
// (rasterkitReady); at the latest 3 seconds after the page was parsed. Before it is shown:
// - the program's standard output goes to the terminal panel (id "terminal", with
//   terminalRows; otherwise it is dropped), the lines printed until then first;
// - the New game button and the Caps Lock hint are set up, the canvas fitted (rasterkitFit),
//   touch and mouse input set up (rasterkitPointer) and the keyboard focus given to the canvas;
// so the canvas never moves once shown. Without WebGL the canvas's script has kept the program
// from running, and the page, shown at once, says so.
function rasterkitStart(terminalRows) {
  if (document.documentElement.classList.contains("no-webgl")) return;
  var canvas = document.getElementById("canvas");
  var shown = false;
  function show() {
    if (shown) return;
    shown = true;
    var print = terminalRows
      ? rasterkitTerminal(document.getElementById("terminal"), terminalRows)
      : function () {};
    window.rasterkitPrint = print;
    (window.rasterkitEarlyLines || []).forEach(print);
    rasterkitNewGame();
    rasterkitCapsLock(document.getElementById("caps-lock"));
    document.documentElement.classList.remove("rasterkit-unfitted");
    rasterkitFit(canvas);
    rasterkitPointer(canvas);
    canvas.focus();
  }
  window.rasterkitShow = show;
  if (window.rasterkitReady) show();
  // A program whose files never arrive neither starts nor fails: its page is shown all the same.
  setTimeout(show, 3000);
}
