// generate_program: writes a large BASIC program for the benchmark to standard output.
//   generate_program LINES [SEED] [mixed|labels|variables]

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/program_generator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: generate_program LINES [SEED] [mixed|labels|variables]\n");
    return 2;
  }
  quillo::ProgramShape shape;
  shape.lines = std::atol(argv[1]);
  if (argc > 2) shape.seed = std::strtoull(argv[2], nullptr, 10);
  if (argc > 3 && std::strcmp(argv[3], "labels") == 0) shape.kind = quillo::ProgramKind::kLabels;
  if (argc > 3 && std::strcmp(argv[3], "variables") == 0)
    shape.kind = quillo::ProgramKind::kVariables;
  std::string text = quillo::GenerateProgram(shape);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
