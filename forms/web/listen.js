// Event listeners of the page that call into the program. The program adds and removes them; this is the
// one piece of the page's script that is not compiled from C++.
Module['listen'] = function (target, type, id, capture) {
  const listener = (event) => Module['domEvent'](id, event);
  target.addEventListener(type, listener, capture);
  return () => target.removeEventListener(type, listener, capture);
};
