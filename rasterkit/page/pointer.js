// rasterkit site pointer: touch and mouse on a program's page, as the keys the program reads.
//
// rasterkitPointer(canvas) sets up, through pointer events (a finger, a pen or the mouse
// alike):
// - every program: a button with data-key holds that key while a finger, a pen or the mouse
//   button is down on it, as the key held on a keyboard does: the press when the first pointer
//   goes down on it, the release when the last one is lifted, cancelled or leaves the button
//   (a tap gives the press and then the release); activated from the keyboard (Enter or Space
//   while it has the focus), it gives the press and then the release. It does not take the
//   focus from the canvas. data-key names a key of the toolkit's key table, a letter "a" to
//   "z", "enter" or "erase" (Module.rasterkitKeyCode, which reports any other name in the
//   console);
// - on the canvas, what its data-touch says (rasterkit_add_web_page's TOUCH, from the row of
//   programs.json): "keyboard", a press on a key of the keyboard the program draws
//   (rasterkitKeyboard, written at build time from the program's own constants) types that
//   letter the same way; "hold", while any finger (or the mouse button) is down on the canvas,
//   the key that data-touch-key names (as data-key does) is held, and it is released when the
//   last one lets go;
// - every program: touches on the canvas neither scroll nor zoom the page (touch-action: none
//   in site.css); the page's touch guard, added before the program's script, keeps them from
//   Emscripten's GLUT. A long press opens no menu.
// Keys reach the program through Module.rasterkitKeyDown and rasterkitKeyUp (glut_keys.js),
// each event with a frame of its own. A press point in CSS pixels is taken back to window
// pixels through the canvas's shown scale.
"use strict";

function rasterkitPointer(canvas) {
  canvas.addEventListener("contextmenu", function (event) {
    event.preventDefault();
  });

  function down(code) {
    if (window.Module && Module.rasterkitKeyDown) Module.rasterkitKeyDown(code);
  }
  function up(code) {
    if (window.Module && Module.rasterkitKeyUp) Module.rasterkitKeyUp(code);
  }
  function tap(code) {
    down(code);
    up(code);
  }
  // The point of a pointer event on the canvas, in the program's window pixels.
  function windowPoint(event) {
    var box = canvas.getBoundingClientRect();
    return {
      x: (event.clientX - box.left) * canvas.width / box.width,
      y: (event.clientY - box.top) * canvas.height / box.height,
    };
  }

  // The code of a key named as data-key names it, or null (before the program runs, too).
  function keyCode(name) {
    var code = window.Module && Module.rasterkitKeyCode && Module.rasterkitKeyCode(name);
    return typeof code === "number" ? code : null;
  }

  // Holds the key that the element's data attribute field names (read at each press) while
  // pointers are down on it: its press when the first goes down, its release when the last is
  // lifted or cancelled. On a button (onButton), only a finger, a pen's tip or the mouse's main
  // button holds, and a pointer that leaves the button lets go; elsewhere the element keeps
  // every pointer that went down on it until it is lifted.
  function hold(element, field, onButton) {
    var held = null, pointers = {};
    element.addEventListener("pointerdown", function (event) {
      if (onButton && event.button !== 0) return;
      if (onButton) {
        // A touch is captured by the element it starts on, which would hide its leaving.
        if (element.hasPointerCapture(event.pointerId)) {
          element.releasePointerCapture(event.pointerId);
        }
      } else {
        element.setPointerCapture(event.pointerId);
      }
      if (Object.keys(pointers).length === 0) {
        held = keyCode(element.dataset[field]);
        if (held !== null) down(held);
      }
      pointers[event.pointerId] = true;
    });
    var lift = function (event) {
      if (!(event.pointerId in pointers)) return;
      delete pointers[event.pointerId];
      if (Object.keys(pointers).length === 0 && held !== null) {
        up(held);
        held = null;
      }
    };
    element.addEventListener("pointerup", lift);
    element.addEventListener("pointercancel", lift);
    if (onButton) element.addEventListener("pointerleave", lift);
  }

  Array.prototype.forEach.call(document.querySelectorAll("button[data-key]"), function (button) {
    button.addEventListener("mousedown", function (event) {
      event.preventDefault();  // the canvas keeps the focus, and with it the keys
    });
    hold(button, "key", true);
    // A click that no pointer made (detail 0): the button activated from the keyboard.
    button.addEventListener("click", function (event) {
      if (event.detail !== 0) return;
      var code = keyCode(button.dataset.key);
      if (code !== null) tap(code);
    });
  });

  var touch = canvas.dataset.touch;
  if (touch === "keyboard") {
    var keyboard = rasterkitKeyboard;
    canvas.addEventListener("pointerdown", function (event) {
      var point = windowPoint(event);
      var column = Math.floor(point.x / keyboard.tile);
      keyboard.rows.forEach(function (row) {
        if (point.y >= row.top && point.y < row.top + keyboard.tile && point.y < canvas.height &&
            column >= 0 && column < row.letters.length) {
          tap(row.letters.charCodeAt(column));
        }
      });
    });
  } else if (touch === "hold") {
    hold(canvas, "touchKey", false);
  }
}
