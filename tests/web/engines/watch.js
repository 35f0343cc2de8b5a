// Served to the page only in tests, from its own origin: keeps every page error, console error and
// Content-Security-Policy violation in sessionStorage, where an engine whose console reaches no log lets
// the test read them (and a reload of the page keeps them).
(() => {
  const key = 'gromfpad-test-problems';
  const keep = (text) => {
    const problems = JSON.parse(sessionStorage.getItem(key) ?? '[]');
    problems.push(text);
    sessionStorage.setItem(key, JSON.stringify(problems));
  };
  addEventListener('error', (event) => keep(`page error: ${event.message}`));
  addEventListener('unhandledrejection', (event) => keep(`page error: ${event.reason?.message ?? event.reason}`));
  document.addEventListener('securitypolicyviolation',
    (event) => keep(`CSP violation: ${event.violatedDirective} blocked ${event.blockedURI || 'inline code'}`));
  const error = console.error.bind(console);
  console.error = (...parts) => {
    keep(`console error: ${parts.join(' ')}`);
    error(...parts);
  };
})();
