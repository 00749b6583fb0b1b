// A queue from one producer thread to one consumer thread that never blocks either of them, nor locks.
//
// Storage is a ring of blocks; each block is a ring buffer of a power-of-two number of slots, one of
// which always stays free (the first block has 16 slots and holds 15 elements). The producer writes into
// its tail block. When that is full it moves on to the next block of the ring if the consumer has left
// it, and otherwise links a new block in front of it, twice as large as the largest so far and at most
// `MaxBlockSlots`. Blocks are freed only with the queue, so a producer that keeps ahead of the consumer
// for a while leaves the ring large enough for that backlog. A push allocates only when it links a
// block; an element is lost only when that allocation fails.
//
// Ownership of the shared indices: the producer writes each block's `tail` and `tailBlock`, the consumer
// each block's `front` and `frontBlock`. The producer publishes an element with a release store of the
// block's tail and a block with a release store of `tailBlock`, after the element it put there; the
// consumer frees a slot with a release store of the block's front and leaves a block with a release
// store of `frontBlock`. Each side reads the other's indices with acquire loads, so an element is whole
// before it is read and a slot has been read before it is written again. A value that is not the newest
// only shows a side less data or less room than there is: the blocks between the consumer's block and
// the producer's, both included, hold data, and the producer enters a block only when the consumer is
// not in it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace VSTGUI
{

template <class T, std::size_t MaxBlockSlots>
class SpscQueue
{
    static_assert(std::is_nothrow_default_constructible_v<T>);
    static_assert(MaxBlockSlots >= 16 && (MaxBlockSlots & (MaxBlockSlots - 1)) == 0);

public:
    using value_type = T;
    static constexpr std::size_t kFirstBlockSlots = 16;

    // Allocates the first block; throws std::bad_alloc when it cannot.
    SpscQueue() : largestSlots(kFirstBlockSlots), totalSlots(kFirstBlockSlots)
    {
        Block* first = makeBlock(kFirstBlockSlots);
        if (!first)
            throw std::bad_alloc();
        first->next.store(first, std::memory_order_relaxed);
        frontBlock.store(first, std::memory_order_relaxed);
        tailBlock.store(first, std::memory_order_relaxed);
    }
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;
    ~SpscQueue() noexcept
    {
        Block* first = frontBlock.load(std::memory_order_relaxed);
        Block* block = first;
        do
        {
            Block* next = block->next.load(std::memory_order_relaxed);
            delete block;
            block = next;
        } while (block != first);
    }

    // Producer thread. Answers false when the element was dropped because no block could be allocated.
    // A throwing copy of T leaves the queue as it was.
    bool push(const T& element)
    {
        Block* block = tailBlock.load(std::memory_order_relaxed);
        const std::size_t tail = block->tail.load(std::memory_order_relaxed);
        const std::size_t nextTail = (tail + 1) & block->mask;
        if (nextTail != block->front.load(std::memory_order_acquire))
        {
            block->slots[tail] = element;
            block->tail.store(nextTail, std::memory_order_release);
            return true;
        }
        Block* ahead = block->next.load(std::memory_order_relaxed);
        if (ahead == frontBlock.load(std::memory_order_acquire))
        {
            Block* added = makeBlock(std::min(largestSlots * 2, MaxBlockSlots));
            if (!added)
                return false;
            largestSlots = added->mask + 1;
            totalSlots += largestSlots;
            added->next.store(ahead, std::memory_order_relaxed);
            block->next.store(added, std::memory_order_release);
            ahead = added;
        }
        // `ahead` is empty: new, or left behind by the consumer.
        const std::size_t aheadTail = ahead->tail.load(std::memory_order_relaxed);
        ahead->slots[aheadTail] = element;
        ahead->tail.store((aheadTail + 1) & ahead->mask, std::memory_order_release);
        tailBlock.store(ahead, std::memory_order_release);
        return true;
    }

    // Consumer thread. Moves the oldest element into `element`; false when nothing is queued.
    bool pop(T& element) noexcept(std::is_nothrow_move_assignable_v<T>)
    {
        Block* block = frontBlock.load(std::memory_order_relaxed);
        std::size_t front = block->front.load(std::memory_order_relaxed);
        if (front == block->tail.load(std::memory_order_acquire))
        {
            if (block == tailBlock.load(std::memory_order_acquire))
                return false;
            // The producer has moved on, after its last element here: look once more before leaving.
            if (front == block->tail.load(std::memory_order_acquire))
            {
                // The producer put an element into the next block before it made that its tail block.
                block = block->next.load(std::memory_order_acquire);
                frontBlock.store(block, std::memory_order_release);
                front = block->front.load(std::memory_order_relaxed);
            }
        }
        element = std::move(block->slots[front]);
        block->front.store((front + 1) & block->mask, std::memory_order_release);
        return true;
    }

    // Producer thread: the slots of every block allocated so far.
    std::size_t allocatedSlots() const noexcept { return totalSlots; }

private:
    struct Block
    {
        Block(T* storage, std::size_t slotCount) noexcept : slots(storage), mask(slotCount - 1) {}

        alignas(64) std::atomic<std::size_t> front{0};
        alignas(64) std::atomic<std::size_t> tail{0};
        std::atomic<Block*> next{nullptr};
        std::unique_ptr<T[]> slots;
        std::size_t mask;
    };

    static Block* makeBlock(std::size_t slotCount) noexcept
    {
        T* storage = new (std::nothrow) T[slotCount];
        if (!storage)
            return nullptr;
        auto* block = new (std::nothrow) Block(storage, slotCount);
        if (!block)
            delete[] storage;
        return block;
    }

    alignas(64) std::atomic<Block*> frontBlock{nullptr};
    alignas(64) std::atomic<Block*> tailBlock{nullptr};
    // Producer only.
    std::size_t largestSlots;
    std::size_t totalSlots;
};

} // namespace VSTGUI
