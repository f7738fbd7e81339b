// A frame that shows a trace page (relalg-trace --html): as tall as the page it holds, its folds
// toggled and its links followed within it.
'use strict';

// A link of the trace page names an id in that page; in a srcdoc frame it would resolve against
// this page's address and load this page into the frame. So the frame's links are followed here:
// the folds around the target open, and the target is scrolled into view.
function follow_trace_link(page, event) {
  const link = event.target.closest('a[href^="#"]');
  if (!link) return;
  event.preventDefault();
  const target = page.getElementById(link.getAttribute('href').slice(1));
  if (!target) return;
  for (let fold = target.closest('details'); fold; fold = fold.parentElement.closest('details')) {
    fold.open = true;
  }
  target.scrollIntoView({ block: 'center' });
}

// Makes `frame` grow to its trace page and follow its links; `loaded`, if given, is called each
// time a page has loaded in it.
export function follow_trace_frame(frame, loaded) {
  frame.addEventListener('load', () => {
    const page = frame.contentDocument;
    if (!page) return;
    if (loaded) loaded();
    const fit = () => { frame.style.height = page.documentElement.scrollHeight + 4 + 'px'; };
    fit();
    page.addEventListener('toggle', fit, true);
    page.addEventListener('click', (event) => follow_trace_link(page, event));
  });
}
