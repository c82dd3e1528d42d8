// Fixed-size cell pools. A pool takes blocks from the system allocator, never
// returns them while the process runs, and threads each block's cells onto a
// free list. Registered pools belong to the memory manager: their blocks are
// entered in its block range table so that MemFree can find a cell's pool.
// Unregistered pools serve one owner each and find a freed cell's block by
// walking their own block list.
//
// Block layout: word 0 links the pool's next block, word 1 names the owning
// pool (registered pools only); every byte after those 16 is filled with 0x78.
// The cells start at block + 16 + cell size rounded down to a multiple of the
// cell size; a block holds block bytes / cell size - 1 cells.
//
// Under the address sanitizer free cells and the unused space of every block
// (before the first cell and after the last) are poisoned; a free cell's link
// word is unpoisoned only while the pool reads or writes it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/memory_poison.h"

// Empty hook called before an unregistered pool adds a block.
void Pool_NoOpHook(uint32_t blockBytes, uint32_t cellSize);
// Enters a registered pool's new block [first, last] in the memory manager's
// block range table; false when the table cannot grow.
bool MemoryManager_RegisterBlock(void* first, void* last);
// Reports a corrupt free list and stops the program.
[[noreturn]] void Pool_FatalFreeList(uint32_t cellSize, const void* cell);

class CBucketBase {
public:
    // Empties block list, free list and counts; releases nothing.
    virtual void Reset() = 0;
    // Counts the free cells; stops the program on a cell outside every block.
    virtual uint32_t CheckFreeList() = 0;
    virtual uint32_t GetCellSize() = 0;
    // Returns a cell to the pool; false (pool untouched) when it is not ours.
    virtual bool FreeCell(void* p) = 0;

protected:
    constexpr CBucketBase() = default;
    ~CBucketBase() = default;
};

template <uint32_t CellBytes, uint32_t BlockBytes, bool Registered>
class CBucket final : public CBucketBase {
    static_assert(CellBytes >= sizeof(void*), "a cell must hold a free-list link");
    static_assert(BlockBytes / CellBytes >= 2, "a block must hold at least one cell");

public:
    static constexpr uint32_t kCellsPerBlock = BlockBytes / CellBytes - 1;
    static constexpr uint64_t kAllocationBytes = uint64_t(BlockBytes) + 16 + CellBytes;

    constexpr CBucket() = default;

    void Reset() override {
        m_pBlocks = nullptr;
        m_pFreeList = nullptr;
        m_usedCount = 0;
        m_freeCount = 0;
    }

    uint32_t CheckFreeList() override {
        uint32_t count = 0;
        for (void* cell = m_pFreeList; cell; cell = FreeLink(cell)) {
            if (!OwnsCell(cell)) Pool_FatalFreeList(CellBytes, cell);
            ++count;
        }
        return count;
    }

    uint32_t GetCellSize() override { return CellBytes; }

    // The cell must be unpoisoned (live): a second free of it writes into
    // poisoned memory, which the sanitizer reports.
    bool FreeCell(void* p) override {
        if constexpr (!Registered) {
            if (!OwnsCell(p)) return false;
        }
        *static_cast<void**>(p) = m_pFreeList;
        Memory_Poison(p, CellBytes);
        m_pFreeList = p;
        --m_usedCount;
        ++m_freeCount;
        return true;
    }

    // Takes a cell (a fresh block when the free list is empty); null when the
    // system allocator fails. The link word is overwritten with the fill byte;
    // the whole cell is unpoisoned.
    void* AllocCell() {
        if (!m_pFreeList && !AddBlock()) return nullptr;
        void* cell = m_pFreeList;
        Memory_Unpoison(cell, CellBytes);
        m_pFreeList = Next(cell);
        --m_freeCount;
        ++m_usedCount;
        std::memset(cell, 0x78, sizeof(void*));
        return cell;
    }

    uint32_t UsedCount() const { return m_usedCount; }
    uint32_t FreeCount() const { return m_freeCount; }

private:
    static void* Next(void* cell) { return *static_cast<void**>(cell); }
    // The link of a free (poisoned) cell, read without unpoisoning the rest.
    static void* FreeLink(void* cell) {
        Memory_Unpoison(cell, sizeof(void*));
        void* next = Next(cell);
        Memory_Poison(cell, sizeof(void*));
        return next;
    }

    bool OwnsCell(const void* p) const {
        auto a = reinterpret_cast<uintptr_t>(p);
        for (void* b = m_pBlocks; b; b = Next(b)) {
            auto start = reinterpret_cast<uintptr_t>(b);
            if (a >= start + 16 && a + CellBytes <= start + kAllocationBytes) return true;
        }
        return false;
    }

    bool AddBlock() {
        if constexpr (!Registered) Pool_NoOpHook(BlockBytes, CellBytes);
        auto* block = static_cast<uint8_t*>(std::malloc(kAllocationBytes));
        if (!block) return false;
        std::memset(block + 16, 0x78, kAllocationBytes - 16);
        // The owner word is written before the block becomes visible to lookups.
        static_cast<void**>(static_cast<void*>(block))[1] = Registered ? static_cast<CBucketBase*>(this) : nullptr;
        if constexpr (Registered) {
            if (!MemoryManager_RegisterBlock(block, block + kAllocationBytes - 1)) {
                std::free(block);
                return false;
            }
        }
        static_cast<void**>(static_cast<void*>(block))[0] = m_pBlocks;
        m_pBlocks = block;

        // Link the cells upward so that the head ends at the highest cell.
        uintptr_t first = reinterpret_cast<uintptr_t>(block) + 16 + CellBytes;
        first -= first % CellBytes;
        void* previous = m_pFreeList;
        for (uint32_t i = 0; i < kCellsPerBlock; ++i) {
            auto* cell = reinterpret_cast<void*>(first + uintptr_t(i) * CellBytes);
            *static_cast<void**>(cell) = previous;
            previous = cell;
        }
        m_pFreeList = previous;
        m_freeCount += kCellsPerBlock;
        // Everything past the two header words is free cells or unused space.
        Memory_Poison(block + 16, kAllocationBytes - 16);
        return true;
    }

    void* m_pBlocks = nullptr;    // blocks, linked through their first word
    void* m_pFreeList = nullptr;  // free cells, linked through their first word
    uint32_t m_usedCount = 0;
    uint32_t m_freeCount = 0;
};

// Slot value cells of script objects; only the main thread uses it. Its owner
// resets it on first use.
using ValueCellPoolType = CBucket<16u, 1048576u, false>;
extern ValueCellPoolType ValueCellPool;

// Execution stacks of the bytecode interpreter (32768-aligned cells); main
// thread only.
using VMStackPoolType = CBucket<32768u, 1048576u, false>;
extern VMStackPoolType VMStackPool;
