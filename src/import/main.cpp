#include "import/importer.h"

int main(int argc, char** argv) { return kinkit::impmain(argc, argv); }
