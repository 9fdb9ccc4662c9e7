#include "shell/kinkit.h"

int main() { return kinkit::kinkit_main(); }
