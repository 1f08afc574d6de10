// Lets a long result page arrive at the pace the parser reads it. The page is one table cell that
// holds every row as a line of its text, and the engine lays that cell out again, whole, each time
// it draws while the page is still coming: the time grows with the square of the rows. So once the
// first screens are drawn, the element that takes the rows is taken out of the document, and a
// copy of what it showed stands in its place; the parser goes on filling the element itself, which
// no drawing lays out. When the parser is done the element goes back in its place, and the page is
// laid out once. The document then holds the very nodes the parser made, as it would have without
// this script.
//
// Runs in the program's own script world at the creation of every document, and acts only in the
// result page: the search's own at `resultUrl`, or the copy kept of it, at the same address with
// the query `keptItem`=<its number>. Called as (this function)(resultUrl, keptItem).
(function (resultUrl, keptItem) {
    'use strict';
    var keptAddress = resultUrl + '?' + keptItem + '=';
    var address = window.location.href;
    var isKept = address.indexOf(keptAddress) === 0 && /^[0-9]+$/.test(address.slice(keptAddress.length));
    if (address !== resultUrl && !isKept) {
        return;
    }
    // Drawn as they come, so that the reader reads the page's start at once.
    var SHOWN_SCREENS = 2;
    // The rows' element holds at least this many nodes once a screen of rows has come; the elements
    // around it hold a few.
    var LEAST_ROW_NODES = 64;

    var rows = null;
    var standIn = null;
    var given = false;

    // The element with the most nodes on the way from the body to where the parser is: the rows'
    // cell, or the element in it that takes the rows (a compilation's paragraph takes only its own).
    var rowsElement = function () {
        var found = null;
        var most = LEAST_ROW_NODES - 1;
        for (var node = document.body; node && node.nodeType === Node.ELEMENT_NODE; node = node.lastChild) {
            if (node.childNodes.length > most) {
                found = node;
                most = node.childNodes.length;
            }
        }
        return found;
    };

    // The first element of the rows that lies below the screens shown, once the page reaches there.
    var firstBelowShown = function (element) {
        var below = SHOWN_SCREENS * window.innerHeight;
        for (var child = element.firstElementChild; child; child = child.nextElementSibling) {
            if (child.getBoundingClientRect().top > below) {
                return child;
            }
        }
        return null;
    };

    var holdRows = function () {
        var element = rowsElement();
        var below = element ? firstBelowShown(element) : null;
        if (!below) {
            return false;
        }
        var copy = element.cloneNode(false);
        for (var child = element.firstChild; child !== below; child = child.nextSibling) {
            copy.appendChild(child.cloneNode(true));
        }
        element.parentNode.replaceChild(copy, element);
        rows = element;
        standIn = copy;
        return true;
    };

    // The marks of the search that showed the page are lit in the same breath, so that they take
    // no layout of their own.
    var lightMarks = function () {
        var marks = window.top.__morvaneSearchMarks;
        if (marks && marks.markArrived) {
            marks.markArrived(window);
        }
    };

    var giveBack = function () {
        if (given) {
            return;
        }
        given = true;
        if (standIn && standIn.parentNode) {
            standIn.parentNode.replaceChild(rows, standIn);
        }
        standIn = null;
        lightMarks();
    };

    // Runs just before a drawing lays the page out, until the rows are held.
    var beforeDrawing = function () {
        if (!given && !holdRows()) {
            window.requestAnimationFrame(beforeDrawing);
        }
    };

    document.addEventListener('DOMContentLoaded', giveBack);
    // A load stopped before the end of the page ends its parsing too.
    window.addEventListener('load', giveBack);
    window.requestAnimationFrame(beforeDrawing);
})
