/*
 * Hands the arguments to kinkit_main, which ends the process itself.
 */
#include "shell/kinkit.h"

int main(int argc, char** argv) { return kinkit::kinkit_main(argc, argv); }
