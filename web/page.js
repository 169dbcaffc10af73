// The page around the game: the module's settings for the game's script, the
// choice between its two builds (with wasm SIMD where the browser has it, a
// plain one elsewhere), the loading indicator, the few browser habits a game
// page must switch off, the service worker that keeps it for offline play, and
// which tab plays.
//
// One tab plays, and only it writes the save: it holds the Web Lock "quillon.save" for
// as long as it lives (without Web Locks, a BroadcastChannel asks whether another tab
// plays). Another tab does not start the game and shows a card, "Quillon is open in
// another tab", whose "Play here" steals the lock: the tab that played loses it, stops
// its frames and its writes at once (Module.quillonOwnsSave, which the game asks before
// each write) and shows the same card; this tab reloads and reads the save afresh.
var Module = {
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
  quillonStarted: function() { document.body.classList.add("started"); },
  onAbort: function() { document.getElementById("failed").hidden = false; }
};

(function() {
  if (typeof WebAssembly !== "object") {
    document.getElementById("failed").hidden = false;
    return;
  }
  var startGame = function() {
    Module.quillonOwnsSave = true;
    // A module that uses one SIMD instruction: only browsers with wasm SIMD accept it (sw.js asks the same).
    var simd = WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
                                                    10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]));
    var game = document.createElement("script");
    game.src = simd ? "quillon-simd.js" : "quillon.js";
    game.async = true;
    document.body.appendChild(game);
  };
  playInOneTab(startGame);

  var stop = function(event) { event.preventDefault(); };
  // Safari zooms on pinch and double tap, and a long press opens menus, whatever the CSS says.
  document.addEventListener("gesturestart", stop);
  document.addEventListener("dblclick", stop);
  document.addEventListener("contextmenu", stop);
  document.addEventListener("touchmove", stop, {passive: false});

  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", function() {
      navigator.serviceWorker.register("sw.js").catch(function(error) {
        console.warn("quillon: offline play is not available (" + error + ")");
      });
    });
  }
})();

function playInOneTab(startGame) {
  var lockName = "quillon.save", askedKey = "quillon.play-here";
  var playHere = false;
  try {
    playHere = sessionStorage.getItem(askedKey) === "1";
    sessionStorage.removeItem(askedKey);
  } catch (e) {}
  var channel = !(navigator.locks && navigator.locks.request) && window.BroadcastChannel ?
                    new BroadcastChannel(lockName) : null;
  var token = String(Math.random()) + Date.now();
  var playing = false;

  var elsewhere = function() {
    playing = false;
    Module.quillonOwnsSave = false;
    if (Module.quillonAudio) Module.quillonAudio.suspend().catch(function() {});
    document.getElementById("other-tab").hidden = false;
  };
  var start = function() {
    playing = true;
    startGame();
  };
  document.getElementById("play-here").addEventListener("click", function() {
    try { sessionStorage.setItem(askedKey, "1"); } catch (e) {}
    if (channel) {
      channel.postMessage({take: token});
      location.reload();
      return;
    }
    navigator.locks.request(lockName, {steal: true}, function() {
      location.reload();
      return new Promise(function() {});
    });
  });

  if (!channel && !(navigator.locks && navigator.locks.request)) {
    start();  // nothing to tell the tabs apart with
    return;
  }
  if (!channel) {
    // Held until the page goes; a steal rejects the request, and this tab stops.
    navigator.locks.request(lockName, playHere ? {steal: true} : {ifAvailable: true}, function(lock) {
      if (!lock) {
        elsewhere();
        return null;
      }
      start();
      return new Promise(function() {});
    }).catch(elsewhere);
    return;
  }
  var asking = null;
  channel.onmessage = function(event) {
    var message = event.data || {};
    if (message.ask && playing) channel.postMessage({playing: token});
    if (message.take && message.take !== token && playing) elsewhere();
    if (message.playing && asking) {
      clearTimeout(asking);
      asking = null;
      elsewhere();
    }
  };
  if (playHere) {
    channel.postMessage({take: token});
    start();
    return;
  }
  channel.postMessage({ask: token});
  asking = setTimeout(function() {
    asking = null;
    start();
  }, 300);
}
