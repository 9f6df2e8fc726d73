// rasterkit site terminal: a program's standard output in a <pre>, as a terminal shows ours.
//
// rasterkitTerminal(pre, rows) returns the function that takes each line the program prints.
// The screen holds at most `rows` lines; once it is full, each new line rewrites the last row,
// so the lines printed first stay in view and memory stays bounded. The erase-screen sequence
// (ESC [ 2 J, which the programs print after the cursor-home sequence) empties the screen; the
// text after it starts the new screen. Other escape sequences are left out of the text.
"use strict";

function rasterkitTerminal(pre, rows) {
  var erase = "\x1b[2J";
  var otherSequences = /\x1b\[[0-9;]*[A-Za-z]/g;
  var lines = [];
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
    pre.textContent = lines.join("\n");
  };
}
