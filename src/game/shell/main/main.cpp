// The program: no arguments, no environment; the install folder is a build
// setting.
#include "GameShell.h"

int main()
{
    return RunGameShell(VELMORA_INSTALL_DIR);
}
