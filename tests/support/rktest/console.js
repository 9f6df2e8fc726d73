// Collects what reaches a page's console as an error, for a browser whose driver cannot read
// the console (WebKitGTK's): rktest.browser.Site puts it into every page it serves, as a file
// of the site's own origin, ahead of the page's own scripts. The errors are kept in the page,
// in window.__rktestConsoleErrors, one string each, until the test reads them.
//
// An error is console.error() called by a script, an exception no script caught, a promise
// rejected with no handler, a file (script, style sheet, picture) that failed to load, or a
// request the page's Content-Security-Policy blocked. Messages that the engine alone writes
// to its console (a WebGL call's error, for one) reach no script and are not seen.
(function () {
  "use strict";
  var errors = [];
  window.__rktestConsoleErrors = errors;

  var error = console.error;
  console.error = function () {
    errors.push(Array.prototype.map.call(arguments, String).join(" "));
    return error.apply(console, arguments);
  };
  // Captured at the window: load errors of elements do not bubble.
  window.addEventListener("error", function (event) {
    if (event.target && event.target !== window) {
      var element = event.target;
      errors.push("failed to load " + element.tagName.toLowerCase() + " " +
                  (element.currentSrc || element.src || element.href));
    } else {
      errors.push("uncaught " + event.message + " (" + event.filename + ":" + event.lineno +
                  ")");
    }
  }, true);
  window.addEventListener("unhandledrejection", function (event) {
    errors.push("unhandled rejection: " + event.reason);
  });
  document.addEventListener("securitypolicyviolation", function (event) {
    errors.push("blocked by the page's " + event.effectiveDirective + ": " + event.blockedURI);
  });
})();
