// The main of the tests that watch what pages send: in a network of the tests' own, with a
// QApplication.

#include "tests/support/qttestrun.h"
#include "tests/support/testnetwork.h"

int main(int argc, char** argv)
{
    morvane::testkit::enterTestNetwork();
    return morvane::testkit::runQtTests(argc, argv);
}
