// rasterkit site terminal: a program's standard output in a <pre>, as a terminal shows ours.
//
// rasterkitTerminal(pre, rows) returns the function that takes each line the program prints.
// The screen holds at most `rows` lines; once it is full, each new line rewrites the last row,
// so the lines printed first stay in view and memory stays bounded. The erase-screen sequence
// (ESC [ 2 J, which the programs print after the cursor-home sequence) empties the screen; the
// text after it starts the new screen. Other escape sequences are left out of the text.
//
// The screen is one text node of the <pre>. The lines a program prints in one go (a frame's
// dump, say) reach it in one write once that code has returned (a microtask, so before the
// browser next lays out or paints the page), and only when its text has changed: zembrix
// prints the same last line at every frame, which then costs the page no style or layout work.
"use strict";

function rasterkitTerminal(pre, rows) {
  var erase = "\x1b[2J";
  var otherSequences = /\x1b\[[0-9;]*[A-Za-z]/g;
  var lines = [];
  var screen = document.createTextNode("");
  var shown = "";
  var queued = false;
  pre.textContent = "";
  pre.appendChild(screen);

  function show() {
    queued = false;
    var text = lines.join("\n");
    if (text !== shown) {
      screen.data = shown = text;
    }
  }
  return function (text) {
    var at = text.lastIndexOf(erase);
    if (at >= 0) {
      lines.length = 0;
      text = text.slice(at + erase.length);
    }
    text = text.replace(otherSequences, "");
    if (lines.length < rows) {
      lines.push(text);
    } else {
      lines[rows - 1] = text;
    }
    if (!queued) {
      queued = true;
      queueMicrotask(show);
    }
  };
}
