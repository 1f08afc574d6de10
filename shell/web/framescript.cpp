#include "shell/web/framescript.h"

namespace morvane {

// A frame of another origin cannot be looked into; it is passed over.
QString namedFrameFinder()
{
    return QStringLiteral("(function find(parent, name) {"
                          "  for (var i = 0; i < parent.frames.length; ++i) {"
                          "    try {"
                          "      var frame = parent.frames[i];"
                          "      if (frame.name === name) { return frame; }"
                          "      var inner = find(frame, name);"
                          "      if (inner) { return inner; }"
                          "    } catch (e) {}"
                          "  }"
                          "  return null;"
                          "})");
}

} // namespace morvane
