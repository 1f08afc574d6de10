#include "shell/webenginesetup.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace morvane {

void prepareWebEngineEnvironment()
{
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    }
}

} // namespace morvane
