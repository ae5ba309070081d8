#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

// One point of a channel: X in days (seconds / 86400), Y in degrees Celsius. A null
// point keeps its X but has no Y; the line is broken there.
struct ChartPoint {
    double X = 0;
    double Y = 0;
    bool Null = false;
};

// A channel's points in chunks of a fixed size, each holding its X values, its Y values and
// its null flags as bits: a point costs 16 bytes and a bit, appending never moves what is
// stored (no regrowth copies all points at once), and any point is read in constant time.
// Reads hand out points by value, in the manner of a read-only vector.
class ChartPointStore {
public:
    static constexpr std::size_t ChunkPoints = 4096;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ChartPoint;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ChartPoint;

        const_iterator() = default;
        const_iterator(const ChartPointStore* store, std::size_t index) : store(store), index(index) {}
        ChartPoint operator*() const { return (*store)[index]; }
        ChartPoint operator[](difference_type n) const { return (*store)[Offset(n)]; }
        const_iterator& operator++() { return ++index, *this; }
        const_iterator& operator--() { return --index, *this; }
        const_iterator operator++(int) { return {store, index++}; }
        const_iterator operator--(int) { return {store, index--}; }
        const_iterator& operator+=(difference_type n) { return index = Offset(n), *this; }
        const_iterator& operator-=(difference_type n) { return index = Offset(-n), *this; }
        const_iterator operator+(difference_type n) const { return {store, Offset(n)}; }
        const_iterator operator-(difference_type n) const { return {store, Offset(-n)}; }
        friend const_iterator operator+(difference_type n, const const_iterator& it) { return it + n; }
        difference_type operator-(const const_iterator& other) const {
            return static_cast<difference_type>(index) - static_cast<difference_type>(other.index);
        }
        bool operator==(const const_iterator& other) const { return index == other.index; }
        bool operator!=(const const_iterator& other) const { return index != other.index; }
        bool operator<(const const_iterator& other) const { return index < other.index; }
        bool operator>(const const_iterator& other) const { return index > other.index; }
        bool operator<=(const const_iterator& other) const { return index <= other.index; }
        bool operator>=(const const_iterator& other) const { return index >= other.index; }

    private:
        std::size_t Offset(difference_type n) const {
            return static_cast<std::size_t>(static_cast<difference_type>(index) + n);
        }

        const ChartPointStore* store = nullptr;
        std::size_t index = 0;
    };

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    ChartPoint operator[](std::size_t index) const { return {X(index), Y(index), IsNull(index)}; }
    ChartPoint back() const { return (*this)[count - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count}; }

    double X(std::size_t index) const { return ChunkOf(index).X[index % ChunkPoints]; }
    double Y(std::size_t index) const { return ChunkOf(index).Y[index % ChunkPoints]; }
    bool IsNull(std::size_t index) const {
        const std::size_t at = index % ChunkPoints;
        return (ChunkOf(index).Nulls[at / 64] >> (at % 64) & 1) != 0;
    }
    void SetNull(std::size_t index, bool null);

    // The last point's X, read without going through the chunk list.
    double BackX() const { return last->X[(count - 1) % ChunkPoints]; }

    void push_back(const ChartPoint& point) {
        if (count == chunks.size() * ChunkPoints)
            AddChunk();
        const std::size_t at = count % ChunkPoints;
        last->X[at] = point.X;
        last->Y[at] = point.Y;
        ++count;
        if (point.Null)
            SetNull(count - 1, true);
    }
    // Room for the chunk list of that many points; the chunks come as they fill.
    void reserve(std::size_t points);
    // Removes every point and gives their memory back.
    void clear();

private:
    struct Chunk {
        double X[ChunkPoints];
        double Y[ChunkPoints];
        std::uint64_t Nulls[ChunkPoints / 64];
    };

    void AddChunk();
    const Chunk& ChunkOf(std::size_t index) const { return *chunks[index / ChunkPoints]; }
    Chunk& ChunkOf(std::size_t index) { return *chunks[index / ChunkPoints]; }

    std::vector<std::unique_ptr<Chunk>> chunks;
    Chunk* last = nullptr; // the chunk that takes the next point, which moves with the store
    std::size_t count = 0;
};
