// rasterkit web keys: the program's keys in the browser, as native GLUT delivers them.
//
// Emscripten's GLUT listens for keys on the whole window and hands letters and enter to the
// keyboard callbacks with native GLUT's codes. These listeners, added before GLUT's own (the
// constructor in keys.cpp runs before main), complete that:
// - backspace (code 8), which Emscripten's GLUT gives to the special-key callbacks only, is
//   delivered as native GLUT does, press and release, with the modifier rule of the others;
// - the program has the keys while the canvas has the focus, or nothing has; while a link or a
//   button has it, key presses do that element's job and reach neither GLUT nor the program
//   (a release of a key the program holds still reaches it);
// - Tab and Shift+Tab are never given to GLUT, which would cancel them: they move the focus
//   (the programs use neither key);
// - while the program has the keys, the arrows, Page Up and Down, Home, End and space do not
//   scroll the page;
// - every code whose press reached the program and whose release has not is held; when the
//   window loses the focus or the page turns hidden, each is released (ButtonsUp with its
//   code), so that a key let go elsewhere does not stay held.
// The page's touch and mouse input reaches the program the same way, through
// Module.rasterkitKeyDown(code) and Module.rasterkitKeyUp(code): one press or release, given
// to the callbacks only once the frame of the event before has been drawn, so that each has a
// frame of its own as a key's has. Module.rasterkitKeyCode(name) gives the code of a key named
// as a page's button names it in data-key: a letter of the key table ("a" to "z"), "enter" or
// "erase" (backspace); for any other name it gives null and reports the name in the console,
// once for each name. The names of the page's buttons are checked once the program starts.
mergeInto(LibraryManager.library, {
  rasterkitWebKeys__deps: ['$GLUT', '$Browser', '$rasterkitFrameClock'],
  rasterkitWebKeys: function(tableCodes, tableCount) {
    var backspace = 8, tab = 9, enter = 13;
    var scrolling = [32, 33, 34, 35, 36, 37, 38, 39, 40];  // space, Page, End, Home, arrows
    var held = {};
    var pending = [], waiting = false;

    function callDown(code) {
      if (!GLUT.keyboardFunc) return;
      held[code] = true;
      {{{ makeDynCall('viii', 'GLUT.keyboardFunc') }}}(code, Browser.mouseX, Browser.mouseY);
    }
    function callUp(code) {
      delete held[code];
      if (!GLUT.keyboardUpFunc) return;
      {{{ makeDynCall('viii', 'GLUT.keyboardUpFunc') }}}(code, Browser.mouseX, Browser.mouseY);
    }
    // The code GLUT's own listener gives the keyboard callbacks for this event, or null.
    function glutCode(event) {
      if (GLUT.getSpecialKey(event['keyCode']) !== null) return null;
      return GLUT.getASCIIKey(event);
    }
    function programHasKeys() {
      var focused = document.activeElement;
      return !focused || focused === document.body || focused === Module['canvas'];
    }

    // The next queued event, once a frame has been drawn since the one before: the callbacks
    // request the program's frame from the frame clock (glut_frames.js), so a callback
    // requested from it after them runs after that frame.
    function next() {
      var event = pending.shift();
      if (!event) {
        waiting = false;
        return;
      }
      waiting = true;
      if (event.down) {
        callDown(event.code);
      } else {
        callUp(event.code);
      }
      Browser.requestAnimationFrame(next);
    }
    function queue(down, code) {
      pending.push({down: down, code: code});
      if (!waiting) next();
    }
    function releaseAll() {
      pending.length = 0;
      Object.keys(held).forEach(function(code) {
        callUp(Number(code));
      });
    }

    window.addEventListener('keydown', function(event) {
      if (event['keyCode'] === tab || !programHasKeys()) {
        event.stopImmediatePropagation();
        return;
      }
      if (scrolling.indexOf(event['keyCode']) >= 0) event.preventDefault();
      if (event['keyCode'] === backspace) {
        if (event['ctrlKey'] || event['altKey'] || event['metaKey']) return;
        event.preventDefault();
        GLUT.saveModifiers(event);
        callDown(backspace);
        return;
      }
      var code = glutCode(event);
      if (code !== null && GLUT.keyboardFunc) held[code] = true;
    }, true);
    window.addEventListener('keyup', function(event) {
      var code = event['keyCode'] === backspace ? backspace : glutCode(event);
      if (event['keyCode'] === tab || (!programHasKeys() && !(code in held))) {
        event.stopImmediatePropagation();
        return;
      }
      if (code === backspace) {
        if (event['ctrlKey'] || event['altKey'] || event['metaKey']) return;
        event.preventDefault();
        GLUT.saveModifiers(event);
        callUp(backspace);
        return;
      }
      if (code !== null) delete held[code];
    }, true);
    window.addEventListener('blur', releaseAll);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') releaseAll();
    });

    // The toolkit's key table (keyCodes), the one list of the keys a program can read.
    var table = [];
    for (var i = 0; i < tableCount; i++) table.push(HEAPU8[tableCodes + i]);
    var reported = {};
    function keyCode(name) {
      var code = name === 'enter' ? enter
        : name === 'erase' ? backspace
        : name.length === 1 && name.charCodeAt(0) > 32 ? name.charCodeAt(0) : null;
      if (code !== null && table.indexOf(code) >= 0) return code;
      if (!(name in reported)) {
        reported[name] = true;
        console.error('rasterkit: data-key "' + name + '" is no key of the toolkit\'s key ' +
                      'table (a letter a to z, enter or erase)');
      }
      return null;
    }
    Array.prototype.forEach.call(document.querySelectorAll('button[data-key]'), function(b) {
      keyCode(b.dataset.key);
    });

    Module['rasterkitKeyCode'] = keyCode;
    Module['rasterkitKeyDown'] = function(code) {
      queue(true, code);
    };
    Module['rasterkitKeyUp'] = function(code) {
      queue(false, code);
    };
  },
});
