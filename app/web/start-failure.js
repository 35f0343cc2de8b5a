// What the page says when it cannot load or run GromfPad (no WebAssembly, a file missing), before any of
// the program's own code runs: instead of staying an empty desktop, it says so.
Module['onAbort'] = function (what) {
  if (document.getElementById('start-failure')) return; // a failed load aborts twice
  const message = document.createElement('div');
  message.className = 'ended';
  message.id = 'start-failure';
  message.setAttribute('role', 'alert');
  message.textContent = 'GromfPad could not start: ' + what;
  const desktop = document.getElementById('desktop');
  if (desktop) desktop.append(message);
};
