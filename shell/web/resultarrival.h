#pragma once

class QWebEngineScriptCollection;

namespace morvane {

// Has the pages that run `scripts` draw the result page as fast as it arrives, however long: its
// first screens as soon as they are read, the rest laid out once, when the whole page is there. The
// page the reader then reads is the one the file holds, node for node.
void installResultArrival(QWebEngineScriptCollection& scripts);

} // namespace morvane
