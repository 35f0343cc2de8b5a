// Event listeners of the page that call into the program. The program adds and removes them; this is the
// runtime's one piece of script that is not compiled from C++.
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
