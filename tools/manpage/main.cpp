// bw_manpage FILE: writes the program's manual page, made from its option table (the same
// one --help prints), so the two never disagree.
#include <cstdio>
#include <fstream>

#include "platform/options.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bw_manpage FILE\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << bw::manPage();
  if (!out) {
    std::fprintf(stderr, "bw_manpage: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
