// The page around the show: passes the address's options to it, shows what came of its
// start, and offers full screen, in which the display is kept awake and any key, button or
// touch, or a pointer movement of more than 50 pixels on either axis, leaves full screen
// again, as the screen saver ends on input.
"use strict";

var prismoraPage = (function () {
  var fullScreenThreshold = 50;
  var body = document.body;
  var button = document.getElementById("fullscreen");
  var message = document.getElementById("message");
  var wakeLock = null;
  var origin = null;  // the pointer's first position in full screen

  function say(text) {
    message.textContent = text;
    message.hidden = false;
  }

  function setState(state, detail) {
    body.dataset.state = state;
    if (state === "no-webgl") {
      say("This page needs WebGL, which this browser does not offer or has switched off, " +
          "so the kaleidoscope cannot be shown.");
    } else if (state === "failed") {
      say("The kaleidoscope could not start" + (detail ? ": " + detail : "."));
    } else if (state === "running" || state === "still") {
      button.hidden = !fullScreenOffered();
    }
  }

  function failed(text) {
    setState("failed", "");
    say(text);
  }

  function fullScreenOffered() {
    return !!(document.fullscreenEnabled && document.documentElement.requestFullscreen);
  }

  function inFullScreen() {
    return !!document.fullscreenElement;
  }

  function keepAwake() {
    if (!("wakeLock" in navigator) || wakeLock || document.visibilityState !== "visible")
      return;
    navigator.wakeLock.request("screen").then(function (lock) {
      if (!inFullScreen()) {
        lock.release();
        return;
      }
      wakeLock = lock;
      lock.addEventListener("release", function () {
        if (wakeLock === lock)
          wakeLock = null;
      });
    }, function () {
      // Refused (a power-saving mode, a policy): the display may then sleep as it will.
    });
  }

  function letSleep() {
    if (wakeLock) {
      var lock = wakeLock;
      wakeLock = null;
      lock.release();
    }
  }

  function leaveFullScreen() {
    if (inFullScreen())
      document.exitFullscreen().catch(function () {});
  }

  button.addEventListener("click", function () {
    document.documentElement.requestFullscreen().catch(function () {});
  });

  document.addEventListener("fullscreenchange", function () {
    origin = null;
    if (inFullScreen())
      keepAwake();
    else
      letSleep();
  });

  // The lock ends when the page is hidden; it is taken again when the page comes back.
  document.addEventListener("visibilitychange", function () {
    if (inFullScreen() && document.visibilityState === "visible")
      keepAwake();
  });

  document.addEventListener("keydown", function (event) {
    if (inFullScreen() && !event.repeat)
      leaveFullScreen();
  });

  document.addEventListener("pointerdown", function () {
    if (inFullScreen())
      leaveFullScreen();
  });

  document.addEventListener("pointermove", function (event) {
    if (!inFullScreen())
      return;
    if (!origin) {
      origin = {x: event.screenX, y: event.screenY};
      return;
    }
    if (Math.abs(event.screenX - origin.x) > fullScreenThreshold ||
        Math.abs(event.screenY - origin.y) > fullScreenThreshold)
      leaveFullScreen();
  });

  if (typeof WebAssembly !== "object") {
    failed("This browser cannot run WebAssembly, which the kaleidoscope is made of.");
  } else {
    window.Module = {
      arguments: [location.search],
      prismoraState: setState,
      onAbort: function (reason) {
        setState("failed", String(reason || ""));
      },
    };
  }

  return {failed: failed};
})();
