// The wrappers behind perf::workSoFar. An executable's own definition of a
// C symbol takes precedence over the shared libraries' for every caller in
// the process, so defining malloc, open or TTF_RenderUTF8_Blended here counts
// them wherever they are called from; each wrapper then hands over to the
// real function.
#include "work_counters.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// Running totals for the whole process, not reset anywhere here; a caller takes two readings and
// subtracts. The constant initialisers set them before any constructor runs, which matters because
// malloc can be called that early. They are atomic because any thread may allocate.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> fileOpens{0};
std::atomic<std::uint64_t> rasterisations{0};
std::atomic<std::uint64_t> textures{0};

// Relaxed order is enough, as the counters guard no other data. Nothing here may allocate: malloc
// itself calls it.
void counted(std::atomic<std::uint64_t>& counter) { counter.fetch_add(1, std::memory_order_relaxed); }

// The next definition of `name` after this binary's, looked up once. dlsym
// may allocate: that goes to glibc's allocator below, which never calls back
// here.
template <class Fn>
Fn next(Fn& cached, const char* name) {
    if (cached == nullptr) {
        // RTLD_NEXT skips this binary. A plain lookup by name could find the wrapper itself, which
        // would then call itself without end.
        cached = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
        if (cached == nullptr) {
            std::fprintf(stderr, "perf counters: no %s to forward to\n", name);
            // Stops here, since the caller would otherwise jump through a null pointer.
            std::abort();
        }
    }
    return cached;
}

}  // namespace

namespace perf {

// Four separate loads, not one snapshot: work on another thread may fall between them.
WorkCounts workSoFar() {
    WorkCounts counts;
    counts.allocations = allocations.load(std::memory_order_relaxed);
    counts.fileOpens = fileOpens.load(std::memory_order_relaxed);
    counts.rasterisations = rasterisations.load(std::memory_order_relaxed);
    counts.textures = textures.load(std::memory_order_relaxed);
    return counts;
}

// The fields are unsigned, so `later` must be the newer reading; swapped, a difference of 3 would
// wrap to a huge number.
WorkCounts operator-(const WorkCounts& later, const WorkCounts& earlier) {
    WorkCounts d;
    d.allocations = later.allocations - earlier.allocations;
    d.fileOpens = later.fileOpens - earlier.fileOpens;
    d.rasterisations = later.rasterisations - earlier.rasterisations;
    d.textures = later.textures - earlier.textures;
    return d;
}

}  // namespace perf

// glibc's allocator under its own names: forwarding to these needs no
// symbol lookup, which could itself allocate.
extern "C" {
// Declared by hand, since the public headers do not offer these names.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

// Code that ends in malloc, such as the usual operator new, is counted here too. The count comes
// before the call, so a request that fails is counted as well.
void* malloc(std::size_t size) noexcept {
    counted(allocations);
    return __libc_malloc(size);
}

// Both factors are passed on unmultiplied, so the overflow check on their product stays with
// glibc.
void* calloc(std::size_t count, std::size_t size) noexcept {
    counted(allocations);
    return __libc_calloc(count, size);
}

// One call counts once, even if the block shrinks or stays where it is.
void* realloc(void* pointer, std::size_t size) noexcept {
    counted(allocations);
    return __libc_realloc(pointer, size);
}

// Releasing memory is not counted. It is defined here so that blocks handed out by the __libc_
// functions go back to the same allocator.
void free(void* pointer) noexcept { __libc_free(pointer); }

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    counted(allocations);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    counted(allocations);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    counted(allocations);
    // A power of two shares no bit with the number below it: 16 & 15 is 0 and passes, 24 & 23 is
    // 16 and is refused. Zero would pass that test too, but the size check stops it first. Errors
    // are returned, not put in errno, and `out` is left as it was.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) return ENOMEM;
    *out = pointer;
    return 0;
}

