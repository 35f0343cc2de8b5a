// Lets the page start again without a network: registers sw.js, which keeps this build's files.
// A browser without service workers, or one that refuses this one, just runs the page from the network.
if ('serviceWorker' in navigator) {
  // After the page's load, so that the worker's copying of the files never delays the program's start.
  window.addEventListener('load', async () => {
    let registration;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch (error) {
      console.warn(`GromfPad will need the network to start next time: ${error.message}`);
      return;
    }
    // Browsers look for a new worker after a visit only now and then (Chromium a second after the load,
    // WebKit once a day): asked at every start, a new build is the next visit's. Without a network the
    // kept build simply stays.
    if (navigator.serviceWorker.controller) registration.update().catch(() => {});
  });
}
