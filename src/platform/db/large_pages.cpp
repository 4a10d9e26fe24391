#include "platform/db/large_pages.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VORKAL_LARGE_PAGES 0  // the sanitizers watch every block on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORKAL_LARGE_PAGES 0
#endif
#endif
#if !defined(VORKAL_LARGE_PAGES) && defined(__linux__)
#define VORKAL_LARGE_PAGES 1
#endif
#if !defined(VORKAL_LARGE_PAGES)
#define VORKAL_LARGE_PAGES 0
#endif

namespace db {

namespace {

#if VORKAL_LARGE_PAGES
// One range of addresses is reserved at the start and handed out from its low end, committed 2 MB at a
// time as large pages: what a run of blocks touches is packed into as few large pages as it needs, and a
// block cut last can grow in place. Should the range run out (or not be granted), blocks are cut from
// regions mapped one by one.
class Pool {
 public:
  static Pool& Instance() {
    static Pool* pool = new Pool;  // never destroyed: blocks may be given back at exit
    return *pool;
  }

  // Throws std::bad_alloc when the system gives no more memory.
  void* Take(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<char*>& waiting = free_[bytes];
    if (!waiting.empty()) {
      char* block = waiting.back();
      waiting.pop_back();
      return block;
    }
    if (static_cast<size_t>(end_ - next_) < bytes && !Commit(bytes)) {
      const size_t size = RoundUp(bytes);
      next_ = MapRegion(size);
      end_ = next_ + size;
    }
    char* block = next_;
    next_ += bytes;
    return block;
  }

  // Grows a block of `bytes` to `to` bytes where it lies, when it is the last block cut.
  bool Grow(void* block, size_t bytes, size_t to) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (static_cast<char*>(block) + bytes != next_) return false;
    const size_t more = to - bytes;
    if (static_cast<size_t>(end_ - next_) < more && !Commit(more)) return false;
    next_ += more;
    return true;
  }

  void Give(void* block, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    char* b = static_cast<char*>(block);
    if (b + bytes == next_) {
      next_ = b;  // the last block cut: its room is cut again next
    } else {
      free_[bytes].push_back(b);
    }
  }

 private:
  static constexpr size_t kRegion = size_t(2) << 20;
  static constexpr size_t kReserve = size_t(32) << 30;

  static size_t RoundUp(size_t bytes) { return (bytes + kRegion - 1) / kRegion * kRegion; }

  Pool() {
    // Addresses only: nothing is committed until it is handed out.
    void* p = mmap(nullptr, kReserve + kRegion, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = Align(p, kReserve);
    limit_ = base_ + kReserve;
    next_ = end_ = base_;
  }

  // Commits what follows end_ in the reserved range, so that `bytes` more fit after next_.
  bool Commit(size_t bytes) {
    if (!base_ || end_ < base_ || end_ > limit_) return false;  // blocks come from a region of their own
    const size_t size = RoundUp(bytes - static_cast<size_t>(end_ - next_));
    if (static_cast<size_t>(limit_ - end_) < size) return false;
    if (mprotect(end_, size, PROT_READ | PROT_WRITE) != 0) return false;
    madvise(end_, size, MADV_HUGEPAGE);
    end_ += size;
    return true;
  }

  // Keeps `size` bytes aligned to kRegion of a mapping of size + kRegion bytes at p; the rest is unmapped.
  static char* Align(void* p, size_t size) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = (start + kRegion - 1) & ~(uintptr_t(kRegion) - 1);
    const size_t head = aligned - start;
    if (head > 0) munmap(p, head);
    if (kRegion - head > 0) munmap(reinterpret_cast<void*>(aligned + size), kRegion - head);
    return reinterpret_cast<char*>(aligned);
  }

