// rasterkit web frames: at most 60 of the program's frames a second, whatever the display.
//
// Emscripten's GLUT draws a frame at each animation frame that glutPostRedisplay asks for
// (Browser.requestAnimationFrame), so a program that asks again in every frame, as zembrix and
// korvamin do, would be drawn at the display's refresh rate: twice as fast at 120 Hz as at
// 60 Hz, and as fast as the browser can go with its frame-rate limit lifted. Once this library
// is loaded, Browser.requestAnimationFrame hands its callbacks on at the browser's animation
// frames, but only at those at least a sixtieth of a second after the last one handed on, less a
// few milliseconds of slack:
// - at 60 Hz (or slower) every refresh is one, even when a refresh comes a little early;
// - at 120 Hz every second refresh, at 240 Hz every fourth; at 144 Hz the sixtieths fall
//   between refreshes and the refresh just after each is taken;
// - the times it aims at are a sixtieth of a second apart (from the first, or from a refresh
//   that came a whole period later than its aim), so the slack never adds up: in the long run
//   there are at most 60 frames a second;
// - a display a little faster than 60 Hz (60.02, say) has a refresh skipped each time its
//   refreshes have gained the slack on the clock.
// Callbacks asked for in one frame run together, in the order asked, with the animation frame's
// timestamp. The key queue of glut_keys.js steps through the same frames.
// Emscripten's GLUT asks Browser for its frames up to 3.1.6 (Debian 12) and MainLoop from
// later versions (Debian 13's 3.1.69), which have MainLoop in the library by the time this file
// is read: the clock takes the place of whichever the GLUT of the build uses.
var rasterkitFrameClockDeps = ['$Browser'];
if (LibraryManager.library['$MainLoop']) rasterkitFrameClockDeps.push('$MainLoop');

mergeInto(LibraryManager.library, {
  $rasterkitFrameClock__deps: rasterkitFrameClockDeps,
  $rasterkitFrameClock__postset: 'rasterkitFrameClock.install();',
  $rasterkitFrameClock: {
    period: 1000 / 60,
    // A refresh this much earlier than the aim is still taken: more than a 60 Hz display's
    // jitter, less than the 8.3 ms of a refresh at 120 Hz.
    slack: 4,
    // When the next frame is aimed at (a timestamp of the animation frames), -Infinity before
    // the first.
    aim: -Infinity,
    waiting: [],
    requested: false,

    tick: function(now) {
      var clock = rasterkitFrameClock;
      clock.requested = false;
      if (now < clock.aim - clock.slack) {
        clock.request();
        return;
      }
      // A frame a whole period or more behind its aim (a slow display, a busy page) starts the
      // aims again from now rather than hurrying to catch up.
      if (now - clock.aim >= clock.period) clock.aim = now;
      clock.aim += clock.period;
      var callbacks = clock.waiting;
      clock.waiting = [];
      callbacks.forEach(function(callback) {
        callback(now);
      });
    },
    request: function() {
      var clock = rasterkitFrameClock;
      if (!clock.requested) {
        clock.requested = true;
        requestAnimationFrame(clock.tick);
      }
    },
    install: function() {
      var ask = function(callback) {
        rasterkitFrameClock.waiting.push(callback);
        rasterkitFrameClock.request();
      };
      Browser.requestAnimationFrame = ask;
      if (typeof MainLoop !== 'undefined') MainLoop.requestAnimationFrame = ask;
    },
  },
});
