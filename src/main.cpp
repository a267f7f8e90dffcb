// dat2tdt: picks one printer from drucker.dat and writes it as drucker.tdt.
#include "cli/command_line.h"

int main(int argc, char** argv) {
  return cli::Main(argc, argv);
}