// Files. The mode argument only exists with O_CREAT or O_TMPFILE.
namespace {
using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using FopenFn = FILE* (*)(const char*, const char*);
// One pointer per symbol, because next() keeps the first address it finds. Static storage starts
// as null, which next() reads as not looked up yet.
OpenFn realOpen, realOpen64;
OpenAtFn realOpenAt, realOpenAt64;
FopenFn realFopen, realFopen64;

mode_t modeOf(int flags, va_list args) {
    // O_TMPFILE is made of several bits, one of them shared with O_DIRECTORY, so the whole mask is
    // compared; a plain nonzero test would read a mode that a directory open did not pass. The ?:
    // applies to the whole || expression.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// The enclosing block is extern "C", and a template cannot have C linkage, hence the extern "C++".
// Opens that fail are counted too.
extern "C++" template <class Fn, class... Args>
int countedOpen(Fn& real, const char* name, Args... args) {
    counted(fileOpens);
    return next(real, name)(args...);
}
}  // namespace

// Each takes its optional mode argument, then counts and passes on.
#define OLVEND_MODE_OF(flags, mode)          \
    va_list args;                            \
    va_start(args, flags);                   \
    const mode_t mode = modeOf(flags, args); \
    va_end(args)

// va_start works only inside the variadic function itself, so the macro expands here. The mode is
// passed on even when the caller gave none; it is then 0, and the real open ignores it.
int open(const char* path, int flags, ...) {
    OLVEND_MODE_OF(flags, mode);
    return countedOpen(realOpen, "open", path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    OLVEND_MODE_OF(flags, mode);
    return countedOpen(realOpen64, "open64", path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
    OLVEND_MODE_OF(flags, mode);
    return countedOpen(realOpenAt, "openat", dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
    OLVEND_MODE_OF(flags, mode);
    return countedOpen(realOpenAt64, "openat64", dir, path, flags, mode);
}

// Wrapped on its own because glibc's fopen does not go through the exported open, so the wrapper
// above would miss it.
FILE* fopen(const char* path, const char* mode) {
    counted(fileOpens);
    return next(realFopen, "fopen")(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    counted(fileOpens);
    return next(realFopen64, "fopen64")(path, mode);
}

}  // extern "C"

// SDL and SDL_ttf, by the names the platform layer calls.
namespace {
using CreateTextureFn = SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int);
using TextureFromSurfaceFn = SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*);
using RenderFn = SDL_Surface* (*)(TTF_Font*, const char*, SDL_Color);
using RenderShadedFn = SDL_Surface* (*)(TTF_Font*, const char*, SDL_Color, SDL_Color);
using RenderWrappedFn = SDL_Surface* (*)(TTF_Font*, const char*, SDL_Color, Uint32);
CreateTextureFn realCreateTexture;
TextureFromSurfaceFn realTextureFromSurface;
RenderFn realUtf8Blended, realUtf8Solid, realTextBlended, realTextSolid;
// Own pointer types, since the shaded calls take a background colour and the wrapped one a width.
RenderShadedFn realUtf8Shaded, realTextShaded;
RenderWrappedFn realUtf8Wrapped;
}  // namespace

extern "C" {

// Counts requests, not successes: a call that returns null still adds one.
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    counted(textures);
    return next(realCreateTexture, "SDL_CreateTexture")(renderer, format, access, w, h);
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    counted(textures);
    return next(realTextureFromSurface, "SDL_CreateTextureFromSurface")(renderer, surface);
}

// Only a call into SDL_ttf reaches this count; drawing a texture that is already made does not.
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    counted(rasterisations);
    return next(realUtf8Blended, "TTF_RenderUTF8_Blended")(font, text, fg);
}

SDL_Surface* TTF_RenderUTF8_Solid(TTF_Font* font, const char* text, SDL_Color fg) {
    counted(rasterisations);
    return next(realUtf8Solid, "TTF_RenderUTF8_Solid")(font, text, fg);
}

SDL_Surface* TTF_RenderUTF8_Shaded(TTF_Font* font, const char* text, SDL_Color fg, SDL_Color bg) {
    counted(rasterisations);
    return next(realUtf8Shaded, "TTF_RenderUTF8_Shaded")(font, text, fg, bg);
}

SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrap) {
    counted(rasterisations);
    return next(realUtf8Wrapped, "TTF_RenderUTF8_Blended_Wrapped")(font, text, fg, wrap);
}

// The Text variants are separate symbols from the UTF8 ones, so a caller that switched to them
// would go uncounted without these wrappers.
SDL_Surface* TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    counted(rasterisations);
    return next(realTextBlended, "TTF_RenderText_Blended")(font, text, fg);
}

SDL_Surface* TTF_RenderText_Solid(TTF_Font* font, const char* text, SDL_Color fg) {
    counted(rasterisations);
    return next(realTextSolid, "TTF_RenderText_Solid")(font, text, fg);
}

SDL_Surface* TTF_RenderText_Shaded(TTF_Font* font, const char* text, SDL_Color fg, SDL_Color bg) {
    counted(rasterisations);
    return next(realTextShaded, "TTF_RenderText_Shaded")(font, text, fg, bg);
}

}  // extern "C"
