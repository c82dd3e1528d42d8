// zivuzo: the runner's program entry.
#include "platform/heap_pages.h"
#include "runner/app/runner_startup.h"

int main(int argc, char** argv) {
    Platform_UseLargeHeapPages();
    return Runner_Main(argc, argv);
}
