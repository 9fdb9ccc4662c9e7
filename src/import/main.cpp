#include <malloc.h>

#include "import/importer.h"

int main(int argc, char** argv) {
  // Blocks of 128 kB and more are mapped of their own and given back when
  // freed: without this the threshold rises to the largest block freed (the
  // file read whole), and the vectors that grow after it stay in the heap.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  return kinkit::impmain(argc, argv);
}
