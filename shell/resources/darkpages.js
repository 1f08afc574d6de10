// Shows the document of one frame dark, or as it is. Runs as each frame's document is made, in the
// program's own script world, which the page's scripts can neither see nor change; called as
// (this function)(dark, styleSheet).
//
// The document adopts the style sheet rather than holding it in its markup: a copy of the markup
// (for printing) leaves it out, a search of the page's text never finds it, and it stays when a
// page's script writes the document anew, as the sorted search results do. The program turns it on
// and off in the documents already shown with a message that the top window sends to every frame,
// its own too; the frame takes it before the page's own scripts could hear of it.
(function (dark, styleSheet) {
    'use strict';
    var sheet = new CSSStyleSheet();
    sheet.replaceSync(styleSheet);

    var show = function (on) {
        var others = Array.prototype.filter.call(document.adoptedStyleSheets, function (other) {
            return other !== sheet;
        });
        document.adoptedStyleSheets = on ? others.concat([sheet]) : others;
    };

    window.addEventListener('message', function (event) {
        var data = event.data;
        if (event.source !== window.top || data === null || typeof data !== 'object'
            || typeof data.morvaneDarkPages !== 'boolean') {
            return;
        }
        event.stopImmediatePropagation();
        show(data.morvaneDarkPages);
    }, true);

    show(dark);
})
