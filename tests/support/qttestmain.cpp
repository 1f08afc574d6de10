// The main of every test executable that needs a QApplication.

#include "tests/support/qttestrun.h"

int main(int argc, char** argv)
{
    return morvane::testkit::runQtTests(argc, argv);
}
