// zivuzo: the runner's program entry.
#include <cstdio>

#include "base/console.h"
#include "base/memory_manager.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    MemoryManager::Init();
    g_pDebugConsole->Output("Zivuzo runner\n");
    return 0;
}
