// The page around the game: the module's settings for the game's script, the
// choice between its two builds (with wasm SIMD where the browser has it, a
// plain one elsewhere), the loading indicator, the few browser habits a game
// page must switch off, and the service worker that keeps it for offline play.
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
  // A module that uses one SIMD instruction: only browsers with wasm SIMD accept it (sw.js asks the same).
  var simd = WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10,
                                                  10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]));
  var game = document.createElement("script");
  game.src = simd ? "quillon-simd.js" : "quillon.js";
  game.async = true;
  document.body.appendChild(game);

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
