// Lights a search's text in the page of one frame. Runs in the program's own script world, which the
// page's scripts can neither see nor call; they see only the marks it puts into their page, which
// is never written back to its file. Called as (this function)(findFrame, request), it answers a
// plain object: {state: 'wait'} while the page to mark is not there yet, {state: 'gone'} once
// another page stands in its place, {state: 'marked', total, current} when the page is marked, with
// rewritten: true where the page's own script wrote the marked page anew and it is marked again.
//
// The result page awaited may be marked before its first layout: its own arrival script calls
// window.top.__morvaneSearchMarks.markArrived(its window) once its parser is done, so that the
// page is laid out once, marks and all; the answer waits for the question about the result.
//
// The text is found in the text the page shows, case folded by the table the program gives (the
// search's own), within one block of text: a match never runs across a paragraph, a cell or a line
// break, nor into markup.
(function (findFrame, request) {
    'use strict';
    var MARK = 'morvane-mark';
    var INDEX = 'data-morvane-match';
    var STYLE = 'background-color: #ffff00; color: #000000;';
    var CURRENT_STYLE = 'background-color: #ff9632; color: #000000;';
    // Their text is not shown as the page's text.
    var HIDDEN = {SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEXTAREA: 1, TITLE: 1, TEMPLATE: 1, SELECT: 1, OPTION: 1};
    // The page shows what stands on either side of these apart.
    var BREAKS = {
        ADDRESS: 1, ARTICLE: 1, ASIDE: 1, BLOCKQUOTE: 1, BODY: 1, BR: 1, BUTTON: 1, CAPTION: 1, CENTER: 1, DD: 1,
        DIV: 1, DL: 1, DT: 1, EMBED: 1, FIELDSET: 1, FIGCAPTION: 1, FIGURE: 1, FOOTER: 1, FORM: 1, FRAME: 1, H1: 1,
        H2: 1, H3: 1, H4: 1, H5: 1, H6: 1, HEADER: 1, HR: 1, HTML: 1, IFRAME: 1, IMG: 1, INPUT: 1, LI: 1, MAIN: 1,
        NAV: 1, OBJECT: 1, OL: 1, P: 1, PRE: 1, SECTION: 1, TABLE: 1, TBODY: 1, TD: 1, TFOOT: 1, TH: 1, THEAD: 1,
        TR: 1, UL: 1
    };

    // The pages are held weakly: a result page runs to millions of nodes, and the drawing process
    // could not have the memory of one the reader has left back while this state still named it.
    var state = window.__morvaneSearchMarks;
    if (!state) {
        state = window.__morvaneSearchMarks = {
            old: null, marked: null, markedRoot: null, followed: null, early: null, markArrived: null, rewritten: null
        };
    }
    var view = findFrame(window, request.frame) || window;
    var doc = view.document;

    var capitals = new RegExp(request.capitals, 'g');
    var fold = function (text) {
        return text.replace(capitals, function (capital) { return request.folds[capital]; });
    };

    var weakly = function (object) {
        return object ? new WeakRef(object) : null;
    };
    var held = function (reference) {
        return reference ? reference.deref() : undefined;
    };
    var markedPage = function () {
        return held(state.marked);
    };

    var marksOf = function (document) {
        return document.querySelectorAll(MARK + '[' + INDEX + ']');
    };

    var marksOfMatch = function (document, index) {
        return document.querySelectorAll(MARK + '[' + INDEX + '="' + index + '"]');
    };

    // Gives the marked text back to the page as it was.
    var clear = function (document) {
        var marks = marksOf(document);
        var parents = new Set();
        for (var i = 0; i < marks.length; ++i) {
            var mark = marks[i];
            var parent = mark.parentNode;
            if (parent) {
                while (mark.firstChild) {
                    parent.insertBefore(mark.firstChild, mark);
                }
                parent.removeChild(mark);
                parents.add(parent);
            }
        }
        parents.forEach(function (parent) { parent.normalize(); });
    };

    var blockOf = function (node) {
        for (var outer = node.parentNode; outer; outer = outer.parentNode) {
            if (outer.nodeType === 1 && BREAKS[outer.nodeName]) {
                return outer;
            }
        }
        return null;
    };

    // `needle`, folded, as a pattern that finds it in the text as it stands: each of its letters
    // stands for itself and for each capital that folds to it (a fold is one letter for one), so
    // that no text needs folding to be searched.
    var patternOf = function (needle) {
        var foldedFrom = {};
        Object.keys(request.folds).forEach(function (capital) {
            var small = request.folds[capital];
            foldedFrom[small] = (foldedFrom[small] || '') + capital;
        });
        var escaped = function (text) {
            return text.replace(/[\\^$.*+?()[\]{}|\-]/g, '\\$&');
        };
        var source = '';
        for (var i = 0; i < needle.length; ++i) {
            var letter = needle[i];
            source += foldedFrom[letter] ? '[' + escaped(letter + foldedFrom[letter]) + ']' : escaped(letter);
        }
        return new RegExp(source, 'g');
    };

    // The matches of `needle` in the shown text, found run by run: a run is the text the page shows
    // together, with the text nodes it is made of, and only the runs that hold a match are kept. The
    // tree is walked by hand: a result page holds millions of nodes, and a walker that asks a filter
    // of each takes seconds where this takes a fraction of one.
    var findMatches = function (document, needle) {
        var matches = [];
        var root = document.body || document.documentElement;
        if (!root) {
            return matches;
        }
        var pattern = patternOf(needle);
        // The run being read; its nodes are kept only once it holds a match, since a long page's
        // runs would otherwise take more memory than the engine lets a page have.
        var inRun = false;
        var runBlock = null;
        var runNodes = [];
        var runStarts = [];
        var runText = '';
        var endRun = function () {
            if (!inRun) {
                return;
            }
            inRun = false;
            pattern.lastIndex = 0;
            var found = pattern.exec(runText);
            if (!found) {
                return;
            }
            var run = {nodes: runNodes.map(function (node, i) {
                return {node: node, start: runStarts[i], length: node.data.length};
            })};
            for (; found; found = pattern.exec(runText)) {
                matches.push({run: run, start: found.index, end: found.index + needle.length});
            }
        };
        var block = BREAKS[root.nodeName] ? root : blockOf(root);
        var outerBlocks = [];
        var node = root.firstChild;
        while (node) {
            var type = node.nodeType;
            if (type === Node.TEXT_NODE) {
                if (!inRun || block !== runBlock) {
                    endRun();
                    inRun = true;
                    runBlock = block;
                    runNodes.length = 0;
                    runStarts.length = 0;
                    runText = '';
                }
                runNodes.push(node);
                runStarts.push(runText.length);
                runText += node.data;
            } else if (type === Node.ELEMENT_NODE && !HIDDEN[node.nodeName]) {
                var breaks = BREAKS[node.nodeName] === 1;
                if (breaks) {
                    endRun();
                }
                var first = node.firstChild;
                if (first) {
                    outerBlocks.push(block);
                    if (breaks) {
                        block = node;
                    }
                    node = first;
                    continue;
                }
            }
            var next = node.nextSibling;
            while (!next && node !== root) {
                node = node.parentNode;
                if (node !== root) {
                    block = outerBlocks.pop();
                    next = node.nextSibling;
                }
            }
            node = next;
        }
        endRun();
        return matches;
    };


    // Each mark is a copy of `model`: a copy takes the model's style as the engine has read it, where
    // a style attribute set on each mark would be read again for each (tens of thousands of times on a long page).
    var wrap = function (model, node, from, to, index) {
        var piece = node;
        if (to < piece.data.length) {
            piece.splitText(to);
        }
        if (from > 0) {
            piece = piece.splitText(from);
        }
        var mark = model.cloneNode(false);
        mark.setAttribute(INDEX, String(index));
        piece.parentNode.insertBefore(mark, piece);
        mark.appendChild(piece);
    };

    // From the last match to the first, so that a text node split for a later match still holds the
    // earlier ones where they were found.
    var markMatches = function (document, matches) {
        var model = document.createElement(MARK);
        model.setAttribute(INDEX, '');
        model.setAttribute('style', STYLE);
        for (var i = matches.length - 1; i >= 0; --i) {
            var match = matches[i];
            var nodes = match.run.nodes;
            for (var j = nodes.length - 1; j >= 0; --j) {
                var from = Math.max(match.start, nodes[j].start) - nodes[j].start;
                var to = Math.min(match.end, nodes[j].start + nodes[j].length) - nodes[j].start;
                if (from < to) {
                    wrap(model, nodes[j].node, from, to, i);
                }
            }
        }
    };

    var bringIntoView = function (mark) {
        var box = mark.getBoundingClientRect();
        if (box.top < 0 || box.bottom > view.innerHeight || box.left < 0 || box.right > view.innerWidth) {
            mark.scrollIntoView({block: 'center', inline: 'nearest'});
        }
    };

    // Where `shown` is false, the current mark is brought into view later, by the caller.
    var setCurrent = function (index, previous, shown) {
        if (previous >= 0) {
            marksOfMatch(doc, previous).forEach(function (mark) { mark.setAttribute('style', STYLE); });
        }
        var current = marksOfMatch(doc, index);
        if (current.length === 0) {
            return false;
        }
        current.forEach(function (mark) { mark.setAttribute('style', CURRENT_STYLE); });
        if (shown) {
            bringIntoView(current[0]);
        }
        return true;
    };

    var sectionAnchor = function () {
        var name = view.location.hash.slice(1);
        if (!name) {
            return null;
        }
        try {
            name = decodeURIComponent(name);
        } catch (e) {
        }
        return doc.getElementById(name) || doc.getElementsByName(name)[0] || null;
    };

    // The first match at or after the anchor, or round the end to the first of all.
    var firstFrom = function (anchor) {
        if (!anchor) {
            return 0;
        }
        var marks = marksOf(doc);
        for (var i = 0; i < marks.length; ++i) {
            if (anchor === marks[i] || anchor.contains(marks[i])
                || (anchor.compareDocumentPosition(marks[i]) & Node.DOCUMENT_POSITION_FOLLOWING)) {
                return Number(marks[i].getAttribute(INDEX));
            }
        }
        return 0;
    };

    // Remembers the link the reader follows from the marked page, for the page it leads to.
    var watchFollowing = function (marked) {
        view.addEventListener('click', function (event) {
            if (markedPage() !== marked || !event.isTrusted) {
                return;
            }
            var target = event.target;
            var link = target && target.closest ? target.closest('a[href], area[href]') : null;
            state.followed = link && link.hash && !event.defaultPrevented ? link.href : null;
        });
    };

    // Before the page's first layout (`early`), the current mark is brought into view only once the
    // page has loaded: asked for its place then, the engine would lay the page out at once, in the
    // same breath as the marking, with all that the marking left for the collector still held.
    var markAgain;

    // A page that its own script writes anew (the result pages' sort does, with document.write) is
    // marked again at once, before the engine lays the new content out, so that it is laid out
    // once, marks and all; the answer waits for the question that the page's rewrite brings.
    var watchRewrite = function (marked) {
        var root = marked.documentElement;
        new MutationObserver(function (records, observer) {
            if (markedPage() !== marked) {
                observer.disconnect();
                return;
            }
            if (!marked.documentElement || marked.documentElement === root) {
                return;
            }
            observer.disconnect();
            var markNow = function () {
                if (marked.readyState !== 'complete') {
                    return;
                }
                marked.removeEventListener('readystatechange', markNow);
                if (markedPage() === marked) {
                    doc = marked;
                    state.rewritten = {root: weakly(marked.documentElement), answer: markAgain()};
                }
            };
            marked.addEventListener('readystatechange', markNow);
            markNow();
        }).observe(marked, {childList: true});
    };

    var markPage = function (fromAnchor, early) {
        clear(doc);
        var needle = fold(request.text);
        var matches = needle ? findMatches(doc, needle) : [];
        markMatches(doc, matches);
        var current = fromAnchor ? firstFrom(sectionAnchor()) : 0;
        if (matches.length > 0) {
            setCurrent(current, -1, !early);
        }
        state.marked = weakly(doc);
        state.markedRoot = weakly(doc.documentElement);
        state.followed = null;
        state.rewritten = null;
        watchRewrite(doc);
        if (!fromAnchor) {
            watchFollowing(doc);
        }
        return {state: 'marked', total: matches.length, current: current};
    };

    var isNew = function (page) {
        return doc !== page && doc.readyState === 'complete';
    };

    // A script of the page that writes it anew (document.write after it has loaded) keeps the
    // document and replaces all it holds, the marks with it.
    var isRewritten = function () {
        return markedPage() === doc && doc.documentElement !== held(state.markedRoot) && doc.readyState === 'complete';
    };

    markAgain = function () {
        var answer = markPage(false);
        answer.rewritten = true;
        return answer;
    };

    // The answer for a page marked again as its script wrote it, once.
    var rewrittenAnswer = function () {
        var rewritten = state.rewritten;
        if (!rewritten || markedPage() !== doc || held(rewritten.root) !== doc.documentElement) {
            return null;
        }
        state.rewritten = null;
        return rewritten.answer;
    };

    var markArrived = function (arrived) {
        if (state.markArrived !== markArrived || arrived !== view || arrived.location.href !== request.url) {
            return;
        }
        state.markArrived = null;
        doc = arrived.document;
        state.early = {page: doc, answer: markPage(false, true)};
    };

    switch (request.operation) {
    case 'expect':
        state.old = weakly(doc);
        state.marked = null;
        state.followed = null;
        state.early = null;
        state.markArrived = markArrived;
        return {state: 'wait'};
    case 'result':
        if (!isNew(held(state.old))) {
            return {state: 'wait'};
        }
        // Asked again before the answer has come, the page is the one marked.
        state.old = weakly(doc);
        state.markArrived = null;
        var early = state.early;
        state.early = null;
        if (early && early.page === doc && markedPage() === doc) {
            var first = marksOfMatch(doc, 0)[0];
            if (first) {
                bringIntoView(first);
            }
            return early.answer;
        }
        return view.location.href === request.url ? markPage(false) : {state: 'gone'};
    case 'follow':
        var rewrittenFollowed = rewrittenAnswer();
        if (rewrittenFollowed) {
            return rewrittenFollowed;
        }
        if (isRewritten()) {
            return markAgain();
        }
        if (markedPage() && !isNew(markedPage())) {
            return {state: 'wait'};
        }
        var followed = state.followed;
        state.marked = null;
        state.followed = null;
        return followed && view.location.href === followed ? markPage(true) : {state: 'gone'};
    case 'section':
        var rewrittenSection = rewrittenAnswer();
        if (rewrittenSection) {
            return rewrittenSection;
        }
        if (isRewritten()) {
            return markAgain();
        }
        if (markedPage() && doc === markedPage()) {
            return {state: 'wait'};
        }
        state.marked = null;
        return {state: 'gone'};
    case 'step':
        if (!markedPage() || doc !== markedPage() || !setCurrent(request.index, request.previous, true)) {
            state.marked = null;
            return {state: 'gone'};
        }
        return {state: 'marked', current: request.index};
    case 'clear':
        if (markedPage()) {
            clear(markedPage());
        }
        state.old = null;
        state.marked = null;
        state.followed = null;
        state.early = null;
        state.markArrived = null;
        return {state: 'gone'};
    }
    return {state: 'gone'};
})
