// zivuzo: the runner's program entry.
#include "runner/app/runner_startup.h"

int main(int argc, char** argv) { return Runner_Main(argc, argv); }
