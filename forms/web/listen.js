// Event listeners of the page that call into the program. The program adds and removes them; this is the
// one piece of the page's script that is not compiled from C++.
Module['listen'] = function (target, type, id, capture) {
  const listener = (event) => Module['domEvent'](id, event);
  target.addEventListener(type, listener, capture);
  return () => target.removeEventListener(type, listener, capture);
};

// A size observer that calls into the program: no event tells an element that its size changed. It watches
// the border box, which its handler may pad without being told again (a loop the browser reports as an
// error).
Module['observeSize'] = function (target, id) {
  const observer = new ResizeObserver(() => Module['domEvent'](id, target));
  observer.observe(target, { box: 'border-box' });
  return () => observer.disconnect();
};

// A page that cannot load or run the program (no WebAssembly, a file missing) says so, instead of staying
// an empty desktop.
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
