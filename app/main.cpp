#include "app/runner/runner.h"

int main(int argc, char** argv) { return dusk::runMain(argc, argv); }
