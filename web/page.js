// The page around the show: loads it (a line while it loads, a message with Retry when
// loading or starting fails), passes the address's options to it, shows what came of its
// start, and offers full screen (the control, or the f key), in which the display is kept
// awake and any key, button or touch, or a pointer movement of more than 50 pixels on either
// axis, leaves full screen again, as the screen saver ends on input. When the browser asks
// for reduced motion, the show is held still with a Play control. When the browser takes
// the WebGL context away, the show waits for it to come back, and says so with Reload if it
// does not. In a window, the controls and the cursor fade after a few seconds without input.
// What the address gave that the show did not understand is said in a note that fades.
// Served over HTTP(S), the page registers its service worker, so it runs offline too.
"use strict";

var prismoraPage = (function () {
  var fullScreenThreshold = 50;
  var idleMilliseconds = 3000;  // without input in a window: the controls and cursor fade
  var lostMilliseconds = 10000;  // a lost context not back by then: a message with Reload
  var noteMilliseconds = 6000;
  var script = "prismora.js";
  var body = document.body;
  var button = document.getElementById("fullscreen");
  var play = document.getElementById("play");
  var loading = document.getElementById("loading");
  var message = document.getElementById("message");
  var messageText = document.getElementById("message-text");
  var action = document.getElementById("message-action");
  var note = document.getElementById("note");
  var reducedMotion = !!(window.matchMedia &&
                         window.matchMedia("(prefers-reduced-motion: reduce)").matches);
  var wakeLock = null;
  var origin = null;  // the pointer's first position in full screen
  var lostTimer = 0;
  var idleTimer = 0;
  var noteTimer = 0;
  var settled = false;  // blocked or failed for good: later reports change nothing

  // The message in the middle; with a button that reloads the page when label is given.
  function say(text, label) {
    messageText.textContent = text;
    action.textContent = label || "";
    action.hidden = !label;
    message.hidden = false;
    if (label)
      action.focus();
  }

  function unsay() {
    message.hidden = true;
    action.hidden = true;
  }

  function showControls(running) {
    button.hidden = !(running && fullScreenOffered());
    if (!running)
      play.hidden = true;
  }

  function setState(state, detail) {
    if (settled && state !== "blocked")
      return;  // only the browser's word on its policy, which may come late, says more
    body.dataset.state = state;
    loading.hidden = true;
    clearTimeout(lostTimer);
    if (state === "no-webgl") {
      settled = true;
      showControls(false);
      say("This page needs WebGL, which this browser does not offer or has switched off, " +
          "so the kaleidoscope cannot be shown.");
    } else if (state === "blocked") {
      settled = true;
      showControls(false);
      say("This site's security policy does not allow WebAssembly, which Prismora needs.");
    } else if (state === "failed") {
      settled = true;
      showControls(false);
      say("The kaleidoscope could not start" + (detail ? ": " + detail : "."), "Retry");
    } else if (state === "lost") {
      showControls(false);
      lostTimer = setTimeout(function () {
        body.dataset.state = "lost-for-good";
        say("The graphics were taken away by the browser and have not come back.", "Reload");
      }, lostMilliseconds);
    } else if (state === "running" || state === "still") {
      unsay();
      showControls(true);
      play.hidden = !(state === "still" && detail === "reduced-motion");
    }
  }

  function failed(text) {
    setState("failed", "");
    say(text, "Retry");
  }

  // A short line bottom left that fades after a few seconds: what the address gave that the
  // page did not understand.
  function tell(text) {
    note.textContent = text;
    note.hidden = false;
    note.classList.remove("fading");
    clearTimeout(noteTimer);
    noteTimer = setTimeout(function () {
      note.classList.add("fading");
      noteTimer = setTimeout(function () { note.hidden = true; }, 1000);
    }, noteMilliseconds);
  }

  function fullScreenOffered() {
    return !!(document.fullscreenEnabled && document.documentElement.requestFullscreen);
  }

  function inFullScreen() {
    return !!document.fullscreenElement;
  }

  function enterFullScreen() {
    document.documentElement.requestFullscreen().catch(function () {});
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

  // Input in a window shows the controls and the cursor again; a few seconds without any
  // fade them.
  function woken() {
    body.classList.remove("idle");
    clearTimeout(idleTimer);
    idleTimer = setTimeout(function () { body.classList.add("idle"); }, idleMilliseconds);
  }

  button.addEventListener("click", enterFullScreen);

  play.addEventListener("click", function () {
    play.hidden = true;
    if (window.Module && Module._prismoraPlay)
      Module._prismoraPlay();
  });

  action.addEventListener("click", function () {
    location.reload();
  });

  document.addEventListener("fullscreenchange", function () {
    origin = null;
    if (inFullScreen()) {
      keepAwake();
    } else {
      letSleep();
      woken();
      if (!button.hidden)
        button.focus({preventScroll: true});  // back where the keyboard left it
    }
  });

  // The lock ends when the page is hidden; it is taken again when the page comes back.
  document.addEventListener("visibilitychange", function () {
    if (inFullScreen() && document.visibilityState === "visible")
      keepAwake();
  });

  document.addEventListener("keydown", function (event) {
    woken();
    if (event.repeat)
      return;
    if (inFullScreen()) {
      leaveFullScreen();
    } else if ((event.key === "f" || event.key === "F") && !button.hidden &&
               !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      enterFullScreen();
    }
  });

  document.addEventListener("pointerdown", function () {
    woken();
    if (inFullScreen())
      leaveFullScreen();
  });

  document.addEventListener("pointermove", function (event) {
    woken();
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

  function blockedByPolicy(text) {
    return /Content Security Policy|unsafe-eval|blocked by CSP/.test(text);
  }

  // A host whose policy forbids WebAssembly: the browser reports the refusal here, and the
  // show's start fails with it.
  document.addEventListener("securitypolicyviolation", function (event) {
    if (event.blockedURI === "wasm-eval")
      setState("blocked", "");
  });

  // The show's script arrived cut short or damaged: it does not run at all.
  window.addEventListener("error", function (event) {
    var from = (event.filename || "").split("?")[0].split("/").pop();
    if (from === script && body.dataset.state === "loading")
      failed("The kaleidoscope could not be loaded whole. Check the connection and try again.");
  });

  function load() {
    var element = document.createElement("script");
    element.src = script;
    element.addEventListener("error", function () {
      failed("The kaleidoscope could not be loaded. Check the connection and try again.");
    });
    body.appendChild(element);
  }

  // Served over HTTP(S), the page keeps its files for offline use (web/service_worker.js);
  // opened from a folder, it needs none.
  function keepForOffline() {
    if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol))
      navigator.serviceWorker.register("service_worker.js").catch(function () {});
  }

  woken();
  keepForOffline();
  if (typeof WebAssembly !== "object") {
    setState("failed", "");
    say("This browser cannot run WebAssembly, which the kaleidoscope is made of.");
  } else {
    loading.hidden = false;
    window.Module = {
      arguments: reducedMotion ? [location.search, "reduced-motion"] : [location.search],
      prismoraState: setState,
      prismoraNote: tell,
      onAbort: function (reason) {
        var text = String(reason || "");
        if (blockedByPolicy(text))
          setState("blocked", "");
        else
          setState("failed", text);
      },
    };
    load();
  }

  return {failed: failed};
})();
