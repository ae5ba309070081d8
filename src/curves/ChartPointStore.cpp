/*
 * Implements the point store's out-of-line parts: setting null bits, allocating chunks, reserving
 * room in the chunk list, and clearing.
 */
#include "curves/ChartPointStore.h"

#include <algorithm>

void ChartPointStore::SetNull(std::size_t index, bool null) {
    // Index 70 lies in chunk 0 at word 1, bit 6; index 4100 lies in chunk 1 at word 0, bit 4.
    const std::size_t at = index % ChunkPoints;
    std::uint64_t& bits = ChunkOf(index).Nulls[at / 64];
    const std::uint64_t mask = std::uint64_t{1} << (at % 64);
    bits = null ? bits | mask : bits & ~mask;
}

void ChartPointStore::AddChunk() {
    // Left uninitialised but for the flags: the points are written as they come.
    auto chunk = std::unique_ptr<Chunk>(new Chunk);
    // Zeroed so each new point reads as non-null until SetNull marks it.
    std::fill(std::begin(chunk->Nulls), std::end(chunk->Nulls), 0);
    chunks.push_back(std::move(chunk));
    last = chunks.back().get();
}

void ChartPointStore::reserve(std::size_t points) {
    // Rounds up to whole chunks, e.g. 10000 points reserve 3 slots. Only the pointer slots are
    // reserved; the chunks themselves are allocated as they fill.
    chunks.reserve((points + ChunkPoints - 1) / ChunkPoints);
}

void ChartPointStore::clear() {
    chunks.clear();
    chunks.shrink_to_fit();
    last = nullptr;
    count = 0;
}
