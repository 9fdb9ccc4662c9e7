#include "import/impged.h"

int main(int argc, char** argv) { return kinkit::impmain(argc, argv); }