  // `size` bytes (a multiple of kRegion) aligned to kRegion, as large pages where the system allows.
  static char* MapRegion(size_t size) {
    void* p = mmap(nullptr, size + kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    char* region = Align(p, size);
    madvise(region, size, MADV_HUGEPAGE);
    return region;
  }

  std::mutex mutex_;
  std::unordered_map<size_t, std::vector<char*>> free_;
  char* base_ = nullptr;  // the reserved range, [base_, limit_)
  char* limit_ = nullptr;
  char* next_ = nullptr;  // where the next block is cut
  char* end_ = nullptr;   // the end of what is committed after next_
};
#endif

}  // namespace

void* TakeLargePages(size_t bytes) {
#if VORKAL_LARGE_PAGES
  return Pool::Instance().Take(bytes);
#else
  return ::operator new(bytes);
#endif
}

void GiveLargePages(void* block, size_t bytes) {
#if VORKAL_LARGE_PAGES
  Pool::Instance().Give(block, bytes);
#else
  (void)bytes;
  ::operator delete(block);
#endif
}

bool GrowLargePages(void* block, size_t bytes, size_t to) {
#if VORKAL_LARGE_PAGES
  return Pool::Instance().Grow(block, bytes, to);
#else
  (void)block;
  (void)bytes;
  (void)to;
  return false;
#endif
}

// ---------------------------------------------------------------- the engine's allocator

namespace {

// Every block the engine gets starts with this header, 16 bytes so its memory stays aligned as the
// engine needs. `pages` is the size of the large-page block holding it, or 0 for one of the ordinary
// allocator.
struct Header {
  uint64_t usable;
  uint64_t pages;
};
constexpr size_t kHeader = sizeof(Header);
static_assert(kHeader == 16, "the header keeps blocks 16-byte aligned");

// Blocks from kLargeFrom to kLargeTo bytes (header included) come in powers of two, so that what waits
// for reuse is bounded; the engine's own growing buffers double, and meet the same sizes again.
constexpr size_t kLargeFrom = size_t(64) << 10;
constexpr size_t kLargeTo = size_t(32) << 20;

size_t Round8(size_t n) { return (n + 7) & ~size_t(7); }

// The large-page block for `n` usable bytes, or 0 when they go to the ordinary allocator.
size_t PagesFor(size_t n) {
  const size_t total = n + kHeader;
  if (total < kLargeFrom || total > kLargeTo) return 0;
  size_t size = kLargeFrom;
  while (size < total) size <<= 1;
  return size;
}

Header* HeaderOf(void* p) { return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader); }

void* EngineMalloc(int n) {
  if (n <= 0) return nullptr;
  const size_t usable = Round8(static_cast<size_t>(n));
  Header* h = nullptr;
  if (const size_t pages = PagesFor(usable)) {
    try {
      h = static_cast<Header*>(TakeLargePages(pages));
      *h = Header{pages - kHeader, pages};
    } catch (const std::bad_alloc&) {
      h = nullptr;  // the ordinary allocator may still have room
    }
  }
  if (!h) {
    h = static_cast<Header*>(std::malloc(usable + kHeader));
    if (!h) return nullptr;
    *h = Header{usable, 0};
  }
  return h + 1;
}

void EngineFree(void* p) {
  if (!p) return;
  Header* h = HeaderOf(p);
  if (h->pages) {
    GiveLargePages(h, h->pages);
  } else {
    std::free(h);
  }
}

int EngineSize(void* p) { return p ? static_cast<int>(HeaderOf(p)->usable) : 0; }

int EngineRoundup(int n) {
  const size_t usable = Round8(static_cast<size_t>(n));
  const size_t pages = PagesFor(usable);
  return static_cast<int>(pages ? pages - kHeader : usable);
}

void* EngineRealloc(void* p, int n) {
  if (!p) return EngineMalloc(n);
  if (n <= 0) return nullptr;
  Header* h = HeaderOf(p);
  const size_t usable = Round8(static_cast<size_t>(n));
  if (h->pages && usable <= h->usable) return p;  // it still fits its block
  const size_t pages = PagesFor(usable);
  if (h->pages && pages && GrowLargePages(h, h->pages, pages)) {
    *h = Header{pages - kHeader, pages};
    return p;
  }
  if (!h->pages && !pages) {
    Header* grown = static_cast<Header*>(std::realloc(h, usable + kHeader));
    if (!grown) return nullptr;
    grown->usable = usable;
    return grown + 1;
  }
  void* q = EngineMalloc(n);
  if (!q) return nullptr;  // the old block stays as it was
  std::memcpy(q, p, std::min<size_t>(h->usable, usable));
  EngineFree(p);
  return q;
}

int EngineInit(void*) { return SQLITE_OK; }
void EngineShutdown(void*) {}

}  // namespace

void UseLargePagesInEngine() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_mem_methods methods = {EngineMalloc, EngineFree,     EngineRealloc, EngineSize,
                                   EngineRoundup, EngineInit, EngineShutdown, nullptr};
    // Refused once the engine is in use; it then keeps the allocator it started with.
    sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
  });
}

}  // namespace db
