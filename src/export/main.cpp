/*
 * Passes the command line to expmain, whose result becomes the exit status.
 */
#include "export/exporter.h"

int main(int argc, char** argv) { return kinkit::expmain(argc, argv); }
