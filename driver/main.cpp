// The entry point of vxas.
#include <string>
#include <vector>

#include "driver/run.h"

int main(int argc, char** argv) {
  return runAssembler(std::vector<std::string>(argv, argv + argc));
}
