// The entry point of vxas.
#include <iostream>

#include "driver/run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return runAssembler(std::vector<std::string>(argv, argv + argc));
}
