// rasterkit web keys: the key that Emscripten's GLUT does not hand to the keyboard callbacks.
//
// Emscripten's GLUT gives backspace (key code 8) to the special-key callbacks only, as GLUT's
// F-keys and arrows, while a native GLUT reports it to the keyboard callbacks as the character
// 8. The programs register no special-key callback, so these listeners deliver it as native
// GLUT does, press and release, with the same modifier rule as Emscripten's GLUT applies to
// the other characters. Letters and enter already arrive with native GLUT's codes.
mergeInto(LibraryManager.library, {
  rasterkitWebKeys__deps: ['$GLUT', '$Browser'],
  rasterkitWebKeys: function() {
    var backspace = 8;
    function deliver(event, callback, call) {
      if (event['keyCode'] !== backspace || !callback) return;
      if (event['ctrlKey'] || event['altKey'] || event['metaKey']) return;
      event.preventDefault();
      GLUT.saveModifiers(event);
      call(backspace, Browser.mouseX, Browser.mouseY);
    }
    window.addEventListener('keydown', function(event) {
      deliver(event, GLUT.keyboardFunc, {{{ makeDynCall('viii', 'GLUT.keyboardFunc') }}});
    }, true);
    window.addEventListener('keyup', function(event) {
      deliver(event, GLUT.keyboardUpFunc, {{{ makeDynCall('viii', 'GLUT.keyboardUpFunc') }}});
    }, true);
  },
});
